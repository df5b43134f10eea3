/*
 * Runs the built program as a separate process, talks to it over HTTP as a browser page would, and
 * checks its exit status, its output and what it leaves on disk. A WebProgram holds the process
 * and its temporary directory, a RemotePage stands for one open page, and a Client makes plain
 * requests beside it. The program keeps a run directory with folders named window-1, window-2 and
 * so on for its pages, and the tests watch files come and go there. Because the program works in
 * its own time, tests wait with eventually for a state before they send a signal or close a page.
 */
#include "support/remote_page.h"
#include "web/command_line.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace velmira::web {
namespace {

using namespace support;
using testing::HasSubstr;

std::string greeting(const std::string& port)
{
    return "Welcome to Velmira 0.4.0.0.\nOpen your web browser and navigate to localhost:" + port
           + " to begin.\n\nThis is a portable build.\nIf the interface doesn't load, check if "
             "there is a "
             "wwwroot directory with\nauxiliary files of the application in the directory of the "
             "executable.\n\n";
}

TEST(Program, EndsEarlyWithItsStatusAndLeavesNothingBehind)
{
    const WebProgram other;
    // A connection proves that the other program already listens; without it the port could still
    // be free when the last case tries to take it.
    const Client otherIsListening(other.port);
    const std::string taken = std::to_string(other.port);
    // Help wins over a bad port, and a bad port is reported before any greeting. 4294985296 is
    // 2^32 + 18000, so cutting it to 32 bits would let it through. A taken port is noticed after
    // the greeting, which is why that case expects output on both streams.
    const std::pair<Texts, Outcome> cases[] = {
        {{"-p", "x", "--help"}, {0, usageText() + '\n', ""}},
        {{"file"}, {1, "", "velmira-web: user error (" + usageText() + ")\n"}},
        {{"-p", "x"}, {1, "", "velmira-web: bad port number " + usageText() + '\n'}},
        {{"-p", "-1"}, {1, "", "velmira-web: port -1 is outside 1 to 65535\n"}},
        {{"-p", "4294985296"}, {1, "", "velmira-web: port 4294985296 is outside 1 to 65535\n"}},
        {{"-p", taken},
         {1, greeting(taken),
          "velmira-web: cannot listen on port " + taken + ": Address already in use\n"}}};
    for (auto [command, outcome] : cases) {
        const Scratch temporary;
        command.insert(command.begin(), webProgram);
        EXPECT_EQ(run(command, temporary.path()), outcome);
        EXPECT_EQ(temporary.names(), Texts{});
    }
}

TEST(Program, RemovesItsPrivateDirectoryWhenAskedToEndInAFlipbook)
{
    const Scratch laps;
    // 60000 lines make a flipbook long enough for the signal to arrive while it is still being
    // written.
    const std::string lap = laps.write("lap", repeated("0 0 0 0 0 0\n", 60000));
    // Killed by the signal, as a program that does not catch it would be, but for interrupts.
    for (const auto& [signal, status] : {std::pair{SIGINT, 252},
                                         {SIGQUIT, 252},
                                         {SIGTERM, 128 + SIGTERM},
                                         {SIGHUP, 128 + SIGHUP}}) {
        WebProgram program;
        RemotePage page(program.port);
        page.startDrawing({.flipbook = "Trace :\"" + lap + "\" ~0 0.05 {Car \"{{GAMETIME}}\"}"});
        const std::string directory = program.runDirectory();
        // The signal has to find half-written files, or the check for an empty directory below
        // would prove little.
        ASSERT_TRUE(eventually([&] { return draftBytes(directory + "/window-1") > 100'000; }));
        EXPECT_EQ(std::filesystem::status(directory).permissions(),
                  std::filesystem::perms::owner_all);

        kill(program.process.id(), signal);
        EXPECT_EQ(program.process.wait(),
                  (Outcome{status, greeting(std::to_string(program.port))}));
        EXPECT_EQ(program.temporary.names(), Texts{});
        // Ending the program must not reach the page as a failed draw.
        EXPECT_THAT(page.statementsUntilClosed(),
                    testing::Not(testing::Contains(HasSubstr("failure.png"))));
    }
}

TEST(Program, GivesEachWindowItsOwnFilesEvenForTracksOfOneName)
{
    const WebProgram program;
    const std::array<Scratch, 2> folders;
    std::array pages{RemotePage(program.port), RemotePage(program.port)};
    // The bytes differ but the file name is the same, so a mix-up between windows would show in
    // the contents. For ABCDEF-T the track's copy and the terrain's copy also come to one name,
    // _ABCDEF-T.TRK, so each link is checked by what it returns.
    const std::array tracks{std::string(1802, '\4'), std::string(1802, '\5')};
    for (const std::size_t i : {0U, 1U})
        pages[i].startDrawing({folders[i].write("ABCDEF-T.TRK", tracks[i])});

    Client client(program.port);
    const auto fetch = [&](std::size_t page, const char* id, const char* attribute) {
        return client.get(pages[page].attribute(id, attribute));
    };
    // Both draws were started before either is awaited, so they can overlap. The links are read
    // after the logs, when the results are there.
    for (RemotePage& page : pages)
        page.awaitLog();
    for (const std::size_t i : {0U, 1U}) {
        EXPECT_EQ(bodyOf(fetch(i, "save-trk-link", "href")), tracks[i]);
        const std::string terrain = fetch(i, "save-terrain-link", "href");
        EXPECT_EQ(bodyOf(terrain), std::string(900, '\0') + tracks[i].substr(900));
        EXPECT_THAT(terrain, HasSubstr("filename=\"_ABCDEF-T.TRK\""));
    }
    EXPECT_NE(bodyOf(fetch(0, "track-map", "src")), bodyOf(fetch(1, "track-map", "src")));
}

/// The files below a folder, those in its folders as "folder/name".
Texts filesBelow(const std::string& folder)
{
    // Goes down one level: a folder inside a folder is listed by name like a file, and an empty
    // folder directly below does not appear at all.
    Texts files;
    for (const std::string& name : sortedNames(folder)) {
        if (!platform::isDirectory(folder + '/' + name))
            files.push_back(name);
        else
            for (const std::string& inner : sortedNames(folder + '/' + name))
                files.push_back(name + '/' + inner);
    }
    return files;
}

struct LongSession : testing::Test {
    Scratch laps;
    // laps has to be declared first, because these initialisers write the lap files into it and
    // members are initialised in order of declaration. The short lap is soon drawn; the long one
    // is there to be interrupted or to fill a disk.
    std::string shortLap =
        "Trace :\"" + laps.write("short", repeated("0 0 0 0 0 0\n", 30)) + "\" ~0 1 {Car}";
    std::string longLap = "Trace :\"" + laps.write("long", repeated("0 0 0 0 0 0\n", 60000))
                          + "\" ~0 0.05 {Car \"{{GAMETIME}}\"}";
};

TEST_F(LongSession, KeepsOnlyWhatOpenPagesStillOffer)
{
    const WebProgram program;
    const std::string runDirectory = program.runDirectory();
    const std::string folder = runDirectory + "/window-1";
    const Texts copies{"_LAKESI-T.TRK", "_LAKESIDE.TRK"};
    // Putting the copies in front keeps the list in the order filesBelow returns, since an
    // underscore sorts before the small letters.
    const auto with = [&](Texts more) {
        more.insert(more.begin(), copies.begin(), copies.end());
        return more;
    };
    Client client(program.port);
    {
        RemotePage page(program.port);
        page.draw({.flipbook = shortLap});
        EXPECT_EQ(filesBelow(folder), with({"flipbook-1.zip", "flipbook-LAKESIDE-1/backdrop.png"}));
        const std::string firstArchive = page.attribute("save-flipbook", "href");

        page.draw({.flipbook = shortLap});
        EXPECT_EQ(filesBelow(folder), with({"flipbook-2.zip", "flipbook-LAKESIDE-2/backdrop.png"}));
        // A new draw replaces the files of the last one, so the first archive's address has
        // stopped working by the time the second run is over.
        EXPECT_EQ(statusOf(client.get(firstArchive)), 404);
        EXPECT_EQ(statusOf(client.get(page.attribute("save-flipbook", "href"))), 200);

        page.draw({});
        const std::string firstMap = page.attribute("track-map", "src");
        page.draw({});
        // The map keeps its file name from draw to draw while its address changes, so an old
        // address gives 404 instead of the newer picture.
        EXPECT_EQ(filesBelow(folder), with({"velmira-map.png"}));
        const std::string map = page.attribute("track-map", "src");
        EXPECT_EQ(statusOf(client.get(firstMap)), 404) << "its file has been replaced";
        EXPECT_EQ(statusOf(client.get(map)), 200);

        // A draw that fails also clears away the previous result, and the map's address goes with
        // it. The draw after it fills the folder again, so that closing the page at the end of the
        // block has something to remove.
        EXPECT_THAT(page.draw({.track = laps.write("empty.RPL", "")}),
                    HasSubstr("No track data in RPL file."));
        EXPECT_EQ(filesBelow(folder), Texts{});
        EXPECT_EQ(statusOf(client.get(map)), 404);
        page.draw({});
    }
    // The page was destroyed with its block, so window-1 must go, while the mark file remains with
    // the running program.
    EXPECT_TRUE(eventually([&] { return sortedNames(runDirectory) == Texts{".velmira-run"}; }));
}

TEST_F(LongSession, ARunThatFailsAfterWritingRemovesWhatItWrote)
{
    const WebProgram program;
    RemotePage page(program.port);
    const std::string folder = program.runDirectory() + "/window-1";
    // create_directory makes no parents and throws without them, so the page has to be opened
    // first for window-1 to exist.
    std::filesystem::create_directory(folder + "/_LAKESIDE.TRK"); // where the track's copy goes

    EXPECT_THAT(page.draw({.flipbook = shortLap}), HasSubstr("_LAKESIDE.TRK: cannot"));
    // The directory planted above would not show here even if it were still there: filesBelow
    // lists what a folder holds, and this one is empty.
    EXPECT_EQ(filesBelow(folder), Texts{});
}

TEST_F(LongSession, APageWhoseWindowCannotMakeItsFolderSaysWhy)
{
    const WebProgram program;
    const std::string runDirectory = program.runDirectory();
    ASSERT_TRUE(eventually([&] { return platform::isDirectory(runDirectory); }));
    // Gone, not merely moved, which the program would follow.
    std::filesystem::remove(runDirectory + "/.velmira-run");
    std::filesystem::remove(runDirectory);
    RemotePage page(program.port);
    const std::string message =
        runDirectory + "/window-1: cannot create: No such file or directory";
    EXPECT_EQ(page.awaitLog(), '"' + message + "\\r\\n\"");
    EXPECT_THAT(page.draw({}), HasSubstr(message)) << "each run tries again";
}

/// Whether the process holds the file open.
bool holdsOpen(pid_t process, const std::string& path)
{
    // The entries in fd are links to what the process has open. It may close one or end meanwhile:
    // given an error code, read_symlink then returns an empty path, which does not match, and a
    // directory that cannot be opened yields no entries.
    const std::string descriptors = "/proc/" + std::to_string(process) + "/fd";
    std::error_code gone;
    for (const auto& descriptor : std::filesystem::directory_iterator(descriptors, gone))
        if (std::filesystem::read_symlink(descriptor.path(), gone) == path)
            return true;
    return false;
}

TEST_F(LongSession, AStartRemovesWhatAKilledRunLeftAndKeepsWhatRunningOnesHold)
{
    const Scratch temporary;
    const auto start = [&](int port) {
        return std::make_unique<Process>(
            Texts{webProgram, "-p", std::to_string(port), "-d", examplePath("")}, temporary.path());
    };
    const auto runDirectory = [](const Process& program) {
        return "velmira-" + std::to_string(program.id());
    };
    {
        const int port = freePort();
        const auto killed = start(port);
        RemotePage page(port);
        page.chooseFormat("SVG"); // of some 70 MB, more than the sockets between can hold
        const std::string cars = "Trace :\"" + laps.write("cars", repeated("0 0 0 0 0 0\n", 40'000))
                                 + "\" ! ~0 0.05 {Car}\n";
        EXPECT_THAT(page.draw({.annotations = cars}), HasSubstr("Rendering time"));
        // This client asks for the map and does not read the answer, so the transfer stalls with
        // the file open. Waiting for that makes the kill fall in the middle of serving, and
        // SIGKILL gives the program no chance to clean up.
        Client download(port);
        download.write("GET " + page.attribute("track-map", "src")
                       + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
        const std::string map = temporary / (runDirectory(*killed) + "/window-1/velmira-map.svg");
        ASSERT_TRUE(eventually([&] { return holdsOpen(killed->id(), map); }));
        kill(killed->id(), SIGKILL);
        EXPECT_EQ(killed->wait().status, 128 + SIGKILL);
        EXPECT_TRUE(platform::isFile(map));
    }

    std::array ports{freePort(), freePort()};
    const auto next = start(ports[0]);
    // The page is opened before the second program starts, so that the first is up and its
    // directory in use when the second looks for leftovers.
    RemotePage nextPage(ports[0]);
    const auto beside = start(ports[1]); // whose start leaves the next one's directory alone
    RemotePage besidePage(ports[1]);
    Texts directories{runDirectory(*next), runDirectory(*beside)};
    // Names compare as text, not by process number: velmira-1000 comes before velmira-999.
    std::ranges::sort(directories);
    EXPECT_TRUE(eventually([&] { return temporary.names() == directories; }));
    for (RemotePage* page : {&nextPage, &besidePage})
        EXPECT_THAT(page->draw({}), HasSubstr("Rendering time"));
    EXPECT_THAT(filesBelow(temporary / runDirectory(*next)),
                testing::Contains("window-1/velmira-map.png"));

    for (const auto* program : {next.get(), beside.get()})
        kill(program->id(), SIGINT);
    EXPECT_EQ(next->wait().status, 252);
    EXPECT_EQ(beside->wait().status, 252);
    EXPECT_EQ(temporary.names(), Texts{}) << "as it was before the first";
}

TEST_F(LongSession, ServesWhileAStartRemovesWhatAKilledRunLeftAndStopsThatAtItsEnd)
{
    const Scratch temporary;
    const std::string left = temporary / "velmira-1";
    if (fork() == 0) { // a run that is killed once it has written many files
        const platform::RunDirectory run(temporary.folder(), "velmira-", 1);
        const int folder = open(left.c_str(), O_RDONLY | O_DIRECTORY);
        for (int file = 0; file < 200'000; ++file)
            close(openat(folder, std::to_string(file).c_str(), O_WRONLY | O_CREAT, 0600));
        // _Exit runs no destructors, so that of run is skipped and the directory stays as a killed
        // program would leave it.
        std::_Exit(0);
    }
    // Waiting for the child makes sure that it has finished writing and is gone before the program
    // starts.
    wait(nullptr);
    // With the page open the program is serving, so meanwhile runs against a live program. The
    // SIGINT then ends it, whether or not the removal is finished.
    const auto startAndEnd = [&](const std::function<void()>& meanwhile) {
        const int port = freePort();
        Process program({webProgram, "-p", std::to_string(port), "-d", examplePath("")},
                        temporary.path());
        const RemotePage page(port);
        meanwhile();
        kill(program.id(), SIGINT);
        EXPECT_EQ(program.wait().status, 252);
    };
    startAndEnd(
        [&] { EXPECT_TRUE(platform::isFile(left + "/.velmira-run")) << "not yet removed"; });
    // A removal cut short has to leave the mark in place, so that the next start can finish the
    // work, as the second call checks.
    EXPECT_TRUE(platform::isFile(left + "/.velmira-run")) << "what the start left stays marked";
    startAndEnd([&] { EXPECT_TRUE(eventually([&] { return !platform::pathExists(left); })); });
    EXPECT_EQ(temporary.names(), Texts{});
}

/// Waits until the program is back to so many threads, and tells whether the file appeared
/// meanwhile.
bool appearsBeforeThreadsEnd(const WebProgram& program, long threads, const std::string& file)
{
    // The flag stays set once the file has been seen, because the folder may be removed before the
    // threads end and a look at the end alone would miss it.
    bool appeared = false;
    EXPECT_TRUE(eventually([&] {
        appeared = appeared || platform::isFile(file);
        return program.process.statusFigure("Threads") == threads;
    }));
    return appeared;
}

TEST_F(LongSession, EndsTheRunAndTheThreadOfAPageThatCloses)
{
    const WebProgram program;
    const std::string runDirectory = program.runDirectory();
    // This page takes window-1, so the page opened in each round gets window-2, whose number is
    // free again once the first round's folder has gone. The thread count is taken after this page
    // opens, so that it is part of the baseline.
    const RemotePage other(program.port);
    const long threads = program.process.statusFigure("Threads");
    for (int round = 0; round < 2; ++round) {
        auto page = std::make_unique<RemotePage>(program.port);
        page->startDrawing({.flipbook = longLap});
        const std::string folder = runDirectory + "/window-2";
        ASSERT_TRUE(eventually([&] { return draftBytes(folder) > 10'000; }));
        // The drafts show that the run is under way; destroying the page must now stop it before
        // the archive is complete.
        page.reset();
        EXPECT_FALSE(appearsBeforeThreadsEnd(program, threads, folder + "/flipbook-1.zip"));
        EXPECT_EQ(sortedNames(runDirectory), (Texts{".velmira-run", "window-1"}));
    }
}

TEST_F(LongSession, EndsTheMapRunOfAPageThatClosesBeforeItsImageIsWritten)
{
    const WebProgram program;
    const RemotePage other(program.port);
    const std::string folder = program.runDirectory() + "/window-2";
    const std::string cars = "Trace :\"" + laps.write("cars", repeated("0 0 0 0 0 0\n", 40'000))
                             + "\" ! ~0 0.05 {Car}\n";
    const long threads = program.process.statusFigure("Threads");
    auto page = std::make_unique<RemotePage>(program.port);
    // Four copies of the trace make the drawing take long, so that the page, closed at once, is
    // gone before the image could be written.
    page->startDrawing({.annotations = repeated(cars, 4)});
    page.reset();
    EXPECT_FALSE(appearsBeforeThreadsEnd(program, threads, folder + "/velmira-map.png"));
    EXPECT_FALSE(platform::pathExists(folder));
}

TEST_F(LongSession, GivesBackTheMemoryOfALargeDrawOnceItIsOver)
{
    const WebProgram program;
    const Client listening(program.port);
    const long threads = program.process.statusFigure("Threads");
    // The status figures are in kB. VmRSS is the memory resident now, VmHWM the highest it has
    // been.
    const auto megabytes = [&](const char* figure) {
        return program.process.statusFigure(figure) / 1024;
    };
    const long atStart = megabytes("VmRSS");
    long drawn = 0; // what the large draw took
    {
        RemotePage page(program.port);
        // A small draw comes first, so that what the program sets up once is part of the baseline
        // and not charged to the large draw. With 40 MB before and a peak of 120, drawn is 80, and
        // less than 40 of it may remain.
        page.draw({});
        const long before = megabytes("VmRSS");
        const std::string cars = "Trace :\"" + laps.write("cars", repeated("0 0 0 0 0 0\n", 40'000))
                                 + "\" ! ~0 0.05 {Car}\n";
        EXPECT_THAT(page.draw({.annotations = cars}), HasSubstr("Rendering time"));
        drawn = megabytes("VmHWM") - before;
        // Some 70 MB in the optimised program, and more under the sanitizers.
        ASSERT_GT(drawn, 50);
        page.draw({}); // whose log comes once the large draw has ended
        EXPECT_LT(megabytes("VmRSS") - before, drawn / 2);
    }
    ASSERT_TRUE(eventually([&] { return program.process.statusFigure("Threads") == threads; }));
    EXPECT_LT(megabytes("VmRSS") - atStart, drawn / 2);
}

TEST_F(LongSession, AFlipbookOrAnSvgThatFillsTheDiskSaysSoAndLeavesRoomForTheNextDraw)
{
    if (run({"unshare", "--mount", "true"}).status != 0)
        GTEST_SKIP() << "Making a small disk takes the right to mount one, as root has.";
    const Scratch temporary;
    const int port = freePort();
    // The mount is made in a mount namespace of its own, so the 4 MB disk covers the temporary
    // directory for this program and not for the test. The sh after the script becomes $0 and the
    // rest "$@"; exec then replaces the shell with the program, which keeps the process id.
    Process program({"unshare", "--mount", "sh", "-c",
                     "mount -t tmpfs -o size=4m small \"$TMPDIR\" && exec \"$@\"", "sh", webProgram,
                     "-p", std::to_string(port), "-d", examplePath("")},
                    temporary.path());
    RemotePage page(port);
    // The second round shows that the failed draw gave its space back; otherwise the small disk
    // would still be full.
    for (int round = 0; round < 2; ++round) {
        EXPECT_THAT(page.draw({.flipbook = longLap}), HasSubstr("No space left on device"));
        EXPECT_THAT(page.draw({}), HasSubstr("Rendering time"));
        EXPECT_THAT(page.draw({.flipbook = shortLap}), HasSubstr("Flipbook rendering complete."));
    }
    page.chooseFormat("SVG");
    const std::string cars = "Trace :\"" + laps.write("cars", repeated("0 0 0 0 0 0\n", 40'000))
                             + "\" ! ~0 0.05 {Car}\n";
    for (int round = 0; round < 2; ++round) {
        EXPECT_THAT(page.draw({.annotations = cars}),
                    HasSubstr("/window-1/velmira-map.svg: cannot write: No space left on device"));
        EXPECT_THAT(page.draw({}), HasSubstr("Rendering time"));
    }
}

} // namespace
} // namespace velmira::web
