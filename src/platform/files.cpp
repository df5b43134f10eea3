/*
 * Reads regular files and writes them by way of drafts, turning failures into errors that name the
 * path. Reading opens the file once, between checks that it is a regular file, and then works on
 * that handle alone. Writing fills a numbered draft in the target's own folder, and commit()
 * closes the draft and puts it in the target's place. Until then the old file keeps its contents,
 * and an OutputFile destroyed without a commit removes its draft.
 */
#include "platform/files.h"

#include "platform/directories.h"
#include "platform/native_directories.h"
#include "platform/native_files.h"
#include "platform/native_paths.h"
#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <tuple>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;
using native::Access;
using native::pathOf;

std::string lastReason()
{
    return std::generic_category().message(errno);
}

std::string_view nameOf(Access access)
{
    return access == Access::Read ? "open" : "open for writing";
}

/// Refuses what is not a regular file before opening it, since merely opening some devices does
/// something, and afterwards too, in case the name has been given to another file in between.
FileHandle openRegular(const std::string& path, Access access)
{
    // A directory passes this check, so that the open or the check after it reports it.
    if (pathExists(path) && !isRegularFile(path) && !isDirectory(path))
        throw fileError(path, nameOf(access), "not a regular file");
    FileHandle file(native::open(pathOf(path), access));
    if (!file) {
        // Fetched before the message is built, since calls made in between may change errno.
        const std::string reason = lastReason();
        throw fileError(path, nameOf(access), reason);
    }
    if (!native::regularFileSize(file.get()))
        throw fileError(path, nameOf(access), "not a regular file");
    return file;
}

/// The path that a write replaces a file under: the given one, or where its links lead.
std::string withLinksFollowed(std::string path)
{
    // Ends a cycle such as a to b to a. A chain of 39 links still resolves; after the fortieth the
    // loop gives up.
    constexpr int mostLinks = 40;
    for (int links = 0; links < mostLinks; ++links) {
        std::error_code noLink;
        const fs::path target = fs::read_symlink(pathOf(path), noLink);
        if (noLink || !native::mayFollow(pathOf(path)))
            return path;
        // A link's target is relative to the directory that holds the link, not to the working
        // directory.
        path = joinPath(directoryOf(path), native::fromPath(target));
    }
    throw fileError(path, "open for writing", "too many links");
}

Folder folderOf(const std::string& path)
{
    const std::string_view directory = directoryOf(path);
    return Folder(directory.empty() ? "." : std::string(directory));
}

} // namespace

std::runtime_error fileError(std::string_view path, std::string_view operation,
                             std::string_view reason)
{
    return std::runtime_error(
        std::string(path).append(": cannot ").append(operation).append(": ").append(reason));
}

std::runtime_error notRegularFileError(std::string_view path)
{
    return fileError(path, nameOf(Access::Read), "not a regular file");
}

// The later initializers read path_ and file_, so the class must declare path_, file_ and size_ in
// this order. The size is the one at opening and does not follow later growth.
InputFile::InputFile(std::string path)
    : path_(std::move(path)),
      file_(openRegular(path_, Access::Read)),
      size_(native::regularFileSize(file_.get()).value_or(0))
{}

FileIdentity InputFile::identity() const
{
    return native::identityOf(file_.get()).value_or(FileIdentity());
}

// The result points into the caller's buffer. It is empty at the end of the file, while a failed
// read throws.
std::string_view InputFile::read(std::span<char> buffer)
{
    const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file_.get());
    if (std::ferror(file_.get()) != 0)
        throw fileError(path_, "read", lastReason());
    return {buffer.data(), count};
}

// path_ is built from folder before folder is moved from, which again relies on the order of
// declaration.
OutputFile::OutputFile(Folder folder, std::string name)
    : path_(folder.pathOf(name)),
      folder_(std::move(folder)),
      name_(std::move(name))
{
    open();
}

// Errors name the path as given, though the draft and the replacement belong to the folder where
// its links lead.
OutputFile::OutputFile(const std::string& path) : path_(path)
{
    const std::string target = withLinksFollowed(path);
    folder_ = folderOf(target);
    name_ = fileName(target);
    open();
}

OutputFile::~OutputFile()
{
    file_.reset();
    if (!draft_.empty())
        std::ignore = folder_.native().removeFile(draft_, nullptr);
}

void OutputFile::open()
{
    const native::Directory& directory = folder_.native();
    // Renaming alone would also replace a file that the user protects. A link is replaced.
    FileHandle existing;
    const native::Kind kind = directory.kindOf(name_);
    if (kind == native::Kind::Other)
        throw fileError(path_, "open for writing", "not a regular file");
    if (kind == native::Kind::File || kind == native::Kind::Directory) {
        // Shows whether the user may write the old file; the handle later supplies the permissions
        // for the draft.
        existing.reset(directory.openFile(name_, Access::Update));
        if (!existing && errno != ELOOP) {
            const std::string reason = lastReason();
            throw fileError(path_, "open for writing", reason);
        }
        if (existing && !native::regularFileSize(existing.get()))
            throw fileError(path_, "open for writing", "not a regular file");
    }

    // If draft 0 exists, draft 1 is tried, and so on; any error but EEXIST ends the search.
    for (int number = 0;; ++number) {
        draft_ = ".velmira-draft-" + std::to_string(number);
        if (std::FILE* const file = directory.createFile(draft_)) {
            file_.reset(file);
            break;
        }
        if (errno != EEXIST) {
            const std::string reason = lastReason();
            draft_.clear();
            throw fileError(path_, "create", reason);
        }
    }
    if (existing)
        native::copyPermissions(existing.get(), file_.get());
}

void OutputFile::write(std::string_view bytes)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        throw fileError(path_, "write", lastReason());
}

void OutputFile::commit()
{
    // Closing flushes what is still buffered, so a full disk may show only here, before the old
    // file is touched. The handle is released first because fclose ends the stream even when it
    // fails.
    if (std::fclose(file_.release()) != 0)
        throw fileError(path_, "write", lastReason());
    if (draft_.empty())
        return;

    if (const std::error_code error = folder_.native().replace(draft_, name_, folder_.aside()))
        throw fileError(path_, "write", error.message());
    // The draft now bears the target's name, so the destructor has nothing left to remove.
    draft_.clear();
}

// Cuts a longer file at the limit without an error. With a limit of 20000, the first read asks for
// 16384 bytes and the second for at most 3616.
std::string readFile(const std::string& path, std::size_t limit)
{
    InputFile file(path);
    std::string bytes;
    std::array<char, 16384> buffer{};
    while (bytes.size() < limit) {
        const std::size_t wanted = std::min(buffer.size(), limit - bytes.size());
        if (const auto piece = file.read(std::span(buffer).first(wanted)); !piece.empty())
            bytes += piece;
        else
            break;
    }
    return bytes;
}

void writeFile(const Folder& folder, const std::string& name, std::string_view bytes)
{
    OutputFile file(folder, name);
    file.write(bytes);
    file.commit();
}

std::optional<std::uint64_t> readableFileSize(const std::string& path)
{
    try {
        return InputFile(path).size();
    } catch (const std::runtime_error&) {
        // Covers a failed open as well as a path that is no regular file; exceptions of other
        // kinds, such as std::bad_alloc, pass through.
        return std::nullopt;
    }
}

} // namespace velmira::platform
