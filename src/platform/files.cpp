#include "platform/files.h"

#include "platform/directories.h"
#include "platform/native.h"
#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;
using native::Access;
using native::fileError;
using native::pathOf;

std::string lastReason()
{
    return std::generic_category().message(errno);
}

FileHandle open(const std::string& path, Access access)
{
    FileHandle file(native::open(pathOf(path), access));
    if (!file) {
        const std::string reason = lastReason();
        throw fileError(path, access == Access::Update ? "open for writing" : "open", reason);
    }
    return file;
}

std::string withLinksFollowed(std::string path)
{
    constexpr int mostLinks = 40;
    for (int links = 0; links < mostLinks; ++links) {
        std::error_code noLink;
        const fs::path target = fs::read_symlink(pathOf(path), noLink);
        if (noLink)
            return path;
        path = joinPath(directoryOf(path), native::fromPath(target));
    }
    throw fileError(path, "open for writing", "too many links");
}

} // namespace

InputFile::InputFile(std::string path, FileHandle file)
    : path_(std::move(path)),
      file_(std::move(file))
{}

InputFile InputFile::openStream(const std::string& path)
{
    return {path, open(path, Access::Read)};
}

InputFile InputFile::openRegular(const std::string& path)
{
    if (pathExists(path) && !isRegularFile(path))
        throw fileError(path, "open", "not a regular file");
    return {path, open(path, Access::ReadWithoutWaiting)};
}

std::string_view InputFile::read(std::span<char> buffer)
{
    const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file_.get());
    if (std::ferror(file_.get()) != 0)
        throw fileError(path_, "read", lastReason());
    return {buffer.data(), count};
}

OutputFile::OutputFile(std::string path) : path_(std::move(path))
{
    std::error_code ignored;
    const fs::file_status existing = fs::status(pathOf(path_), ignored);
    if (fs::exists(existing)) {
        // Renaming alone would also replace a file that the user has protected.
        file_ = open(path_, Access::Update);
        if (!fs::is_regular_file(existing))
            return;
    }
    openDraft();
    if (fs::exists(existing))
        fs::permissions(pathOf(draft_), existing.permissions(), ignored);
}

OutputFile::~OutputFile()
{
    file_.reset();
    std::error_code ignored;
    if (!draft_.empty())
        fs::remove(pathOf(draft_), ignored);
}

void OutputFile::openDraft()
{
    target_ = withLinksFollowed(path_);
    for (int number = 0;; ++number) {
        draft_ = joinPath(directoryOf(target_), ".velmira-draft-" + std::to_string(number));
        std::FILE* const file = native::open(pathOf(draft_), Access::CreateNew);
        if (file != nullptr)
            return file_.reset(file);
        if (errno != EEXIST)
            throw fileError(path_, "create", lastReason());
    }
}

void OutputFile::write(std::string_view bytes)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        throw fileError(path_, "write", lastReason());
}

void OutputFile::commit()
{
    if (std::fclose(file_.release()) != 0)
        throw fileError(path_, "write", lastReason());
    if (draft_.empty())
        return;

    std::error_code error;
    fs::rename(pathOf(draft_), pathOf(target_), error);
    if (error)
        throw fileError(path_, "write", error.message());
    draft_.clear();
}

std::string readFile(const std::string& path, std::size_t limit)
{
    InputFile file = InputFile::openRegular(path);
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

void writeFile(const std::string& path, std::string_view bytes)
{
    OutputFile file(path);
    file.write(bytes);
    file.commit();
}

std::optional<std::uint64_t> readableFileSize(const std::string& path)
{
    std::error_code error;
    const std::uint64_t size = fs::file_size(pathOf(path), error);
    if (error || !FileHandle(native::open(pathOf(path), Access::ReadWithoutWaiting)))
        return std::nullopt;
    return size;
}

} // namespace velmira::platform
