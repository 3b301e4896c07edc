#pragma once

#include <SDL.h>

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

// The six vertices (two triangles) of one quad, in pixels of a width x height target onto
// which the 1024 x 768 design area is stretched exact-fit, its picture where `texels` says.
void appendQuadVertices(const DrawQuad& quad, const TexelSpace& texels, float width, float height,
                        std::vector<SDL_Vertex>& out);
// texWidth/texHeight are the texture's pixel size (for the source rectangle); ignored
// without texture.
inline void appendQuadVertices(const DrawQuad& quad, float texWidth, float texHeight, float width,
                               float height, std::vector<SDL_Vertex>& out) {
    appendQuadVertices(quad, TexelSpace::whole(texWidth, texHeight), width, height, out);
}

// What draws the game into the window: the frame fitted to the renderer's output
// (fitFrame), with its bars.
class WindowDrawer {
  public:
    virtual ~WindowDrawer() = default;
    // Clears to black and draws the list into the frame, then the bars.
    virtual void draw(const DrawList& list) = 0;
    // Draws again only what the damage covers (frame pixels), over what the output holds
    // of the frame before; the whole frame, as draw(), when the damage is whole or when
    // the drawer does not keep its frames (keepsFrames).
    virtual void drawDamaged(const DrawList& list, const FrameDamage& damage) = 0;
    // Shows what was drawn since the last present: only the damaged parts where it can.
    virtual void present() = 0;
    // Whether the output keeps the last frame drawn, to be drawn over and read back; a
    // swap of GL buffers leaves the next one undefined.
    virtual bool keepsFrames() const = 0;
    // The renderer's whole output as an image (before present).
    virtual bool readPixels(Image& out) const = 0;
    // Whether a picture is ready to draw (uploaded, decoded); makes it ready ahead of the
    // frame that first draws it.
    virtual bool isReady(const Texture& picture) const = 0;
    virtual void makeReady(const Texture& picture) = 0;
    // A scene is leaving, before the coming one's pictures are made ready.
    virtual void sceneLeaving() {}
    // Whether each pixel takes its nearest texel (FrameDamage::sampleNearest).
    virtual bool samplesNearest() const { return false; }
};

// Draws draw lists with an SDL renderer, its pictures kept in a PictureStore (most in a
// few shared pages) so that a frame takes a handful of draw calls.
class QuadRenderer : public WindowDrawer, public TextureUploader, private PictureStore::Gpu {
  public:
    // Pages of this size (2 MB): large enough that a room's frame takes a handful of draw
    // calls (the bedroom's 7; 4 with pages twice as tall, which left 4 MB unused at times),
    // small enough that a page partly filled wastes little.
    static constexpr int kPageWidth = 1024, kPageHeight = 512;

    explicit QuadRenderer(SDL_Renderer* renderer);
    ~QuadRenderer() override;
    QuadRenderer(const QuadRenderer&) = delete;
    QuadRenderer& operator=(const QuadRenderer&) = delete;

    void draw(const DrawList& list) override;
    void drawDamaged(const DrawList& list, const FrameDamage& damage) override;
    void present() override;
    bool keepsFrames() const override { return partial_.works(); }
    bool readPixels(Image& out) const override;
    bool isReady(const Texture& picture) const override { return pictures_.has(picture); }
    void makeReady(const Texture& picture) override { upload(picture); }
    void sceneLeaving() override { pictures_.letUnshownGo(); }
    // The draw calls of the last draw.
    size_t drawCalls() const { return drawCalls_; }

    // Where a picture is drawn from, uploaded now if it was not; null texture when it
    // cannot be.
    struct Source {
        SDL_Texture* texture = nullptr;
        TexelSpace texels;
        bool opaque = false;  // no see-through texel
    };
    Source sourceOf(const Texture& texture);

    // Loaded ahead of its first drawing: it stays until then.
    void upload(const Texture& texture) override { pictures_.loadAhead(texture); }
    void release(uint64_t id) override { pictures_.release(id); }

