#include "platform/directories.h"

#include "platform/files.h"
#include "platform/native.h"

#include <tuple>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;
using native::pathOf;

fs::file_status statusOf(const std::string& path)
{
    std::error_code ignored;
    return fs::status(pathOf(path), ignored);
}

/// Unlike std::filesystem::remove_all, this goes on after an entry that resists.
void removeTree(const fs::path& directory)
{
    std::error_code error;
    std::error_code ignored;
    for (fs::directory_iterator entry(directory, error), end; entry != end;
         entry.increment(error)) {
        if (native::remove(entry->path()) && !entry->is_symlink(ignored))
            removeTree(entry->path());
    }
    std::ignore = native::remove(directory); // what resists stays
}

} // namespace

bool pathExists(const std::string& path)
{
    return fs::exists(statusOf(path));
}

bool isDirectory(const std::string& path)
{
    return fs::is_directory(statusOf(path));
}

bool isRegularFile(const std::string& path)
{
    return fs::is_regular_file(statusOf(path));
}

bool isFile(const std::string& path)
{
    const fs::file_status status = statusOf(path);
    return fs::exists(status) && !fs::is_directory(status);
}

std::optional<FileIdentity> identityOf(const std::string& path)
{
    return native::identityOf(pathOf(path));
}

bool isSameFile(const std::string& first, const std::string& second)
{
    const auto identity = identityOf(first);
    return identity && identity == identityOf(second);
}

std::vector<std::string> listDirectory(const std::string& directory)
{
    std::vector<std::string> names;
    if (native::hasDotEntries(pathOf(directory)))
        names = {".", ".."};

    std::error_code error;
    for (fs::directory_iterator entry(pathOf(directory), error), end; entry != end;
         entry.increment(error))
        names.push_back(native::fromPath(entry->path().filename()));
    if (error)
        throw fileError(directory, "list", error.message());
    return names;
}

std::string createNumberedDirectory(const std::string& prefix, std::int64_t n)
{
    for (;; ++n) {
        std::string path = prefix + std::to_string(n);
        const std::error_code error = native::createPrivateDirectory(pathOf(path));
        if (!error)
            return path;
        if (error != std::errc::file_exists)
            throw fileError(path, "create", error.message());
    }
}

void removeDirectory(const std::string& directory)
{
    // Under another name the directory is out of reach of whoever still writes into it, and what
    // they have open goes with the rest.
    const std::string path = directory + "-removed";
    std::error_code error;
    fs::rename(pathOf(directory), pathOf(path), error);
    removeTree(pathOf(error ? directory : path));
}

bool removeFile(const std::string& path)
{
    return !native::remove(pathOf(path)); // a path that names nothing is no error
}

} // namespace velmira::platform
