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
        if (scene) collect(*scene, Affine{}, 0, out);
        forgetDeadNodes();
        // Entries that moved during this walk would be met again at their old places.
        if (known_.generation() != generation) order_.clear();
        orderGeneration_ = known_.generation();
    }
    KeptName knownPicture(std::string_view name) const { return pictures_.known(name); }
    // Every number given out so far is below these.
    uint32_t nodeNumberLimit() const { return nextNumber_; }
    uint32_t pictureNumberLimit() const { return pictures_.count(); }
    bool alive(uint32_t number, uint64_t life) const {
        const Life& l = lives_[number];
        return l.life == life && l.ref.get();
    }

  private:
    struct Known {
        const Node* node = nullptr;  // the table's key
        WeakRef<Node> ref;
        // A sprite tells a new picture by its count of changes.
        const Sprite* sprite = nullptr;
        uint32_t pictureChanges = 0;
        KeptName picture;
        uint64_t life = 0;
        uint32_t number = 0;
        bool emitter = false;
        bool hand = false;
        // The last reading's geometry: most nodes stand still from frame to frame. A world
        // transform is worked out again only when the node's own transform or its parent's
        // world (told by its version) changed; versions are never given out twice.
        Affine local, world;
        uint64_t worldVersion = 0, parentVersion = 0, placedVersion = 0;
        bool seen = false;
        Size size;
        Vec2 anchor;
        Rect box;
        Vec2 anchorOnScreen;
    };
    // Who holds a node number now, for telling whether a reading's node still lives.
    struct Life {
        uint64_t life = 0;
        WeakRef<Node> ref;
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
            k.life = nextLife_++;
            if (lives_.size() <= k.number) lives_.resize(k.number + 1);
            lives_[k.number] = {k.life, k.ref};
            k.worldVersion = k.placedVersion = 0;
            k.emitter = dynamic_cast<const ParticleSystem*>(&node) != nullptr;
            k.sprite = dynamic_cast<const Sprite*>(&node);
            if (k.sprite) k.pictureChanges = k.sprite->pictureChanges();
            notePicture(k, node.pictureName());
        } else if (k.sprite ? k.sprite->pictureChanges() != k.pictureChanges
                            : k.picture.name != node.pictureName()) {
            if (k.sprite) k.pictureChanges = k.sprite->pictureChanges();
            if (k.picture.name != node.pictureName()) notePicture(k, node.pictureName());
        }
        return k;
    }

    void notePicture(Known& k, const std::string& name) {
        k.picture = pictures_.keep(name);
        k.hand = k.picture.name == kHandPicture;
    }

    uint32_t newNumber() {
        if (freeNumbers_.empty()) return nextNumber_++;
        const uint32_t n = freeNumbers_.back();
        freeNumbers_.pop_back();
        return n;
    }

    void collect(const Node& node, const Affine& parentWorld, uint64_t parentVersion,
                 std::vector<SeenSprite>& out) {
        if (!node.isVisible()) return;
        Known& known = learn(node);
        const Affine& local = node.nodeToParentTransform();
        if (!known.worldVersion || known.parentVersion != parentVersion ||
            !sameBits(known.local, local)) {
            known.local = local;
            known.world = parentWorld * local;
            known.parentVersion = parentVersion;
            known.worldVersion = nextVersion_++;
        }
        const int opacity = node.getOpacity();
        if ((!known.picture.name.empty() || known.emitter) && opacity > 0) {
            place(known, node.getContentSize(), node.getAnchorPoint());
            if (known.seen) {
                SeenSprite& s = out.emplace_back();
                s.node = &node;
                s.life = known.life;
                s.picture = known.picture.name;
                s.box = known.box;
                s.anchor = known.anchorOnScreen;
                s.scale = {node.getScaleX(), node.getScaleY()};
                s.opacity = opacity;
                s.emitter = known.emitter;
                s.hand = known.hand;
                s.nodeNumber = known.number;
                s.pictureNumber = known.picture.number;
            }
        }
        // A child met for the first time may grow the table and move this entry.
        const Affine world = known.world;
        const uint64_t version = known.worldVersion;
        for (const Node* child : node.sortedChildren()) collect(*child, world, version, out);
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
        k.box = world.applyToRect({{0, 0}, size});
        k.anchorOnScreen = world.apply({anchor.x * size.width, anchor.y * size.height});
        // An emitter has no size of its own; its particles sit around its position.
        k.seen =
            k.emitter ? onScreen({k.anchorOnScreen, {0, 0}}) : onScreen(k.box) && !k.box.isEmpty();
    }

    // In three words rather than through memcmp: the compiler keeps it in registers.
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        static_assert(sizeof(T) % sizeof(uint64_t) == 0 && sizeof(T) <= 3 * sizeof(uint64_t));
        uint64_t x[3] = {}, y[3] = {};
        std::memcpy(x, &a, sizeof(T));
        std::memcpy(y, &b, sizeof(T));
        return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2])) == 0;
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
    // By node number. Lives are never given out again; 0 is none.
    std::vector<Life> lives_;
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

bool SeenSprite::alive() const {
    return life && reader().alive(nodeNumber, life);
}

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
    if (byNode_.size() < r.nodeNumberLimit()) byNode_.resize(r.nodeNumberLimit() * 3 / 2);
    if (byPicture_.size() < r.pictureNumberLimit())
        byPicture_.resize(r.pictureNumberLimit() * 3 / 2);
    buildIndex();
}

void ScreenView::clear() {
    sprites_.clear();
    if (++reading_ != 0) return;
    // Once in four billion readings the stamps go round: old places must not hold again.
    std::fill(byNode_.begin(), byNode_.end(), Place{});
    std::fill(byPicture_.begin(), byPicture_.end(), Place{});
    reading_ = 1;
}

void ScreenView::buildIndex() {
    for (uint32_t i = 0; i < sprites_.size(); ++i) {
        byNode_[sprites_[i].nodeNumber] = {reading_, i};
        Place& first = byPicture_[sprites_[i].pictureNumber];
        if (first.reading != reading_) first = {reading_, i};
    }
}

const SeenSprite* ScreenView::find(std::string_view picture) const {
    const KeptName kept = reader().knownPicture(picture);
    if (!kept.name.data()) return nullptr;
    return lookup(byPicture_, kept.number);
}

const SeenSprite* ScreenView::match(const SeenSprite& earlier) const {
    // A living node keeps its number; a dead one's may belong to another node by now.
    if (!earlier.alive()) return nullptr;
    const SeenSprite* s = lookup(byNode_, earlier.nodeNumber);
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
