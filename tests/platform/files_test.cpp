/*
 * Checks how files are read, written, replaced and removed, and how a run's own directory is made,
 * held, marked and cleared away at a later start. Most tests work on real files in a scratch
 * folder; Outside adds files that links point to and that must survive whatever happens in the
 * folder. Child processes play runs that ended abruptly, and also confine changes of limits,
 * mounts or user to themselves. The program's flock is defined at the end, so that tests of holds
 * can make it fail or act between two steps.
 */
#include "platform/native_directories.h"
#include "platform/native_files.h"
#include "support/scratch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using support::errorOf;
using support::sortedNames;
using support::Texts;

struct Files : testing::Test {
    support::Scratch scratch;

    /// Writes a file, making the folders on its way.
    void writeBelow(const std::string& name, std::string_view bytes) const
    {
        fs::create_directories(fs::path(scratch / name).parent_path());
        scratch.write(name, bytes);
    }
};

TEST_F(Files, AnAbandonedOutputLeavesNoTrace)
{
    scratch.write("old", "kept");
    // The output is a temporary, destroyed at the end of the statement without having been
    // completed.
    OutputFile(scratch / "old").write("lost");
    OutputFile(scratch / "new").write("lost");

    EXPECT_EQ(scratch.names(), Texts{"old"});
    EXPECT_EQ(scratch.read("old"), "kept");
}

TEST_F(Files, ReplacingKeepsLinksAndPermissions)
{
    fs::permissions(scratch.write("real", "old"), fs::perms{0640});
    // The target is relative and so is looked up beside the link, in the scratch folder.
    fs::create_symlink("real", scratch / "link");
    scratch.write("link", "new");

    EXPECT_TRUE(fs::is_symlink(scratch / "link"));
    EXPECT_EQ(scratch.read("real"), "new");
    EXPECT_EQ(fs::status(scratch / "real").permissions(), fs::perms{0640});
}

TEST_F(Files, PipesAndDevicesAreRefusedWithoutWaiting)
{
    ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0600), 0);
    for (const std::string& path : {scratch / "pipe", "/dev/zero"s, scratch.path()}) {
        // Opening a pipe that has no writer would wait, and /dev/zero has no end, so both have to
        // be turned away before any reading.
        EXPECT_EQ(errorOf([&] { readFile(path); }), path + ": cannot open: not a regular file");
        EXPECT_EQ(readableFileSize(path), std::nullopt);
    }
}

TEST_F(Files, ReadingStopsAtTheLimit)
{
    const std::string path = scratch.write("long", std::string(40000, 'x'));
    // A longer file is cut off at the limit, not refused.
    EXPECT_EQ(readFile(path, 20000).size(), 20000);
    EXPECT_EQ(readFile(path, 50000).size(), 40000);
}

TEST_F(Files, APathWithANulNamesNothing)
{
    // As a C string the path would end at the NUL and name the file just written, so passing it on
    // unchecked would give true.
    EXPECT_FALSE(isFile(scratch.write("a", "") + "\0b"s));
}

TEST_F(Files, NumberedDirectoriesSkipTakenNamesAndArePrivate)
{
    // A plain file takes the name as well as a folder would: counting starts at 7 and the first
    // free number is 8.
    scratch.write("n-7", "");
    EXPECT_EQ(scratch.folder().makeNumbered("n-", 7).path(), scratch / "n-8");
    EXPECT_EQ(scratch.folder().makeNumbered("n-", 7).path(), scratch / "n-9");
    EXPECT_EQ(fs::status(scratch / "n-8").permissions(), fs::perms::owner_all);
    // The object is kept while its directory goes, so that making something within it fails.
    const Folder gone = scratch.folder().makeNumbered("gone", 1);
    scratch.folder().remove("gone1");
    EXPECT_EQ(errorOf([&] { gone.makeNumbered("n-", 1); }),
              scratch / "gone1/n-1: cannot create: No such file or directory");
}

