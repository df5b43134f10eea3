/*
 * Arranges elements that were made elsewhere into a left bar and a main area, and adds the labels,
 * line breaks and links between them. The overloads of made let a paragraph be written as a plain
 * sequence of elements, texts and breaks. No input is read here and no event is handled.
 */
#include "web/page_layout.h"

namespace velmira::web {
namespace {

// A type of its own, so that br in a list of parts picks the overload of made that creates a
// break.
struct LineBreak {};
constexpr LineBreak br;

// clang-format off
Element made(Window&, const Element& element) { return element; }
Element made(Window& window, const char* text) { return textLabel(window, text); }
// Makes a new element at each use, since a node can stand in only one place in a document.
Element made(Window& window, LineBreak)        { return {window, "br"}; }
// clang-format on

Element paragraph(Window& window, const auto&... parts)
{
    // The braces expand the pack from left to right, so the parts appear in the order in which
    // they are written.
    return Element(window, "p").append({made(window, parts)...});
}

Element boundsRow(Window& window, const char* lead, const BoundsInputs& bounds)
{
    // One row of four cells, as in "x from", input, "to", input. The outer braces hold the rows
    // and the inner ones the cells.
    return grid(window, {{made(window, lead), bounds.from, made(window, " to "), bounds.to}});
}

Element helpLink(Window& window, std::string_view url)
{
    // Opens in a new tab or window, so that the page keeps what has been typed.
    return Element(window, "a").set("href", url).set("target", "_blank").setText("help");
}

Element leftBar(Window& window, const Inputs& inputs, const RunContext& run)
{
    // These names refer to the members of inputs by position, so they must follow the order in
    // Inputs.
    const auto& [paths, image, style] = inputs;
    // clang-format off
    return Element(window, "div").set("id", "left-bar").append({
        paragraph(window, run.goButton, " as ", image.format.element),
        paragraph(window,
            "Base path:", br, paths.basePath, br,
            "TRK / RPL relative path:", br, paths.trackPath),
        paragraph(window,
            "Save generated files: ", br,
            run.view.trackLink, " - ", run.view.terrainLink, " - ", run.view.flipbookLink),
        paragraph(window,
            "Style presets:", br, style.presets, style.setButton, br,
            "Road width:", br, style.roadWidth.element, br,
            "Bridge height:", br, style.bridgeHeight.element, br,
            "Bridge relative width:", br, style.bridgeRelativeWidth.element, br,
            "Banking relative height:", br, style.bankingRelativeHeight.element),
        paragraph(window,
            "Grid?", image.gridLinesChecked.element,
            " Indices?", image.gridIndicesChecked.element, br,
            "Map bounds (0 - 29):", br,
            boundsRow(window, "x from ", image.x), boundsRow(window, "y from ", image.y), br,
            image.tileSizeCaption, br, image.tileSize.element, br),
        paragraph(window,
            "Annotations (", helpLink(window, "static/annotations-help.html"), ")", br,
            run.annotationBox),
        paragraph(window,
            "Flipbook (", helpLink(window, "static/annotations-help.html#creating-flipbooks"), ")", br,
            run.flipbookBox),
    });
    // clang-format on
}

Element mainArea(Window& window, const RunContext& run)
{
    // The image stands above the log.
    return Element(window, "div")
        .set("id", "main-wrap")
        .append({run.view.image, paragraph(window, "Log:", br, run.log.element)});
}

} // namespace

void layOutPage(Window& window, const Inputs& inputs, const RunContext& run)
{
    // The elements are joined to the body here; the bar comes before the main area.
    run.view.body.append({leftBar(window, inputs, run), mainArea(window, run)});
}

} // namespace velmira::web
