#pragma once

#include <functional>

#include "engine/scene/Node.h"

// What a shown demo ad puts over the game: a dark screen with the game's advertisement
// picture (or a plain card where the picture is missing). Input is blocked while it is up;
// after `seconds` of game time it clears itself away, unblocks input, then calls `finished`.
engine::WeakRef<engine::Node> showAdCard(float seconds, std::function<void()> finished);