  private:
    // Showing part of the output: GLX's copy of a rectangle of the back buffer to the window
    // (Mesa's drivers have it), which leaves the back buffer as it was; or a renderer
    // drawing into memory (tests). Elsewhere each frame is drawn and shown whole.
    class PartialPresent {
      public:
        explicit PartialPresent(SDL_Renderer* renderer);
        bool works() const { return inMemory_ || copy_ != nullptr; }
        // Shows a part (output pixels, y down) of the back buffer. One copy a frame: Mesa's
        // copy costs about a whole frame's copy each time whatever its size.
        void show(const SDL_Rect& part, int outputHeight) const;

      private:
        bool inMemory_ = false;
        void* display_ = nullptr;
        unsigned long drawable_ = 0;
        void (*copy_)(void*, unsigned long, int, int, int, int) = nullptr;
    };
    // The frame's quads as vertices in runs of one texture and blend mode, for a frame of
    // width x height pixels; then drawn, all or those that reach into the clip.
    void prepare(const DrawList& list, float width, float height);
    void submit(const SDL_Rect* clip);
    // The textures of the pictures.
    PictureStore::Handle makePage(int width, int height) override;
    PictureStore::Handle makeTexture(const Image& pixels, int x, int y, int width,
                                     int height) override;
    bool write(PictureStore::Handle page, int x, int y, const Image& texels) override;
    void destroy(PictureStore::Handle texture) override;

    // The filter SDL gives a new texture (the render-scale hint's), learnt from the first.
    void learnFilter(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    SDL_ScaleMode filter_ = SDL_ScaleModeLinear;
    bool filterKnown_ = false;
    PictureStore pictures_{*this, kPageWidth, kPageHeight};
    // In which batches a frame's quads go out.
    QuadBatches batches_;
    struct Run {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        // Nearest where every quad drawn from the texture has its texels fall one to a
        // pixel (the same pixels as linear filtering, at about half the cost a pixel for a
        // GL drawing in software); elsewhere the renderer's own filter.
        SDL_ScaleMode scale;
        size_t first, count;  // of vertices_
        SDL_Rect box;         // what it covers, frame pixels
    };
    std::vector<SDL_Vertex> vertices_;
    std::vector<Run> runs_;
    size_t drawCalls_ = 0;
    FrameBars bars_;
    PartialPresent partial_;
    // What the next present shows: the whole output, or the rectangle around the parts drawn.
    bool presentWhole_ = true;
    SDL_Rect shown_{0, 0, 0, 0};
};

// Draws draw lists with the game's own rasteriser into a streaming texture the size of the
// frame, which SDL copies without scaling. Where no accelerated renderer opens, SDL's
// software renderer takes several times longer over the same quads.
class RasterRenderer : public WindowDrawer {
  public:
    explicit RasterRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~RasterRenderer() override;
    RasterRenderer(const RasterRenderer&) = delete;
    RasterRenderer& operator=(const RasterRenderer&) = delete;

    void draw(const DrawList& list) override;
    void drawDamaged(const DrawList& list, const FrameDamage& damage) override;
    // Only the window's parts that changed go to the display.
    void present() override;
    bool keepsFrames() const override { return true; }
    bool readPixels(Image& out) const override;
    // The rasteriser draws from decoded pixels.
    bool isReady(const Texture& picture) const override { return picture.hasPixels(); }
    void makeReady(const Texture& picture) override { picture.pixels(); }
    bool samplesNearest() const override { return true; }

  private:
    // The frame's texture the size of the frame, made again when that changed.
    bool frameTexture(const FrameFit& fit);
    // A part of the frame (its pixels) to the output, the renderer's viewport the frame.
    void copyOut(const FrameFit& fit, const SDL_Rect& part);

    SDL_Renderer* renderer_;
    SDL_Texture* frame_ = nullptr;
    Image pixels_;
    FrameBars bars_;
    bool presentWhole_ = true;
    std::vector<SDL_Rect> parts_;
};

}  // namespace engine
