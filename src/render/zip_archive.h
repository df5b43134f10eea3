// ZIP archives of deflated entries, written one entry at a time.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmira::render {

inline constexpr std::size_t mostZipEntries = 65535;

/// What a flipbook whose page has gone ends with.
struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("The flipbook was stopped: its page is gone.") {}
};

/// Writes under a draft name, so that the path holds the archive that was there, if any, until
/// finish() has succeeded. An archive that is there keeps its entries, and the new ones follow.
/// Throws if the path holds something else, or if the entries or their 4 GiB would not fit.
class ZipWriter {
public:
    explicit ZipWriter(const std::string& path);
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    std::size_t entryCount() const;

    /// An entry that holds the bytes, dated now.
    void add(std::string name, std::string_view bytes);

    /// An entry that holds the whole file, dated when it is begun.
    void addFile(std::string name, const std::string& path);

    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Adds the regular files of the directory, in the order in which it lists them, to the archive, in
/// a folder named like the archive. None is made for no files.
void writeZipArchive(const std::string& framesDirectory, const std::string& archivePath);

} // namespace velmira::render
