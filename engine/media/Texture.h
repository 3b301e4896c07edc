#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

class TextureCache {
  public:
    // Folder of the game's asset files.
    static void setAssetDirectory(std::string dir);
    static const std::string& assetDirectory();
    static std::string pathOf(const std::string& file);
    // Never null; a missing picture logs its name once and gets the placeholder size.
    static const Texture* get(const std::string& name);
    static void clear();
};

// Pictures wider or taller than this are refused before decoding: a header alone could
// claim gigabytes. The game's largest picture is 1280 x 768.
inline constexpr int kMaxPictureSide = 4096;

// The size a PNG or JPEG header claims; false with the reason when it is not a picture, is
// above the bound or is cut short. The file is read bounded (16 MB); a missing file leaves `why` empty.
bool readPictureSize(const std::string& path, int& width, int& height, std::string& why);
bool pictureSize(std::string_view bytes, int& width, int& height, std::string& why);
// Decoded RGBA pixels; *ok is false for a picture that is damaged or above the bound.
Image decodeImage(std::string_view bytes, bool* ok);
Image decodeImageFile(const std::string& path, bool* ok);
// False, with the reason in *why, when the file could not be written whole.
bool writePng(const std::string& path, const Image& image, std::string* why = nullptr);

}  // namespace engine