TEST_F(Files, RemovalOutrunsAWriterAndFollowsNoLink)
{
    const std::string kept = scratch.folder().makeNumbered("kept", 1).path();
    const std::string doomed = scratch.folder().makeNumbered("doomed", 1).path();
    scratch.write("kept1/file", "");
    fs::create_directory_symlink(kept, doomed + "/link");
    std::jthread writer([&] {
        // The writer goes on until its folder has vanished and the write throws. errorOf catches
        // that, as an exception leaving the thread would end the program.
        errorOf([&] {
            for (int i = 0;; ++i)
                scratch.write("doomed1/" + std::to_string(i), "");
        });
    });
    // Waits until the writer is well under way, so that new files keep appearing during the
    // removal.
    while (!isFile(doomed + "/100"))
        std::this_thread::yield();

    EXPECT_TRUE(scratch.folder().remove("doomed1"));
    EXPECT_EQ(scratch.names(), Texts{"kept1"});
    // The link to kept1 went with the folder, but what it led to is still there.
    EXPECT_TRUE(isFile(kept + "/file"));
}

TEST_F(Files, RemovalGoesOnInPlaceWhereTheDirectoryCannotBeRenamed)
{
    writeBelow("doomed1/file", "");
    writeBelow("doomed1-removed/someone else's", ""); // a directory that is not empty stays
    // The name to which the folder would be moved before it is emptied is taken by a folder with
    // content, so the rename fails and the files are removed where they are.
    EXPECT_TRUE(scratch.folder().remove("doomed1"));
    EXPECT_EQ(scratch.names(), Texts{"doomed1-removed"});
    EXPECT_TRUE(isFile(scratch / "doomed1-removed/someone else's"));
}

TEST_F(Files, RemovingWhatIsNotThereIsNoError)
{
    scratch.write("file", "");
    // The second "file" has just been removed and "none" never existed; both count as success.
    for (const char* name : {"file", "file", "none"})
        EXPECT_TRUE(scratch.folder().remove(name)) << name;
    EXPECT_EQ(scratch.names(), Texts{});
}

/// Files of the test's own, outside the folder that the program works in, for links to lead to.
struct Outside : Files {
    Outside()
    {
        writeBelow("outside/photos/1.jpg", "photo");
        writeBelow("outside/notes", "notes");
    }

    bool isIntact() const
    {
        return scratch.read("outside/photos/1.jpg") == "photo"
               && scratch.read("outside/notes") == "notes";
    }

    /// Links in the folder to the outside files, and to nothing.
    void plantLinks(const std::string& folder) const
    {
        fs::create_directory_symlink(scratch / "outside/photos", folder + "/sub");
        fs::create_symlink(scratch / "outside/notes", folder + "/velmira-map.png");
        fs::create_symlink(scratch / "outside/nothing", folder + "/dangling");
    }
};

TEST_F(Outside, WritesAndRemovalsInAFolderGoThroughNoLink)
{
    const Folder folder = scratch.folder().makeNumbered("window-", 1);
    plantLinks(folder.path());
    // Both names are links at this point. Each write must put a new file in place of the link,
    // leaving the notes as they were and creating no outside/nothing.
    writeFile(folder, "velmira-map.png", "map");
    writeFile(folder, "dangling", "track");
    EXPECT_FALSE(fs::is_symlink(folder.pathOf("velmira-map.png")));
    EXPECT_EQ(readFile(folder.pathOf("velmira-map.png")), "map");
    EXPECT_EQ(readFile(folder.pathOf("dangling")), "track");
    EXPECT_FALSE(pathExists(scratch / "outside/nothing"));

    const auto entries = folder.entries();
    EXPECT_TRUE(std::ranges::none_of(entries, &Folder::Entry::isFolder)) << "sub is a link";
    EXPECT_EQ(folder.folder("sub"), std::nullopt);
    // This removes the link itself; the photos behind it are checked below.
    EXPECT_TRUE(folder.remove("sub"));
    EXPECT_TRUE(scratch.folder().remove("window-1"));
    EXPECT_TRUE(isIntact());
    EXPECT_EQ(scratch.names(), Texts{"outside"});
}

TEST_F(Outside, AFileOfAFolderIsOpenedThroughNoLink)
{
    const Folder folder = scratch.folder().makeNumbered("window-", 1);
    plantLinks(folder.path());
    for (const auto access : {native::Access::Read, native::Access::Update}) {
        // Cleared so that a value left from an earlier call cannot pass for the one expected.
        errno = 0;
        EXPECT_EQ(folder.native().openFile("velmira-map.png", access), nullptr);
        // ELOOP is what the system reports when told not to follow a link in the last place of a
        // path.
        EXPECT_EQ(errno, ELOOP);
    }
    EXPECT_TRUE(isIntact());
}

