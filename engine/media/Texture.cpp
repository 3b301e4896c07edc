#include "engine/media/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include <unistd.h>

#include "engine/core/EventLog.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/AssetPacks.h"
#include "engine/media/InputFile.h"
#ifdef TIDYUP_PNG_ROWS
#include "engine/media/PngRows.h"
#endif

namespace engine {

namespace {

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    // What a picture's file said of its size, kept when the picture is released: a scene
    // entered again reads no files. Missing and bad files are kept too, so each is reported
    // once.
    struct Header {
        Size size;
        bool found = false;
        std::string why;  // of a bad file; empty for a missing one
        bool reported = false;
    };
    std::unordered_map<std::string, Header> headers;
    // Pictures drawn as placeholders while their packs were loading, each reported once.
    std::unordered_set<std::string> awaitedReported;
    // Pictures whose sizes are read ahead, a few a frame, last first.
    std::vector<std::string> ahead;
    bool listed = false;
    TextureUploader* uploader = nullptr;
    uint64_t nextId = 1;
};

Cache& cache() {
    static Cache c;
    return c;
}

// What the file of a picture says of its size, read once.
Cache::Header& header(Cache& c, const std::string& name) {
    auto [known, fresh] = c.headers.try_emplace(name);
    if (fresh) {
        const std::string path = AssetFolder::pathOf(name);
        int w = 0, h = 0;
        if (!path.empty() && readPictureSize(path, w, h, known->second.why))
            known->second = {{static_cast<float>(w), static_cast<float>(h)}, true, {}, false};
        else
            known->second.size = kPlaceholderSize;
    }
    return known->second;
}

Image placeholderImage(Size size) {
    Image img;
    img.width = static_cast<int>(size.width);
    img.height = static_cast<int>(size.height);
    img.rgba.resize(static_cast<size_t>(img.width * img.height * 4));
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = 255;
            p[1] = dark ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return img;
}

}  // namespace

TextureRef TextureCache::get(const std::string& name) {
    Cache& c = cache();
    auto [it, fresh] = c.textures.try_emplace(name);
    if (!fresh) {
        // A placeholder that stood in while the picture's pack was loading is looked at again.
        if (!it->second->awaited_ || AssetPacks::pending(name)) return it->second;
        c.headers.erase(name);
    }
    auto tex = std::make_shared<Texture>();
    tex->name_ = name;
    tex->id_ = c.nextId++;
    tex->dir_ = AssetFolder::shared();
    Cache::Header& known = header(c, name);
    tex->size_ = known.size;
    tex->found_ = known.found;
    if (!known.found && known.why.empty() && AssetPacks::pending(name)) {
        // Not missing: not here yet. Nothing is remembered of a file that may still come.
        tex->awaited_ = true;
        if (c.awaitedReported.insert(name).second)
            logError("picture asked for before its asset pack arrived: " + printable(name));
        c.headers.erase(name);
    } else if (!known.found && !known.reported) {
        known.reported = true;
        logError((known.why.empty() ? "missing picture " : "bad picture (" + known.why + ") ") +
                 printable(name));
    }
    it->second = tex;
    return tex;
}

TextureRef TextureCache::preload(const std::string& name) {
    TextureRef tex = get(name);
    // Without an uploader the rasteriser decodes what it draws, when it draws it: a headless
    // run that takes no picture decodes nothing.
    if (TextureUploader* up = cache().uploader) up->upload(*tex);
    return tex;
}

void TextureCache::releaseUnused() {
    Cache& c = cache();
    for (auto it = c.textures.begin(); it != c.textures.end();) {
        if (it->second.use_count() > 1) {
            ++it;
            continue;
        }
        if (c.uploader) c.uploader->release(it->second->id());
        it = c.textures.erase(it);
    }
}

size_t TextureCache::size() {
    return cache().textures.size();
}

void TextureCache::setUploader(TextureUploader* uploader) {
    cache().uploader = uploader;
}

