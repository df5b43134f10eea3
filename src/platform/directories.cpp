#include "platform/directories.h"

#include "platform/files.h"
#include "platform/native.h"

#include <chrono>
#include <thread>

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
bool removeTree(const fs::path& directory)
{
    std::error_code error;
    std::error_code ignored;
    for (fs::directory_iterator entry(directory, error), end; entry != end;
         entry.increment(error)) {
        if (!fs::remove(entry->path(), ignored) && !entry->is_symlink(ignored))
            removeTree(entry->path());
    }
    fs::remove(directory, error);
    return !error;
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

std::optional<std::string> removeDirectory(const std::string& directory)
{
    // Under another name the directory is out of reach of whoever still writes into it. Where open
    // files forbid that, the writers fail once their folders are gone, and a later try succeeds.
    std::string path = directory + "-removed";
    std::error_code error;
    fs::rename(pathOf(directory), pathOf(path), error);
    if (error)
        path = directory;

    constexpr int mostTries = 20;
    for (int tries = 1; !removeTree(pathOf(path)); ++tries) {
        if (tries == mostTries)
            return path;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool removeDirectoryOnce(const std::string& directory)
{
    return removeTree(pathOf(directory));
}

bool removeFile(const std::string& path)
{
    std::error_code error;
    fs::remove(pathOf(path), error); // a path that names nothing is no error
    return !error;
}

} // namespace velmira::platform
