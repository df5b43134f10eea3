// Animations: a backdrop, and frames to be shown over it one after the other.
#pragma once

#include "drawing/vocabulary.h"

#include <functional>
#include <span>
#include <stop_token>

namespace velmira::drawing {

/// Frames that are made when they are asked for, so that a long lap takes no more memory than a
/// short one. A list may remember its last frame; give each thread a copy.
struct FrameList {
    std::size_t count = 0;
    std::function<Picture(std::size_t index)> frame;
};

/// A backdrop can take long to draw, so it asks the token as it does.
template <class T>
concept ToFlipbook = requires(const T& flipbook, const std::stop_token& stop) {
    { flipbookFrames(flipbook) } -> std::same_as<FrameList>;
    { flipbookBackdrop(flipbook, stop) } -> std::same_as<Picture>;
};

struct RenderedFlipbook {
    FrameList _renderedFrames;
    Picture _renderedBackdrop;
};

FrameList flipbookFrames(const RenderedFlipbook& flipbook);
Picture flipbookBackdrop(const RenderedFlipbook& flipbook, const std::stop_token& stop);

/// A flipbook of any kind. Copies share it.
struct SomeFlipbook {
    std::function<FrameList()> someFlipbookFrames;
    std::function<Picture(const std::stop_token& stop)> someFlipbookBackdrop;
};

FrameList flipbookFrames(const SomeFlipbook& flipbook);
Picture flipbookBackdrop(const SomeFlipbook& flipbook, const std::stop_token& stop);

template <ToFlipbook T>
SomeFlipbook toFlipbook(T flipbook)
{
    const auto shared = std::make_shared<const T>(std::move(flipbook));
    return {[shared] { return flipbookFrames(*shared); },
            [shared](const std::stop_token& stop) { return flipbookBackdrop(*shared, stop); }};
}

SomeFlipbook emptyFlipbook();

/// Pairs the frames by index. The last frame of the shorter list stays until the longer one ends.
FrameList mergeFrameLists(Picture (*combine)(Picture, Picture), FrameList first, FrameList second);

// In all of these, the earlier lie on top of the later.

Picture combinePictures(std::vector<Picture> pictures);
FrameList mergedFlipbookFrames(std::span<const SomeFlipbook> flipbooks);
Picture combinedFlipbookBackdrop(std::span<const SomeFlipbook> flipbooks,
                                 const std::stop_token& stop);
SomeFlipbook mergeFlipbooks(std::span<const SomeFlipbook> flipbooks, const std::stop_token& stop);
SomeFlipbook appendFlipbooks(const SomeFlipbook& first, const SomeFlipbook& second,
                             const std::stop_token& stop);

} // namespace velmira::drawing
