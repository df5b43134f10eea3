// What one render hands on to the next: the pictures drawn so far, and a count.
#pragma once

#include "drawing/vocabulary.h"

#include <map>

namespace velmira::drawing {

using ElementPictureCache = std::map<track::Element, Picture>;
using TerrainPictureCache = std::map<track::Terrain, Picture>;

/// The caches know nothing of styles: whoever changes the style must clear the element cache.
struct RenderingState {
    // Holds entries for one style at a time, because the key is the element alone.
    ElementPictureCache elementPictureCache;
    TerrainPictureCache terrainPictureCache;
    int renderCount = 0;
};

inline const RenderingState initialRenderingState{};

// Takes the cache by value and returns it, so a caller that moves its map in avoids a copy, and
// one that passes an lvalue keeps its own map unchanged. A key that is already present gets the
// new picture.
template <class Key>
std::map<Key, Picture> inserted(const Key& key, Picture picture, std::map<Key, Picture> cache)
{
    cache.insert_or_assign(key, std::move(picture));
    return cache;
}

// An absent key gives an empty optional, which keeps "not drawn yet" apart from a picture that is
// merely empty. A hit is a copy, so it outlives later changes to the cache.
template <class Key>
std::optional<Picture> lookedUp(const Key& key, const std::map<Key, Picture>& cache)
{
    const auto entry = cache.find(key);
    return entry == cache.end() ? std::nullopt : std::optional(entry->second);
}

inline constexpr auto insertElementCache = inserted<track::Element>;
inline constexpr auto insertTerrainCache = inserted<track::Terrain>;
inline constexpr auto lookupElementCache = lookedUp<track::Element>;
inline constexpr auto lookupTerrainCache = lookedUp<track::Terrain>;

inline RenderingState updateElementCache(const track::Element& element, Picture picture,
                                         RenderingState state)
{
    // The map is moved out of the state and assigned back before the state is returned. Without
    // the move, each insertion would copy the whole cache.
    state.elementPictureCache =
        insertElementCache(element, std::move(picture), std::move(state.elementPictureCache));
    return state;
}

inline RenderingState updateTerrainCache(const track::Terrain& terrain, Picture picture,
                                         RenderingState state)
{
    state.terrainPictureCache =
        insertTerrainCache(terrain, std::move(picture), std::move(state.terrainPictureCache));
    return state;
}

// The terrain pictures and the render count stay as they are.
inline RenderingState clearElementPictureCache(RenderingState state)
{
    state.elementPictureCache.clear();
    return state;
}

inline RenderingState clearTerrainPictureCache(RenderingState state)
{
    state.terrainPictureCache.clear();
    return state;
}

inline RenderingState incrementRenderCount(RenderingState state)
{
    ++state.renderCount;
    return state;
}

} // namespace velmira::drawing
