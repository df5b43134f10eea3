#include "support/scratch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using support::errorOf;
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
    OutputFile(scratch / "old").write("lost");
    OutputFile(scratch / "new").write("lost");

    EXPECT_EQ(scratch.names(), Texts{"old"});
    EXPECT_EQ(scratch.read("old"), "kept");
}

TEST_F(Files, ReplacingKeepsLinksAndPermissions)
{
    fs::permissions(scratch.write("real", "old"), fs::perms{0640});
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
        EXPECT_EQ(errorOf([&] { readFile(path); }), path + ": cannot open: not a regular file");
        EXPECT_EQ(readableFileSize(path), std::nullopt);
    }
}

TEST_F(Files, ReadingStopsAtTheLimit)
{
    const std::string path = scratch.write("long", std::string(40000, 'x'));
    EXPECT_EQ(readFile(path, 20000).size(), 20000);
    EXPECT_EQ(readFile(path, 50000).size(), 40000);
}

TEST_F(Files, APathWithANulNamesNothing)
{
    EXPECT_FALSE(isFile(scratch.write("a", "") + "\0b"s));
}

TEST_F(Files, NumberedDirectoriesSkipTakenNamesAndArePrivate)
{
    scratch.write("n-7", "");
    EXPECT_EQ(createNumberedDirectory(scratch / "n-", 7), scratch / "n-8");
    EXPECT_EQ(createNumberedDirectory(scratch / "n-", 7), scratch / "n-9");
    EXPECT_EQ(fs::status(scratch / "n-8").permissions(), fs::perms::owner_all);
    EXPECT_EQ(errorOf([&] { createNumberedDirectory(scratch / "no/n-", 1); }),
              scratch / "no/n-1: cannot create: No such file or directory");
}

TEST_F(Files, RemovalOutrunsAWriterAndFollowsNoLink)
{
    const std::string kept = createNumberedDirectory(scratch / "kept", 1);
    const std::string doomed = createNumberedDirectory(scratch / "doomed", 1);
    scratch.write("kept1/file", "");
    fs::create_directory_symlink(kept, doomed + "/link");
    std::jthread writer([&] {
        errorOf([&] {
            for (int i = 0;; ++i)
                writeFile(doomed + '/' + std::to_string(i), "");
        });
    });
    while (!isFile(doomed + "/100"))
        std::this_thread::yield();

    removeDirectory(doomed);
    EXPECT_EQ(scratch.names(), Texts{"kept1"});
    EXPECT_TRUE(isFile(kept + "/file"));
}

TEST_F(Files, RemovalGoesOnInPlaceWhereTheDirectoryCannotBeRenamed)
{
    const std::string doomed = createNumberedDirectory(scratch / "doomed", 1);
    writeBelow("doomed1/file", "");
    writeBelow("doomed1-removed/someone else's", ""); // a directory that is not empty stays
    removeDirectory(doomed);
    EXPECT_EQ(scratch.names(), Texts{"doomed1-removed"});
    EXPECT_TRUE(isFile(doomed + "-removed/someone else's"));
}

TEST_F(Files, RemovingWhatIsNotThereIsNoError)
{
    for (const std::string& path : {scratch.write("file", ""), scratch / "file", scratch / "none"})
        EXPECT_TRUE(removeFile(path)) << path;
    EXPECT_EQ(scratch.names(), Texts{});
}

TEST_F(Files, AStartRemovesOnlyTheDirectoriesOfRunsThatHaveEnded)
{
    for (const char* name : {"velmira-12/window-1/map.png", "velmira-13-removed/window-2/x"})
        writeBelow(name, "left");
    const RunDirectory running(scratch / "velmira-", 14);
    writeBelow("velmira-14/window-1/map.png", "in use");
    for (const char* name : {"velmira-/kept", "velmira-1x/kept", "velmira-15-kept/kept",
                             "other-16/kept", "velmira-17"})
        writeBelow(name, "");
    fs::create_directory_symlink(scratch / "other-16", scratch / "velmira-18");
    Texts kept{"other-16",   "velmira-",   "velmira-14", "velmira-15-kept",
               "velmira-17", "velmira-18", "velmira-1x"};
    if (geteuid() == 0) { // whoever else's stays
        writeBelow("velmira-19/theirs", "");
        ASSERT_EQ(chown((scratch / "velmira-19").c_str(), 65534, 65534), 0);
        kept.push_back("velmira-19");
    }
    std::ranges::sort(kept);

    removeAbandonedDirectories(scratch.path(), "velmira-");
    EXPECT_EQ(scratch.names(), kept);
    EXPECT_EQ(scratch.read("velmira-14/window-1/map.png"), "in use");
    EXPECT_TRUE(isFile(scratch / "other-16/kept"));
}

TEST(TemporaryDirectory, IsTheSystemsDefaultWhereTheSettingsAreEmpty)
{
    const std::string before = temporaryDirectory();
    const auto setting = [](const char* name, const char* value) { setenv(name, value, 1); };
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        setting(name, "");
    EXPECT_EQ(temporaryDirectory(), "/tmp");
    setting("TEMP", before.c_str());
    EXPECT_EQ(temporaryDirectory(), before);
    setting("TMPDIR", "/nowhere");
    EXPECT_EQ(errorOf([] { temporaryDirectory(); }),
              "cannot find the temporary directory /nowhere: No such file or directory");
    setting("TMPDIR", before.c_str());
}

} // namespace
} // namespace velmira::platform
