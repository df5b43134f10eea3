/*
 * Takes paths apart and joins them as text alone, without asking the file system, by the
 * separators and the drive rule of the syntax given. fileName decides where the last part begins,
 * and directory, extension and base name are cut to match it. The views returned point into the
 * caller's text and must not outlive it. safeNamePart stands apart: it makes any text fit to be
 * part of a file name.
 */
#include "platform/paths.h"

#include "text/unicode.h"

namespace velmira::platform {
namespace {

bool beginsWithDrive(std::string_view path, PathSyntax syntax)
{
    if (!syntax.hasDrives || path.size() < 2 || path[1] != ':')
        return false;
    return (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
}

std::string_view withoutExtension(std::string_view path, PathSyntax syntax)
{
    return path.substr(0, path.size() - extension(path, syntax).size());
}

} // namespace

std::string joinPath(std::string_view directory, std::string_view name, PathSyntax syntax)
{
    if (name.empty())
        return std::string(directory);
    // A name that starts at a root or a drive stands by itself, and the directory is dropped.
    if (beginsWithDrive(name, syntax) || syntax.separators.contains(name.front()))
        return std::string(name);

    std::string path(directory);
    // With "/" as first separator, "a" and "b" give "a/b". A directory that is empty, ends in a
    // separator or is a bare drive gets none: "C:" and "b" give "C:b", since "C:/b" would be
    // another place.
    if (!fileName(directory, syntax).empty())
        path += syntax.separators.front();
    return path.append(name);
}

std::string_view fileName(std::string_view path, PathSyntax syntax)
{
    if (beginsWithDrive(path, syntax))
        path.remove_prefix(2);
    const std::size_t separator = path.find_last_of(syntax.separators);
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view directoryOf(std::string_view path, PathSyntax syntax)
{
    // The last separator stays, so this and fileName add up to the path: "a/b.txt" gives "a/".
    return path.substr(0, path.size() - fileName(path, syntax).size());
}

std::string_view extension(std::string_view path, PathSyntax syntax)
{
    const std::string_view name = fileName(path, syntax);
    // Looks in the last part only, so "a.d/b" has no extension. "x.tar.gz" gives ".gz", and
    // ".profile" is all extension, with an empty base name.
    const std::size_t stop = name.rfind('.');
    return stop == std::string_view::npos ? std::string_view() : name.substr(stop);
}

std::string_view baseName(std::string_view path, PathSyntax syntax)
{
    return fileName(withoutExtension(path, syntax), syntax);
}

std::string replaceExtension(std::string_view path, std::string_view newExtension,
                             PathSyntax syntax)
{
    return std::string(withoutExtension(path, syntax)).append(newExtension);
}

std::string safeNamePart(std::string_view text)
{
    // Leaves room for the rest of the name and its directory in Windows' 260 characters.
    constexpr std::size_t mostBytes = 128;
    constexpr std::u32string_view forbidden = U"/\\<>:|?*\"";

    std::string part;
    for (const char32_t code : text::decodeUtf8(text::firstCharacters(text, mostBytes))) {
        // Tested before a whole character is added, so none is cut in two: 127 bytes may still
        // take one of four and end at 131.
        if (part.size() >= mostBytes)
            break;
        text::appendUtf8(part, code < ' ' || forbidden.contains(code) ? U'_' : code);
    }
    return part;
}

} // namespace velmira::platform
