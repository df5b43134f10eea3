/*
 * Checks joining, base names, extension replacement and safe file names with tables of literal
 * cases. The path style is an argument, so Windows and POSIX rules are both tested on the one
 * host.
 */
#include "platform/paths.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

namespace velmira::platform {
namespace {

TEST(Paths, JoinKnowsDrivesAndBothSeparatorsOnWindowsOnly)
{
    // A backslash ends a directory on Windows only, so elsewhere a slash still follows it. A name
    // with its own drive or root replaces the directory on Windows.
    const std::array<const char*, 4> cases[] = {
        // directory, name, on Windows, elsewhere
        {"maps", "a", R"(maps\a)", "maps/a"},
        {"maps/", "a", "maps/a", "maps/a"},
        {R"(maps\)", "a", R"(maps\a)", R"(maps\/a)"},
        {"", "a", "a", "a"},
        {"maps", "", "maps", "maps"},
        {"C:", "a", "C:a", "C:/a"},
        {"maps", "d:a", "d:a", "maps/d:a"},
        {"maps", "/a", "/a", "/a"},
        {"maps", R"(\\host\a)", R"(\\host\a)", R"(maps/\\host\a)"}};
    for (const auto& [directory, name, windows, posix] : cases) {
        EXPECT_EQ(joinPath(directory, name, windowsPaths), windows);
        EXPECT_EQ(joinPath(directory, name, posixPaths), posix);
    }
}

TEST(Paths, OnlyTheLastExtensionOfTheLastComponentCounts)
{
    const std::array<const char*, 3> cases[] = {
        // path, base name, with another extension
        {"runs/lap1.final.bin", "lap1.final", "runs/lap1.final.dat"},
        {R"(runs.old\lap1)", "lap1", R"(runs.old\lap1.dat)"},
        {"lap1.", "lap1", "lap1.dat"},
        {"runs/.bin", "", "runs/.dat"},
        {"C:LAP1.DAT", "LAP1", "C:LAP1.dat"}};
    for (const auto& [path, base, replaced] : cases) {
        EXPECT_EQ(baseName(path, windowsPaths), base);
        EXPECT_EQ(replaceExtension(path, ".dat", windowsPaths), replaced);
    }
}

TEST(Paths, ASafeNameHasNoWayOutOfItsDirectoryAndFitsInOne)
{
    // Seven characters follow é before the invalid byte, hence seven underscores; the byte itself
    // becomes U+FFFD.
    EXPECT_EQ(safeNamePart("C:\\../<é>|?*\"\r\n\xFF"), "C__..__é_______�");
    // é takes two bytes in UTF-8, so the 64 kept letters fill 128 bytes.
    EXPECT_EQ(safeNamePart(support::repeated("é", 5000)), support::repeated("é", 64));
}

} // namespace
} // namespace velmira::platform
