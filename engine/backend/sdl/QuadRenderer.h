#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/FrameFit.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

// The six vertices (two triangles) of one quad, in pixels of a width x height target onto
// which the 1024 x 768 design area is stretched exact-fit. texWidth/texHeight are the
// texture's pixel size (for the source rectangle); ignored without texture.
void appendQuadVertices(const DrawQuad& quad, float texWidth, float texHeight, float width,
                        float height, std::vector<SDL_Vertex>& out);

// What draws the game into the window: the frame fitted to the renderer's output
// (fitFrame), with its bars.
class WindowDrawer {
  public:
    virtual ~WindowDrawer() = default;
    // Clears to black and draws the list into the frame, then the bars.
    virtual void draw(const DrawList& list) = 0;
    // The renderer's whole output as an image (before present).
    virtual bool readPixels(Image& out) const = 0;
};

// Draws draw lists with an SDL renderer. Pictures are uploaded once per texture id, their
// decoded pixels then freed; an upload lives until the picture leaves the cache.
class QuadRenderer : public WindowDrawer, public TextureUploader {
  public:
    explicit QuadRenderer(SDL_Renderer* renderer);
    ~QuadRenderer() override;
    QuadRenderer(const QuadRenderer&) = delete;
    QuadRenderer& operator=(const QuadRenderer&) = delete;

    void draw(const DrawList& list) override;
    bool readPixels(Image& out) const override;

    void upload(const Texture& texture) override { textureFor(texture); }
    void release(uint64_t id) override;

  private:
    SDL_Texture* textureFor(const Texture& texture);
    void flush();

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;
    // The batch being collected: consecutive quads of one texture and blend mode.
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    FrameBars bars_;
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
    bool readPixels(Image& out) const override;

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* frame_ = nullptr;
    Image pixels_;
    FrameBars bars_;
};

}  // namespace engine
