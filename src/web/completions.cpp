/*
 * Asks the file system, afresh at each call, how a half-typed path could go on.
 * completionDirectory settles which directory the text means, and its result suits
 * listSubdirectories because it is never empty. Nothing is kept between calls.
 */
#include "web/completions.h"

#include "platform/directories.h"
#include "platform/paths.h"
#include "text/unicode.h"

#include <algorithm>

namespace velmira::web {
namespace {

std::string orCurrentDirectory(std::string_view path)
{
    return std::string(path.empty() ? "." : path);
}

} // namespace

bool hasTrackExtension(std::string_view name)
{
    const std::string extension = text::toUpper(platform::extension(name));
    return extension == ".TRK" || extension == ".RPL";
}

std::vector<std::string> listTrackFiles(const std::string& directory)
{
    const std::string path = orCurrentDirectory(directory);
    if (!platform::isDirectory(path))
        return {};

    std::vector<std::string> names = platform::listDirectory(path);
    // The names are bare, so each is joined to the directory before the file system is asked, and
    // only once its extension has passed.
    std::erase_if(names, [&](const std::string& name) {
        return !hasTrackExtension(name) || !platform::isRegularFile(platform::joinPath(path, name));
    });
    std::ranges::sort(names);
    return names;
}

std::vector<std::string> listSubdirectories(const std::string& directory)
{
    // With "." as the prefix, an entry would be offered as "./maps" and not as "maps".
    const std::string prefix = directory == "." ? "" : directory;
    std::vector<std::string> paths;
    for (const std::string& name : platform::listDirectory(directory)) {
        if (std::string path = platform::joinPath(prefix, name); platform::isDirectory(path))
            paths.push_back(std::move(path));
    }
    std::ranges::sort(paths);
    return paths;
}

std::optional<std::string> completionDirectory(const std::string& text)
{
    // If "maps/a" is no directory, "maps/" is tried next; after "a" comes the empty text, and so
    // ".".
    for (const std::string_view candidate :
         {std::string_view(text), text::withoutLastCharacter(text)}) {
        if (std::string path = orCurrentDirectory(candidate); platform::isDirectory(path))
            return path;
    }
    return std::nullopt;
}

} // namespace velmira::web
