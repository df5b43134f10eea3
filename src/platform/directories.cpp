#include "platform/directories.h"

#include "platform/files.h"
#include "platform/native_directories.h"
#include "platform/native_files.h"
#include "platform/native_paths.h"
#include "platform/paths.h"

#include <algorithm>
#include <stdexcept>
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

/// Removes all in a directory but the entry of that name, through the directory itself. Unlike
/// std::filesystem::remove_all, this goes on after an entry that resists.
void removeEntries(const native::Directory& directory, const native::Directory* aside,
                   std::string_view except = {})
{
    for (const native::Listed& entry : directory.list()) {
        if (entry.name == except)
            continue;
        if (!entry.isDirectory) {
            std::ignore = directory.removeFile(entry.name, aside);
            continue;
        }
        const auto inner = directory.openDirectory(entry.name);
        if (!inner) { // a link to a directory, gone as a link, or one that is left as it is
            std::ignore = directory.removeFile(entry.name, aside);
            continue;
        }
        removeEntries(*inner, aside);
        std::ignore = directory.removeDirectory(entry.name, *inner);
    }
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

/// Removes a run's directory, which the caller holds, and its mark last of all: a directory that
/// resists stays marked, for the next start to try again.
bool removeRun(const native::Directory& run)
{
    // Whoever still writes into it may add what the first round missed.
    constexpr int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        removeEntries(run, &run, native::RunMark::name);
        const std::vector<native::Listed> left = run.list();
        if (left.size() == 1 && left.front().name == native::RunMark::name)
            break;
        if (round + 1 == rounds)
            return false;
    }
    return !run.removeFile(native::RunMark::name, nullptr);
}

std::shared_ptr<const native::Directory> opened(const std::string& path)
{
    auto directory = native::Directory::open(pathOf(path));
    if (!directory)
        throw fileError(path, "open", directory.error().message());
    return std::make_shared<const native::Directory>(std::move(*directory));
}

/// Makes the first of prefix + n, prefix + (n + 1), ... within that is not taken, and gives its
/// name too.
std::pair<std::string, native::Directory> makeNumbered(const native::Directory& within,
                                                       std::string_view prefix, std::int64_t n)
{
    for (;; ++n) {
        std::string name = std::string(prefix) + std::to_string(n);
        if (const std::error_code error = within.makeDirectory(name)) {
            if (error == std::errc::file_exists)
                continue;
            throw fileError(joinPath(within.path(), name), "create", error.message());
        }
        auto made = within.openDirectory(name);
        if (made)
            return {std::move(name), std::move(*made)};
        // Another has taken its place already, as only the same user can; it stays theirs.
    }
}

} // namespace

Folder::Folder(const std::string& path) : directory_(opened(path)), path_(path) {}

const std::string& Folder::path() const
{
    return path_;
}

std::string Folder::pathOf(std::string_view name) const
{
    return joinPath(path_, name);
}

const native::Directory& Folder::native() const
{
    if (!directory_)
        throw std::logic_error("no folder has been given");
    return *directory_;
}

Folder Folder::makeNumbered(std::string_view prefix, std::int64_t n) const
{
    auto [name, made] = platform::makeNumbered(native(), prefix, n);
    return inner(name, std::move(made));
}

std::optional<Folder> Folder::folder(std::string_view name) const
{
    auto opened = native().openDirectory(name);
    if (!opened)
        return std::nullopt;
    return inner(name, std::move(*opened));
}

Folder Folder::inner(std::string_view name, native::Directory directory) const
{
    Folder folder;
    folder.path_ = pathOf(name);
    folder.directory_ = std::make_shared<const native::Directory>(std::move(directory));
    folder.aside_ = aside_;
    return folder;
}

std::vector<Folder::Entry> Folder::entries() const
{
    std::vector<Entry> entries;
    for (auto& [name, isDirectory] : native().list()) {
        auto identity = native().identityOf(name);
        entries.push_back({std::move(name), isDirectory, identity});
    }
    return entries;
}

bool Folder::remove(std::string_view name) const
{
    const native::Directory& directory = native();
    auto inner = directory.openDirectory(name);
    if (!inner)
        return !directory.removeFile(name, aside());
    // Under another name the folder is out of reach of whoever still writes into it by its path.
    // Wine tells neither the path nor the identity of a handle opened before the rename, so the
    // folder is opened anew under its new name.
    const auto identity = inner->identity();
    std::string current = std::string(name) + "-removed";
    if (!directory.rename(name, current)) {
        auto renamed = directory.openDirectory(current);
        if (!renamed || renamed->identity() != identity)
            return false; // another has taken its place meanwhile
        inner.emplace(std::move(*renamed));
    } else {
        current = name;
    }
    removeEntries(*inner, aside());
    return !directory.removeDirectory(current, *inner);
}

RunDirectory::RunDirectory(const Folder& within, std::string_view prefix, std::int64_t n)
    : within_(within)
{
    // Between its making and its hold, another start, of an earlier build, may take the directory
    // for one that an ended run left, and remove it, or a lock taken may not be that directory's.
    // Then it makes way for the next number.
    constexpr int mostTries = 100;
    for (int tries = 0; tries < mostTries; ++tries) {
        auto [name, made] = makeNumbered(within.native(), prefix, n);
        n = std::stoll(name.substr(prefix.size())) + 1;
        auto mark = native::RunMark::take(made);
        if (!mark || within.native().identityOf(name) != made.identity())
            continue;
        folder_ = within.inner(name, std::move(made));
        folder_.aside_ = folder_.directory_; // what is removed while open waits in here
        name_ = std::move(name);
        mark_ = std::make_unique<native::RunMark>(std::move(*mark));
        return;
    }
    throw fileError(within.pathOf(std::string(prefix) + std::to_string(n - 1)), "hold",
                    "another program holds it");
}

RunDirectory::~RunDirectory()
{
    remove();
}

void RunDirectory::remove()
{
    if (!mark_)
        return;
    const bool isEmptied = removeRun(folder_.native());
    // On Windows the hold keeps the directory from being deleted, by this program too. Should it
    // be taken once this has let go, whoever takes it removes it as well.
    mark_.reset();
    if (isEmptied)
        std::ignore = within_.native().removeDirectory(name_, folder_.native());
    folder_ = Folder(); // on Windows it goes once no handle is left on it
}

void removeAbandonedDirectories(const Folder& folder, std::string_view prefix)
{
    const native::Directory& within = folder.native();
    for (const native::Listed& entry : within.list()) {
        if (!entry.isDirectory || !isRunDirectoryName(entry.name, prefix))
            continue;
        const auto run = within.openDirectory(entry.name);
        if (!run || !run->isOwn())
            continue;
        const auto mark = native::RunMark::takeOver(*run);
        if (!mark)
            continue; // its run still runs, or it is not this program's, or nothing tells
        if (removeRun(*run))
            std::ignore = within.removeDirectory(entry.name, *run);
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

} // namespace velmira::platform
