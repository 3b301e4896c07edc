#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/media/Texture.h"

namespace engine {

// The asset folder's files, split into packs by the asset build (packs.txt beside them):
// a browser loads the start pack before the first frame and the others in the background.
// Everywhere else every pack is there from the start.
class AssetPacks {
  public:
    static constexpr const char* kListFile = "packs.txt";
    // The files of a pack, in the list's order; none for a pack the list does not have.
    static std::vector<std::string> files(const std::string& pack);
    static bool ready(const std::string& pack);
    // How a front end that loads packs tells whether one has arrived.
    static void setReadiness(std::function<bool(const std::string& pack)> ready);
};

// The pictures of a pack, decoded (and uploaded) ahead of the scene that shows them, one a
// step so that a screen can keep animating while it works.
class PicturePreload {
  public:
    PicturePreload() = default;
    explicit PicturePreload(const std::string& pack);
    const std::string& pack() const { return pack_; }
    bool ready() const { return AssetPacks::ready(pack_); }
    // One more picture once the pack is there; false when none is left.
    bool step();
    // The rest at once.
    void finish();
    // What was loaded, for the scene that will hold it.
    std::vector<TextureRef> take() { return std::move(loaded_); }

  private:
    std::string pack_;
    std::vector<std::string> pictures_;
    size_t next_ = 0;
    std::vector<TextureRef> loaded_;
};

}  // namespace engine
