#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/FrameFit.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Draws draw lists with WebGL 1 (GLES2 through Emscripten) onto the current context.
// Pictures are uploaded once per texture id, with premultiplied alpha so that scaled
// edges do not darken; their decoded pixels are then freed.
class WebRenderer : public TextureUploader {
  public:
    WebRenderer() { TextureCache::setUploader(this); }
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // Creates the program and buffers; again after the context was lost and restored.
    bool init();
    // Clears to black and draws the list into the frame fitted to a width x height pixel
    // drawing buffer, then the bars beside it.
    void draw(const DrawList& list, int width, int height);
    // The context went away: every GL name is void.
    void forget();
    void upload(const Texture& texture) override { textureFor(&texture); }
    void release(uint64_t id) override;

  private:
    unsigned textureFor(const Texture* texture);
    void flush();
    void drawBars(const FrameFit& fit, const DrawList& list, int width, int height);

    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;
    int sizeUniform_ = -1;
    std::unordered_map<uint64_t, unsigned> textures_;
    std::vector<Vertex> batch_;
    unsigned batchTexture_ = 0;
    bool batchAdditive_ = false;
    FrameBars bars_;
};

}  // namespace engine
