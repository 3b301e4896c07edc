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
    // Every pixel's alpha is 255, as far as is known (a decoded picture knows): a drawing
    // may then copy it without blending or clearing under it.
    bool opaque = false;
    // Of each row, the texels from the first to the last one not wholly clear ([begin, end),
    // empty for a clear row); none where not worked out. A drawing may skip the rest: most
    // of a figure's box is clear on either side of it.
    struct Span {
        int begin = 0, end = 0;
    };
    std::vector<Span> shown;
};

// Works out `shown` for a picture that is not opaque.
void findShownSpans(Image& image);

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
    void releasePixels() const;
    // A copy at most kPreviewSide on its longest side, kept when the pixels go: enough for
    // a blurred picture of the frame's edges, as the window's bars are drawn.
    const Image& preview() const;
    uint64_t id() const { return id_; }

  private:
    friend class TextureCache;
    std::string name_;
    // The asset folder it was found in: the path is made only to decode.
    std::shared_ptr<const std::string> dir_;
    Size size_;
    bool found_ = false;
    // A placeholder while the picture's asset pack was still loading.
    bool awaited_ = false;
    uint64_t id_ = 0;
    mutable std::unique_ptr<Image> image_;
    mutable std::unique_ptr<Image> preview_;
};

inline constexpr int kPreviewSide = 64;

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

// The pictures of the asset folder (AssetFolder), by file name.
class TextureCache {
  public:
    // Never null; a missing picture logs its name once and gets the placeholder size. So does
    // one whose asset pack is still loading, but it is looked for again once the pack is in.
    static TextureRef get(const std::string& name);
    // Decodes the picture (and uploads it, with an uploader) ahead of its first draw.
    static TextureRef preload(const std::string& name);
    // Drops the pictures nothing holds any more; called once a scene has left the stage.
    static void releaseUnused();
    static size_t size();
    static void setUploader(TextureUploader* uploader);
    // Forgets every picture and size: the asset folder changed.
    static void clear();
    // Reads the sizes of up to count more of the pictures the scene list names for every
    // scene, so that a scene opened with no loading screen before it (a room chosen on the
    // level selection) reads no file in its first frame. A bad or missing file is still
    // reported when a scene asks for it.
    static void readSizesAhead(size_t count);
};

// Pictures wider or taller than this are refused before decoding: a header alone could
// claim gigabytes. The game's largest picture is 1280 x 768.
inline constexpr int kMaxPictureSide = 4096;

// The size a PNG or JPEG header claims; false with the reason when it is not a picture, is
// above the bound or is cut short. The file is read bounded (16 MB); a missing file leaves `why`
// empty.
bool readPictureSize(const std::string& path, int& width, int& height, std::string& why);
bool pictureSize(std::string_view bytes, int& width, int& height, std::string& why);
// Decoded RGBA pixels; *ok is false for a picture that is damaged or above the bound.
Image decodeImage(std::string_view bytes, bool* ok);
Image decodeImageFile(const std::string& path, bool* ok);
// False, with the reason in *why, when the file could not be written whole.
bool writePng(const std::string& path, const Image& image, std::string* why = nullptr);

}  // namespace engine
