#include "app/autoplay/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "app/autoplay/PointerTable.h"
#include "engine/director/Director.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace autoplay {

using namespace engine;

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct KeptName {
    std::string_view name;
    uint32_t number = 0;
};

// Every picture name seen in this run (a game has a few hundred), each with its number.
class PictureNames {
  public:
    KeptName keep(std::string_view name) {
        auto it = numbers_.find(name);
        if (it == numbers_.end()) {
            it = numbers_.emplace(std::string(name), static_cast<uint32_t>(numbers_.size())).first;
            unknownCount_ = nextUnknown_ = 0;  // it may have been one of them
        }
        return {it->first, it->second};
    }
    // The kept name, or an empty one (null data) when no sprite ever showed it.
    KeptName known(std::string_view name) const {
        // The players ask for the same few names every frame (the hand, the buttons).
        for (const KeptName& k : recent_)
            if (k.name.data() && k.name == name) return k;
        for (size_t i = 0; i < unknownCount_; ++i)
            if (unknown_[i] == name) return {};
        const auto it = numbers_.find(name);
        if (it == numbers_.end()) {
            // Assigned over the old text: no allocation once the room is there.
            unknown_[nextUnknown_].assign(name);
            nextUnknown_ = (nextUnknown_ + 1) % unknown_.size();
            unknownCount_ = std::min(unknownCount_ + 1, unknown_.size());
            return {};
        }
        const KeptName kept{it->first, it->second};
        recent_[nextRecent_] = kept;
        nextRecent_ = (nextRecent_ + 1) % recent_.size();
        return kept;
    }

    uint32_t count() const { return static_cast<uint32_t>(numbers_.size()); }

  private:
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> numbers_;
    mutable std::array<KeptName, 8> recent_{};
    mutable size_t nextRecent_ = 0;
    // Names asked for that no sprite showed yet; forgotten whenever a name is kept.
    mutable std::array<std::string, 4> unknown_;
    mutable size_t nextUnknown_ = 0, unknownCount_ = 0;
};

// What was learnt about a node (its picture name, whether it is an emitter, where it was) is
// kept while the node lives, so reading a known scene copies no strings and casts nothing,
// and works out only what changed: a branch whose nodes did not change since the last
// reading gives the same sprites again, copied. Node numbers of dead nodes are given out
// again, which keeps the views' indexes small.
class ScreenReader {
  public:
    // Every sprite seen, in draw order (parents before children), into `out`. `last` is the
    // last reading's, or null: then every branch is walked.
    void read(const Scene* scene, std::vector<SeenSprite>& out,
              const std::vector<SeenSprite>* last) {
        ++reading_;
        current_ = &out;
        previous_ = last;
        currentUsed_ = 0;
        copyBegin_ = copyEnd_ = 0;
        if (scene && scene->isVisible()) {
            Known& root = entry(*scene);
            const size_t begin = size();
            if (unchanged(root, *scene, 0))
                copy(root);
            else
                collect(*scene, root, nullptr);
            recordBranch(root, *scene, begin);
        }
        flush();
        // Written over what the view held before, so that a copy is a plain move of bytes.
        out.resize(currentUsed_);
        current_ = nullptr;
        previous_ = nullptr;
        forgetDeadNodes();
    }
    KeptName knownPicture(std::string_view name) const { return pictures_.known(name); }
    uint64_t readings() const { return reading_; }
    // Every number given out so far is below these.
    uint32_t nodeNumberLimit() const { return nextNumber_; }
    uint32_t pictureNumberLimit() const { return pictures_.count(); }

