#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Texture.h"

namespace engine {

// The asset folder's files, split into packs by the asset build (packs.txt beside them):
// a browser loads the start pack before the first frame and the others in the background.
// Everywhere else every pack is there from the start. scenes.txt lists the pictures each
// scene shows first, by the class of its layer.
class AssetPacks {
  public:
    static constexpr const char* kPackList = "packs.txt";
    static constexpr const char* kSceneList = "scenes.txt";
    // The scene list's key for every picture any scene makes, shown or not.
    static constexpr const char* kEveryPicture = "*";
    // The files under a key of a list, in its order; none for a key it does not have (or
    // without the list).
    static std::vector<std::string> files(const char* list, const std::string& key);
    static bool ready(const std::string& pack);
    // ready(), and if not, the loader hears that a scene waits for that pack: it comes next.
    static bool awaited(const std::string& pack);
    // Whether the pack a scene last waited for is still on its way.
    static bool awaiting();
    // The pack that brings a file; empty for a file the pack list does not name.
    static std::string packOf(const std::string& file);
    // Whether a file may still arrive: its pack is still loading. Never, without a loader.
    static bool pending(const std::string& file);
    // How a front end that loads packs tells whether one has arrived, and hears which one a
    // scene waits for.
    static void setReadiness(std::function<bool(const std::string& pack)> ready,
                             std::function<void(const std::string& pack)> wanted = nullptr);
};

// A list's text checked whole: every line a row "key<TAB>file", neither with a tab or another
// control byte. False with the 1-based line at fault.
bool checkAssetList(std::string_view text, int& badLine);

// The files of a list one at a time, in its order: the list is read and checked whole when
// the walk starts, but each step looks at one more line only.
class ListWalk {
  public:
    ListWalk() = default;
    explicit ListWalk(const char* list);
    // The next file under any key; false at the end.
    bool next(std::string& file);

  private:
    std::string text_;
    size_t at_ = 0;
};

// The pictures a scene shows first, decoded (and uploaded) ahead of it, one a step so that a
// screen can keep animating while it works; they wait for the pack that brings them.
class PicturePreload {
  public:
    PicturePreload() = default;
    PicturePreload(const std::string& scene, const std::string& pack);
    const std::string& pack() const { return pack_; }
    bool ready() const { return AssetPacks::awaited(pack_); }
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