TEST_F(Outside, AFolderThatAnotherTakesThePlaceOfIsWrittenWhereverItHasGone)
{
    const Folder folder = scratch.folder().makeNumbered("window-", 1);
    // The folder now has another name, and a link to outside bears the old one. Writing by path
    // would overwrite the outside notes; the Folder stays with the directory it opened, so the
    // text arrives in moved.
    fs::rename(folder.path(), scratch / "moved");
    fs::create_directory_symlink(scratch / "outside", folder.path());
    writeFile(folder, "notes", "map");
    EXPECT_EQ(scratch.read("moved/notes"), "map");
    // Only the link now bears this name, so the moved folder stays.
    EXPECT_TRUE(scratch.folder().remove("window-1"));
    EXPECT_TRUE(isIntact());
    EXPECT_EQ(scratch.names(), (Texts{"moved", "outside"}));
}

TEST_F(Outside, ARunsEndRemovesWhatItHoldsAndNothingThatTookItsPlace)
{
    // The empty folder matters because removing a directory by name would succeed on it, just as
    // unlinking would on the link.
    const std::pair<const char*, std::function<void(const std::string&)>> takers[] = {
        {"a link",
         [&](const std::string& place) {
             fs::create_directory_symlink(scratch / "outside", place);
         }},
        {"an empty folder", [](const std::string& place) { fs::create_directory(place); }},
    };
    for (const auto& [taker, takePlace] : takers) {
        std::optional<RunDirectory> run(std::in_place, scratch.folder(), "velmira-", 1);
        const Folder window = run->folder().makeNumbered("window-", 1);
        writeFile(window, "velmira-map.png", "map");
        plantLinks(run->folder().path());
        // From here on the run's directory is no longer at its path. Its end must empty the
        // directory it holds and leave alone whatever now stands at velmira-1.
        fs::rename(run->folder().path(), scratch / "moved");
        takePlace(scratch / "velmira-1");
        run.reset();
        EXPECT_TRUE(isIntact()) << taker;
        EXPECT_EQ(sortedNames(scratch / "moved"), Texts{}) << "what was its own is gone";
        // symlink_status looks at the link itself and does not follow it to its target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(scratch / "velmira-1"))) << taker;
        EXPECT_EQ(sortedNames(scratch / "outside"), (Texts{"notes", "photos"}));
        // Both places are cleared for the next taker. fs::remove takes only an empty folder, so
        // this also relies on moved having been emptied.
        fs::remove(scratch / "velmira-1");
        fs::remove(scratch / "moved");
    }
}

/// What a run leaves that ends without removing its directory, as a killed one does.
std::string leftByAnEndedRun(const Folder& within, std::int64_t number,
                             const std::function<void(const Folder&)>& fill)
{
    // The run is made in the child alone, so its hold ends with that process and the parent keeps
    // no descriptor of it.
    const pid_t child = fork();
    if (child == 0) {
        const RunDirectory run(within, "velmira-", number);
        fill(run.folder());
        // Leaves without running destructors. A normal return would remove the directory and carry
        // on with the tests in the child.
        std::_Exit(0);
    }
    int status = 0;
    // Until the child has ended its hold may still stand, and the directory would count as in use.
    waitpid(child, &status, 0);
    // The path is put together from the number asked for, so that number must be free in the
    // folder; otherwise the run would have taken a later one.
    return within.pathOf("velmira-" + std::to_string(number));
}

std::string markOf(const std::string& directory)
{
    return readFile(joinPath(directory, ".velmira-run"));
}