  private:
    struct Known {
        const Node* node = nullptr;  // the table's key; null while the entry is spare
        WeakRef<Node> ref;
        // Every node ever made has an arrival of its own (the engine's draw order tie-break,
        // renewed when it is added or reordered): while it stays, so does the node.
        uint64_t arrival = 0;
        // A sprite tells a new picture by its count of changes; an emitter's is made with it.
        const Sprite* sprite = nullptr;
        uint32_t pictureChanges = 0;
        // What a reading shows of the node, all but its scale and opacity.
        SeenSprite shown;
        // The last reading's geometry: most nodes stand still from frame to frame. A world
        // transform is worked out again only when the node's own transform or its parent's
        // world (told by its version) changed; versions are never given out twice.
        Affine local, world;
        uint64_t worldVersion = 0, parentVersion = 0, placedVersion = 0;
        bool seen = false;
        Size size;
        Vec2 anchor;
        // The sprites of the branch in the reading `branchRead`, and the branch's count of
        // changes then.
        uint64_t branchRead = 0;
        uint64_t drawnChanges = 0;
        size_t branchBegin = 0, branchEnd = 0;
        // The entries of the children met in the last walk, by place in the draw order.
        std::vector<Known*> children;
    };

    void learn(Known& k, const Node& node) {
        // A node born where a dead one lived is a stranger; a sprite may change its picture.
        const bool sameArrival = node.arrival() == k.arrival;
        k.arrival = node.arrival();
        if (!sameArrival && k.ref.get() != &node) {
            if (k.ref.get() == nullptr && k.shown.nodeNumber == 0) k.shown.nodeNumber = newNumber();
            k.ref = node.weak();
            k.shown.node = &node;
            k.shown.life = nextLife_++;
            // A deque keeps every holder in place as it grows.
            if (holders_.size() <= k.shown.nodeNumber) holders_.resize(k.shown.nodeNumber + 1);
            NodeHolder& holder = holders_[k.shown.nodeNumber];
            holder = {k.shown.life, k.ref};
            k.shown.holder = &holder;
            k.worldVersion = k.placedVersion = 0;
            k.branchRead = 0;
            k.shown.emitter = dynamic_cast<const ParticleSystem*>(&node) != nullptr;
            k.sprite = dynamic_cast<const Sprite*>(&node);
            if (k.sprite) k.pictureChanges = k.sprite->pictureChanges();
            notePicture(k, node.pictureName());
        } else if (k.sprite ? k.sprite->pictureChanges() != k.pictureChanges
                            : !k.shown.emitter && k.shown.picture != node.pictureName()) {
            if (k.sprite) k.pictureChanges = k.sprite->pictureChanges();
            if (k.shown.picture != node.pictureName()) notePicture(k, node.pictureName());
        }
    }

    // The table's entry for the node, a spare one when it has none. Entries never move, so
    // references to them last while the node lives.
    Known& entry(const Node& node) {
        Known*& slot = known_.insert(&node);
        if (!slot) {
            if (spare_.empty()) {
                slot = &pool_.emplace_back();
            } else {
                slot = spare_.back();
                spare_.pop_back();
            }
            slot->node = &node;
        }
        return *slot;
    }

    void notePicture(Known& k, const std::string& name) {
        const KeptName kept = pictures_.keep(name);
        k.shown.picture = kept.name;
        k.shown.pictureNumber = kept.number;
        k.shown.hand = kept.name == SpriteHelper::kHandPicture;
    }

    uint32_t newNumber() {
        if (freeNumbers_.empty()) return nextNumber_++;
        const uint32_t n = freeNumbers_.back();
        freeNumbers_.pop_back();
        return n;
    }

    // The node, read last time under the same parent world, and nothing in its branch changed
    // since: the same sprites as then.
    bool unchanged(const Known& known, const Node& node, uint64_t parentVersion) const {
        return previous_ && known.branchRead == reading_ - 1 &&
               known.drawnChanges == node.drawnChanges() && known.parentVersion == parentVersion &&
               known.arrival == node.arrival();
    }

