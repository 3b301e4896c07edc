#include "engine/backend/PictureStore.h"

#include <chrono>

#include "engine/core/EventLog.h"

namespace engine {

namespace {

// Moving pictures out of sparse pages decodes them again: so much of a drawing at most.
constexpr auto kMovingBudget = std::chrono::milliseconds(2);
// Pages less full than this after a scene left give their pictures up to fuller ones.
constexpr double kSparse = 0.5;

}  // namespace

PictureStore::Handle PictureStore::page(int index) {
    if (static_cast<size_t>(index) >= pageTextures_.size())
        pageTextures_.resize(static_cast<size_t>(index) + 1, 0);
    Handle& t = pageTextures_[static_cast<size_t>(index)];
    if (!t) t = gpu_.makePage(pages_.pageWidth(), pages_.pageHeight());
    return t;
}

void PictureStore::dropPageIfEmpty(int index) {
    // An empty page's memory goes back at once: scenes come and go.
    if (index < 0 || !pages_.isEmpty(index)) return;
    Handle& t = pageTextures_[static_cast<size_t>(index)];
    if (t) gpu_.destroy(t);
    t = 0;
}

void PictureStore::store(const Texture& picture) {
    const Image& image = picture.pixels();
    Stored stored{{}, &picture, false, 0};
    if (image.width > 0 && image.height > 0) {
        const TexturePages::Place place = pages_.add(picture.id(), image);
        if (place.page < 0) {
            // Another popup's backdrop and frames, closed a moment ago: one set at a time.
            letGoUndrawnFor(1, true);
            // Its kept texels alone, as bordered() would give them (one colour: the first).
            stored.source.texture =
                gpu_.makeTexture(image, place.keptX, place.keptY, place.width, place.height);
            stored.own = true;
        } else if (const Handle p = page(place.page);
                   p &&
                   gpu_.write(p, place.x - TexturePages::kBorder, place.y - TexturePages::kBorder,
                              TexturePages::bordered(image, place))) {
            stored.source.texture = p;
        }
        stored.source.texels = pages_.texelsOf(place, image);
        stored.source.opaque = image.opaque;
    }
    // Remembered even when it failed, so a picture that cannot be uploaded logs once.
    if (!stored.source.texture) {
        logError("cannot upload picture " + picture.name());
        const TexturePages::Place* place = pages_.find(picture.id());
        const int pageIndex = place ? place->page : -1;
        pages_.remove(picture.id());
        dropPageIfEmpty(pageIndex);
    }
    stored_[picture.id()] = stored;
    picture.releasePixels();
}

PictureStore::Stored& PictureStore::storedFor(const Texture& picture) {
    auto it = stored_.find(picture.id());
    if (it == stored_.end()) {
        store(picture);
        it = stored_.find(picture.id());
    }
    return it->second;
}

const PictureStore::Source& PictureStore::sourceOf(const Texture& picture) {
    return storedFor(picture).source;
}

void PictureStore::loadAhead(const Texture& picture) {
    storedFor(picture).lastDrawn = 0;
}

void PictureStore::forget(uint64_t id) {
    auto it = stored_.find(id);
    if (it == stored_.end()) return;
    const TexturePages::Place* place = pages_.find(id);
    const int pageIndex = place ? place->page : -1;
    if (it->second.own && it->second.source.texture) gpu_.destroy(it->second.source.texture);
    pages_.remove(id);
    stored_.erase(it);
    dropPageIfEmpty(pageIndex);
}

void PictureStore::release(uint64_t id) {
    if (!stored_.count(id)) return;
    forget(id);
    released_ = true;
}

void PictureStore::startDrawing(const DrawList& list, const Source& solid, QuadBatches& batches) {
    ++drawings_;
    moveScattered();
    // Once a second of drawing.
    if (drawings_ % 60 == 0) letUnusedGo();
    const size_t n = list.quads.size();
    sources_.assign(n, Source{});
    textureOf_.assign(n, nullptr);
    opaqueOf_.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        const DrawQuad& q = list.quads[i];
        if (!q.texture) {
            sources_[i] = solid;
        } else if (QuadBatches::shows(q)) {
            Stored& stored = storedFor(*q.texture);
            stored.lastDrawn = drawings_;
            sources_[i] = stored.source;
        }
        // A picture that could not be uploaded is a batch of its own, left out.
        textureOf_[i] = sources_[i].texture || !q.texture
                            ? reinterpret_cast<const void*>(sources_[i].texture)
                            : &q;
        opaqueOf_[i] = sources_[i].opaque;
    }
    batches.build(list, textureOf_, opaqueOf_);
}

void PictureStore::moveScattered() {
    if (released_) {
        released_ = false;
        for (uint64_t id : pages_.closeScattered(kSparse)) scattered_.push_back(id);
    }
    // A few a drawing: each is decoded again.
    const auto start = std::chrono::steady_clock::now();
    while (!scattered_.empty() && std::chrono::steady_clock::now() - start < kMovingBudget) {
        const uint64_t id = scattered_.back();
        scattered_.pop_back();
        auto it = stored_.find(id);
        if (it == stored_.end()) continue;
        const TexturePages::Place* was = pages_.find(id);
        const int oldPage = was ? was->page : -1;
        const uint64_t lastDrawn = it->second.lastDrawn;
        store(*it->second.picture);
        stored_[id].lastDrawn = lastDrawn;
        dropPageIfEmpty(oldPage);
    }
}

void PictureStore::letUnusedGo() {
    letGoUndrawnFor(kUnusedDrawings, false);
}

void PictureStore::letUnshownGo() {
    letGoUndrawnFor(0, false);
}

void PictureStore::letGoUndrawnFor(uint64_t drawings, bool ownOnly) {
    std::vector<uint64_t> unused;
    for (const auto& [id, stored] : stored_)
        if (stored.lastDrawn && drawings_ - stored.lastDrawn > drawings && (stored.own || !ownOnly))
            unused.push_back(id);
    for (uint64_t id : unused) forget(id);
    // Tools gone, dirt cleaned: their pages may now be sparse as after a scene.
    if (!unused.empty()) released_ = true;
}

void PictureStore::clear() {
    for (auto& [id, stored] : stored_)
        if (stored.own && stored.source.texture) gpu_.destroy(stored.source.texture);
    for (Handle t : pageTextures_)
        if (t) gpu_.destroy(t);
    forgetAll();
}

void PictureStore::forgetAll() {
    stored_.clear();
    pageTextures_.clear();
    scattered_.clear();
    pages_ = TexturePages(pages_.pageWidth(), pages_.pageHeight());
}

}  // namespace engine
