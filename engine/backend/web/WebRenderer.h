#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/FrameDamage.h"
#include "engine/backend/FrameFit.h"
#include "engine/backend/PictureStore.h"
#include "engine/backend/QuadBatches.h"
#include "engine/backend/QuadGeometry.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Draws draw lists with WebGL 1 (GLES2 through Emscripten) onto the current context, its
// pictures kept in a PictureStore (most in a few shared pages, so that a frame takes a
// handful of draw calls) with premultiplied alpha so that scaled edges do not darken.
class WebRenderer : public TextureUploader, private PictureStore::Gpu {
  public:
    // As the window's, and within what every WebGL device takes (2048 at the least).
    static constexpr int kPageWidth = 1024, kPageHeight = 512;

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
    void upload(const Texture& texture) override { pictures_.loadAhead(texture); }
    void release(uint64_t id) override { pictures_.release(id); }
    // The draw calls of the last draw().
    size_t drawCalls() const { return drawCalls_; }

  private:
    // The frame's quads as vertices in runs of one texture and blend mode, for a frame of
    // width x height pixels; then drawn, all or those that reach into the clip.
    void prepare(const DrawList& list, float width, float height);
    void submit(const FrameDamage::PixelRect* clip);
    // The vertex attributes read the frame's vertices from this quad on.
    void pointAttributes(size_t quad);
    void startDrawing(const DrawList& list, const FrameFit& fit, int height);
    // The textures of the pictures, premultiplied.
    PictureStore::Handle makePage(int width, int height) override;
    PictureStore::Handle makeTexture(const Image& pixels, int x, int y, int width,
                                     int height) override;
    bool write(PictureStore::Handle page, int x, int y, const Image& texels) override;
    void destroy(PictureStore::Handle texture) override;
    void drawBars(const FrameFit& fit, const DrawList& list, int width, int height);

    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;
    int sizeUniform_ = -1;
    PictureStore pictures_{*this, kPageWidth, kPageHeight};
    // In which batches a frame's quads go out.
    QuadBatches batches_;
    struct Run {
        PictureStore::Handle texture;
        QuadBatches::Blend blend;
        size_t first, count;   // vertices_ from first, count quads
        float x0, y0, x1, y1;  // what it covers, frame pixels
    };
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Vertex> barVertices_;
    size_t drawCalls_ = 0;
    // GL state as the last calls left it, within a drawing.
    size_t attributesFrom_ = 0;
    PictureStore::Handle boundTexture_ = 0;
    QuadBatches::Blend blend_{};
    bool blendSet_ = false;
    FrameBars bars_;
};

}  // namespace engine
