/*
 * Puts several flipbooks together into one, treating frames and backdrops apart. Backdrops are
 * drawn at once, while a merged frame list only holds a function that asks both of its lists when
 * a frame is wanted. The result is wrapped again as a flipbook of any kind, so it can itself be
 * merged.
 */
#include "drawing/traces/flipbook.h"

namespace velmira::drawing {

FrameList flipbookFrames(const RenderedFlipbook& flipbook)
{
    // The copy takes the frame function along with whatever it remembers, so callers do not share
    // that state.
    return flipbook._renderedFrames;
}

Picture flipbookBackdrop(const RenderedFlipbook& flipbook, const std::stop_token& /*stop*/)
{
    return flipbook._renderedBackdrop;
}

FrameList flipbookFrames(const SomeFlipbook& flipbook)
{
    return flipbook.someFlipbookFrames();
}

Picture flipbookBackdrop(const SomeFlipbook& flipbook, const std::stop_token& stop)
{
    return flipbook.someFlipbookBackdrop(stop);
}

SomeFlipbook emptyFlipbook()
{
    return toFlipbook(RenderedFlipbook{});
}

FrameList mergeFrameLists(Picture (*combine)(Picture, Picture), FrameList first, FrameList second)
{
    // An empty list has to leave here: its count less 1 would wrap around below, and it may have
    // no function to call.
    if (first.count == 0)
        return second;
    if (second.count == 0)
        return first;
    return {std::max(first.count, second.count),
            [combine, a = std::move(first), b = std::move(second)](std::size_t index) {
                // With 3 and 5 frames, index 4 pairs frame 2 of the first list with frame 4 of the
                // second.
                return combine(a.frame(std::min(index, a.count - 1)),
                               b.frame(std::min(index, b.count - 1)));
            }};
}

Picture combinePictures(std::vector<Picture> pictures)
{
    return overlay(std::move(pictures));
}

FrameList mergedFlipbookFrames(std::span<const SomeFlipbook> flipbooks)
{
    // This also ends the recursion: a single flipbook halves into none and itself, which would go
    // on forever.
    if (flipbooks.size() <= 1)
        return flipbooks.empty() ? FrameList{} : flipbookFrames(flipbooks.front());
    // By halves, so that thousands of flipbooks do not nest thousands deep.
    const std::size_t half = flipbooks.size() / 2;
    return mergeFrameLists(picture::over, mergedFlipbookFrames(flipbooks.first(half)),
                           mergedFlipbookFrames(flipbooks.subspan(half)));
}

Picture combinedFlipbookBackdrop(std::span<const SomeFlipbook> flipbooks,
                                 const std::stop_token& stop)
{
    std::vector<Picture> backdrops;
    for (const SomeFlipbook& flipbook : flipbooks)
        backdrops.push_back(flipbookBackdrop(flipbook, stop));
    return combinePictures(std::move(backdrops));
}

SomeFlipbook mergeFlipbooks(std::span<const SomeFlipbook> flipbooks, const std::stop_token& stop)
{
    return toFlipbook(RenderedFlipbook{mergedFlipbookFrames(flipbooks),
                                       combinedFlipbookBackdrop(flipbooks, stop)});
}

SomeFlipbook appendFlipbooks(const SomeFlipbook& first, const SomeFlipbook& second,
                             const std::stop_token& stop)
{
    // The temporary array lasts until the call returns, and the merged flipbook does not keep the
    // span.
    return mergeFlipbooks(std::array{first, second}, stop);
}

} // namespace velmira::drawing
