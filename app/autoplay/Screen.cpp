#include "app/autoplay/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "app/autoplay/PointerTable.h"
#include "engine/core/Director.h"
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
        if (it == numbers_.end())
            it = numbers_.emplace(std::string(name), static_cast<uint32_t>(numbers_.size())).first;
        return {it->first, it->second};
    }
    // The kept name, or an empty one (null data) when no sprite ever showed it.
    KeptName known(std::string_view name) const {
        const auto it = numbers_.find(name);
        return it == numbers_.end() ? KeptName{} : KeptName{it->first, it->second};
    }

    uint32_t count() const { return static_cast<uint32_t>(numbers_.size()); }

  private:
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> numbers_;
};

// What was learnt about a node (its picture name, whether it is an emitter) is kept while
// the node lives, so reading a known scene copies no strings and casts nothing. Node
// numbers of dead nodes are given out again, which keeps the views' indexes small.
class ScreenReader {
  public:
    void read(const Scene* scene, std::vector<SeenSprite>& out) {
        const uint64_t generation = known_.generation();
        cursor_ = 0;
        if (scene) collect(*scene, Affine{}, out);
        forgetDeadNodes();
        // Entries that moved during this walk would be met again at their old places.
        if (known_.generation() != generation) order_.clear();
        orderGeneration_ = known_.generation();
    }
    KeptName knownPicture(std::string_view name) const { return pictures_.known(name); }
    // Every number given out so far is below these.
    uint32_t nodeNumberLimit() const { return nextNumber_; }
    uint32_t pictureNumberLimit() const { return pictures_.count(); }

  private:
    struct Known {
        const Node* node = nullptr;  // the table's key
        WeakRef<Node> ref;
        KeptName picture;
        uint32_t number = 0;
        bool emitter = false;
        // The last reading's geometry: most nodes stand still from frame to frame.
        bool placed = false;
        Affine world;
        Size size;
        Vec2 anchor;
        Rect box;
        Vec2 anchorOnScreen;
    };

    Known& learn(const Node& node) {
        // The walk meets the nodes in the same order frame after frame: the entry met here
        // last time is most likely this node's, and saves the table lookup.
        const bool hinted = cursor_ < order_.size() && orderGeneration_ == known_.generation() &&
                            order_[cursor_]->node == &node;
        Known& k = hinted ? *order_[cursor_] : known_.insert(&node);
        if (cursor_ < order_.size())
            order_[cursor_] = &k;
        else
            order_.push_back(&k);
        ++cursor_;
        k.node = &node;
        // A node born where a dead one lived is a stranger; a sprite may change its picture.
        if (k.ref.get() != &node) {
            if (k.ref.get() == nullptr && k.number == 0) k.number = newNumber();
            k.ref = node.weak();
            k.placed = false;
            k.emitter = dynamic_cast<const ParticleSystem*>(&node) != nullptr;
            k.picture = pictures_.keep(node.pictureName());
        } else if (k.picture.name != node.pictureName()) {
            k.picture = pictures_.keep(node.pictureName());
        }
        return k;
    }

    uint32_t newNumber() {
        if (freeNumbers_.empty()) return nextNumber_++;
        const uint32_t n = freeNumbers_.back();
        freeNumbers_.pop_back();
        return n;
    }

    void collect(const Node& node, const Affine& parentWorld, std::vector<SeenSprite>& out) {
        if (!node.isVisible()) return;
        const Affine world = parentWorld * node.nodeToParentTransform();
        Known& known = learn(node);
        if ((!known.picture.name.empty() || known.emitter) && node.getOpacity() > 0) {
            place(known, world, node.getContentSize(), node.getAnchorPoint());
            const Rect& box = known.box;
            const Vec2 anchorOnScreen = known.anchorOnScreen;
            // An emitter has no size of its own; its particles sit around its position.
            const bool seen = known.emitter ? onScreen({anchorOnScreen, {0, 0}})
                                            : onScreen(box) && !box.isEmpty();
            if (seen) {
                SeenSprite& s = out.emplace_back();
                s.node = &node;
                s.ref = known.ref;
                s.picture = known.picture.name;
                s.box = box;
                s.anchor = anchorOnScreen;
                s.scale = {node.getScaleX(), node.getScaleY()};
                s.opacity = node.getOpacity();
                s.emitter = known.emitter;
                s.nodeNumber = known.number;
                s.pictureNumber = known.picture.number;
            }
        }
        for (const Node* child : node.sortedChildren()) collect(*child, world, out);
    }

