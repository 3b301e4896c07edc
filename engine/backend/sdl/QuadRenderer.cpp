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
    SDL_RenderSetViewport(renderer, &frame);
}

// Back to the whole output, and the bars beside the frame.
void finishFrame(SDL_Renderer* renderer, const FrameFit& fit, const DrawList& list,
                 FrameBars& bars) {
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
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             width * 4) != 0)
        return false;
    // The window has no alpha of its own: the picture is opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace

void appendQuadVertices(const DrawQuad& quad, const TexelSpace& texels, float width, float height,
                        std::vector<SDL_Vertex>& out) {
    const SDL_Color color{toByte(quad.color.r), toByte(quad.color.g), toByte(quad.color.b),
                          toByte(quad.color.a * static_cast<float>(quad.opacity) / 255.0f)};
    const std::array<QuadCorner, 4> c = quadCorners(quad, texels, width, height);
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
    TextureCache::setUploader(nullptr);
    for (auto& [id, stored] : stored_)
        if (stored.own && stored.source.texture) SDL_DestroyTexture(stored.source.texture);
    for (SDL_Texture* t : pageTextures_)
        if (t) SDL_DestroyTexture(t);
}

void QuadRenderer::release(uint64_t id) {
    auto it = stored_.find(id);
    if (it == stored_.end()) return;
    const TexturePages::Place* place = pages_.find(id);
    SDL_Texture* texture = it->second.source.texture;
    if (texture == batchTexture_) batchTexture_ = nullptr;
    const int pageIndex = place ? place->page : -1;
    if (it->second.own && texture) SDL_DestroyTexture(texture);
    pages_.remove(id);
    stored_.erase(it);
    released_ = true;
    // An empty page's memory goes back at once: scenes come and go.
    if (pageIndex >= 0 && pages_.isEmpty(pageIndex) && pageTextures_[pageIndex]) {
        SDL_DestroyTexture(pageTextures_[pageIndex]);
        pageTextures_[pageIndex] = nullptr;
    }
}

SDL_Texture* QuadRenderer::page(int index) {
    if (static_cast<size_t>(index) >= pageTextures_.size())
        pageTextures_.resize(static_cast<size_t>(index) + 1, nullptr);
    SDL_Texture*& t = pageTextures_[static_cast<size_t>(index)];
    if (!t)
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              kPageSide, kPageSide);
    return t;
}

void QuadRenderer::store(const Texture& texture) {
    const Image& image = texture.pixels();
    Stored stored{{}, &texture};
    if (image.width > 0 && image.height > 0) {
        const TexturePages::Place place = pages_.add(texture.id(), image);
        if (place.page < 0) {
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STATIC, image.width, image.height);
            if (t && SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4) != 0) {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
            stored.source = {t, TexelSpace::whole(static_cast<float>(image.width),
                                                  static_cast<float>(image.height))};
            stored.own = true;
        } else if (SDL_Texture* t = page(place.page)) {
            const Image texels = TexturePages::bordered(image, place);
            const SDL_Rect at{place.x - TexturePages::kBorder, place.y - TexturePages::kBorder,
                              texels.width, texels.height};
            if (SDL_UpdateTexture(t, &at, texels.rgba.data(), texels.width * 4) == 0)
                stored.source = {t,
                                 {kPageSide, kPageSide, static_cast<float>(place.x),
                                  static_cast<float>(place.y), static_cast<float>(image.width),
                                  static_cast<float>(image.height), place.oneColour}};
        }
    }
    // Remembered even when it failed, so a picture the renderer cannot take logs once.
    if (!stored.source.texture) {
        logError("cannot upload picture " + texture.name() + ": " + SDL_GetError());
        pages_.remove(texture.id());
    }
    stored_[texture.id()] = stored;
    texture.releasePixels();
}

QuadRenderer::Source QuadRenderer::sourceOf(const Texture& texture) {
    auto it = stored_.find(texture.id());
    if (it == stored_.end()) {
        store(texture);
        it = stored_.find(texture.id());
    }
    return it->second.source;
}

void QuadRenderer::gatherScattered() {
    released_ = false;
    for (uint64_t id : pages_.closeScattered(0.5)) {
        auto it = stored_.find(id);
        if (it == stored_.end()) continue;
        const TexturePages::Place* was = pages_.find(id);
        const int oldPage = was ? was->page : -1;
        store(*it->second.picture);
        if (oldPage >= 0 && pages_.isEmpty(oldPage) && pageTextures_[oldPage]) {
            SDL_DestroyTexture(pageTextures_[oldPage]);
            pageTextures_[oldPage] = nullptr;
        }
    }
}

void QuadRenderer::flush() {
    if (batch_.empty()) return;
    if (batchTexture_)
        SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
    else
        SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()),
                       nullptr, 0);
    ++drawCalls_;
    batch_.clear();
}

void QuadRenderer::draw(const DrawList& list) {
    if (released_) gatherScattered();
    drawCalls_ = 0;
    const FrameFit fit = fitOutput(renderer_);
    startFrame(renderer_, fit);
    const auto width = static_cast<float>(fit.width), height = static_cast<float>(fit.height);
    sources_.resize(list.quads.size());
    textureOf_.resize(list.quads.size());
    for (size_t i = 0; i < list.quads.size(); ++i) {
        const DrawQuad& q = list.quads[i];
        sources_[i] = q.texture ? sourceOf(*q.texture) : Source{};
        // A picture that cannot be uploaded is left out, not drawn as a solid quad.
        const void* failed = q.texture && !sources_[i].texture ? &q : nullptr;
        textureOf_[i] =
            sources_[i].texture ? static_cast<const void*>(sources_[i].texture) : failed;
    }
    batches_.build(list, textureOf_);
    for (const QuadBatches::Batch& b : batches_.batches()) {
        const uint32_t first = batches_.order()[b.first];
        if (list.quads[first].texture && !sources_[first].texture) continue;
        batchTexture_ = sources_[first].texture;
        batchBlend_ = b.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        for (uint32_t k = b.first; k < b.first + b.count; ++k) {
            const uint32_t i = batches_.order()[k];
            appendQuadVertices(list.quads[i], sources_[i].texels, width, height, batch_);
        }
        flush();
    }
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
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    finishFrame(renderer_, fit, list, bars_);
}

bool RasterRenderer::readPixels(Image& out) const {
    return readOutput(renderer_, out);
}

}  // namespace engine
