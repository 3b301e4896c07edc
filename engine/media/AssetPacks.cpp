#include "engine/media/AssetPacks.h"

#include "engine/core/EventLog.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/InputFile.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

// The asset build's lists are a few kilobytes.
constexpr size_t kListBytes = 1 << 20;

using List = std::unordered_map<std::string, std::vector<std::string>>;

struct Lists {
    uint64_t dir = 0;  // the asset folder the lists were read from, by its change count
    std::unordered_map<std::string, List> byFile;
    // The pack list turned round: file -> pack.
    std::unordered_map<std::string, std::string> packOfFile;
    std::function<bool(const std::string&)> ready;
    std::function<void(const std::string&)> wanted;
    std::string lastAwaited;  // the pack a scene last found missing
};

// A list's row "key<TAB>file"; false for a line that is not one.
bool splitRow(std::string_view line, std::string_view& key, std::string_view& file) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size()) return false;
    key = line.substr(0, tab);
    file = line.substr(tab + 1);
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    return std::none_of(key.begin(), key.end(), control) &&
           std::none_of(file.begin(), file.end(), control);
}

Lists& lists() {
    static Lists l;
    return l;
}

// The list's text, read bounded and checked whole; empty (and one log line) when it is
// missing or damaged: the game then reads nothing ahead from it.
std::string readList(const char* list) {
    std::string text, why;
    const std::string path = AssetFolder::pathOf(list);
    int badLine = 0;
    if (path.empty() || !readInputFile(path, kListBytes, text, why)) {
        logError("asset list " + printable(list) + " not read (" + why +
                 "), nothing is read ahead from it");
        return {};
    }
    if (!checkAssetList(text, badLine)) {
        logError("asset list " + printable(list) + " damaged at line " + std::to_string(badLine) +
                 ", nothing is read ahead from it");
        return {};
    }
    return text;
}

const List& loaded(const char* file) {
    Lists& l = lists();
    if (l.dir != AssetFolder::changes()) {
        l.dir = AssetFolder::changes();
        l.byFile.clear();
        l.packOfFile.clear();
    }
    auto [it, fresh] = l.byFile.try_emplace(file);
    if (!fresh) return it->second;
    // Without a list nothing is preloaded: each picture then loads when first drawn.
    const std::string text = readList(file);
    TextLines lines(text);
    std::string_view line, key, name;
    while (lines.next(line))
        if (splitRow(line, key, name)) it->second[std::string(key)].emplace_back(name);
    return it->second;
}

bool isPicture(const std::string& file) {
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        // A name that is nothing but the extension does not count, and case matters.
        return file.size() > e.size() && file.compare(file.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".png") || endsWith(".jpg");
}

}  // namespace

std::vector<std::string> AssetPacks::files(const char* list, const std::string& key) {
    const List& l = loaded(list);
    auto it = l.find(key);
    return it == l.end() ? std::vector<std::string>{} : it->second;
}

bool checkAssetList(std::string_view text, int& badLine) {
    TextLines lines(text);
    std::string_view line, key, name;
    while (lines.next(line)) {
        if (!splitRow(line, key, name)) {
            badLine = lines.number();
            return false;
        }
    }
    return true;
}

ListWalk::ListWalk(const char* list) : text_(readList(list)) {}

bool ListWalk::next(std::string& file) {
    while (at_ < text_.size()) {
        size_t end = text_.find('\n', at_);
        if (end == std::string::npos) end = text_.size();
        const std::string_view line(text_.data() + at_, end - at_);
        // Moves on before the row is checked, or a malformed one would be read forever. After a
        // last line without a newline at_ is one past the end, which the loop test allows.
        at_ = end + 1;
        std::string_view key, name;
        if (!splitRow(line, key, name)) continue;
        file = name;
        return true;
    }
    return false;
}

bool AssetPacks::ready(const std::string& pack) {
    const Lists& l = lists();
    // With no callback set, every pack counts as ready.
    return !l.ready || l.ready(pack);
}

std::string AssetPacks::packOf(const std::string& file) {
    const List& packs = loaded(kPackList);
    Lists& l = lists();
    if (l.packOfFile.empty())
        for (const auto& [pack, files] : packs)
            for (const std::string& f : files) l.packOfFile.emplace(f, pack);
    auto it = l.packOfFile.find(file);
    return it == l.packOfFile.end() ? std::string{} : it->second;
}

bool AssetPacks::pending(const std::string& file) {
    if (!lists().ready) return false;
    const std::string pack = packOf(file);
    return !pack.empty() && !ready(pack);
}

bool AssetPacks::awaited(const std::string& pack) {
    if (ready(pack)) return true;
    Lists& l = lists();
    l.lastAwaited = pack;
    if (l.wanted) l.wanted(pack);
    return false;
}

bool AssetPacks::awaiting() {
    const Lists& l = lists();
    return !l.lastAwaited.empty() && !ready(l.lastAwaited);
}

void AssetPacks::setReadiness(std::function<bool(const std::string& pack)> ready,
                              std::function<void(const std::string& pack)> wanted) {
    lists().ready = std::move(ready);
    lists().wanted = std::move(wanted);
}

PicturePreload::PicturePreload(const std::string& scene, const std::string& pack) : pack_(pack) {
    for (std::string& f : AssetPacks::files(AssetPacks::kSceneList, scene))
        if (isPicture(f)) pictures_.push_back(std::move(f));
    loaded_.reserve(pictures_.size());
}

bool PicturePreload::step() {
    if (next_ >= pictures_.size()) return false;
    // True means work remains, so a caller keeps stepping while the pack loads. The call that
    // loads the last picture already returns false.
    if (!ready()) return true;
    loaded_.push_back(TextureCache::preload(pictures_[next_++]));
    return next_ < pictures_.size();
}

void PicturePreload::finish() {
    // Nothing is loaded and next_ stays put, so a later call resumes from the same picture.
    if (!ready()) return;
    while (next_ < pictures_.size()) loaded_.push_back(TextureCache::preload(pictures_[next_++]));
}

}  // namespace engine
