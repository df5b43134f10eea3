// What posix.cpp and windows.cpp supply to the rest of this folder, and to no other.
#pragma once

#include "platform/directories.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace velmira::platform::native {

std::filesystem::path toPath(std::string_view text);
std::string fromPath(const std::filesystem::path& path);

enum class Access {
    Read,      // opening waits for no writer of a pipe
    Update,    // writes into what exists, without emptying it; waits for no reader of a pipe
    CreateNew, // fails if the name is taken
};

/// Opens a file for raw bytes. Gives null and sets errno if that fails.
std::FILE* open(const std::filesystem::path& path, Access access);

/// The size of an open file, unless it is a pipe, a device or anything else but a regular file.
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

/// Removes a file, a link or an empty directory, and gives no error if there is none. A file that
/// is open goes from its directory at once and from the disk once its last handle closes: on
/// Windows, which keeps the name of such a file until then, it first moves to the temporary
/// directory, so that its own directory can go.
std::error_code remove(const std::filesystem::path& path);

/// Gives a file another name, in place of the file that has it, even one that is open. The file
/// replaced goes as a removed one does.
std::error_code replace(const std::filesystem::path& from, const std::filesystem::path& to);

std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
std::optional<FileIdentity> identityOf(std::FILE* file);

/// What the program holds of the system's memory, in bytes: its resident pages but those of files.
std::uint64_t residentBytes();

/// Sets the allocator up, before any thread but the first has started. Of memory.cpp, for
/// startProcess.
void prepareAllocator();

bool hasDotEntries(const std::filesystem::path& directory);
std::error_code createPrivateDirectory(const std::filesystem::path& path);

/// A hold on a directory that tells others that its holder still runs: on POSIX a lock, on Windows
/// a handle that lets nobody else rename or delete the directory. It ends with its holder, however
/// that ends.
class DirectoryHold {
public:
    enum class Purpose {
        Life,    // for a run's own directory, for as long as the run lasts
        Removal, // for a directory that its holder has left, to remove it
    };

    /// Holds a directory that belongs to this user and is no link, unless another holds it; else
    /// holds nothing.
    DirectoryHold(const std::filesystem::path& directory, Purpose purpose);

    DirectoryHold(DirectoryHold&& other) noexcept : handle_(std::exchange(other.handle_, none)) {}
    DirectoryHold& operator=(DirectoryHold&&) = delete;
    ~DirectoryHold();

    explicit operator bool() const { return handle_ != none; }

    /// Removes the directory, which must be empty by now, through a hold for its removal.
    std::error_code removeEmpty(const std::filesystem::path& directory) const;

private:
    static constexpr std::intptr_t none = -1;
    std::intptr_t handle_ = none; // a descriptor, or a handle
};

/// Removes a file that remove() or replace() moved aside and a run that has gone left there, in the
/// temporary directory, unless it is still in use. Other names it leaves as they are.
void removeIfMovedAside(const std::filesystem::path& path);

/// The one place where text becomes a path. A text with a NUL, which the system would take for a
/// shorter one, becomes the empty path, which names nothing.
inline std::filesystem::path pathOf(std::string_view text)
{
    return text.contains('\0') ? std::filesystem::path() : toPath(text);
}

} // namespace velmira::platform::native