    void collect(const Node& node, Known& known, const Known* parent) {
        visit(known, node, parent, parent ? parent->worldVersion : 0);
        const std::vector<Node*>& order = node.sortedChildren();
        if (known.children.size() < order.size()) known.children.resize(order.size());
        // Nothing below changes either list while the walk goes on.
        Node* const* children = order.data();
        Known** hints = known.children.data();
        const size_t count = order.size();
        for (size_t i = 0; i < count; ++i) {
            const Node& child = *children[i];
            if (!child.isVisible()) continue;
            Known*& hint = hints[i];
            if (!hint || hint->node != &child) hint = &entry(child);
            Known& childKnown = *hint;
            const size_t begin = size();
            if (unchanged(childKnown, child, known.worldVersion)) {
                // The same sprites as last time, from `begin` on this time.
                copy(childKnown);
                childKnown.branchEnd = begin + (childKnown.branchEnd - childKnown.branchBegin);
                childKnown.branchBegin = begin;
                childKnown.branchRead = reading_;
            } else {
                collect(child, childKnown, &known);
                recordBranch(childKnown, child, begin);
            }
        }
    }

    void recordBranch(Known& known, const Node& node, size_t begin) const {
        known.branchRead = reading_;
        known.drawnChanges = node.drawnChanges();
        known.branchBegin = begin;
        known.branchEnd = size();
    }

    // This reading's sprites so far, those still to be copied included.
    size_t size() const { return currentUsed_ + (copyEnd_ - copyBegin_); }

    void copy(const Known& known) {
        if (known.branchBegin == known.branchEnd) return;
        if (known.branchBegin != copyEnd_) {
            flush();
            copyBegin_ = known.branchBegin;
        }
        copyEnd_ = known.branchEnd;
    }

    void flush() {
        const size_t n = copyEnd_ - copyBegin_;
        if (n == 0) return;
        if (current_->size() < currentUsed_ + n) current_->resize(currentUsed_ + n);
        std::copy(previous_->begin() + static_cast<ptrdiff_t>(copyBegin_),
                  previous_->begin() + static_cast<ptrdiff_t>(copyEnd_),
                  current_->begin() + static_cast<ptrdiff_t>(currentUsed_));
        currentUsed_ += n;
        copyBegin_ = copyEnd_ = 0;
    }

    void visit(Known& known, const Node& node, const Known* parent, uint64_t parentVersion) {
        learn(known, node);
        const Affine& local = node.nodeToParentTransform();
        if (!known.worldVersion || known.parentVersion != parentVersion ||
            !sameBits(known.local, local)) {
            known.local = local;
            known.world = (parent ? parent->world : Affine{}) * local;
            known.parentVersion = parentVersion;
            known.worldVersion = nextVersion_++;
        }
        const int opacity = node.getOpacity();
        if ((known.shown.picture.empty() && !known.shown.emitter) || opacity <= 0) return;
        place(known, node.getContentSize(), node.getAnchorPoint());
        if (!known.seen) return;
        flush();
        if (current_->size() == currentUsed_) current_->emplace_back();
        SeenSprite& s = (*current_)[currentUsed_++];
        s = known.shown;
        s.scale = {node.getScaleX(), node.getScaleY()};
        s.opacity = opacity;
        s.sameSince = reading_;
    }

    // The same bits in give the same bits out, so a node that did not move is not worked out
    // again.
    static void place(Known& k, Size size, Vec2 anchor) {
        if (k.placedVersion == k.worldVersion && sameBits(k.size, size) &&
            sameBits(k.anchor, anchor))
            return;
        const Affine& world = k.world;
        k.placedVersion = k.worldVersion;
        k.size = size;
        k.anchor = anchor;
        const Rect box = world.applyToRect({{0, 0}, size});
        const Vec2 anchorOnScreen = world.apply({anchor.x * size.width, anchor.y * size.height});
        k.shown.box = box;
        k.shown.anchor = anchorOnScreen;
        // An emitter has no size of its own; its particles sit around its position. The hand
        // is followed off the screen too: a hint from a tool that lies out there starts
        // there.
        k.seen = k.shown.emitter ? onScreen({anchorOnScreen, {0, 0}})
                                 : (k.shown.hand || onScreen(box)) && !box.isEmpty();
    }

