#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top first, 4 bytes per pixel, straight alpha
};

// A picture known by its file name. Its size is read from the file header at first use;
// pixels are decoded only when a front end needs them.
class Texture {
  public:
    const std::string& name() const { return name_; }
    Size size() const { return size_; }
    bool found() const { return found_; }
    // Decoded pixels; a missing or broken file gives a checkered placeholder.
    const Image& pixels() const;
    bool hasPixels() const { return image_ != nullptr; }
    // A front end that made its own copy (a GPU texture) lets the decoded pixels go; they
    // are decoded again if ever asked for (a lost GPU context).
    void releasePixels() const { image_.reset(); }
    uint64_t id() const { return id_; }

  private:
    friend class TextureCache;
    std::string name_;
    std::string path_;
    Size size_;
    bool found_ = false;
    uint64_t id_ = 0;
    mutable std::unique_ptr<Image> image_;
};

// Placeholder size for a missing picture: visible, and large enough to be noticed.
inline constexpr Size kPlaceholderSize{64, 64};

// A picture stays in the cache while a node, a scene or a preload holds it.
using TextureRef = std::shared_ptr<const Texture>;

// A front end that keeps its own copy of pictures (GPU textures).
class TextureUploader {
  public:
    virtual ~TextureUploader() = default;
    // Makes the copy now, so the first frame that draws the picture does not.
    virtual void upload(const Texture& texture) = 0;
    // The picture left the cache: its copy can go.
    virtual void release(uint64_t id) = 0;
};

class TextureCache {
  public:
    // Folder of the game's asset files.
    static void setAssetDirectory(std::string dir);
    static const std::string& assetDirectory();
    static std::string pathOf(const std::string& file);
    // Never null; a missing picture logs its name once and gets the placeholder size.
    static TextureRef get(const std::string& name);
    // Decodes the picture (and uploads it, with an uploader) ahead of its first draw.
    static TextureRef preload(const std::string& name);
    // Drops the pictures nothing holds any more; called once a scene has left the stage.
    static void releaseUnused();
    static size_t size();
    static void setUploader(TextureUploader* uploader);
    static void clear();
};

Image decodeImageFile(const std::string& path, bool* ok);
bool writePng(const std::string& path, const Image& image);

}  // namespace engine
