#include "engine/backend/sdl/QuadRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/backend/QuadGeometry.h"
#include "engine/backend/Rasterizer.h"
#include "engine/core/EventLog.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

// RGBA bytes to BGRA bytes (the window's words), n pixels.
void swapRedAndBlue(const uint8_t* from, uint8_t* to, int n) {
    using Words = uint32_t __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Words p;
        std::memcpy(&p, from + i * 4, sizeof p);
        const Words q = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        std::memcpy(to + i * 4, &q, sizeof q);
    }
    for (; i < n; ++i) {
        uint32_t p;
        std::memcpy(&p, from + i * 4, 4);
        p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        std::memcpy(to + i * 4, &p, 4);
    }
}

SDL_BlendMode sdlBlend(QuadBatches::Blend blend) {
    switch (blend) {
        case QuadBatches::Blend::Add:
            return SDL_BLENDMODE_ADD;
        case QuadBatches::Blend::Copy:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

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

namespace {

void appendCorners(const DrawQuad& quad, const std::array<QuadCorner, 4>& c,
                   std::vector<SDL_Vertex>& out) {
    const SDL_Color color{toByte(quad.color.r), toByte(quad.color.g), toByte(quad.color.b),
                          toByte(quad.color.a * static_cast<float>(quad.opacity) / 255.0f)};
    auto vertex = [&](const QuadCorner& k) {
        return SDL_Vertex{{k.position.x, k.position.y}, color, {k.u, k.v}};
    };
    // Bottom-left, bottom-right, top-right; bottom-left, top-right, top-left.
    out.insert(out.end(), {vertex(c[0]), vertex(c[1]), vertex(c[2]), vertex(c[0]), vertex(c[2]),
                           vertex(c[3])});
}

}  // namespace

void appendQuadVertices(const DrawQuad& quad, const TexelSpace& texels, float width, float height,
                        std::vector<SDL_Vertex>& out) {
    appendCorners(quad, quadCorners(quad, texels, width, height), out);
}

QuadRenderer::QuadRenderer(SDL_Renderer* renderer) : renderer_(renderer), partial_(renderer) {
    TextureCache::setUploader(this);
}

QuadRenderer::~QuadRenderer() {
    TextureCache::setUploader(nullptr);
    pictures_.clear();
}

void QuadRenderer::learnFilter(SDL_Texture* texture) {
    if (texture && !filterKnown_) filterKnown_ = SDL_GetTextureScaleMode(texture, &filter_) == 0;
}

PictureStore::Handle QuadRenderer::makePage(int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    learnFilter(t);
    return reinterpret_cast<PictureStore::Handle>(t);
}

PictureStore::Handle QuadRenderer::makeTexture(const Image& pixels, int x, int y, int width,
                                               int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    const uint8_t* first =
        &pixels.rgba[(static_cast<size_t>(y) * static_cast<size_t>(pixels.width) +
                      static_cast<size_t>(x)) *
                     4];
    if (t && SDL_UpdateTexture(t, nullptr, first, pixels.width * 4) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (!t) logError(std::string("SDL cannot make a texture: ") + SDL_GetError());
    learnFilter(t);
    return reinterpret_cast<PictureStore::Handle>(t);
}

bool QuadRenderer::write(PictureStore::Handle page, int x, int y, const Image& texels) {
    const SDL_Rect at{x, y, texels.width, texels.height};
    return SDL_UpdateTexture(reinterpret_cast<SDL_Texture*>(page), &at, texels.rgba.data(),
                             texels.width * 4) == 0;
}

void QuadRenderer::destroy(PictureStore::Handle texture) {
    SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(texture));
}

QuadRenderer::Source QuadRenderer::sourceOf(const Texture& texture) {
    const PictureStore::Source& s = pictures_.sourceOf(texture);
    return {reinterpret_cast<SDL_Texture*>(s.texture), s.texels, s.opaque};
}

void QuadRenderer::prepare(const DrawList& list, float width, float height) {
    pictures_.startDrawing(list, {}, batches_);
    const std::vector<PictureStore::Source>& sources = pictures_.sources();
    vertices_.clear();
    runs_.clear();
    for (const QuadBatches::Batch& b : batches_.batches()) {
        if (!pictures_.goesOut(list, batches_, b)) continue;
        const uint32_t first = batches_.order()[b.first];
        Run run{reinterpret_cast<SDL_Texture*>(sources[first].texture),
                sdlBlend(b.blend),
                SDL_ScaleModeNearest,
                vertices_.size(),
                0,
                {}};
        for (uint32_t k = b.first; k < b.first + b.count; ++k) {
            const uint32_t i = batches_.order()[k];
            const TexelSpace& texels = sources[i].texels;
            const std::array<QuadCorner, 4> c = quadCorners(list.quads[i], texels, width, height);
            if (!texelsOnPixels(c, texels.textureWidth, texels.textureHeight)) run.scale = filter_;
            appendCorners(list.quads[i], c, vertices_);
        }
        run.count = vertices_.size() - run.first;
        float x0 = width, y0 = height, x1 = 0, y1 = 0;
        for (size_t v = run.first; v < vertices_.size(); ++v) {
            x0 = std::min(x0, vertices_[v].position.x);
            y0 = std::min(y0, vertices_[v].position.y);
            x1 = std::max(x1, vertices_[v].position.x);
            y1 = std::max(y1, vertices_[v].position.y);
        }
        run.box = {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                   static_cast<int>(std::ceil(x1 - x0)) + 2,
                   static_cast<int>(std::ceil(y1 - y0)) + 2};
        runs_.push_back(run);
    }
    // One filter a texture a frame: a page drawn both ways keeps the renderer's own, since
    // changing a filter between its runs costs a flush of the draws queued each time.
    for (Run& run : runs_)
        if (run.scale != SDL_ScaleModeNearest)
            for (Run& other : runs_)
                if (other.texture == run.texture) other.scale = run.scale;
}

void QuadRenderer::submit(const SDL_Rect* clip) {
    for (const Run& run : runs_) {
        if (clip && !SDL_HasIntersection(clip, &run.box)) continue;
        if (run.texture) {
            SDL_SetTextureBlendMode(run.texture, run.blend);
            SDL_ScaleMode scale = run.scale;
            if (SDL_GetTextureScaleMode(run.texture, &scale) == 0 && scale != run.scale) {
                // SDL sets a filter at once, not in turn with the draws it queued, so those
                // go first; it binds the texture unnoted, harmless as it is the one drawn next.
                SDL_RenderFlush(renderer_);
                SDL_SetTextureScaleMode(run.texture, run.scale);
            }
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, run.blend);
        }
        SDL_RenderGeometry(renderer_, run.texture, vertices_.data() + run.first,
                           static_cast<int>(run.count), nullptr, 0);
        ++drawCalls_;
    }
}

void QuadRenderer::draw(const DrawList& list) {
    drawCalls_ = 0;
    const FrameFit fit = fitOutput(renderer_);
    startFrame(renderer_, fit);
    prepare(list, static_cast<float>(fit.width), static_cast<float>(fit.height));
    submit(nullptr);
    finishFrame(renderer_, fit, list, bars_);
    presentWhole_ = true;
}

void QuadRenderer::drawDamaged(const DrawList& list, const FrameDamage& damage) {
    if (damage.whole() || !keepsFrames()) return draw(list);
    drawCalls_ = 0;
    const FrameFit fit = fitOutput(renderer_);
    const SDL_Rect frame{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderSetViewport(renderer_, &frame);
    prepare(list, static_cast<float>(fit.width), static_cast<float>(fit.height));
    for (const FrameDamage::PixelRect& r : damage.rects()) {
        // The clip is the viewport's, as the quads' vertices are.
        const SDL_Rect part{r.x, r.y, r.width, r.height};
        SDL_RenderSetClipRect(renderer_, &part);
        // Black under, unless a picture with nothing see-through covers the part anyway.
        if (list.quads.empty() ||
            !coversOpaquely(list.quads.front(), pictures_.sources().front().opaque,
                            static_cast<float>(fit.width), static_cast<float>(fit.height), r.x, r.y,
                            r.x + r.width, r.y + r.height)) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &part);
        }
        submit(&part);
        const SDL_Rect shown{fit.x + r.x, fit.y + r.y, r.width, r.height};
        SDL_UnionRect(&shown_, &shown, &shown_);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
}

void QuadRenderer::present() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (!partial_.works()) {
        SDL_RenderPresent(renderer_);
    } else {
        // Shown by copies, never by a swap: the back buffer keeps the frame to draw over.
        SDL_RenderFlush(renderer_);
        if (presentWhole_) shown_ = {0, 0, width, height};
        if (!SDL_RectEmpty(&shown_)) partial_.show(shown_, height);
    }
    shown_ = {0, 0, 0, 0};
    presentWhole_ = false;
}