void TextureCache::readSizesAhead(size_t count) {
    Cache& c = cache();
    if (!c.listed) {
        c.listed = true;
        c.ahead = AssetPacks::files(AssetPacks::kSceneList, AssetPacks::kEveryPicture);
        std::reverse(c.ahead.begin(), c.ahead.end());
    }
    for (; count > 0 && !c.ahead.empty(); --count, c.ahead.pop_back()) {
        const std::string& name = c.ahead.back();
        // A file not there yet (its pack still loading) is left for when a scene asks.
        const std::string path = AssetFolder::pathOf(name);
        if (!c.headers.count(name) && !path.empty() && ::access(path.c_str(), F_OK) == 0)
            header(c, name);
    }
}

void TextureCache::clear() {
    Cache& c = cache();
    if (c.uploader)
        for (const auto& [name, tex] : c.textures) c.uploader->release(tex->id());
    c.textures.clear();
    c.headers.clear();
    c.awaitedReported.clear();
    c.ahead.clear();
    c.listed = false;
}

const Image& Texture::pixels() const {
    if (!image_) {
        bool ok = false;
        image_ = std::make_unique<Image>();
        if (found_) *image_ = decodeImageFile(*dir_ + "/" + name_, &ok);
        if (!ok || image_->width != static_cast<int>(size_.width) ||
            image_->height != static_cast<int>(size_.height)) {
            if (found_)
                logError("picture cannot be decoded, drawn as a placeholder: " + printable(name_));
            *image_ = placeholderImage(size_);
        }
    }
    return *image_;
}

namespace {

// Each preview pixel is the mean of the source pixels it covers.
Image shrunk(const Image& full) {
    const int longest = std::max(full.width, full.height);
    const int div = std::max(1, (longest + kPreviewSide - 1) / kPreviewSide);
    Image out;
    out.width = std::max(1, full.width / div);
    out.height = std::max(1, full.height / div);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // Row by row through the picture, in the order its pixels lie: a background is made
    // while it is uploaded, in the middle of a frame.
    std::vector<uint32_t> sums(static_cast<size_t>(out.width) * 4);
    const uint32_t n = static_cast<uint32_t>(div * div);
    for (int y = 0; y < out.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = y * div; sy < std::min(full.height, (y + 1) * div); ++sy) {
            const uint8_t* p =
                &full.rgba[static_cast<size_t>(sy) * static_cast<size_t>(full.width) * 4];
            for (int x = 0; x < out.width; ++x) {
                uint32_t* s = &sums[static_cast<size_t>(x) * 4];
                for (int k = 0; k < div; ++k, p += 4) {
                    s[0] += p[0];
                    s[1] += p[1];
                    s[2] += p[2];
                    s[3] += p[3];
                }
            }
        }
        uint8_t* to = &out.rgba[static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4];
        for (size_t i = 0; i < sums.size(); ++i) to[i] = static_cast<uint8_t>(sums[i] / n);
    }
    return out;
}

}  // namespace

void Texture::releasePixels() const {
    // Only a picture large enough to be a background may cover the frame and be asked for
    // its preview; a smaller one is decoded again if it ever is.
    if (image_ && !preview_ && image_->width >= 512 && image_->height >= 384)
        preview_ = std::make_unique<Image>(shrunk(*image_));
    image_.reset();
}

const Image& Texture::preview() const {
    if (!preview_) {
        const bool held = image_ != nullptr;
        preview_ = std::make_unique<Image>(shrunk(pixels()));
        if (!held) image_.reset();
    }
    return *preview_;
}

bool readPictureSize(const std::string& path, int& width, int& height, std::string& why) {
    // A missing file leaves `why` empty: it is missing, not bad.
    if (::access(path.c_str(), F_OK) != 0) return false;
    std::string bytes;
    if (!readInputFile(path, kPictureFileBytes, bytes, why)) return false;
    return pictureSize(bytes, width, height, why);
}

