#include "engine/backend/web/WebRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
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

}  // namespace

WebRenderer::~WebRenderer() {
    TextureCache::setUploader(nullptr);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t);
    if (white_) glDeleteTextures(1, &white_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
}

void WebRenderer::release(uint64_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second == batchTexture_) batchTexture_ = 0;
    glDeleteTextures(1, &it->second);
    textures_.erase(it);
}

void WebRenderer::forget() {
    textures_.clear();
    program_ = vertexBuffer_ = indexBuffer_ = white_ = 0;
    batch_.clear();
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
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));

    // Solid quads sample one white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = uploadPixels(1, 1, white);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

unsigned WebRenderer::textureFor(const Texture* texture) {
    if (!texture) return white_;
    if (auto it = textures_.find(texture->id()); it != textures_.end()) return it->second;
    const Image& image = texture->pixels();
    std::vector<uint8_t> premultiplied(image.rgba);
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        // Most pixels are opaque (a background has no other): they stay as they are, which
        // spares a phone most of the arithmetic of its first frame.
        const unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            premultiplied[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + 127) / 255);
    }
    const unsigned t = uploadPixels(image.width, image.height, premultiplied.data());
    textures_.emplace(texture->id(), t);
    texture->releasePixels();
    return t;
}

void WebRenderer::flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // Premultiplied colour: plain blending keeps what shows through, additive adds light.
    glBlendFunc(GL_ONE, batchAdditive_ ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)),
                 batch_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    batch_.clear();
}

void WebRenderer::draw(const DrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!program_) return;
    const FrameFit fit = fitFrame(width, height);
    // GL counts viewport rows from the bottom.
    glViewport(fit.x, height - fit.y - fit.height, fit.width, fit.height);
    glUseProgram(program_);
    glUniform2f(sizeUniform_, static_cast<float>(fit.width), static_cast<float>(fit.height));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glActiveTexture(GL_TEXTURE0);
    const auto w = static_cast<float>(fit.width);
    const auto h = static_cast<float>(fit.height);
    for (const DrawQuad& q : list.quads) {
        const float alpha = std::clamp(q.color.a, 0.0f, 1.0f) * static_cast<float>(q.opacity) / 255;
        if (alpha <= 0 || q.width <= 0 || q.height <= 0) continue;
        const unsigned tex = textureFor(q.texture);
        if (tex != batchTexture_ || q.additive != batchAdditive_ ||
            batch_.size() >= kMaxQuads * 4) {
            flush();
            batchTexture_ = tex;
            batchAdditive_ = q.additive;
        }
        const Size ts = q.texture ? q.texture->size() : Size{1, 1};
        const float r = std::clamp(q.color.r, 0.0f, 1.0f) * alpha;
        const float g = std::clamp(q.color.g, 0.0f, 1.0f) * alpha;
        const float b = std::clamp(q.color.b, 0.0f, 1.0f) * alpha;
        for (const QuadCorner& c : quadCorners(q, ts.width, ts.height, w, h))
            batch_.push_back({c.position.x, c.position.y, c.u, c.v, r, g, b, alpha});
    }
    flush();
    drawBars(fit, list, width, height);
}

void WebRenderer::drawBars(const FrameFit& fit, const DrawList& list, int width, int height) {
    const std::vector<BarVertex>& shape = bars_.build(fit, list);
    if (shape.empty()) return;
    glViewport(0, 0, width, height);
    glUniform2f(sizeUniform_, static_cast<float>(width), static_cast<float>(height));
    batch_.clear();
    for (const BarVertex& v : shape)
        batch_.push_back({v.position.x, v.position.y, 0, 0, v.color.r, v.color.g, v.color.b, 1});
    glBindTexture(GL_TEXTURE_2D, white_);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)),
                 batch_.data(), GL_STREAM_DRAW);
    // Already triangles: no index buffer.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

}  // namespace engine
