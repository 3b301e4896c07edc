#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

struct Image;

// The six vertices (two triangles) of one quad, in pixels of a width x height target onto
// which the 1024 x 768 design area is stretched exact-fit. texWidth/texHeight are the
// texture's pixel size (for the source rectangle); ignored without texture.
void appendQuadVertices(const DrawQuad& quad, float texWidth, float texHeight, float width,
                        float height, std::vector<SDL_Vertex>& out);

// Draws draw lists with an SDL renderer. Pictures are uploaded once per texture id, their
// decoded pixels then freed; an upload lives until the picture leaves the cache.
class QuadRenderer : public TextureUploader {
  public:
    explicit QuadRenderer(SDL_Renderer* renderer);
    ~QuadRenderer() override;
    QuadRenderer(const QuadRenderer&) = delete;
    QuadRenderer& operator=(const QuadRenderer&) = delete;

    // Clears to black and draws the list over the whole output.
    void draw(const DrawList& list);
    // The renderer's output as an image (before present).
    bool readPixels(Image& out) const;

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
};

}  // namespace engine
