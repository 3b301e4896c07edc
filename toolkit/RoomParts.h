#pragma once

#include <vector>

#include "engine/scene/Sprite.h"

// A room's sprites known by the numbers its rows name: its tools or items, and its groups of
// targets. A number without a sprite gives null, one without a group an empty list.
class RoomParts {
  public:
    void set(int index, engine::Sprite* sprite);
    engine::Sprite* get(int index) const;
    // Appends to the group of that number (made if new); a negative number is no group.
    void addToGroup(int index, engine::Sprite* target);
    const std::vector<engine::Sprite*>& group(int index) const;

  private:
    std::vector<engine::Sprite*> sprites_;
    std::vector<std::vector<engine::Sprite*>> groups_;
};