    // Word by word rather than through memcmp: the compiler keeps it in registers.
    static uint64_t word(const void* p, size_t i) {
        uint64_t w;
        std::memcpy(&w, static_cast<const char*>(p) + i * sizeof w, sizeof w);
        return w;
    }
    static bool sameBits(const Affine& a, const Affine& b) {
        static_assert(sizeof(Affine) == 3 * sizeof(uint64_t));
        return ((word(&a, 0) ^ word(&b, 0)) | (word(&a, 1) ^ word(&b, 1)) |
                (word(&a, 2) ^ word(&b, 2))) == 0;
    }
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        static_assert(sizeof(T) == sizeof(uint64_t));
        return word(&a, 0) == word(&b, 0);
    }

    void forgetDeadNodes() {
        // Swept once the table has doubled since the last sweep: rare, and it stays small.
        if (known_.size() < 2 * liveAtLastSweep_ + 256) return;
        known_.keepIf([this](Known* k) {
            if (k->ref.get()) return true;
            freeNumbers_.push_back(k->shown.nodeNumber);
            // A spare entry matches no node, not even as the walk's hint.
            *k = Known{};
            spare_.push_back(k);
            return false;
        });
        liveAtLastSweep_ = known_.size();
    }

    PointerTable<Known*> known_;
    std::deque<Known> pool_;
    std::vector<Known*> spare_;
    // While reading: the view's list being written (its first currentUsed_ are this
    // reading's), and the last reading's, of which [copyBegin_, copyEnd_) is still to be
    // appended (neighbouring branches are copied in one go).
    std::vector<SeenSprite>* current_ = nullptr;
    const std::vector<SeenSprite>* previous_ = nullptr;
    size_t currentUsed_ = 0;
    size_t copyBegin_ = 0, copyEnd_ = 0;
    // 0 is no reading: a new entry has it.
    uint64_t reading_ = 1;
    PictureNames pictures_;
    // 0 is never given out: a new entry has it.
    uint32_t nextNumber_ = 1;
    std::vector<uint32_t> freeNumbers_;
    size_t liveAtLastSweep_ = 0;
    // By node number. Lives are never given out again; 0 is none.
    std::deque<NodeHolder> holders_;
    uint64_t nextLife_ = 1;
    // 0 is the scene's parent: no node.
    uint64_t nextVersion_ = 1;
};

// One for every view, so that node numbers mean the same in all of them.
ScreenReader theReader;

ScreenReader& reader() {
    return theReader;
}

}  // namespace

void SpriteSet::insert(const SeenSprite& s) {
    if (lives_.size() <= s.nodeNumber) lives_.resize(s.nodeNumber + 1, 0);
    if (!lives_[s.nodeNumber]) noted_.push_back(s.nodeNumber);
    lives_[s.nodeNumber] = s.life;
}

void SpriteSet::clear() {
    for (uint32_t n : noted_) lives_[n] = 0;
    noted_.clear();
}

bool onScreen(const Rect& box) {
    const Size screen = kDesignSize;
    if (box.size.width < 0 || box.size.height < 0) return false;
    return box.maxX() >= 0 && box.minX() <= screen.width && box.maxY() >= 0 &&
           box.minY() <= screen.height;
}

namespace {

struct Things {
    Vec2 p, edge;
    float maxArea;
    std::vector<std::pair<float, Vec2>> found;  // how near, and where to press

