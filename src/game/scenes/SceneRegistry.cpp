/*
 * Builds the region list by expanding Regions.def twice, first to declare each Make function, then
 * to call it.
 */
#include "game/scenes/SceneEngine.h"

namespace Scenes {

#define ZV_REGION(name) Region Make##name##Region();
#include "game/scenes/Regions.def"
#undef ZV_REGION

const std::vector<Region>& AllRegions()
{
    static const std::vector<Region> regions = {
#define ZV_REGION(name) Make##name##Region(),
#include "game/scenes/Regions.def"
#undef ZV_REGION
    };
    return regions;
}

} // namespace Scenes
