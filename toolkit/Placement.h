#pragma once

#include <cstddef>
#include <span>

#include "engine/core/Types.h"

// Where a sprite not yet in play waits: far off screen.
inline constexpr engine::Vec2 kParking{1000000, 1000000};

// One row per sprite of a layout table, in creation order.
struct Placement {
    const char* picture;
    engine::Vec2 position;
    float scale = 1;
    int z = 0;
};

// A sprite of the layout that the room's rows know by its number (the room's Item).
struct ItemPlacement {
    int item;
    Placement at;
};

// The targets of the group of that number (the room's Group), in the order they are made.
struct GroupPlacements {
    int group;
    std::span<const Placement> targets;
};

// The groups 0 to count - 1, each given once.
constexpr bool eachGroupOnce(std::span<const GroupPlacements> groups, int count) {
    if (groups.size() != static_cast<size_t>(count)) return false;
    for (int g = 0; g < count; ++g) {
        int given = 0;
        for (const GroupPlacements& spots : groups) given += spots.group == g ? 1 : 0;
        if (given != 1) return false;
    }
    return true;
}
