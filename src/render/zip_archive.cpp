/*
 * Writes an archive entry by entry. Adding an entry writes its local header and deflated bytes at
 * once and keeps its central header in memory; finishing appends the kept headers and the end
 * record, then commits the file. The records have 32-bit fields, so sizes and offsets go through
 * one check before they are narrowed.
 */
#include "render/zip_archive.h"

#include "compression/deflate.h"
#include "platform/files.h"
#include "render/zip_records.h"

#include <fmt/core.h>

namespace velmira::render {
namespace {

constexpr std::uint64_t mostBytes = 0xFFFF'FFFE; // all ones would announce a ZIP64 field

} // namespace

struct ZipWriter::State {
    State(const platform::Folder& folder, const std::string& name)
        : path(folder.pathOf(name)),
          file(folder, name)
    {}

    std::uint32_t fitting(std::uint64_t bytes) const
    {
        if (bytes > mostBytes)
            throw std::runtime_error(path + ": an archive can hold no more than 4 GiB");
        return static_cast<std::uint32_t>(bytes);
    }

    void write(std::string_view bytes)
    {
        // Counted before the write, so bytes that would pass the limit throw and are not written.
        // Between writes the count is also the offset of whatever comes next.
        size = fitting(size + bytes.size());
        file.write(bytes);
    }

    void requireUnfinished() const
    {
        if (isFinished)
            throw std::logic_error(path + ": the archive is finished");
    }

    std::string path;
    platform::OutputFile file;
    compression::Deflater deflater{6, compression::Matching::RunsOnly}; // all a PNG has left
    std::string deflated;
    std::uint64_t size = 0;
    std::string headers; // the central directory so far
    std::size_t entryCount = 0;
    bool isFinished = false;
};

ZipWriter::ZipWriter(const platform::Folder& folder, const std::string& name)
    : state_(std::make_unique<State>(folder, name))
{}

ZipWriter::~ZipWriter() = default;

void ZipWriter::add(std::string name, std::string_view bytes)
{
    State& state = *state_;
    state.requireUnfinished();
    if (state.entryCount >= mostZipEntries)
        throw std::runtime_error(fmt::format("{}: an archive can hold no more than {} files",
                                             state.path, mostZipEntries));
    // The offset is the archive's size at this moment, so the entry must be made before its header
    // is written.
    zip::Entry entry{.name = std::move(name),
                     .modified = std::chrono::system_clock::now(),
                     .size = state.fitting(bytes.size()),
                     .offset = state.fitting(state.size)};
    entry.crc = compression::crc32Of(bytes);
    // The deflater appends to this buffer, which still holds the entry before.
    state.deflated.clear();
    state.deflater.add(bytes, state.deflated);
    state.deflater.endStream(state.deflated);
    // The local header states the compressed size and precedes the data, so the whole entry is
    // deflated in memory first.
    entry.compressedSize = state.fitting(state.deflated.size());

    state.write(zip::localHeader(entry));
    state.write(state.deflated);
    state.headers += zip::centralHeader(entry);
    ++state.entryCount;
}

void ZipWriter::finish()
{
    State& state = *state_;
    state.requireUnfinished();
    // Taken before the headers are written, while the size still is their offset: after 1000 bytes
    // of entries, 200 bytes of headers give size 200 and offset 1000.
    const zip::Directory directory{static_cast<std::uint16_t>(state.entryCount),
                                   state.fitting(state.headers.size()), state.fitting(state.size)};
    state.write(state.headers);
    state.write(zip::endRecord(directory));
    state.file.commit();
    // Set last, so a commit that throws does not count as finished.
    state.isFinished = true;
}

} // namespace velmira::render
