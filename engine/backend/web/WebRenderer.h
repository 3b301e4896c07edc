#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/FrameDamage.h"
#include "engine/backend/FrameFit.h"
#include "engine/backend/QuadBatches.h"
#include "engine/backend/QuadGeometry.h"
#include "engine/backend/TexturePages.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Draws draw lists with WebGL 1 (GLES2 through Emscripten) onto the current context.
// Pictures are uploaded once per texture id, most of them into a few shared pages
// (TexturePages) so that a frame takes a handful of draw calls, with premultiplied alpha so
// that scaled edges do not darken; their decoded pixels are then freed.
class WebRenderer : public TextureUploader {
  public:
    // Within what every WebGL device takes (2048 at the least on phones).
    static constexpr int kPageSide = 1024;

    WebRenderer() { TextureCache::setUploader(this); }
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // Creates the program and buffers; again after the context was lost and restored.
    bool init();
    // Clears to black and draws the list into the frame fitted to a width x height pixel
    // drawing buffer, then the bars beside it.
    void draw(const DrawList& list, int width, int height);
    // Draws again only what the damage covers (frame pixels) over the last frame, which a
    // drawing buffer that is kept holds; the whole frame when the damage is whole.
    void drawDamaged(const DrawList& list, const FrameDamage& damage, int width, int height);
    // The context went away: every GL name is void.
    void forget();
    void upload(const Texture& texture) override { sourceOf(&texture); }
    void release(uint64_t id) override;
    // The draw calls of the last draw().
    size_t drawCalls() const { return drawCalls_; }

  private:
    struct Source {
        unsigned texture = 0;
        TexelSpace texels;
        bool opaque = false;  // no see-through texel
    };
    Source sourceOf(const Texture* texture);
    // The frame's quads as vertices in runs of one texture and blend mode, for a frame of
    // width x height pixels; then drawn, all or those that reach into the clip.
    void prepare(const DrawList& list, float width, float height);
    void submit(const FrameDamage::PixelRect* clip);
    void startDrawing(const DrawList& list, const FrameFit& fit, int height);
    void store(const Texture& texture);
    unsigned page(int index);
    void dropPageIfEmpty(int index);
    // After a scene left: pictures that hold sparse pages move to fuller ones.
    void gatherScattered();
    void drawBars(const FrameFit& fit, const DrawList& list, int width, int height);

    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;
    int sizeUniform_ = -1;
    TexturePages pages_{kPageSide};
    std::vector<unsigned> pageTextures_;
    // Pictures by id: where they are drawn from, and the picture (alive while the cache
    // holds it, until release) to upload again when it moves.
    struct Stored {
        Source source;
        const Texture* picture = nullptr;
        bool own = false;
    };
    std::unordered_map<uint64_t, Stored> stored_;
    bool released_ = false;
    std::vector<Source> sources_;
    std::vector<const void*> textureOf_;
    std::vector<bool> opaqueOf_;
    QuadBatches batches_;
    struct Run {
        unsigned texture;
        QuadBatches::Blend blend;
        size_t first, count;   // vertices_ from first, count quads
        float x0, y0, x1, y1;  // what it covers, frame pixels
    };
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Vertex> barVertices_;
    size_t drawCalls_ = 0;
    FrameBars bars_;
};

}  // namespace engine
