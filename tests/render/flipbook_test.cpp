/*
 * Renders flipbooks into a scratch directory and examines the results with outside tools, so that
 * the ZIP and PNG writers are not judged by their own code. Tests of whole renders write lap
 * files, name them in a definition, render, then list or unpack the archive and compare pixels.
 * The remaining tests drive the record layout and the archive writer directly, including their
 * limits and what is left on disk after a failure.
 */
#include "render/rendering.h"
#include "render/zip_archive.h"
#include "render/zip_records.h"

#include <fmt/core.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

namespace velmira::render {
namespace {

using namespace drawing;
using namespace std::literals;
using namespace support;

// Tests the archive's integrity first, which must succeed without output, then returns the names
// in the archive's own order, duplicates included.
Texts entriesOf(const std::string& archive)
{
    EXPECT_EQ(run({"unzip", "-tqq", archive}), Outcome{});
    Texts names;
    std::istringstream listing(run({"unzip", "-Z1", archive}).output);
    for (std::string name; std::getline(listing, name);)
        names.push_back(name);
    return names;
}

struct Flipbook : Rendering {
    // Lap files live apart from the render's output, so a test can demand that the output
    // directory is empty after a failure.
    Scratch laps;
    Scratch unpacked;

    /// Unpacks the archive, and gives the folder of its entries.
    std::string unpack(const std::string& archive) const
    {
        EXPECT_EQ(run({"unzip", "-qo", archive, "-d", unpacked.path()}), Outcome{});
        // Relies on the entries' folder being named like the archive: flipbook-1.zip unpacks into
        // flipbook-1.
        return unpacked / platform::baseName(archive);
    }

