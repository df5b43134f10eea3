#include "render/zip_archive.h"

#include "compression/deflate.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "render/zip_records.h"

#include <fmt/core.h>

#include <vector>

namespace velmira::render {
namespace {

constexpr std::uint64_t mostBytes = 0xFFFF'FFFE; // all ones would announce a ZIP64 field

std::runtime_error tooManyEntries(std::string_view path)
{
    return std::runtime_error(
        fmt::format("{}: an archive can hold no more than {} files", path, mostZipEntries));
}

} // namespace

struct ZipWriter::State {
    explicit State(std::string itsPath) : path(std::move(itsPath)), file(path) {}

    std::uint32_t fitting(std::uint64_t bytes) const
    {
        if (bytes > mostBytes)
            throw std::runtime_error(path + ": an archive can hold no more than 4 GiB");
        return static_cast<std::uint32_t>(bytes);
    }

    void write(std::string_view bytes)
    {
        size = fitting(size + bytes.size());
        file.write(bytes);
    }

    /// Begins with the entries of the archive that is at the path now.
    void takeOver()
    {
        const std::string old = platform::readFile(path);
        const std::optional<zip::Directory> directory = zip::findDirectory(old);
        if (!directory)
            throw std::runtime_error(path + ": not a ZIP archive");
        write(std::string_view(old).substr(0, directory->offset));
        headers = old.substr(directory->offset, directory->size);
        entryCount = directory->entryCount;
    }

    /// Deflates what the source gives until it gives nothing, and writes it as an entry.
    void add(std::string name, std::uint64_t bytes, const auto& nextPiece)
    {
        if (entryCount >= mostZipEntries)
            throw tooManyEntries(path);
        zip::Entry entry{.name = std::move(name),
                         .modified = std::chrono::system_clock::now(),
                         .size = fitting(bytes),
                         .offset = fitting(size)};
        deflated.clear();
        for (std::string_view piece = nextPiece(); !piece.empty(); piece = nextPiece()) {
            entry.crc = compression::crc32Of(piece, entry.crc);
            deflater.add(piece, deflated);
        }
        deflater.endStream(deflated);
        entry.compressedSize = fitting(deflated.size());

        write(zip::localHeader(entry));
        write(deflated);
        headers += zip::centralHeader(entry);
        ++entryCount;
    }

    std::string path;
    platform::OutputFile file;
    compression::Deflater deflater{6, compression::Matching::RunsOnly}; // all a PNG has left
    std::string deflated;
    std::uint64_t size = 0;
    std::string headers; // the central directory so far
    std::size_t entryCount = 0;
};

ZipWriter::ZipWriter(const std::string& path) : state_(std::make_unique<State>(path))
{
    if (platform::pathExists(path))
        state_->takeOver();
}

ZipWriter::~ZipWriter() = default;

std::size_t ZipWriter::entryCount() const
{
    return state_->entryCount;
}

void ZipWriter::add(std::string name, std::string_view bytes)
{
    state_->add(std::move(name), bytes.size(), [&] { return std::exchange(bytes, {}); });
}

void ZipWriter::addFile(std::string name, const std::string& path)
{
    platform::InputFile input(path);
    std::vector<char> buffer(65536);
    state_->add(std::move(name), input.size(), [&] { return input.read(buffer); });
}

void ZipWriter::finish()
{
    State& state = *state_;
    const zip::Directory directory{static_cast<std::uint16_t>(state.entryCount),
                                   state.fitting(state.headers.size()), state.fitting(state.size)};
    state.write(state.headers);
    state.write(zip::endRecord(directory));
    state.file.commit();
}

void writeZipArchive(const std::string& framesDirectory, const std::string& archivePath)
{
    const auto pathOf = [&](const std::string& name) {
        return platform::joinPath(framesDirectory, name);
    };
    std::vector<std::string> names = platform::listDirectory(framesDirectory);
    std::erase_if(names, [&](const auto& name) { return !platform::isRegularFile(pathOf(name)); });
    if (names.empty())
        return;

    ZipWriter archive(archivePath);
    if (archive.entryCount() + names.size() > mostZipEntries)
        throw tooManyEntries(archivePath);
    for (const std::string& name : names)
        archive.addFile(fmt::format("{}/{}", platform::baseName(archivePath), name), pathOf(name));
    archive.finish();
}

} // namespace velmira::render
