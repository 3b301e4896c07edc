#include "engine/backend/web/WebRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/backend/QuadGeometry.h"
#include "engine/core/EventLog.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

// Quads per draw call: 16-bit indices reach 65536 vertices.
constexpr size_t kMaxQuads = 16384;
static_assert(kMaxQuads * 4 - 1 <= std::numeric_limits<uint16_t>::max());

// Takes positions in pixels with y down, so uSize must match the current viewport: (0, 0) becomes
// (-1, 1), the top-left corner, and (uSize.x, uSize.y) becomes (1, -1).
const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uSize;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTex, vUv) * vColor;
}
)";

// Returns 0 after logging the compiler's message, a value GL does not use for a real shader.
GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        logError(std::string("WebGL shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint uploadPixels(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Pictures have any size: WebGL 1 needs clamping and no mipmaps for that.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return t;
}

// Straight alpha to premultiplied, in place.
void premultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        // Most pixels are opaque (a background has no other): they stay as they are, which
        // spares a phone most of the arithmetic of its first frame.
        const unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            image.rgba[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + 127) / 255);
    }
}

}  // namespace

WebRenderer::~WebRenderer() {
    TextureCache::setUploader(nullptr);
    pictures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
}

void WebRenderer::forget() {
    pictures_.forgetAll();
    program_ = vertexBuffer_ = indexBuffer_ = white_ = 0;
}

PictureStore::Handle WebRenderer::makePage(int width, int height) {
    return uploadPixels(width, height, nullptr);
}

PictureStore::Handle WebRenderer::makeTexture(const Image& pixels, int x, int y, int width,
                                              int height) {
    // WebGL 1 reads whole rows only: the rectangle is copied as it is premultiplied.
    Image premultiplied;
    premultiplied.width = width;
    premultiplied.height = height;
    premultiplied.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int row = 0; row < height; ++row)
        std::memcpy(&premultiplied.rgba[static_cast<size_t>(row) * static_cast<size_t>(width) * 4],
                    &pixels.rgba[(static_cast<size_t>(y + row) * static_cast<size_t>(pixels.width) +
                                  static_cast<size_t>(x)) *
                                 4],
                    static_cast<size_t>(width) * 4);
    premultiply(premultiplied);
    return uploadPixels(premultiplied.width, premultiplied.height, premultiplied.rgba.data());
}

bool WebRenderer::write(PictureStore::Handle page, int x, int y, const Image& texels) {
    Image premultiplied = texels;
    premultiply(premultiplied);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(page));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, premultiplied.width, premultiplied.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, premultiplied.rgba.data());
    return true;
}

void WebRenderer::destroy(PictureStore::Handle texture) {
    const auto name = static_cast<GLuint>(texture);
    glDeleteTextures(1, &name);
}

bool WebRenderer::init() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "aPos");
    glBindAttribLocation(program_, 1, "aUv");
    glBindAttribLocation(program_, 2, "aColor");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        logError("WebGL program does not link");
        return false;
    }
    glUseProgram(program_);
    sizeUniform_ = glGetUniformLocation(program_, "uSize");
    glUniform1i(glGetUniformLocation(program_, "uTex"), 0);

    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {
            base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
            base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<long>(q * 6));
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    pointAttributes(0);

    // Solid quads sample one white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = uploadPixels(1, 1, white);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

void WebRenderer::prepare(const DrawList& list, float width, float height) {
    // Solid quads sample the white texel.
    pictures_.startDrawing(list, {white_, TexelSpace::whole(1, 1), false}, batches_);
    const std::vector<PictureStore::Source>& sources = pictures_.sources();
    vertices_.clear();
    runs_.clear();
    for (const QuadBatches::Batch& b : batches_.batches()) {
        if (!pictures_.goesOut(list, batches_, b)) continue;
        const uint32_t first = batches_.order()[b.first];
        const PictureStore::Handle texture = sources[first].texture;
        bool started = false;
        for (uint32_t k = b.first; k < b.first + b.count; ++k) {
            const uint32_t i = batches_.order()[k];
            const DrawQuad& q = list.quads[i];
            const float alpha =
                std::clamp(q.color.a, 0.0f, 1.0f) * static_cast<float>(q.opacity) / 255;
            if (alpha <= 0 || q.width <= 0 || q.height <= 0) continue;
            // A new run for the batch, and after as many quads as 16-bit indices reach.
            if (!started || runs_.back().count >= kMaxQuads)
                runs_.push_back({texture, b.blend, vertices_.size(), 0, width, height, 0, 0});
            started = true;
            Run& run = runs_.back();
            const float r = std::clamp(q.color.r, 0.0f, 1.0f) * alpha;
            const float g = std::clamp(q.color.g, 0.0f, 1.0f) * alpha;
            const float bl = std::clamp(q.color.b, 0.0f, 1.0f) * alpha;
            for (const QuadCorner& c : quadCorners(q, sources[i].texels, width, height)) {
                vertices_.push_back({c.position.x, c.position.y, c.u, c.v, r, g, bl, alpha});
                run.x0 = std::min(run.x0, c.position.x);
                run.y0 = std::min(run.y0, c.position.y);
                run.x1 = std::max(run.x1, c.position.x);
                run.y1 = std::max(run.y1, c.position.y);
            }
            ++run.count;
        }
    }
}

