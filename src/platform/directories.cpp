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

/// The most passes over one directory, for whoever still writes into it.
constexpr int mostPasses = 3;

/// What of a directory's listing is left to remove, but a run's mark.
std::vector<native::Listed> removable(const native::Directory& directory, bool keepsMark)
{
    std::vector<native::Listed> entries = directory.list();
    if (keepsMark)
        std::erase_if(entries, [](const native::Listed& entry) {
            return entry.name == native::RunMark::name;
        });
    return entries;
}

/// A directory on the way down from the one being emptied, of which no handle is kept open but
/// that of the deepest.
struct Level {
    std::string name; // in the directory above
    std::optional<FileIdentity> identity;
    std::optional<native::RunMark> mark; // of a run whose directory it is, held for the removal
    bool keepsMark = false;              // whether its mark goes last, once all else has gone
    std::vector<native::Listed> left;    // of this pass's listing
    std::size_t listed = 0;              // in this pass
    std::size_t resisted = 0;            // in this pass
    int passes = 1;

    void startPass(std::vector<native::Listed> entries)
    {
        left = std::move(entries);
        listed = left.size();
        resisted = 0;
    }
};

/// Empties a directory, whatever its depth, by handles alone: it climbs back by "..", and goes on
/// only where that is the directory it came from. It goes into no link nor mount, nor into the
/// directory of a run within that may still run. What resists stays, and so does all above it; a
/// pass that finds more than resisted in it is followed by another, for whoever writes there.
class Emptying {
public:
    Emptying(const native::Directory& top, const native::Directory* aside, bool keepsMark)
        : top_(top),
          aside_(aside)
    {
        levels_.emplace_back();
        levels_.back().keepsMark = keepsMark;
        levels_.back().startPass(removable(top, keepsMark));
    }

    /// Tells whether nothing is left but the mark of a run's directory, unless asked to stop first.
    bool run(const std::stop_token& stop)
    {
        while (!stop.stop_requested()) {
            if (!levels_.back().left.empty())
                removeNext();
            else if (const std::optional<bool> isEmpty = endPass())
                return *isEmpty;
        }
        return false;
    }

private:
    const native::Directory& here() const { return deepest_ ? *deepest_ : top_; }

    /// Removes the next entry of the pass, or goes into it.
    void removeNext()
    {
        Level& level = levels_.back();
        const native::Listed entry = std::move(level.left.back());
        level.left.pop_back();
        if (entry.isDirectory) {
            if (auto inner = here().openToRemove(entry.name)) {
                goInto(entry.name, std::move(*inner));
                return;
            }
        }
        // A file, or a link to a directory, gone as a link, or one that is left as it is.
        level.resisted += here().removeFile(entry.name, aside_) ? 1 : 0;
    }

    /// Goes into a directory, unless it is that of a run that may still run or whose mark is not
    /// this program's.
    void goInto(const std::string& name, native::Directory inner)
    {
        Level next{.name = name, .identity = inner.identity()};
        if (inner.kindOf(native::RunMark::name) != native::Kind::None) {
            auto mark = native::RunMark::takeOver(inner);
            if (!mark) {
                ++levels_.back().resisted;
                return;
            }
            next.mark.emplace(std::move(*mark));
            next.keepsMark = true;
        }
        next.startPass(removable(inner, next.keepsMark));
        levels_.push_back(std::move(next));
        deepest_.reset(); // the one above is found again by its child's ".."
        deepest_.emplace(std::move(inner));
    }

    /// Ends a pass over the deepest directory: begins another, or climbs out of it; and once the
    /// top is done, or the way back is lost, tells whether nothing is left.
    std::optional<bool> endPass()
    {
        Level& level = levels_.back();
        // A pass that removed nothing leaves what the last listing showed: under Wine listing
        // again is slow where the paths are long, which is where what resists lies.
        std::vector<native::Listed> left;
        const bool hasRemoved = level.resisted < level.listed;
        if (hasRemoved)
            left = removable(here(), level.keepsMark);
        if (left.size() > level.resisted && level.passes < mostPasses) {
            level.startPass(std::move(left));
            ++level.passes;
            return std::nullopt;
        }
        bool isEmpty = hasRemoved ? left.empty() : level.listed == 0;
        if (isEmpty && level.mark)
            isEmpty = !here().removeFile(native::RunMark::name, nullptr);
        if (levels_.size() == 1)
            return isEmpty;
        if (!climb(isEmpty))
            return false;
        return std::nullopt;
    }

    /// Goes back to the directory above, having removed the deepest if it is empty. Tells whether
    /// the one above is still the one it came from.
    bool climb(bool isEmpty)
    {
        std::optional<native::Directory> above;
        if (levels_.size() > 2) {
            auto parent = here().parent();
            if (!parent || parent->identity() != levels_[levels_.size() - 2].identity)
                return false;
            above.emplace(std::move(*parent));
        }
        const bool isRemoved =
            isEmpty && !(above ? *above : top_).removeDirectory(levels_.back().name, here());
        levels_.pop_back(); // which lets go of a run's mark, once its directory is marked to go
        deepest_.reset();
        if (above)
            deepest_.emplace(std::move(*above));
        levels_.back().resisted += isRemoved ? 0 : 1;
        return true;
    }

    const native::Directory& top_;
    const native::Directory* aside_;
    std::vector<Level> levels_;
    std::optional<native::Directory> deepest_; // none while that is the top
};

/// Tells whether nothing is left but the mark of a run's directory, unless asked to stop first.
bool removeEntries(const native::Directory& top, const native::Directory* aside, bool keepsMark,
                   const std::stop_token& stop)
{
    return Emptying(top, aside, keepsMark).run(stop);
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
bool removeRun(const native::Directory& run, const std::stop_token& stop)
{
    return removeEntries(run, &run, true, stop) && !run.removeFile(native::RunMark::name, nullptr);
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
    auto inner = directory.openToRemove(name);
    if (!inner)
        return !directory.removeFile(name, aside());
    if (inner->kindOf(native::RunMark::name) != native::Kind::None)
        return false; // the directory of a run, which a start may remove once it has ended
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
    // What a writer adds between the last listing and the removal is gone by the next pass.
    for (int pass = 1;; ++pass) {
        removeEntries(*inner, aside(), false, {});
        const std::error_code error = directory.removeDirectory(current, *inner);
        if (error != std::errc::directory_not_empty || pass == mostPasses)
            return !error;
    }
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
    const bool isEmptied = removeRun(folder_.native(), {});
    // On Windows the hold keeps the directory from being deleted, by this program too. Should it
    // be taken once this has let go, whoever takes it removes it as well.
    mark_.reset();
    if (isEmptied)
        std::ignore = within_.native().removeDirectory(name_, folder_.native());
    folder_ = Folder(); // on Windows it goes once no handle is left on it
}

void removeAbandonedDirectories(const Folder& folder, std::string_view prefix,
                                const std::stop_token& stop)
{
    const native::Directory& within = folder.native();
    for (const native::Listed& entry : within.list()) {
        if (stop.stop_requested())
            return;
        if (!entry.isDirectory || !isRunDirectoryName(entry.name, prefix))
            continue;
        const auto run = within.openDirectory(entry.name);
        if (!run || !run->isOwn())
            continue;
        const auto mark = native::RunMark::takeOver(*run);
        if (!mark)
            continue; // its run still runs, or it is not this program's, or nothing tells
        if (removeRun(*run, stop))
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