namespace {

uint32_t bigEndian32(std::string_view b, size_t at) {
    const auto byte = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
// A start-of-image marker and the first byte of the next marker.
constexpr std::string_view kJpegStart = "\xFF\xD8\xFF";

// Whether a picture holds all its parts, checked without decoding: a PNG's chunks reach its
// IEND chunk, a JPEG ends with its end-of-image marker. A cut file is the common damage.
bool looksWhole(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) {
        for (size_t at = 8; at + 12 <= bytes.size();) {
            const uint64_t length = bigEndian32(bytes, at);
            if (bytes.substr(at + 4, 4) == "IEND") return true;
            at += 12 + length;
        }
        return false;
    }
    if (bytes.starts_with(kJpegStart)) {
        const size_t tail = bytes.size() > 16 ? bytes.size() - 16 : 0;
        return bytes.find("\xFF\xD9", tail) != std::string_view::npos;
    }
    return false;
}

// Whether each Huffman table of a JPEG holds at most the 256 codes the format allows, and
// each scan uses only tables defined before it: the decoder writes as many codes as a table
// claims into room for 256 (from a cut segment too), and reads a table never defined.
bool jpegTablesFit(std::string_view bytes) {
    bool defined[2][4] = {};  // DC and AC tables by number
    const auto byte = [&](size_t i) {
        return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : uint8_t{0};
    };
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        // The decoder passes over padding between segments, and so over fill bytes.
        const uint8_t marker = byte(at + 1);
        if (byte(at) != 0xFF || marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t length = static_cast<size_t>(byte(at + 2)) << 8 | byte(at + 3);
        const size_t end = at + 2 + length;
        if (length < 2) return true;
        if (marker == 0xC4) {
            // Past the file's end the decoder reads zeros, as byte() does.
            for (size_t table = at + 4; table < std::min(end, bytes.size());) {
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i) codes += byte(table + i);
                if (codes > 256) return false;
                const uint8_t kind = byte(table) >> 4, number = byte(table) & 15;
                if (kind <= 1 && number <= 3) defined[kind][number] = true;
                table += 17 + codes;
            }
        }
        if (marker == 0xDA) {
            // Components, then the spectral start and end: a scan from 0 codes DC values, one
            // that ends above 0 AC values.
            const size_t components = byte(at + 4);
            const size_t spectral = at + 5 + 2 * components;
            const bool dc = byte(spectral) == 0, ac = byte(spectral + 1) > 0;
            for (size_t c = 0; c < components; ++c) {
                const uint8_t tables = byte(at + 6 + 2 * c);
                if ((dc && (tables >> 4 > 3 || !defined[0][tables >> 4])) ||
                    (ac && ((tables & 15) > 3 || !defined[1][tables & 15])))
                    return false;
            }
        }
        at = end;
        if (marker == 0xDA) {
            // The scan's coded data runs to the next marker that is not a restart. Fill bytes
            // (0xFF) may stand before a marker's code, and before the 0 of a stuffed byte,
            // which the decoder reads on through as data.
            while (at < bytes.size()) {
                if (byte(at) != 0xFF) {
                    ++at;
                    continue;
                }
                size_t code = at + 1;
                while (code < bytes.size() && byte(code) == 0xFF) ++code;
                const uint8_t c = byte(code);
                if (c != 0 && (c < 0xD0 || c > 0xD7)) {
                    at = code - 1;
                    break;
                }
                at = code + 1;
            }
        }
    }
    return true;
}

}  // namespace

bool pictureSize(std::string_view bytes, int& width, int& height, std::string& why) {
    int comp = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // Decoded only as what its first bytes say it is, whatever its name.
    const bool claimed = bytes.starts_with(kPngSignature) || bytes.starts_with(kJpegStart);
    if (!claimed) {
        why = "not a PNG or JPEG picture";
        return false;
    }
    // Before the decoder reads even the header.
    if (bytes.starts_with(kJpegStart) && !jpegTablesFit(bytes)) {
        why = "damaged JPEG tables";
        return false;
    }
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &comp) ||
        width <= 0 || height <= 0) {
        why = "not a PNG or JPEG picture";
        return false;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        why = "claims " + std::to_string(width) + " x " + std::to_string(height) + ", above " +
              std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide);
        return false;
    }
    if (!looksWhole(bytes)) {
        why = "cut short";
        return false;
    }

    return true;
}

