/*
 * Decides how each HTTP request is answered and which ones may open a window, keeping nothing
 * between calls. A reply is only described here, as a text or as the path of a file. The host is
 * checked first, then the method, and only then is the path matched: fixed routes, the static
 * directory and, last, the publications. Requests for a window are judged apart, and must also
 * come from the origin that belongs to their host.
 */
#include "gui/site.h"

#include "gui/driver_script.h"
#include "platform/paths.h"
#include "text/unicode.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <ranges>

namespace velmira::gui {
namespace {

using namespace std::literals;

constexpr auto mimeTypes = std::to_array<std::pair<std::string_view, std::string_view>>({
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".txt", "text/plain; charset=utf-8"},
});

/// The origin of a page that was loaded from this host, if the host is this server. Any other name
/// could be a stranger's that has been made to point here.
std::optional<std::string> originOf(std::string_view host, int port)
{
    constexpr int defaultPort = 80;
    for (const std::string_view name : {"localhost", "127.0.0.1", "[::1]"}) {
        const std::string withPort = fmt::format("{}:{}", name, port);
        if (host == name || host == withPort)
            return "http://"s.append(port == defaultPort ? name : withPort);
    }
    return std::nullopt;
}

bool isPlain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || "-_."sv.contains(c);
}

/// No escape is ever decoded, so a path of plain names is all that it seems to be.
bool staysInside(std::string_view path)
{
    // Refusing a dot at either end rules out "." and "..", so "css/a.css" passes and "../a.css"
    // does not. A doubled or trailing slash leaves an empty name, which is refused too.
    const auto isPlainName = [](const auto& name) {
        return !name.empty() && name.front() != '.' && name.back() != '.'
               && std::ranges::all_of(name, isPlain);
    };
    return !path.empty() && std::ranges::all_of(path | std::views::split('/'), isPlainName);
}

std::string mimeTypeOf(std::string_view path)
{
    for (const auto& [extension, mimeType] : mimeTypes) {
        // The comparison heeds case: "a.PNG" gets the general type below.
        if (path.ends_with(extension))
            return std::string(mimeType);
    }
    return "application/octet-stream";
}

Reply staticFile(const std::string& directory, std::string_view path)
{
    return {.mimeType = mimeTypeOf(path), .path = platform::joinPath(directory, path)};
}

Reply publishedFile(const Publication& file)
{
    std::string plainName;
    std::string encodedName;
    // The header carries the name twice, for clients that read only the plain form and for those
    // that know the encoded one. "é.txt" has two bytes for its first letter, and becomes "__.txt"
    // and "%C3%A9.txt". Quotes and line breaks are replaced in both, so no name can end the
    // header's value early.
    for (const char c : text::validUtf8(file.name)) {
        plainName += isPlain(c) ? c : '_';
        encodedName +=
            isPlain(c) ? std::string{c} : fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return {.mimeType = file.mimeType,
            .disposition =
                fmt::format("{}; filename=\"{}\"; filename*=UTF-8''{}",
                            file.mimeType.starts_with("image/") ? "inline" : "attachment",
                            plainName, encodedName),
            .path = file.path,
            .identity = file.identity};
}

} // namespace

bool Site::admitsWindow(const Request& request) const
{
    // An unknown host gives no origin at all, which equals nothing, not even an empty origin.
    return request.target == "/window" && originOf(request.host, port) == request.origin;
}

Reply Site::reply(const Request& request, const Publications& publications) const
{
    if (!originOf(request.host, port))
        return refusal(403);
    if (request.method != "GET" && request.method != "HEAD")
        return refusal(405);

    constexpr std::string_view staticPrefix = "/static/";
    // Without a question mark, find gives npos and the whole target is kept.
    const std::string_view path = request.target.substr(0, request.target.find('?'));
    if (path == "/")
        return staticFile(staticDirectory, customPage);
    if (path == "/driver.js")
        return {.mimeType = mimeTypeOf(path), .text = std::string(driverScript)};
    // A static path that is refused here falls through to the publications, and ends as a 404 if
    // none has it.
    if (path.starts_with(staticPrefix) && staysInside(path.substr(staticPrefix.size())))
        return staticFile(staticDirectory, path.substr(staticPrefix.size()));
    if (const std::optional<Publication> file = publications.find(std::string(path)))
        return publishedFile(*file);
    return refusal(404);
}

Reply refusal(unsigned status)
{
    return {.status = status, .text = fmt::format("Error {}\n", status)};
}

} // namespace velmira::gui
