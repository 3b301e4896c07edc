#pragma once

namespace engine {

// Rooms wait for the asset packs the page loads in the background.
void usePagePacks();

}  // namespace engine
