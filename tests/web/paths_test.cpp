/*
 * Covers the paths that the web page offers and writes: completions are listed from a scratch
 * folder rebuilt for each test, and the names of copies are checked as plain text.
 */
#include "support/scratch.h"
#include "web/completions.h"
#include "web/result_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace velmira::web {
namespace {

using support::Texts;

struct Completions : testing::Test {
    support::Scratch scratch;
    std::string folder = scratch.path() + '/';

    Completions()
    {
        for (const char* name : {"a.trk", "B.Rpl", ".trk", "a.trk.bak", "trk", "a.TRK "})
            scratch.write(name, "");
        std::filesystem::create_directory(scratch / "x.trk");
    }
};

TEST_F(Completions, ListTrackFilesByBareName)
{
    // A pipe, and a link to one, must be left out despite their endings, while a link to a regular
    // file counts. The order is by byte value, so a dot comes before B and B before a.
    ASSERT_EQ(mkfifo((scratch / "pipe.trk").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe.trk", scratch / "pipe.rpl");
    std::filesystem::create_symlink("a.trk", scratch / "link.trk");
    EXPECT_EQ(listTrackFiles(scratch.path()), (Texts{".trk", "B.Rpl", "a.trk", "link.trk"}));
    EXPECT_EQ(listTrackFiles(scratch / "missing"), Texts{});
}

TEST_F(Completions, ListDirectoriesByPath)
{
    const Texts expected{folder + ".", folder + "..", folder + "x.trk"};
    EXPECT_EQ(listSubdirectories(scratch.path()), expected);
    EXPECT_EQ(listSubdirectories(folder), expected);
    EXPECT_EQ(listSubdirectories(".").front(), ".");
}

TEST_F(Completions, LookBackOneCharacter)
{
    // Text that is not a directory is tried again without its last character: é leaves the folder,
    // but x. leaves x, which does not exist.
    EXPECT_EQ(completionDirectory(folder + "x.trk"), folder + "x.trk");
    EXPECT_EQ(completionDirectory(folder + "é"), folder);
    EXPECT_EQ(completionDirectory(folder + "x."), std::nullopt);
    EXPECT_EQ(completionDirectory(""), ".");
    EXPECT_EQ(completionDirectory("é"), ".");
}

TEST(Copies, AreNamedAfterTheTrackAndStayInTheirDirectory)
{
    // The terrain copy keeps six characters of the name before -T, counting Ä as one. Slashes and
    // colons turn into underscores, so that the name stays a single path component.
    const std::array<const char*, 3> cases[] = {{"", "d/_.TRK", "d/_-T.TRK"},
                                                {"ÄBCDEFG", "d/_ÄBCDEFG.TRK", "d/_ÄBCDEF-T.TRK"},
                                                {"/../C:x", "d/__.._C_x.TRK", "d/__.._C_-T.TRK"}};
    for (const auto& [name, track, terrain] : cases) {
        EXPECT_EQ(trackCopyPath("d", name), track);
        EXPECT_EQ(terrainCopyPath("d", name), terrain);
    }
}

} // namespace
} // namespace velmira::web