Image decodeImage(std::string_view bytes, bool* ok) {
    Image img;
    *ok = false;
    int w = 0, h = 0, comp = 0;
    std::string why;
    // The size is checked first: the decoder would allocate what the header claims.
    if (!pictureSize(bytes, w, h, why)) return img;
    const size_t texels = static_cast<size_t>(w) * static_cast<size_t>(h);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const bool png = bytes.starts_with(kPngSignature);
#ifdef TIDYUP_PNG_ROWS
    if (png) {
        // Straight into the picture's pixels: a background is held once while decoded.
        img.rgba.resize(texels * 4);
        if (!decodePngRows(data, bytes.size(), img.rgba.data(), w, h)) return {};
    }
#endif
    if (img.rgba.empty()) {
        // stb_image's copy beside ours: a JPEG's as RGB (it has no alpha), a quarter smaller.
        const int channels = png ? 4 : 3;
        unsigned char* decoded =
            stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &comp, channels);
        if (!decoded) return img;
        if (channels == 4) {
            img.rgba.assign(decoded, decoded + texels * 4);
        } else {
            img.rgba.resize(texels * 4);
            for (size_t i = 0; i < texels; ++i) {
                std::memcpy(&img.rgba[i * 4], decoded + i * 3, 3);
                img.rgba[i * 4 + 3] = 255;
            }
        }
        stbi_image_free(decoded);
    }
    *ok = true;
    img.width = w;
    img.height = h;
    img.opaque = true;
    for (size_t i = 3; i < img.rgba.size() && img.opaque; i += 4) img.opaque = img.rgba[i] == 255;
    findShownSpans(img);
    return img;
}

void findShownSpans(Image& image) {
    image.shown.clear();
    if (image.opaque) return;
    const auto w = static_cast<size_t>(image.width);
    image.shown.resize(static_cast<size_t>(image.height));
    for (size_t y = 0; y < image.shown.size(); ++y) {
        const uint8_t* row = &image.rgba[y * w * 4];
        size_t begin = 0, end = w;
        while (begin < w && row[begin * 4 + 3] == 0) ++begin;
        while (end > begin && row[(end - 1) * 4 + 3] == 0) --end;
        image.shown[y] = {static_cast<int>(begin), static_cast<int>(end)};
    }
}

Image decodeImageFile(const std::string& path, bool* ok) {
    std::string bytes, why;
    if (!readInputFile(path, kPictureFileBytes, bytes, why)) {
        *ok = false;
        return {};
    }
    return decodeImage(bytes, ok);
}

namespace {

// Collects stb's output and notes a failed write: stb's own file writer ignores errors.
struct PngFile {
    FILE* file;
    bool failed = false;
};

void writeChunk(void* context, void* data, int size) {
    auto* out = static_cast<PngFile*>(context);
    if (!out->failed &&
        std::fwrite(data, 1, static_cast<size_t>(size), out->file) != static_cast<size_t>(size))
        out->failed = true;
}

}  // namespace

bool writePng(const std::string& path, const Image& image, std::string* why) {
    const auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(std::strerror(errno));
    PngFile out{f};
    const bool encoded = stbi_write_png_to_func(writeChunk, &out, image.width, image.height, 4,
                                                image.rgba.data(), image.width * 4) != 0;
    if (!out.failed && std::fflush(f) != 0) out.failed = true;
    const int err = errno;
    const bool closed = std::fclose(f) == 0;
    if (!encoded) return fail("cannot encode the picture");
    if (out.failed || !closed) return fail(std::strerror(out.failed ? err : errno));
    return true;
}

}  // namespace engine