    // The same bits in give the same bits out, so a node that did not move is not worked out
    // again.
    static void place(Known& k, const Affine& world, Size size, Vec2 anchor) {
        if (k.placed && sameBits(k.world, world) && sameBits(k.size, size) &&
            sameBits(k.anchor, anchor))
            return;
        k.placed = true;
        k.world = world;
        k.size = size;
        k.anchor = anchor;
        k.box = world.applyToRect({{0, 0}, size});
        k.anchorOnScreen = world.apply({anchor.x * size.width, anchor.y * size.height});
    }

    template <class T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    void forgetDeadNodes() {
        // Swept once the table has doubled since the last sweep: rare, and it stays small.
        if (known_.size() < 2 * liveAtLastSweep_ + 256) return;
        known_.keepIf([this](const Known& k) {
            if (k.ref.get()) return true;
            freeNumbers_.push_back(k.number);
            return false;
        });
        liveAtLastSweep_ = known_.size();
    }

    PointerTable<Known> known_;
    // The entries met in the last walk, in order, while the table's generation is
    // orderGeneration_.
    std::vector<Known*> order_;
    size_t cursor_ = 0;
    uint64_t orderGeneration_ = 0;
    PictureNames pictures_;
    // 0 is never given out: a new table entry has it.
    uint32_t nextNumber_ = 1;
    std::vector<uint32_t> freeNumbers_;
    size_t liveAtLastSweep_ = 0;
};

// One for every view, so that node numbers mean the same in all of them.
ScreenReader& reader() {
    static ScreenReader r;
    return r;
}

const SeenSprite* lookup(const std::vector<uint32_t>& index, uint32_t n,
                         const std::vector<SeenSprite>& sprites) {
    return n < index.size() && index[n] ? &sprites[index[n] - 1] : nullptr;
}

}  // namespace

bool onScreen(const Rect& box) {
    const Size screen = kDesignSize;
    if (box.size.width < 0 || box.size.height < 0) return false;
    return box.maxX() >= 0 && box.minX() <= screen.width && box.maxY() >= 0 &&
           box.minY() <= screen.height;
}

float distanceToBox(Vec2 p, const Rect& box) {
    const float dx = std::max({box.minX() - p.x, 0.0f, p.x - box.maxX()});
    const float dy = std::max({box.minY() - p.y, 0.0f, p.y - box.maxY()});
    return Vec2{dx, dy}.length();
}

ScreenView ScreenView::capture(const Scene* scene) {
    ScreenView view;
    view.read(scene);
    return view;
}

void ScreenView::read(const Scene* scene) {
    clear();
    ScreenReader& r = reader();
    r.read(scene, sprites_);
    // Grown with some room to spare, so that it seldom grows again.
    if (byNode_.size() < r.nodeNumberLimit()) byNode_.resize(r.nodeNumberLimit() * 3 / 2, 0);
    if (byPicture_.size() < r.pictureNumberLimit())
        byPicture_.resize(r.pictureNumberLimit() * 3 / 2, 0);
    buildIndex();
}

void ScreenView::clear() {
    for (const SeenSprite& s : sprites_) {
        byNode_[s.nodeNumber] = 0;
        byPicture_[s.pictureNumber] = 0;
    }
    sprites_.clear();
}

void ScreenView::buildIndex() {
    for (uint32_t i = 0; i < sprites_.size(); ++i) {
        byNode_[sprites_[i].nodeNumber] = i + 1;
        uint32_t& first = byPicture_[sprites_[i].pictureNumber];
        if (!first) first = i + 1;
    }
}

const SeenSprite* ScreenView::find(std::string_view picture) const {
    const KeptName kept = reader().knownPicture(picture);
    if (!kept.name.data()) return nullptr;
    return lookup(byPicture_, kept.number, sprites_);
}

const SeenSprite* ScreenView::match(const SeenSprite& earlier) const {
    // A living node keeps its number; a dead one's may belong to another node by now.
    if (!earlier.ref.get()) return nullptr;
    const SeenSprite* s = lookup(byNode_, earlier.nodeNumber, sprites_);
    return s && s->node == earlier.node ? s : nullptr;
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
