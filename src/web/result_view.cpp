/*
 * Shows how a run ended, through the background, the image and the three links. After a success,
 * copies of the track and its terrain are written next to the image, and the page is pointed at
 * the files now offered. After a failure, the links lose their targets and the offers are
 * withdrawn. In both cases the page is changed first and old offers are dealt with last, so that
 * no link is left to a file that has gone.
 */
#include "web/result_view.h"

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "text/unicode.h"
#include "track/track_file.h"
#include "web/widgets/notifications.h"

#include <stdexcept>

namespace velmira::web {
namespace {

// The background before the first draw and after a failed one.
constexpr std::string_view noHorizonClass = "blank-horizon";

std::string_view horizonClass(track::Horizon horizon)
{
    switch (horizon) {
        using enum track::Horizon;
    case Desert: return "desert-horizon";
    case Tropical: return "tropical-horizon";
    case Alpine: return "alpine-horizon";
    case City: return "city-horizon";
    case Country: return "country-horizon";
    case UnknownHorizon: return "unknown-horizon";
    }
    // Reaching this is undefined behaviour, so a new horizon needs a case of its own above.
    std::unreachable();
}

std::string imageMimeType(const PostRenderInfo& info, drawing::OutputType type)
{
    // With a flipbook the image counts as PNG even if SVG was chosen, so this test has to come
    // first.
    if (info.postRenderFlipbookPath || type == drawing::OutputType::PNG)
        return "image/png";
    if (type == drawing::OutputType::SVG)
        return "image/svg+xml";
    throw std::invalid_argument("Unsupported output format.");
}

std::string terrainBaseName(std::size_t count, std::string_view name)
{
    // A count of 6 turns "ABCDEFGH" into "ABCDEF-T".
    return std::string(text::firstCharacters(name, count)) + "-T";
}

gui::Publication underItsName(const std::string& path, std::string mimeType)
{
    return {path, std::move(mimeType), std::string(platform::fileName(path))};
}

/// Most draws repeat the last track, and replacing a file costs more than reading it.
void writeUnlessThere(const platform::Folder& folder, const std::string& path,
                      const std::string& bytes)
{
    // The file is read only if it exists, and is compared byte for byte, so a different track of
    // the same name and size is still written.
    if (!platform::isFile(path) || platform::readFile(path) != bytes)
        platform::writeFile(folder, std::string(platform::fileName(path)), bytes);
}

/// The copy of the track, and the copy of its terrain alone.
std::pair<gui::Publication, gui::Publication> writeCopies(const PostRenderInfo& info,
                                                          const platform::Folder& folder)
{
    const std::string& directory = folder.path();
    const std::string bytesType = "application/octet-stream";
    // Both names are fixed here, before the terrain's path may change, so the copy is still
    // offered under its usual name.
    const auto track = underItsName(trackCopyPath(directory, info.postRenderTrackName), bytesType);
    auto terrain = underItsName(terrainCopyPath(directory, info.postRenderTrackName), bytesType);

    // The track has to be on disk before the comparison below, which asks about files and not
    // about names. Thus it also notices "abcdef-t" and "abcdef-T" where the file system ignores
    // case. Without the other path, the terrain would overwrite the track.
    writeUnlessThere(folder, track.path, info.postRenderTrackData);
    if (platform::isSameFile(track.path, terrain.path)) // as for a track called ABCDEF-T
        terrain.path += ".terrain";
    writeUnlessThere(folder, terrain.path, track::terrainOnlyTrackBytes(info.postRenderTrackData));
    return {track, terrain};
}

void removeAttribute(const Element& link)
{
    // An anchor without href is not a link, so there is nothing to click.
    link.window().run(js("$(%1).removeAttr(%2)", link, "href"));
}

} // namespace

ResultView resultView(Window& window)
{
    const auto link = [&](std::string_view id, std::string_view text) {
        return Element(window, "a")
            .set("id", id)
            .set("target", "_blank")
            .append({textLabel(window, text)});
    };
    // The links start without href, and get one when a draw succeeds.
    return {Element::body(window).set("id", "the-body").set("class", noHorizonClass),
            Element(window, "img").set("id", "track-map").set("src", "static/images/welcome.png"),
            link("save-trk-link", "track"), link("save-terrain-link", "terrain"),
            link("save-flipbook", "flipbook")};
}

void publishRenderResults(const ResultView& view, const PostRenderInfo& info,
                          const RenderingParameters& parameters)
{
    Window& window = view.body.window();
    gui::OfferedFiles& files = window.offeredFiles();
    const std::optional<std::string>& archive = info.postRenderFlipbookPath;
    if (archive)
        alertifySuccess(window, "Flipbook ready! Use the flipbook link on the left to save it.");
    view.body.set("class", horizonClass(info.postRenderHorizon));

    const auto image =
        underItsName(info.postRenderImagePath, imageMimeType(info, parameters.outputType));
    // The copies are written before the image and links change, so if writing fails they still
    // show the previous result until showRunFailure replaces it.
    const auto [track, terrain] = writeCopies(info, parameters.outputDirectory);
    view.image.set("src", files.offer(image));
    view.trackLink.set("href", files.offer(track));
    view.terrainLink.set("href", files.offer(terrain));
    if (archive)
        view.flipbookLink.set("href", files.offer(underItsName(*archive, "application/zip")));
    else
        removeAttribute(view.flipbookLink);
    // Has to follow the last offer, for the files of this run must be among the latest.
    files.keepLatestOffers();
}

void showRunFailure(const ResultView& view)
{
    view.body.set("class", noHorizonClass);
    view.image.set("src", "static/images/failure.png");
    for (const Element& link : {view.trackLink, view.terrainLink, view.flipbookLink})
        removeAttribute(link);
    // The links are already without targets when the files behind them are withdrawn.
    view.body.window().offeredFiles().withdrawAll();
}

std::string trackCopyPath(const std::string& directory, std::string_view trackName)
{
    // A track called "LOOP" gives "_LOOP.TRK" in the directory.
    return platform::joinPath(directory, '_' + platform::safeNamePart(trackName) + ".TRK");
}

std::string terrainCopyPath(const std::string& directory, std::string_view trackName)
{
    // The name is shortened first and then goes the same way as a track's, so it gets the
    // underscore and the extension too.
    return trackCopyPath(directory, terrainBaseName(6, trackName));
}

} // namespace velmira::web