    void walk(const Node& node, const Affine& parentWorld) {
        const Affine world = parentWorld * node.nodeToParentTransform();
        const std::string& picture = node.pictureName();
        if (!picture.empty() && picture != SpriteHelper::kHandPicture && node.getOpacity() > 0 &&
            !dynamic_cast<const ParticleSystem*>(&node)) {
            const Size size = node.getContentSize();
            const Rect box = world.applyToRect({{0, 0}, size});
            if (!box.isEmpty() && box.size.width * box.size.height <= maxArea) {
                const Vec2 anchor = node.getAnchorPoint();
                found.emplace_back(std::min(distanceToBox(p, box), distanceToBox(edge, box)),
                                   world.apply({anchor.x * size.width, anchor.y * size.height}));
            }
        }
        for (const Node* child : node.sortedChildren())
            if (child->isVisible()) walk(*child, world);
    }
};

}  // namespace

bool nearbyThing(const Scene* scene, Vec2 p, int n, float maxArea, Vec2& at) {
    if (!scene) return false;
    const Size screen = kDesignSize;
    Things things{
        p, {std::clamp(p.x, 0.0f, screen.width), std::clamp(p.y, 0.0f, screen.height)}, maxArea};
    things.walk(*scene, Affine{});
    if (things.found.empty()) return false;
    std::stable_sort(things.found.begin(), things.found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    at = things.found[static_cast<size_t>(n) % things.found.size()].second;
    return true;
}

float distanceToBox(Vec2 p, const Rect& box) {
    const float dx = std::max({box.minX() - p.x, 0.0f, p.x - box.maxX()});
    const float dy = std::max({box.minY() - p.y, 0.0f, p.y - box.maxY()});
    return Vec2{dx, dy}.length();
}

ScreenView ScreenView::capture(const Scene* scene) {
    ScreenView view;
    view.read(scene, nullptr);
    return view;
}

void ScreenView::read(const Scene* scene, const ScreenView* last) {
    nextStamp();
    ScreenReader& r = reader();
    const bool lastIsLatest =
        last && last != this && last->readingNumber_ && last->readingNumber_ == r.readings();
    r.read(scene, sprites_, lastIsLatest ? &last->sprites_ : nullptr);
    scene_ = scene;
    readingNumber_ = r.readings();
    // Grown with some room to spare, so that it seldom grows again.
    if (byNode_.size() < r.nodeNumberLimit()) byNode_.resize(r.nodeNumberLimit() * 3 / 2);
    if (byPicture_.size() < r.pictureNumberLimit())
        byPicture_.resize(r.pictureNumberLimit() * 3 / 2);
    // Through plain pointers: the stores cannot change the sizes, but the compiler cannot
    // tell.
    const SeenSprite* sprites = sprites_.data();
    Place* byNode = byNode_.data();
    Place* byPicture = byPicture_.data();
    const uint32_t stamp = reading_;
    const auto count = static_cast<uint32_t>(sprites_.size());
    for (uint32_t i = 0; i < count; ++i) {
        byNode[sprites[i].nodeNumber] = {stamp, i};
        Place& first = byPicture[sprites[i].pictureNumber];
        if (first.reading != stamp) first = {stamp, i};
    }
}

void ScreenView::clear() {
    sprites_.clear();
    scene_ = nullptr;
    readingNumber_ = 0;
    nextStamp();
}

void ScreenView::nextStamp() {
    if (++reading_ != 0) return;
    // Once in four billion readings the stamps go round: old places must not hold again.
    std::fill(byNode_.begin(), byNode_.end(), Place{});
    std::fill(byPicture_.begin(), byPicture_.end(), Place{});
    reading_ = 1;
}

const SeenSprite* ScreenView::find(std::string_view picture) const {
    const KeptName kept = reader().knownPicture(picture);
    if (!kept.name.data()) return nullptr;
    return lookup(byPicture_, kept.number);
}

std::string ScreenView::backdrop() const {
    const SeenSprite* best = nullptr;
    for (const SeenSprite& s : sprites_) {
        if (s.emitter) continue;
        if (!best ||
            s.box.size.width * s.box.size.height > best->box.size.width * best->box.size.height)
            best = &s;
    }
    return best ? std::string(best->picture) : std::string();
}

}  // namespace autoplay