QuadRenderer::PartialPresent::PartialPresent(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if (!SDL_RenderGetWindow(renderer)) {
        // Drawn into memory: the pixels stay where they were drawn.
        inMemory_ = true;
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!info.name || SDL_strcmp(info.name, "opengl") != 0 || !driver ||
        SDL_strcmp(driver, "x11") != 0)
        return;
    // GLX through SDL's loader, with the renderer's context current since its creation.
    const auto proc = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    const auto currentDisplay = reinterpret_cast<void* (*)()>(proc("glXGetCurrentDisplay"));
    const auto currentContext = reinterpret_cast<void* (*)()>(proc("glXGetCurrentContext"));
    const auto currentDrawable =
        reinterpret_cast<unsigned long (*)()>(proc("glXGetCurrentDrawable"));
    const auto queryContext =
        reinterpret_cast<int (*)(void*, void*, int, int*)>(proc("glXQueryContext"));
    const auto extensions =
        reinterpret_cast<const char* (*)(void*, int)>(proc("glXQueryExtensionsString"));
    if (!currentDisplay || !currentContext || !currentDrawable || !queryContext || !extensions)
        return;
    void* display = currentDisplay();
    void* context = currentContext();
    const unsigned long drawable = currentDrawable();
    constexpr int kGlxScreen = 0x800C;
    int screen = 0;
    if (!display || !context || !drawable || queryContext(display, context, kGlxScreen, &screen))
        return;
    const char* names = extensions(display, screen);
    if (!names || !SDL_strstr(names, "GLX_MESA_copy_sub_buffer")) return;
    copy_ = reinterpret_cast<decltype(copy_)>(proc("glXCopySubBufferMESA"));
    display_ = display;
    drawable_ = drawable;
}