void WebRenderer::submit(const FrameDamage::PixelRect* clip) {
    for (const Run& run : runs_) {
        if (!run.count) continue;
        if (clip && (run.x1 < static_cast<float>(clip->x) - 1 ||
                     run.x0 > static_cast<float>(clip->x + clip->width) + 1 ||
                     run.y1 < static_cast<float>(clip->y) - 1 ||
                     run.y0 > static_cast<float>(clip->y + clip->height) + 1))
            continue;
        // A phone's browser pays for every call: state is set only where it changes.
        if (run.texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(run.texture));
            boundTexture_ = run.texture;
        }
        if (!blendSet_ || run.blend != blend_) {
            // Premultiplied colour: plain blending keeps what shows through, additive adds
            // light, and an opaque picture is copied.
            glBlendFunc(GL_ONE, run.blend == QuadBatches::Blend::Add    ? GL_ONE
                                : run.blend == QuadBatches::Blend::Copy ? GL_ZERO
                                                                        : GL_ONE_MINUS_SRC_ALPHA);
            blend_ = run.blend;
            blendSet_ = true;
        }
        // The indices reach kMaxQuads quads from where the attributes point.
        const size_t quad = run.first / 4;
        if (quad < attributesFrom_ || quad + run.count - attributesFrom_ > kMaxQuads)
            pointAttributes(quad);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>((quad - attributesFrom_) * 6 * sizeof(uint16_t)));
        ++drawCalls_;
    }
}

void WebRenderer::pointAttributes(size_t quad) {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const size_t at = quad * 4 * sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at + 8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at + 16));
    attributesFrom_ = quad;
}

void WebRenderer::startDrawing(const DrawList& list, const FrameFit& fit, int height) {
    // GL counts viewport rows from the bottom.
    glViewport(fit.x, height - fit.y - fit.height, fit.width, fit.height);
    glUseProgram(program_);
    glUniform2f(sizeUniform_, static_cast<float>(fit.width), static_cast<float>(fit.height));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glActiveTexture(GL_TEXTURE0);
    prepare(list, static_cast<float>(fit.width), static_cast<float>(fit.height));
    // The frame's vertices go over once, however many parts of the frame draw them; the
    // uploads above bound textures of their own.
    if (!vertices_.empty())
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
    if (attributesFrom_) pointAttributes(0);
    boundTexture_ = 0;
    blendSet_ = false;
}

void WebRenderer::draw(const DrawList& list, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!program_) return;
    const FrameFit fit = fitFrame(width, height);
    startDrawing(list, fit, height);
    submit(nullptr);
    drawBars(fit, list, width, height);
}

void WebRenderer::drawDamaged(const DrawList& list, const FrameDamage& damage, int width,
                              int height) {
    if (damage.whole() || !program_) return draw(list, width, height);
    drawCalls_ = 0;
    const FrameFit fit = fitFrame(width, height);
    startDrawing(list, fit, height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    for (const FrameDamage::PixelRect& r : damage.rects()) {
        glScissor(fit.x + r.x, height - fit.y - r.y - r.height, r.width, r.height);
        // Black under, unless a picture with nothing see-through covers the part anyway.
        if (list.quads.empty() ||
            !coversOpaquely(list.quads.front(), pictures_.sources().front().opaque,
                            static_cast<float>(fit.width), static_cast<float>(fit.height), r.x, r.y,
                            r.x + r.width, r.y + r.height))
            glClear(GL_COLOR_BUFFER_BIT);
        submit(&r);
    }
    glDisable(GL_SCISSOR_TEST);
}

void WebRenderer::drawBars(const FrameFit& fit, const DrawList& list, int width, int height) {
    const std::vector<BarVertex>& shape = bars_.build(fit, list);
    if (shape.empty()) return;
    glViewport(0, 0, width, height);
    glUniform2f(sizeUniform_, static_cast<float>(width), static_cast<float>(height));
    barVertices_.clear();
    for (const BarVertex& v : shape)
        barVertices_.push_back(
            {v.position.x, v.position.y, 0, 0, v.color.r, v.color.g, v.color.b, 1});
    glBindTexture(GL_TEXTURE_2D, white_);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(barVertices_.size() * sizeof(Vertex)),
                 barVertices_.data(), GL_STREAM_DRAW);
    if (attributesFrom_) pointAttributes(0);
    // Already triangles: no index buffer.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(barVertices_.size()));
}

}  // namespace engine
