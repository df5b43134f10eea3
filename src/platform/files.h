// Reading and writing files. Failures are thrown, naming the file, the operation and the reason.
#pragma once

#include "platform/directories.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmira::platform {

/// The one place that words a failure of the file system.
std::runtime_error fileError(std::string_view path, std::string_view operation,
                             std::string_view reason);

/// What opening a pipe, a device or the like gives: they may never answer, or never end.
std::runtime_error notRegularFileError(std::string_view path);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

/// A regular file, open for reading.
class InputFile {
public:
    explicit InputFile(std::string path);

    /// As it was when the file was opened.
    std::uint64_t size() const { return size_; }

    FileIdentity identity() const;

    /// Fills the buffer, or less of it at the end of the file, and gives the filled part.
    std::string_view read(std::span<char> buffer);

private:
    std::string path_;
    FileHandle file_;
    std::uint64_t size_ = 0;
};

/// A regular file that appears under its name complete or not at all: until commit() has
/// succeeded, the name is as it was.
class OutputFile {
public:
    /// A file of a folder of the program's own: a link of that name is replaced, not followed.
    OutputFile(Folder folder, std::string name);

    /// A file anywhere. Links are followed, but for one in a directory that others may write that
    /// neither this user nor the directory's owner owns, and on Windows for any: those are
    /// replaced.
    explicit OutputFile(const std::string& path);

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    void write(std::string_view bytes);
    void commit();

private:
    void open();

    std::string path_; // as given, for messages
    Folder folder_;
    std::string name_;
    std::string draft_; // empty when there is no draft to rename or remove
    FileHandle file_;
};

/// Reads a regular file, or its beginning if it is longer than the limit.
std::string readFile(const std::string& path, std::size_t limit = SIZE_MAX);

void writeFile(const Folder& folder, const std::string& name, std::string_view bytes);

/// The size of a regular file that can be opened for reading.
std::optional<std::uint64_t> readableFileSize(const std::string& path);

} // namespace velmira::platform
