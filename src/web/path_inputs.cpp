/*
 * Makes the two path inputs and lets each change of the base path renew the suggestions for both.
 * The track's own text drives nothing here.
 */
#include "web/path_inputs.h"

#include "web/completions.h"
#include "web/widgets/autocomplete.h"
#include "web/widgets/controls.h"

#include <stdexcept>

namespace velmira::web {
namespace {

/// A directory that cannot be read just has nothing to offer.
template <auto list>
std::vector<std::string> offered(const std::string& directory)
{
    try {
        // Only runtime errors, such as std::system_error, give an empty list; others, such as
        // std::bad_alloc, pass through.
        return list(directory);
    } catch (const std::runtime_error&) {
        return {};
    }
}

} // namespace

PathInputs pathInputs(Window& window, const std::string& initialDirectory)
{
    gui::Network& network = window.network();
    const Element basePath = textInput(window, "base-path-input").setValue(initialDirectory);
    const Event<std::string> typed = basePath.valueChange();

    // A text that leads to no directory is dropped by keepPresent, so the earlier suggestions
    // stay.
    const auto basePathCompletions =
        network.hold(offered<listSubdirectories>(initialDirectory),
                     keepPresent(typed.map(completionDirectory)).map(offered<listSubdirectories>));
    // Here such a text empties the list, as listTrackFiles returns nothing for it.
    const auto trackCompletions =
        network.hold(offered<listTrackFiles>(initialDirectory), typed.map(offered<listTrackFiles>));

    const Element trackPath = textInput(window, "trk-input");
    gui::bind(makeAutocomplete(basePath), autocompleteSource, basePathCompletions);
    gui::bind(makeAutocomplete(trackPath), autocompleteSource, trackCompletions);
    // The initial directory stands until the first change.
    return {basePath, trackPath, network.hold(initialDirectory, typed)};
}

} // namespace velmira::web
