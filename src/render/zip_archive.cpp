#include "render/zip_archive.h"

#include "compression/deflate.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "render/zip_records.h"

#include <fmt/core.h>

#include <stdexcept>
#include <vector>

namespace velmira::render {
namespace {

constexpr std::uint64_t mostBytes = 0xFFFF'FFFE; // all ones would announce a ZIP64 field

class ZipWriter {
public:
    explicit ZipWriter(const std::string& path) : path_(path), file_(path) {}

    /// Begins with the entries of the archive that is at the path now.
    void takeOver()
    {
        const std::string old = platform::readFile(path_);
        const std::optional<zip::Directory> directory = zip::findDirectory(old);
        if (!directory)
            throw std::runtime_error(path_ + ": not a ZIP archive");
        write(std::string_view(old).substr(0, directory->offset));
        headers_ = old.substr(directory->offset, directory->size);
        entryCount_ = directory->entryCount;
    }

    void requireRoomFor(std::size_t entries) const
    {
        if (entryCount_ + entries > mostZipEntries)
            throw std::runtime_error(fmt::format("{}: an archive can hold no more than {} files",
                                                 path_, mostZipEntries));
    }

    void add(const std::string& source, std::string name)
    {
        platform::InputFile input(source);
        zip::Entry entry{.name = std::move(name),
                         .modified = std::chrono::system_clock::now(),
                         .size = fitting(input.size()),
                         .offset = fitting(size_)};

        std::string deflated;
        for (auto piece = input.read(buffer_); !piece.empty(); piece = input.read(buffer_)) {
            entry.crc = compression::crc32Of(piece, entry.crc);
            deflater_.add(piece, deflated);
        }
        deflater_.endStream(deflated);
        entry.compressedSize = fitting(deflated.size());

        write(zip::localHeader(entry));
        write(deflated);
        headers_ += zip::centralHeader(entry);
        ++entryCount_;
    }

    void finish()
    {
        const zip::Directory directory{static_cast<std::uint16_t>(entryCount_),
                                       fitting(headers_.size()), fitting(size_)};
        write(headers_);
        write(zip::endRecord(directory));
        file_.commit();
    }

private:
    std::uint32_t fitting(std::uint64_t bytes) const
    {
        if (bytes > mostBytes)
            throw std::runtime_error(path_ + ": an archive can hold no more than 4 GiB");
        return static_cast<std::uint32_t>(bytes);
    }

    void write(std::string_view bytes)
    {
        size_ = fitting(size_ + bytes.size());
        file_.write(bytes);
    }

    std::string path_;
    platform::OutputFile file_;
    compression::Deflater deflater_{6, compression::Matching::RunsOnly}; // all a PNG has left
    std::vector<char> buffer_ = std::vector<char>(65536);
    std::uint64_t size_ = 0;
    std::string headers_; // the central directory so far
    std::size_t entryCount_ = 0;
};

} // namespace

void writeZipArchive(const std::string& framesDirectory, const std::string& archivePath,
                     const std::stop_token& stop)
{
    const auto pathOf = [&](const std::string& name) {
        return platform::joinPath(framesDirectory, name);
    };
    std::vector<std::string> names = platform::listDirectory(framesDirectory);
    std::erase_if(names, [&](const auto& name) { return !platform::isRegularFile(pathOf(name)); });
    if (names.empty())
        return;

    ZipWriter archive(archivePath);
    if (platform::pathExists(archivePath))
        archive.takeOver();
    archive.requireRoomFor(names.size());
    for (const std::string& name : names) {
        if (stop.stop_requested())
            throw Stopped();
        archive.add(pathOf(name), fmt::format("{}/{}", platform::baseName(archivePath), name));
    }
    archive.finish();
}

} // namespace velmira::render