TEST_F(Outside, AStartRemovesOnlyTheDirectoriesOfThisProgramsRunsThatHaveEnded)
{
    const Folder& folder = scratch.folder();
    const std::string ended = leftByAnEndedRun(folder, 12, [&](const Folder& run) {
        const Folder window = run.makeNumbered("window-", 1);
        writeFile(window, "track.TRK", "left");
        plantLinks(window.path());
        plantLinks(run.path());
    });
    const std::string endedMark = markOf(ended);
    // The mark names the kind of system, the user, and how the directory is held.
    EXPECT_EQ(endedMark, "posix " + std::to_string(geteuid()) + " lock\n");
    // This run belongs to the test itself and lasts to its end, so velmira-14 is in use
    // throughout.
    const RunDirectory running(folder, "velmira-", 14);
    writeBelow("velmira-14/window-1/map.png", "in use");

    // Folders that bear the name alone, or a mark that is not this system's, or no hold's.
    writeBelow("velmira-2024/photo.jpg", "");
    // The first mark is of another system, the second of another user, and the third says that no
    // hold could be made, so nothing can show whether that run has ended.
    for (const auto& [name, mark] : {std::pair{"velmira-7", "windows S-1-5-21-1-2-3-1000 handle\n"},
                                     {"velmira-8", "posix 1000000 lock\n"},
                                     {"velmira-9-removed", "posix none\n"}}) {
        writeBelow(std::string(name) + "/kept", "");
        scratch.write(std::string(name) + "/.velmira-run", mark);
    }
    writeBelow("velmira-10/kept", "");
    // The mark is a link here, and a mark is not to be read through one.
    fs::create_symlink(scratch / "outside/notes", scratch / "velmira-10/.velmira-run");
    // A link to the folder of an ended run, and what merely looks like what the program leaves.
    leftByAnEndedRun(scratch.folder().makeNumbered("other-", 1), 16, [](const Folder&) {});
    fs::create_directory_symlink(scratch / "other-1/velmira-16", scratch / "velmira-18");
    // These have no number, a number with more behind it, or the right name on a plain file: the
    // last two entries have no folder part, so writeBelow makes files of them.
    for (const char* name : {"velmira-/kept", "velmira-1x/kept", "velmira-15-kept/kept",
                             ".velmira-removed-0123456789abcdef", "velmira-17"})
        writeBelow(name, "");
    // Of all that was made above, only velmira-12 is missing from this list.
    Texts kept{".velmira-removed-0123456789abcdef",
               "other-1",
               "outside",
               "velmira-",
               "velmira-10",
               "velmira-14",
               "velmira-15-kept",
               "velmira-17",
               "velmira-18",
               "velmira-1x",
               "velmira-2024",
               "velmira-7",
               "velmira-8",
               "velmira-9-removed"};
    if (geteuid() == 0) { // whoever else's stays
        leftByAnEndedRun(folder, 19, [](const Folder&) {});
        // The mark inside still names this user, but the directory now belongs to another.
        ASSERT_EQ(chown((scratch / "velmira-19").c_str(), 65534, 65534), 0);
        kept.push_back("velmira-19");
    }
    // The late addition may be out of order, while names gives a sorted list.
    std::ranges::sort(kept);

    removeAbandonedDirectories(folder, "velmira-", {});
    EXPECT_EQ(scratch.names(), kept);
    EXPECT_EQ(scratch.read("velmira-14/window-1/map.png"), "in use");
    // The link velmira-18 leads here. This is a real ended run, but it lies in a folder that was
    // not to be searched.
    EXPECT_EQ(sortedNames(scratch / "other-1/velmira-16"), Texts{".velmira-run"});
    EXPECT_EQ(sortedNames(scratch / "velmira-2024"), Texts{"photo.jpg"});
    EXPECT_TRUE(isIntact());
}

/// Runs the action in a child process, which tells by its status whether all went well.
void inAChild(const std::function<bool()>& action)
{
    const pid_t child = fork();
    if (child == 0) {
        // Stays false if the action throws, so an exception is reported like a failure. A failed
        // expectation in the child would not reach the parent's results, which is why actions
        // return a bool.
        bool isWell = false;
        try {
            isWell = action();
        } catch (...) { // to end here, rather than run the other tests in the child
        }
        std::_Exit(isWell ? 0 : 1);
    }
    // Starts as a failure, so that a wait that did not succeed cannot look like a child that ended
    // well.
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
}

/// Makes a chain of folders, one within the other, through one descriptor at a time.
void makeChain(const std::string& top, int depth)
{
    int folder = open(top.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < depth; ++level) {
        // Working from the open folder keeps every name one letter long, however deep the chain
        // grows.
        ASSERT_EQ(mkdirat(folder, "d", 0700), 0);
        const int inner = openat(folder, "d", O_RDONLY | O_DIRECTORY);
        // The outer folder can be closed once the inner one is open, so the depth is not bound by
        // the number of descriptors.
        close(folder);
        folder = inner;
    }
    // If the file cannot be opened, close gets -1 and fails, so the one check covers both calls.
    ASSERT_EQ(close(openat(folder, "file", O_WRONLY | O_CREAT, 0600)), 0);
    close(folder);
}

