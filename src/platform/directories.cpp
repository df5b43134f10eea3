#include "platform/directories.h"

#include "platform/files.h"
#include "platform/native.h"

#include <algorithm>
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

void removeTree(const fs::path& directory);

/// Unlike std::filesystem::remove_all, this goes on after an entry that resists.
void removeEntries(const fs::path& directory)
{
    std::error_code error;
    std::error_code ignored;
    for (fs::directory_iterator entry(directory, error), end; entry != end;
         entry.increment(error)) {
        if (native::remove(entry->path()) && !entry->is_symlink(ignored))
            removeTree(entry->path());
    }
}

void removeTree(const fs::path& directory)
{
    removeEntries(directory);
    std::ignore = native::remove(directory); // what resists stays
}

/// Whether the name is prefix + digits, also with "-removed" after them.
bool isRunDirectoryName(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix))
        return false;
    name.remove_prefix(prefix.size());
    if (name.ends_with("-removed"))
        name.remove_suffix(std::string_view("-removed").size());
    return !name.empty() && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

struct RunDirectory::Hold {
    native::DirectoryHold hold;
};

RunDirectory::RunDirectory(const std::string& prefix, std::int64_t n)
{
    // Between its creation and its hold, another start may take the directory for one that an
    // ended run left, and remove it. Then it makes way for the next number.
    constexpr int mostTries = 100;
    for (int tries = 0; tries < mostTries; ++tries) {
        path_ = createNumberedDirectory(prefix, n);
        native::DirectoryHold hold(pathOf(path_), native::DirectoryHold::Purpose::Life);
        if (hold) {
            hold_ = std::make_unique<Hold>(std::move(hold));
            return;
        }
    }
    throw fileError(path_, "hold", "another program holds it");
}

RunDirectory::~RunDirectory()
{
    remove();
}

void RunDirectory::remove()
{
    // Held, it could not be renamed on Windows. Whoever takes it in between removes it as well.
    if (!std::exchange(hold_, nullptr))
        return;
    removeDirectory(path_);
}

void removeAbandonedDirectories(const std::string& folder, std::string_view prefix)
{
    std::error_code ignored;
    for (fs::directory_iterator entry(pathOf(folder), ignored), end; entry != end;
         entry.increment(ignored)) {
        if (!isRunDirectoryName(native::fromPath(entry->path().filename()), prefix)) {
            native::removeIfMovedAside(entry->path());
            continue;
        }
        const native::DirectoryHold hold(entry->path(), native::DirectoryHold::Purpose::Removal);
        if (!hold)
            continue; // its run still runs, or it is not a run's
        removeEntries(entry->path());
        std::ignore = hold.removeEmpty(entry->path());
    }
}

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