    /// The start of a definition for a lap through the points.
    std::string trace(const std::vector<Point>& points)
    {
        std::string rows;
        // Coordinates are written as fixed point with 16 fractional bits. A first point {1, 2}
        // gives the row "65536 0 131072 77 0 0", and the fourth column grows by 77 with each row.
        for (int turn = 0; const Point point : points)
            rows += fmt::format("{:.0f} 0 {:.0f} {} 0 0\n", point.x * 65536, point.y * 65536,
                                turn += 77);
        // The number of files already written serves as the next file's name, so several laps in
        // one definition become "0", "1", "2" and do not overwrite each other.
        return fmt::format("Trace :\"{}\" ", laps.write(std::to_string(laps.names().size()), rows));
    }
};

TEST_F(Flipbook, WritesFramesBackdropAndArchiveUnderFreeNames)
{
    parameters.outputType = OutputType::SVG;
    // Occupies the first folder name only. The folder must move on to 2 while the archive still
    // gets 1, as the two are numbered independently.
    scratch.write("flipbook-LAKESIDE-1", "taken");
    const PostRenderInfo info = render("", trace({{1, 1}, {2, 2}}) + "~0 0.05 {Car}");

    EXPECT_EQ(info.postRenderImagePath, scratch / "flipbook-LAKESIDE-2/backdrop.png");
    EXPECT_EQ(info.postRenderFlipbookPath, scratch / "flipbook-1.zip");
    EXPECT_EQ(entriesOf(scratch / "flipbook-1.zip"),
              (Texts{"flipbook-1/00000.png", "flipbook-1/00001.png", "flipbook-1/backdrop.png"}));
    EXPECT_EQ(sortedNames(scratch / "flipbook-LAKESIDE-2"), Texts{"backdrop.png"});
    EXPECT_EQ(
        run({"pngcheck", "-q", "00000.png", "backdrop.png"}, unpack(scratch / "flipbook-1.zip")),
        Outcome{});
    EXPECT_EQ(readPng(info.postRenderImagePath).pixels,
              readPng(unpacked / "flipbook-1/backdrop.png").pixels);
    EXPECT_THAT(log,
                testing::MatchesRegex(
                    "Flipbook rendering complete.\r\nRendering time .*: [0-9]+\\.[0-9]{3}s.\r\n"));

    const std::string first = scratch.read("flipbook-1.zip");
    state = {};
    // A lap without points yields no frames, yet still an archive holding the backdrop. It must
    // take the next free name and leave the first archive's bytes unchanged.
    EXPECT_EQ(render("", trace({})).postRenderFlipbookPath, scratch / "flipbook-2.zip");
    EXPECT_EQ(entriesOf(scratch / "flipbook-2.zip"), Texts{"flipbook-2/backdrop.png"});
    EXPECT_EQ(scratch.read("flipbook-1.zip"), first);
}

TEST_F(Flipbook, FramesEqualPlainPainting)
{
    // Mixes fractional points, points on or beyond the edges and one far outside, so that clipping
    // is compared as well as ordinary painting.
    const std::vector<Point> points = {{15, 15},     {15.01, 15.3}, {-1, -1},  {31, 12.2},
                                       {7.7, 31},    {30.9, -0.9},  {-1.4, 9}, {40, 40},
                                       {65535.9, 3}, {3, 3}};
    render("",
           trace(points)
               + R"(~0 0.05 {Car $60 *3 "a caption that runs a long way to the right" {$50 ^10}})"
               + trace({{2, 28}, {3, 27}, {20, 5}}) + R"(~0.05 0.1 {Car "Ágjy_" {'W *2}})"
               + trace({points.rbegin(), points.rend()}) + R"(~0.3 0.1 {Car *1e9})");

    const FrameList frames = mergedFlipbookFrames(parameters.flipbookDefinitions);
    // The longest lap sets the number of frames: the second lap has 3 points, the others 10, so 10
    // frames are expected.
    ASSERT_EQ(frames.count, points.size());
    const std::string folder = unpack(scratch / "flipbook-1.zip");
    for (std::size_t index = 0; index < frames.count; ++index) {
        EXPECT_EQ(
            imageDifference(painted(frames.frame(index), {{-1, -1}, {31, 31}}, 1024),
                            readPng(platform::joinPath(folder, fmt::format("{:05}.png", index)))),
            "")
            << "frame " << index;
    }
}

TEST_F(Flipbook, ShowsTheCarOnTheRoadEvenIfTheLapLeavesTheBounds)
{
    // The lap's second point, at x 29, lies far outside these bounds. Backdrop and frame must
    // nevertheless keep the size of the plain map.
    parameters.xTileBounds = {11, 13};
    parameters.yTileBounds = {3, 4};
    const Bitmap map = image();
    const PostRenderInfo info = render("", trace({{12.5, 3.5}, {29, 3.5}}) + "#red ~0 0.05 {Car}");
    const Bitmap backdrop = readPng(info.postRenderImagePath);
    const Bitmap frame = readPng(unpack(*info.postRenderFlipbookPath) + "/00000.png");

    EXPECT_EQ(std::pair(backdrop.width, backdrop.height), std::pair(map.width, map.height));
    EXPECT_EQ(std::pair(frame.width, frame.height), std::pair(map.width, map.height));
    EXPECT_EQ(pixelAt(backdrop, 78, 80), opaque({105, 105, 105}));
    EXPECT_NE(pixelAt(backdrop, 100, 80), pixelAt(map, 100, 80)) << "the lap line";
    EXPECT_EQ(pixelAt(frame, 80, 80) >> 24, 255);
}

TEST_F(Flipbook, StaysInItsDirectoryWhateverTheTrackIsCalled)
{
    parameters.tileSize = 8;
    for (const std::string& name : {""s, "../../x"s, "C:\\a\n\xFF"s, repeated("é", 9000)}) {
        track.name = name;
        const std::filesystem::path backdrop = render("", trace({})).postRenderImagePath;
        // Resolving the path first exposes any climb through "..". The backdrop must then lie
        // exactly one folder below the scratch directory, which is resolved too in case it is
        // reached through a link.
        EXPECT_EQ(canonical(backdrop).parent_path().parent_path(),
                  std::filesystem::canonical(scratch.path()));
    }
}

/// Lets no file of this process grow beyond a size, as if the disk were full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Exceeding the limit raises this signal, which by default ends the process. Once it is
        // ignored, the write fails with an error that the code under test can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        // Lowers the soft limit alone. The hard limit stays, because an unprivileged process could
        // not raise it again in the destructor.
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

private:
    rlimit before_{};
};

TEST_F(Flipbook, ThatFailsOrIsStoppedLeavesNothingBehind)
{
    const std::string definition = trace({{1, 1}, {2, 2}}) + "~0 0.05 {Car}";
    {
        const FileSizeLimit fullDisk(20000); // room for the frames, but not for the backdrop
        EXPECT_THAT(errorOf([&] { render("", definition); }),
                    testing::EndsWith(": cannot write: File too large"));
    }
    stop.request_stop();
    EXPECT_EQ(errorOf([&] { render("", definition); }), "The work was asked to stop.");
    EXPECT_EQ(scratch.names(), Texts{});

    // A requested stop cannot be withdrawn, so rendering again needs a new source. The render then
    // gives two frames and a backdrop, three entries.
    stop = {};
    EXPECT_EQ(entriesOf(render("", definition).postRenderFlipbookPath.value()).size(), 3);
}

TEST_F(Flipbook, ThatWouldOverflowItsArchiveFailsBeforeAnyFrame)
{
    // The archive's 16-bit entry count allows 65535 entries. One goes to the backdrop, so 65535
    // points are one frame too many.
    EXPECT_EQ(
        errorOf([&] { render("", trace(std::vector<Point>(65535)) + "~0 1 {Car}"); }),
        "The flipbook would have 65535 frames; its archive can hold 65534 beside the backdrop.");
    EXPECT_EQ(scratch.names(), Texts{});
}

TEST(ZipRecords, AreLaidOutAsTheFormatSays)
{
    using namespace std::chrono;
    const zip::Entry entry{"a/b", sys_days(2001y / 2 / 3) + 4h + 5min + 7s, 0x11223344, 5, 6, 7};
    // Fields are little-endian. The date is (2001 - 1980) * 512 + 2 * 32 + 3 = 0x2A43, and the
    // time 4 * 2048 + 5 * 32 + 7 / 2 = 0x20A3, since seconds are stored in steps of two. The
    // suffix s keeps the zero bytes in the string.
    const auto common = "\x14\0\2\0\x08\0\xA3\x20\x43\x2A\x44\x33\x22\x11\5\0\0\0\6\0\0\0\3\0\0\0"s;

    EXPECT_EQ(zip::localHeader(entry), "PK\3\4" + common + "a/b");
    // Only the central header holds the entry's offset, here 7.
    EXPECT_EQ(zip::centralHeader(entry),
              "PK\1\2\0\0"s + common + std::string(10, '\0') + "\7\0\0\0a/b"s);
    EXPECT_EQ(zip::endRecord({1, 2, 3}), "PK\5\6\0\0\0\0\1\0\1\0\2\0\0\0\3\0\0\0\0\0"s);
}

struct Archive : testing::Test {
    Scratch output;
    // Must stay below the directory, from which it is initialised.
    std::string path = output / "book.zip";
};

TEST_F(Archive, AppearsWholeOnceFinishedAndIsThenClosedToMore)
{
    const std::string large =
        platform::readFile(examplePath("lap.dat")) + std::string(100'000, 'x');
    output.write("book.zip", "earlier");
    {
        // Destroyed without being finished, this writer must leave neither a partial file nor a
        // change to the earlier archive.
        ZipWriter unfinished(output.folder(), "book.zip");
        unfinished.add("book/a", large);
    }
    EXPECT_EQ(output.names(), Texts{"book.zip"});
    EXPECT_EQ(output.read("book.zip"), "earlier");

    ZipWriter archive(output.folder(), "book.zip");
    archive.add("book/a", large);
    archive.add("book/b", "");
    archive.add("book/a", "again");
    EXPECT_EQ(output.read("book.zip"), "earlier");
    archive.finish();
    EXPECT_EQ(entriesOf(path), (Texts{"book/a", "book/b", "book/a"}));
    // Unzip prints the entries one after another, so the empty one adds nothing and both entries
    // of the same name appear.
    EXPECT_EQ(run({"unzip", "-p", path}).output, large + "again");

    for (const auto& misuse : {std::function([&] { archive.add("book/c", ""); }),
                               std::function([&] { archive.finish(); })})
        EXPECT_EQ(errorOf(misuse), path + ": the archive is finished");
    EXPECT_EQ(entriesOf(path).size(), 3);
}

/// Addresses that read as zeros and cost no memory until they are read.
class ZeroPages {
public:
    // Does not check whether the mapping succeeded; the user has to compare the address with
    // MAP_FAILED before reading.
    explicit ZeroPages(std::size_t size)
        : size_(size),
          start_(mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0))
    {}
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;
    ~ZeroPages() { munmap(start_, size_); }

    std::string_view bytes() const { return {static_cast<const char*>(start_), size_}; }

private:
    std::size_t size_;
    void* start_;
};

TEST_F(Archive, RefusesAFileTooManyOrTooLargeAndKeepsTheRest)
{
    ZipWriter archive(output.folder(), "book.zip");
    // Counting from 1 adds one entry fewer than the maximum and leaves a single place free.
    for (std::size_t entry = 1; entry < mostZipEntries; ++entry)
        archive.add("book/a", "");
    // 2^32 bytes is one more than a 32-bit size field can express.
    const ZeroPages fourGiB(std::size_t{1} << 32);
    ASSERT_NE(fourGiB.bytes().data(), MAP_FAILED);
    EXPECT_EQ(errorOf([&] { archive.add("book/large", fourGiB.bytes()); }),
              path + ": an archive can hold no more than 4 GiB");

    // The refused file must not have used up the free place: this entry still fits, and the one
    // after it does not.
    archive.add("book/last", "x");
    EXPECT_EQ(errorOf([&] { archive.add("book/more", ""); }),
              path + ": an archive can hold no more than 65535 files");
    archive.finish();
    const Texts entries = entriesOf(path);
    EXPECT_EQ(entries.size(), mostZipEntries);
    EXPECT_EQ(entries.back(), "book/last");
}

} // namespace
} // namespace velmira::render
