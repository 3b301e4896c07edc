#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/QuadBatches.h"
#include "engine/backend/QuadGeometry.h"
#include "engine/backend/TexturePages.h"
#include "engine/media/Texture.h"

namespace engine {

// The pictures a GPU front end keeps: most packed into shared pages (TexturePages), the
// large ones in textures of their own, each uploaded once and its decoded pixels then let
// go. After a scene left, the few pictures it shared with the next move out of the pages it
// left sparse, a few a drawing; a picture no drawing has shown for a while lets its texels
// go, and is uploaded again if it comes back. The front end makes the textures.
class PictureStore {
  public:
    // The front end's texture: an SDL texture, a GL name.
    using Handle = uintptr_t;
    class Gpu {
      public:
        virtual ~Gpu() = default;
        virtual Handle makePage(int width, int height) = 0;
        // A texture of its own holding the width x height texels of the picture from (x, y),
        // read where they lie (a copy aside would hold a large picture twice more); 0 when
        // it cannot be made.
        virtual Handle makeTexture(const Image& pixels, int x, int y, int width, int height) = 0;
        // The texels into a page, their top left at (x, y); false when they cannot be.
        virtual bool write(Handle page, int x, int y, const Image& texels) = 0;
        virtual void destroy(Handle texture) = 0;
    };
    struct Source {
        Handle texture = 0;  // 0: the picture could not be uploaded
        TexelSpace texels;
        bool opaque = false;  // no see-through texel
    };

    // A picture drawn before and in none of the last so many drawings lets its texels go
    // (a tool that left, dirt cleaned, a close-up closed): a room would otherwise end
    // holding every picture it ever showed. A large one, in a texture of its own, goes as
    // soon as another is uploaded, if neither this drawing nor the last showed it.
    static constexpr uint64_t kUnusedDrawings = 180;

    PictureStore(Gpu& gpu, int pageWidth, int pageHeight)
        : gpu_(gpu), pages_(pageWidth, pageHeight) {}
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // Where the picture is drawn from, uploaded now if it was not (a failure is logged once).
    const Source& sourceOf(const Texture& picture);
    // Uploaded ahead of its first drawing (a scene loaded ahead): it stays until then.
    void loadAhead(const Texture& picture);
    bool has(const Texture& picture) const { return stored_.count(picture.id()) > 0; }
    // The picture left the cache: its texels go, and its page may become sparse.
    void release(uint64_t id);
    // A drawing begins: moves a few scattered pictures on, lets long unshown ones go; then
    // where each quad of the list is drawn from (`solid` for one without picture; a quad
    // that does not show has no picture uploaded), and the batches the quads go out in. A
    // batch whose picture could not be uploaded is left out (goesOut).
    void startDrawing(const DrawList& list, const Source& solid, QuadBatches& batches);
    // Whether a batch of that drawing goes out: not when its picture could not be uploaded.
    bool goesOut(const DrawList& list, const QuadBatches& batches,
                 const QuadBatches::Batch& batch) const {
        const uint32_t first = batches.order()[batch.first];
        return !list.quads[first].texture || sources_[first].texture;
    }
    const std::vector<Source>& sources() const { return sources_; }
    // A scene is leaving: what the last drawing did not show of it (a popup closed a moment
    // ago) will not be drawn again, and lets its texels go now rather than after
    // kUnusedDrawings, before the coming scene's pictures are uploaded beside the rest.
    // Pictures waiting for their first drawing stay.
    void letUnshownGo();
    // Every texture is let go: the front end calls it while it can still destroy them.
    void clear();
    // Every texture is gone already (a lost context): forgotten.
    void forgetAll();

  private:
    struct Stored {
        Source source;
        const Texture* picture;  // alive while the cache holds it, until release
        bool own;                // a texture of its own, not a place in a page
        uint64_t lastDrawn;      // 0 while it waits for its first drawing
    };
    void store(const Texture& picture);
    Stored& storedFor(const Texture& picture);
    void forget(uint64_t id);
    void moveScattered();
    void letUnusedGo();
    // Pictures drawn before and in none of the last `drawings` drawings (of those, only the
    // ones with textures of their own).
    void letGoUndrawnFor(uint64_t drawings, bool ownOnly);
    Handle page(int index);
    void dropPageIfEmpty(int index);

    Gpu& gpu_;
    TexturePages pages_;
    std::vector<Handle> pageTextures_;
    std::unordered_map<uint64_t, Stored> stored_;
    // Pictures to move out of the pages a scene left sparse.
    std::vector<uint64_t> scattered_;
    bool released_ = false;
    uint64_t drawings_ = 0;
    // A drawing's quads: where each is drawn from, and what groups them.
    std::vector<Source> sources_;
    std::vector<const void*> textureOf_;
    std::vector<bool> opaqueOf_;
};

}  // namespace engine
