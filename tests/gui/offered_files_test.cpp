/*
 * Checks which offered files stay on disk and under an address as a window replaces its offers.
 * Offers are pending until keepLatestOffers, which makes them the latest, withdraws those before
 * them and removes what else lies in the folder. withdrawAll drops pending and latest alike, and
 * the end of OfferedFiles takes the folder too.
 */
#include "gui/offered_files.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmira::gui {
namespace {

using support::Texts;

// Members are made in this order and destroyed in reverse, so files ends before the publications
// and the directory that it uses.
struct Offers : testing::Test {
    support::Scratch scratch;
    Publications publications;
    OfferedFiles files{publications, scratch.folder()};
    std::string folder = files.makeFolder().path();

    std::string write(const std::string& name, std::string_view bytes = "bytes") const
    {
        std::filesystem::create_directories(
            std::filesystem::path(folder + '/' + name).parent_path());
        scratch.write(platform::joinPath(platform::fileName(folder), name), bytes);
        return platform::joinPath(folder, name);
    }

    std::string offer(const std::string& path) { return files.offer({path, "text/plain", "x"}); }

    /// The files below the folder, those in its folders as "folder/name".
    Texts left() const
    {
        Texts names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(Offers, KeepOnlyTheLatestFilesAndAddresses)
{
    const std::string first = offer(write("old"));
    files.keepLatestOffers();
    const std::string image = offer(write("frames-2/backdrop.png"));
    const std::string archive = offer(write("book.zip"));
    write("frames-2/draft");
    write("frames-1/backdrop.png");
    write("stray");
    EXPECT_EQ(publications.find(first)->path, folder + "/old") << "until the latest are kept";

    files.keepLatestOffers();
    // The draft goes although its folder holds an offered file: files are kept one by one, and a
    // folder only for what is left in it.
    EXPECT_EQ(left(), (Texts{"book.zip", "frames-2", "frames-2/backdrop.png"}));
    EXPECT_EQ(publications.find(first), std::nullopt);
    EXPECT_EQ(publications.find(image)->path, folder + "/frames-2/backdrop.png");
    EXPECT_EQ(publications.find(archive)->path, folder + "/book.zip");

    offer(write("half-offered"));
    files.withdrawAll();
    EXPECT_EQ(left(), Texts{});
    EXPECT_EQ(publications.find(image), std::nullopt);
}

TEST_F(Offers, KeepAFileThatTheLatestNameAnotherWay)
{
    // As on Windows, where "A" and "a" name one file.
    const std::string file = write("a");
    // The hard link gives one file two names. At the second call only "A" is among the latest, yet
    // "a" must stay: where both name one file, removing it would remove the offered one.
    std::filesystem::create_hard_link(file, folder + "/A");
    offer(file);
    files.keepLatestOffers();
    const std::string url = offer(folder + "/A");
    files.keepLatestOffers();
    EXPECT_EQ(left(), (Texts{"A", "a"}));
    EXPECT_EQ(publications.find(url)->path, folder + "/A");
}

TEST(OfferedFiles, GoWithTheirFolderWhichIsMadeOnlyWhenAskedFor)
{
    const support::Scratch scratch;
    Publications publications;
    std::optional<OfferedFiles> files(std::in_place, publications, scratch.folder());
    platform::writeFile(files->makeFolder(), "a", "bytes");
    const std::string url = files->offer({files->makeFolder().pathOf("a"), "text/plain", "a"});
    {
        // Its folder was not asked for, so its life leaves no trace. The window-1 below belongs to
        // the first object, which made it once for both calls above.
        const OfferedFiles unasked(publications, scratch.folder());
    }
    EXPECT_EQ(support::sortedNames(scratch.path()), Texts{"window-1"});

    files.reset();
    EXPECT_EQ(publications.find(url), std::nullopt);
    EXPECT_EQ(support::sortedNames(scratch.path()), Texts{});
    const platform::Folder gone = scratch.folder().makeNumbered("gone", 1);
    scratch.folder().remove("gone1");
    EXPECT_EQ(support::errorOf([&] { OfferedFiles(publications, gone).makeFolder(); }),
              scratch / "gone1/window-1: cannot create: No such file or directory");
}

} // namespace
} // namespace velmira::gui
