#include "support/remote_page.h"
#include "web/command_line.h"

#include <gmock/gmock.h>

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
    const Client otherIsListening(other.port);
    const std::string taken = std::to_string(other.port);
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

TEST(Program, RemovesItsPrivateDirectoryWhenInterruptedInAFlipbook)
{
    const Scratch laps;
    const std::string lap = laps.write("lap", repeated("0 0 0 0 0 0\n", 60000));
    for (const int signal : {SIGINT, SIGQUIT}) {
        WebProgram program;
        RemotePage page(program.port);
        page.startDrawing({.flipbook = "Trace :\"" + lap + "\" ~0 0.05 {Car \"{{GAMETIME}}\"}"});
        const std::string directory =
            program.temporary / ("velmira-" + std::to_string(program.process.id()));
        ASSERT_TRUE(eventually([&] {
            return platform::isFile(directory + "/window-1/flipbook-LAKESIDE-1/00020.png");
        }));
        EXPECT_EQ(std::filesystem::status(directory).permissions(),
                  std::filesystem::perms::owner_all);

        kill(program.process.id(), signal);
        EXPECT_EQ(program.process.wait(), (Outcome{252, greeting(std::to_string(program.port))}));
        EXPECT_EQ(program.temporary.names(), Texts{});
    }
}

TEST(Program, GivesEachWindowItsOwnFilesEvenForTracksOfOneName)
{
    const WebProgram program;
    const std::array<Scratch, 2> folders;
    std::array pages{RemotePage(program.port), RemotePage(program.port)};
    const std::array tracks{std::string(1802, '\4'), std::string(1802, '\5')};
    for (const std::size_t i : {0U, 1U})
        pages[i].startDrawing({folders[i].write("ABCDEF-T.TRK", tracks[i])});

    Client client(program.port);
    const auto fetch = [&](std::size_t page, const char* id, const char* attribute) {
        return client.get(pages[page].attribute(id, attribute));
    };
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

} // namespace
} // namespace velmira::web