TEST_F(Outside, AStartGoesIntoNoMountAndLeavesTheRunMarked)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can mount a folder";
    const std::string ended = leftByAnEndedRun(scratch.folder(), 1, [](const Folder& run) {
        std::ignore = run.makeNumbered("mnt", 1);
        writeFile(run, "map.png", "left");
    });
    const Folder window = scratch.folder().makeNumbered("window-", 1);
    std::ignore = window.makeNumbered("mnt", 1);
    // Mounted in a namespace of the child's own, the folders are mounted for it alone.
    inAChild([&] {
        // Making the mounts private matters as much as the new namespace: shared ones would pass
        // the binds below on to the parent.
        if (unshare(CLONE_NEWNS) != 0
            || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        // The outside files now appear inside the ended run and inside the window folder, where a
        // removal that entered mounts would delete them.
        for (const std::string& place : {ended + "/mnt1", window.pathOf("mnt1")})
            if (mount((scratch / "outside").c_str(), place.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return false;
        // Opened before, a folder would lead into the mounts of the namespace it was opened in.
        const Folder folder(scratch.path());
        removeAbandonedDirectories(folder, "velmira-", {});
        // The mount point cannot be removed, so the removal has to report failure.
        return !folder.remove("window-1") && isIntact();
    });
    EXPECT_TRUE(isIntact());
    // map.png is gone, but the mark remains as long as anything does; without it a later start
    // would not recognise the directory.
    EXPECT_EQ(sortedNames(ended), (Texts{".velmira-run", "mnt1"}));
    // The window folder had already been renamed for its removal when the mount stopped it.
    EXPECT_EQ(sortedNames(scratch / "window-1-removed"), Texts{"mnt1"});
    removeAbandonedDirectories(scratch.folder(), "velmira-", {});
    EXPECT_FALSE(pathExists(ended)) << "unmounted, it goes at the next start";
}

TEST_F(Files, AStartRemovesTreesOfAnyDepthAndStopsWhenAsked)
{
    // 300 levels are far more than the 64 descriptors allowed below.
    const std::string ended = leftByAnEndedRun(
        scratch.folder(), 1, [](const Folder& run) { makeChain(run.path(), 300); });
    std::stop_source stop;
    // Asked for before the call, so nothing at all may be removed.
    stop.request_stop();
    removeAbandonedDirectories(scratch.folder(), "velmira-", stop.get_token());
    EXPECT_EQ(sortedNames(ended), (Texts{".velmira-run", "d"})) << "it stopped at once";

    // With fewer descriptors than levels.
    inAChild([&] {
        // Set in the child, the limit disappears with it and does not hamper later tests.
        const rlimit few{64, 64};
        setrlimit(RLIMIT_NOFILE, &few);
        removeAbandonedDirectories(scratch.folder(), "velmira-", {});
        return !pathExists(ended);
    });
    EXPECT_EQ(scratch.names(), Texts{});
}

TEST_F(Files, AStartRemovesNoRunThatStillRunsWithinAnEndedOneNorWhatHoldsIt)
{
    const std::string ended = leftByAnEndedRun(scratch.folder(), 1, [](const Folder& run) {
        std::ignore = run.makeNumbered("tmp", 1);
        writeFile(run, "map.png", "left");
    });
    // A live run inside the folder of an ended one, as when a program is started with its
    // temporary directory there. The outer mark is free, but the inner hold must protect
    // everything on the way down to it.
    std::optional<RunDirectory> running(std::in_place, Folder(ended + "/tmp1"), "velmira-", 2);
    writeFile(running->folder(), "map.png", "in use");
    leftByAnEndedRun(Folder(ended + "/tmp1"), 3,
                     [](const Folder& run) { writeFile(run, "map.png", "left"); });

    removeAbandonedDirectories(scratch.folder(), "velmira-", {});
    // The outer run loses its map.png but keeps its mark, so that a later start can finish the
    // work.
    EXPECT_EQ(sortedNames(ended), (Texts{".velmira-run", "tmp1"}));
    EXPECT_EQ(sortedNames(ended + "/tmp1"), Texts{"velmira-2"}) << "an ended run within goes";
    EXPECT_EQ(readFile(running->folder().pathOf("map.png")), "in use");
    EXPECT_EQ(markOf(running->folder().path()), "posix " + std::to_string(geteuid()) + " lock\n");

    // Ends the inner run, which removes its own directory and leaves nothing held in the outer
    // one.
    running.reset();
    removeAbandonedDirectories(scratch.folder(), "velmira-", {});
    EXPECT_EQ(scratch.names(), Texts{}) << "still marked, it goes once nothing holds it";
}

TEST_F(Files, AStartGivesTheUsersFoldersInAnEndedRunTheRightsToBeRemoved)
{
    // Root may remove them as they are: the case is that of an ordinary user.
    const bool isRoot = geteuid() == 0;
    const std::string user = scratch / "user";
    fs::create_directory(user);
    if (isRoot) {
        // The other user must be able to pass through the scratch folder to reach its own.
        fs::permissions(scratch.path(), fs::perms{0755});
        ASSERT_EQ(chown(user.c_str(), 65534, 65534), 0);
    }
    inAChild([&] {
        // The group has to change first, since after setuid the process no longer has the right to
        // change it.
        if (isRoot && (setgid(65534) != 0 || setuid(65534) != 0))
            return false;
        const Folder within(user);
        const std::string ended = leftByAnEndedRun(within, 1, [](const Folder& run) {
            // In turn: no rights, only passing through, passing and writing without listing, and
            // listing and passing without writing. Each lacks something that emptying a folder
            // needs.
            for (const char* mode : {"0000", "0100", "0300", "0500"}) {
                const Folder locked = run.makeNumbered(mode, 1);
                writeFile(locked.makeNumbered("inner", 1), "file", "");
                writeFile(locked, "file", "");
                // Done last, because the files above could not be created under most of these
                // modes. Base 8 reads "0300" as the mode it spells.
                chmod(locked.path().c_str(), static_cast<mode_t>(std::stoi(mode, nullptr, 8)));
            }
        });
        removeAbandonedDirectories(within, "velmira-", {});
        return !pathExists(ended);
    });
    EXPECT_EQ(sortedNames(user), Texts{});
}

/// Stands in for the system's call, to make a hold fail as some file systems do.
std::function<int(int, int)> lockInstead;

struct Holds : Files {
    ~Holds() override { lockInstead = nullptr; }

    static int realLock(int descriptor, int operation)
    {
        // RTLD_NEXT finds the next flock after the one defined here, which is the system's. A
        // plain call would come back to the function below and, through this one, recurse without
        // end.
        static auto* const lock = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
        return lock(descriptor, operation);
    }
};

TEST_F(Holds, ThatFailForAnyCauseButAnotherHolderStopNothingAndKeepTheDirectorySafe)
{
    // None of these says that somebody else has the lock; that would be EWOULDBLOCK.
    for (const int error : {EBADF, ENOLCK, EINVAL, EIO}) {
        lockInstead = [&](int, int) {
            errno = error;
            return -1;
        };
        std::optional<RunDirectory> run(std::in_place, scratch.folder(), "velmira-", 1);
        // Taken away before anything else runs, so the later removal has a working lock and must
        // spare the directory because of its mark alone.
        lockInstead = nullptr;
        EXPECT_EQ(run->folder().path(), scratch / "velmira-1");
        EXPECT_EQ(markOf(run->folder().path()), "posix " + std::to_string(geteuid()) + " none\n");
        writeFile(run->folder(), "velmira-map.png", "map");
        // Nothing tells whether it still runs, whoever asks.
        removeAbandonedDirectories(scratch.folder(), "velmira-", {});
        EXPECT_EQ(readFile(run->folder().pathOf("velmira-map.png")), "map");
        // The run knows its own directory and removes it at its end even without a hold.
        run.reset();
        EXPECT_EQ(scratch.names(), Texts{}) << strerror(error);
    }
}

TEST_F(Holds, MakeWayForTheNextNumberWhereTheDirectoryIsHeldOrNoLongerTheOneOfItsName)
{
    const auto onFirstLock = [&](const std::function<void()>& meanwhile) {
        lockInstead = [=](int descriptor, int operation) {
            // Copied to the stack because the next line destroys this lambda together with the
            // meanwhile it captured.
            const std::function<void()> once = meanwhile;
            lockInstead = nullptr; // which ends this lambda
            // Runs between the making of the directory and the lock on it, the gap in which
            // another program could step in.
            once();
            return realLock(descriptor, operation);
        };
    };
    const std::string first = scratch / "velmira-1";
    const std::vector<std::pair<std::string, std::function<void()>>> cases{
        {"removed by another start", [&] { fs::remove_all(first); }},
        {"replaced by another's",
         [&] {
             // The lock will succeed on the directory that was moved away, so only a comparison
             // with what now bears the name shows that it is the wrong one.
             fs::rename(first, scratch / "elsewhere");
             writeBelow("velmira-1/theirs", "");
         }},
    };
    for (const auto& [name, meanwhile] : cases) {
        onFirstLock(meanwhile);
        {
            const RunDirectory run(scratch.folder(), "velmira-", 1);
            // The run does not insist on velmira-1 but makes and holds the next number.
            EXPECT_EQ(run.folder().path(), scratch / "velmira-2") << name;
        }
        EXPECT_FALSE(pathExists(scratch / "velmira-2")) << name;
    }
    EXPECT_EQ(scratch.read("velmira-1/theirs"), "");

    lockInstead = [](int, int) {
        errno = EWOULDBLOCK;
        return -1;
    };
    // The search gives up after a hundred numbers, 3 to 102, and its error names the last.
    EXPECT_EQ(errorOf([&] { RunDirectory(scratch.folder(), "velmira-", 3); }),
              scratch / "velmira-102: cannot hold: another program holds it");
}

TEST_F(Holds, ThatCannotBeMadeSayWhyAndLeaveNothing)
{
    const Folder gone = scratch.folder().makeNumbered("gone", 1);
    scratch.folder().remove("gone1");
    EXPECT_EQ(errorOf([&] { RunDirectory(gone, "velmira-", 1); }),
              scratch / "gone1/velmira-1: cannot create: No such file or directory");
    EXPECT_EQ(scratch.names(), Texts{});
}

TEST_F(Outside, AnOutputLinkIsFollowedButOneThatAnotherMayHavePlantedForTheWriter)
{
    writeBelow("shared/own", "");
    // Anyone may write here but remove only what is their own, as in the usual /tmp.
    fs::permissions(scratch / "shared", fs::perms::all | fs::perms::sticky_bit);
    fs::create_symlink(scratch / "outside/notes", scratch / "shared/mine.dat");
    // The link belongs to the same user, so the trace goes through it to the notes, which are put
    // back afterwards for the check at the end.
    scratch.write("shared/mine.dat", "trace");
    EXPECT_EQ(scratch.read("outside/notes"), "trace");
    scratch.write("outside/notes", "notes");

    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    fs::create_symlink(scratch / "outside/notes", scratch / "shared/theirs.dat");
    // lchown changes the owner of the link and not of the notes behind it.
    ASSERT_EQ(lchown((scratch / "shared/theirs.dat").c_str(), 65534, 65534), 0);
    scratch.write("shared/theirs.dat", "trace");
    // The other user's link is replaced by a file of its own, so the trace does not reach the
    // notes.
    EXPECT_FALSE(fs::is_symlink(scratch / "shared/theirs.dat"));
    EXPECT_EQ(scratch.read("shared/theirs.dat"), "trace");
    EXPECT_TRUE(isIntact());
}

TEST(TemporaryDirectory, IsTheSystemsDefaultWhereTheSettingsAreEmpty)
{
    const std::string before = temporaryDirectory();
    const auto setting = [](const char* name, const char* value) { setenv(name, value, 1); };
    // All four are set to empty so that none of them decides; an empty value counts as none at
    // all.
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        setting(name, "");
    EXPECT_EQ(temporaryDirectory(), "/tmp");
    setting("TEMP", before.c_str());
    EXPECT_EQ(temporaryDirectory(), before);
    // TEMP still names a good directory, yet TMPDIR comes first, and a wrong value there is an
    // error and not passed over.
    setting("TMPDIR", "/nowhere");
    EXPECT_EQ(errorOf([] { temporaryDirectory(); }),
              "cannot find the temporary directory /nowhere: No such file or directory");
    // Leaves a usable directory for the tests that follow in the same process.
    setting("TMPDIR", before.c_str());
}

} // namespace
} // namespace velmira::platform

/// The system's call, unless a test stands in for it.
extern "C" int flock(int descriptor,
                     int operation) // NOLINT(readability-inconsistent-declaration-parameter-name)
{
    // Defined in the program itself, this function is found before the C library's, so calls from
    // the code under test arrive here too.
    if (velmira::platform::lockInstead)
        return velmira::platform::lockInstead(descriptor, operation);
    return velmira::platform::Holds::realLock(descriptor, operation);
}
