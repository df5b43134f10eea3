// Reading and writing files. Failures are thrown, naming the file, the operation and the reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmira::platform {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

class InputFile {
public:
    /// Opens anything that can be read, a pipe included.
    static InputFile openStream(const std::string& path);

    /// Refuses devices and pipes, which may never answer or never end.
    static InputFile openRegular(const std::string& path);

    /// Fills the buffer, or less of it at the end of the file, and gives the filled part.
    std::string_view read(std::span<char> buffer);

private:
    InputFile(std::string path, FileHandle file);

    std::string path_;
    FileHandle file_;
};

/// A file that appears under its name complete or not at all: until commit() has succeeded, the
/// path is as it was. Links are followed. Only a device or a pipe is written to directly.
class OutputFile {
public:
    explicit OutputFile(std::string path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    void write(std::string_view bytes);
    void commit();

private:
    void openDraft();

    std::string path_;
    std::string target_; // the path, with links followed
    std::string draft_;  // empty when there is no draft to rename or remove
    FileHandle file_;
};

/// Reads a regular file, or its beginning if it is longer than the limit.
std::string readFile(const std::string& path, std::size_t limit = SIZE_MAX);

void writeFile(const std::string& path, std::string_view bytes);

/// The size of a regular file that can be opened for reading.
std::optional<std::uint64_t> readableFileSize(const std::string& path);

} // namespace velmira::platform