void QuadRenderer::PartialPresent::show(const SDL_Rect& r, int outputHeight) const {
    if (!copy_) return;
    // GL counts rows from the bottom.
    copy_(display_, drawable_, r.x, outputHeight - r.y - r.h, r.w, r.h);
}

bool QuadRenderer::readPixels(Image& out) const {
    return readOutput(renderer_, out);
}

RasterRenderer::~RasterRenderer() {
    if (frame_) SDL_DestroyTexture(frame_);
}

bool RasterRenderer::frameTexture(const FrameFit& fit) {
    if (frame_ && pixels_.width == fit.width && pixels_.height == fit.height) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                               fit.width, fit.height);
    if (frame_)
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);  // opaque: a plain copy
    else
        logError(std::string("cannot make the frame's texture: ") + SDL_GetError());
    pixels_.width = fit.width;
    pixels_.height = fit.height;
    // Not drawn yet: the next draw is whole.
    pixels_.rgba.clear();
    return frame_ != nullptr;
}

void RasterRenderer::copyOut(const FrameFit& fit, const SDL_Rect& part) {
    const size_t at = (static_cast<size_t>(part.y) * static_cast<size_t>(pixels_.width) +
                       static_cast<size_t>(part.x)) *
                      4;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // Straight into the window's own pixels where they are the usual 32-bit words (blue in
    // the low byte): red and blue swapped on the way, four pixels at a time.
    if (surface && !SDL_MUSTLOCK(surface) &&
        (surface->format->format == SDL_PIXELFORMAT_XRGB8888 ||
         surface->format->format == SDL_PIXELFORMAT_ARGB8888)) {
        SDL_RenderFlush(renderer_);
        for (int row = 0; row < part.h; ++row) {
            const uint8_t* from =
                &pixels_
                     .rgba[at + static_cast<size_t>(row) * static_cast<size_t>(pixels_.width) * 4];
            uint8_t* to = static_cast<uint8_t*>(surface->pixels) +
                          static_cast<ptrdiff_t>(fit.y + part.y + row) * surface->pitch +
                          static_cast<ptrdiff_t>(fit.x + part.x) * 4;
            swapRedAndBlue(from, to, part.w);
        }
        return;
    }
    SDL_UpdateTexture(frame_, &part, &pixels_.rgba[at], pixels_.width * 4);
    SDL_RenderCopy(renderer_, frame_, &part, &part);
}

void RasterRenderer::draw(const DrawList& list) {
    const FrameFit fit = fitOutput(renderer_);
    startFrame(renderer_, fit);
    if (frameTexture(fit)) {
        rasterizeInto(list, pixels_);
        copyOut(fit, {0, 0, fit.width, fit.height});
    }
    finishFrame(renderer_, fit, list, bars_);
    presentWhole_ = true;
}

void RasterRenderer::drawDamaged(const DrawList& list, const FrameDamage& damage) {
    const FrameFit fit = fitOutput(renderer_);
    if (damage.whole() || !frameTexture(fit) || pixels_.rgba.empty()) return draw(list);
    const SDL_Rect frame{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderSetViewport(renderer_, &frame);
    for (const FrameDamage::PixelRect& r : damage.rects()) {
        rasterizeRegion(list, pixels_, r.x, r.y, r.width, r.height);
        copyOut(fit, {r.x, r.y, r.width, r.height});
        parts_.push_back({fit.x + r.x, fit.y + r.y, r.width, r.height});
    }
    SDL_RenderSetViewport(renderer_, nullptr);
}

void RasterRenderer::present() {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (presentWhole_ || !window) {
        SDL_RenderPresent(renderer_);
    } else if (!parts_.empty()) {
        // SDL's software renderer draws into the window's surface: only these parts of it
        // go to the display.
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window, parts_.data(), static_cast<int>(parts_.size()));
    }
    parts_.clear();
    presentWhole_ = false;
}

bool RasterRenderer::readPixels(Image& out) const {
    return readOutput(renderer_, out);
}

}  // namespace engine
