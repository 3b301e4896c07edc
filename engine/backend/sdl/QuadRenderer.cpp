/*
 * Draws a draw list through an SDL renderer in two ways. QuadRenderer uploads pictures as textures
 * and sends quads as triangles, batched while texture and blend mode stay the same; RasterRenderer
 * lets the software rasterizer fill one picture and copies that. Both fit the frame to the output
 * at each draw, clear to black, draw inside a viewport on the frame and end with the bars beside
 * it. readPixels has to come before the renderer presents, as SDL leaves the buffer undefined
 * afterwards.
 */
#include "engine/backend/sdl/QuadRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/backend/QuadGeometry.h"
#include "engine/backend/Rasterizer.h"
#include "engine/core/EventLog.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

FrameFit fitOutput(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return fitFrame(width, height);
}

// Black everywhere, and from here on drawing lands in the frame.
void startFrame(SDL_Renderer* renderer, const FrameFit& fit) {
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect frame{fit.x, fit.y, fit.width, fit.height};
    // Positions now count from the frame's top left corner and are clipped to the frame, so quads
    // need no offset.
    SDL_RenderSetViewport(renderer, &frame);
}

// Back to the whole output, and the bars beside the frame.
void finishFrame(SDL_Renderer* renderer, const FrameFit& fit, const DrawList& list,
                 FrameBars& bars) {
    // The bars lie outside the frame, where its viewport would clip them.
    SDL_RenderSetViewport(renderer, nullptr);
    const std::vector<BarVertex>& shape = bars.build(fit, list);
    if (shape.empty()) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(shape.size());
    for (const BarVertex& v : shape)
        vertices.push_back({{v.position.x, v.position.y},
                            {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), 255},
                            {0, 0}});
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

bool readOutput(SDL_Renderer* renderer, Image& out) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // RGBA32 means the bytes R, G, B, A in memory on any machine; a row is width * 4 bytes with no
    // padding.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             width * 4) != 0)
        return false;
    // The window has no alpha of its own: the picture is opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace

void appendQuadVertices(const DrawQuad& quad, float texWidth, float texHeight, float width,
                        float height, std::vector<SDL_Vertex>& out) {
    // Opacity runs to 255 and scales the alpha: 0.5 with opacity 128 gives 0.251, or 64 as a byte.
    const SDL_Color color{toByte(quad.color.r), toByte(quad.color.g), toByte(quad.color.b),
                          toByte(quad.color.a * static_cast<float>(quad.opacity) / 255.0f)};
    const std::array<QuadCorner, 4> c = quadCorners(quad, texWidth, texHeight, width, height);
    auto vertex = [&](const QuadCorner& k) {
        return SDL_Vertex{{k.position.x, k.position.y}, color, {k.u, k.v}};
    };
    // Bottom-left, bottom-right, top-right; bottom-left, top-right, top-left.
    out.insert(out.end(), {vertex(c[0]), vertex(c[1]), vertex(c[2]), vertex(c[0]), vertex(c[2]),
                           vertex(c[3])});
}

QuadRenderer::QuadRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    TextureCache::setUploader(this);
}

QuadRenderer::~QuadRenderer() {
    // Taken back first, so the cache is not left with a pointer to a destroyed object. The
    // textures below need renderer_ still alive.
    TextureCache::setUploader(nullptr);
    for (auto& [id, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
}

void QuadRenderer::release(uint64_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    // The batch must not keep a pointer to a destroyed texture. draw ends with a flush, so between
    // draws no vertices wait on it.
    if (it->second == batchTexture_) batchTexture_ = nullptr;
    if (it->second) SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

SDL_Texture* QuadRenderer::textureFor(const Texture& texture) {
    // A null found here is an earlier failed upload, which draw skips.
    if (auto it = textures_.find(texture.id()); it != textures_.end()) return it->second;
    const Image& image = texture.pixels();
    SDL_Texture* t = nullptr;
    if (image.width > 0 && image.height > 0) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              image.width, image.height);
        if (t && SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    // Remembered even when it failed, so a picture the renderer cannot take logs once.
    if (!t) logError("cannot upload picture " + texture.name() + ": " + SDL_GetError());
    textures_.emplace(texture.id(), t);
    // The renderer has its own copy now. The entry above keeps the pixels from being asked for
    // again until release forgets the id.
    texture.releasePixels();
    return t;
}

void QuadRenderer::flush() {
    if (batch_.empty()) return;
    // SDL takes the blend mode from the texture when there is one, and from the renderer's draw
    // state when not.
    if (batchTexture_)
        SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
    else
        SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()),
                       nullptr, 0);
    batch_.clear();
}

void QuadRenderer::draw(const DrawList& list) {
    const FrameFit fit = fitOutput(renderer_);
    startFrame(renderer_, fit);
    const auto width = static_cast<float>(fit.width), height = static_cast<float>(fit.height);
    for (const DrawQuad& q : list.quads) {
        SDL_Texture* texture = nullptr;
        float texW = 0, texH = 0;
        if (q.texture) {
            texture = textureFor(*q.texture);
            // Without its texture the quad would come out as a plain coloured block.
            if (!texture) continue;
            texW = q.texture->size().width;
            texH = q.texture->size().height;
        }
        const SDL_BlendMode blend = q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // Only neighbours in the list are joined, since later quads cover earlier ones: textures
        // A, A, B, A make three batches. The flush comes before the change because it draws with
        // the old pair.
        if (texture != batchTexture_ || blend != batchBlend_) {
            flush();
            batchTexture_ = texture;
            batchBlend_ = blend;
        }
        appendQuadVertices(q, texW, texH, width, height, batch_);
    }
    // The last batch has to go out while the viewport is still on the frame.
    flush();
    finishFrame(renderer_, fit, list, bars_);
}

bool QuadRenderer::readPixels(Image& out) const {
    return readOutput(renderer_, out);
}

RasterRenderer::~RasterRenderer() {
    if (frame_) SDL_DestroyTexture(frame_);
}

void RasterRenderer::draw(const DrawList& list) {
    const FrameFit fit = fitOutput(renderer_);
    startFrame(renderer_, fit);
    // Texture and pixels_ must agree in size, as the rasterizer fills pixels_ at its width and
    // height and the upload copies it whole. After a failed creation the next draw tries again.
    if (!frame_ || pixels_.width != fit.width || pixels_.height != fit.height) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                   fit.width, fit.height);
        if (frame_)
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);  // opaque: a plain copy
        else
            logError(std::string("cannot make the frame's texture: ") + SDL_GetError());
        pixels_.width = fit.width;
        pixels_.height = fit.height;
    }
    if (frame_) {
        rasterizeInto(list, pixels_);
        SDL_UpdateTexture(frame_, nullptr, pixels_.rgba.data(), pixels_.width * 4);
        // No target rectangle means the whole viewport, so this fills the frame and not the bars.
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    finishFrame(renderer_, fit, list, bars_);
}

bool RasterRenderer::readPixels(Image& out) const {
    return readOutput(renderer_, out);
}

}  // namespace engine
