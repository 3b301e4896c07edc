#include "engine/media/AssetPacks.h"

#include <fstream>
#include <unordered_map>

namespace engine {

namespace {

struct Lists {
    std::string dir;  // the asset folder the lists were read from
    std::unordered_map<std::string, std::vector<std::string>> files;
    std::function<bool(const std::string&)> ready;
};

Lists& lists() {
    static Lists l;
    return l;
}

const Lists& loaded() {
    Lists& l = lists();
    if (l.dir == TextureCache::assetDirectory() && !l.dir.empty()) return l;
    l.dir = TextureCache::assetDirectory();
    l.files.clear();
    // Without a list nothing is preloaded: each picture then loads when first drawn.
    std::ifstream in(TextureCache::pathOf(AssetPacks::kListFile));
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) continue;
        l.files[line.substr(0, tab)].push_back(line.substr(tab + 1));
    }
    return l;
}

bool isPicture(const std::string& file) {
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        return file.size() > e.size() && file.compare(file.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".png") || endsWith(".jpg");
}

}  // namespace

std::vector<std::string> AssetPacks::files(const std::string& pack) {
    const Lists& l = loaded();
    auto it = l.files.find(pack);
    return it == l.files.end() ? std::vector<std::string>{} : it->second;
}

bool AssetPacks::ready(const std::string& pack) {
    const Lists& l = lists();
    return !l.ready || l.ready(pack);
}

void AssetPacks::setReadiness(std::function<bool(const std::string& pack)> ready) {
    lists().ready = std::move(ready);
}

PicturePreload::PicturePreload(const std::string& pack) : pack_(pack) {
    for (std::string& f : AssetPacks::files(pack))
        if (isPicture(f)) pictures_.push_back(std::move(f));
    loaded_.reserve(pictures_.size());
}

bool PicturePreload::step() {
    if (next_ >= pictures_.size()) return false;
    if (!ready()) return true;
    loaded_.push_back(TextureCache::preload(pictures_[next_++]));
    return next_ < pictures_.size();
}

void PicturePreload::finish() {
    if (!ready()) return;
    while (next_ < pictures_.size()) loaded_.push_back(TextureCache::preload(pictures_[next_++]));
}

}  // namespace engine
