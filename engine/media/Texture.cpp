#include "engine/media/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <unordered_map>
#include <unordered_set>

#include "engine/core/EventLog.h"

namespace engine {

namespace {

struct Cache {
    std::string dir = "assets";
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    // A picture released and asked for again is still missing: it is reported once.
    std::unordered_set<std::string> reportedMissing;
    TextureUploader* uploader = nullptr;
    uint64_t nextId = 1;
};

Cache& cache() {
    static Cache c;
    return c;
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

void TextureCache::setAssetDirectory(std::string dir) {
    cache().dir = std::move(dir);
    clear();
}

const std::string& TextureCache::assetDirectory() {
    return cache().dir;
}

std::string TextureCache::pathOf(const std::string& file) {
    // Asset names are plain file names; a name that climbs out of the folder is not one.
    if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') return {};
    return cache().dir + "/" + file;
}

TextureRef TextureCache::get(const std::string& name) {
    Cache& c = cache();
    auto it = c.textures.find(name);
    if (it != c.textures.end()) return it->second;
    auto tex = std::make_shared<Texture>();
    tex->name_ = name;
    tex->id_ = c.nextId++;
    tex->path_ = pathOf(name);
    int w = 0, h = 0, comp = 0;
    if (!tex->path_.empty() && stbi_info(tex->path_.c_str(), &w, &h, &comp) && w > 0 && h > 0) {
        tex->size_ = {static_cast<float>(w), static_cast<float>(h)};
        tex->found_ = true;
    } else {
        tex->size_ = kPlaceholderSize;
        if (c.reportedMissing.insert(name).second) logError("missing picture " + name);
    }
    c.textures.emplace(name, tex);
    return tex;
}

TextureRef TextureCache::preload(const std::string& name) {
    TextureRef tex = get(name);
    if (TextureUploader* up = cache().uploader)
        up->upload(*tex);
    else
        tex->pixels();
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

void TextureCache::clear() {
    Cache& c = cache();
    if (c.uploader)
        for (const auto& [name, tex] : c.textures) c.uploader->release(tex->id());
    c.textures.clear();
    c.reportedMissing.clear();
}

const Image& Texture::pixels() const {
    if (!image_) {
        bool ok = false;
        image_ = std::make_unique<Image>();
        if (found_) *image_ = decodeImageFile(path_, &ok);
        if (!ok || image_->width != static_cast<int>(size_.width) ||
            image_->height != static_cast<int>(size_.height))
            *image_ = placeholderImage(size_);
    }
    return *image_;
}

Image decodeImageFile(const std::string& path, bool* ok) {
    Image img;
    int w = 0, h = 0, comp = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
    *ok = data != nullptr;
    if (data) {
        img.width = w;
        img.height = h;
        img.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(data);
    }
    return img;
}

bool writePng(const std::string& path, const Image& image) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace engine
