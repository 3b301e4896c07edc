#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "toolkit/SpriteHelper.h"

namespace engine {
class Scene;
}

namespace autoplay {

// The title's play button: what tells the title from other screens, and what starts a game.
inline constexpr const char* kPlayButton = "MS_Play.png";

// Who holds a node number now (the reader keeps one for each number, in place for the whole
// run): a reading's node lives while its life still holds the number and is not destroyed.
struct NodeHolder {
    uint64_t life = 0;
    engine::WeakRef<engine::Node> ref;
};

// One picture a player can see this frame, in screen design coordinates.
struct SeenSprite {
    // Identity across frames: the same node is `node` of the same `life` while alive().
    const engine::Node* node = nullptr;
    uint64_t life = 0;
    // Each picture name is kept once for the whole run, so a frame copies no strings.
    std::string_view picture;
    engine::Rect box;     // the content rectangle on screen
    engine::Vec2 anchor;  // the anchor point on screen (a hand's fingertip)
    engine::Vec2 scale;   // the node's own scale, for telling a pulse from a move
    int opacity = 255;
    bool emitter = false;
    bool hand = false;
    // Small numbers for the node (while it lives) and the picture, for lookups by index.
    uint32_t nodeNumber = 0;
    uint32_t pictureNumber = 0;
    const NodeHolder* holder = nullptr;
    // The reading since which the reader has seen this sprite just so, in every reading.
    uint64_t sameSince = 0;

    bool isHand() const { return hand; }
    // The node has not been destroyed since this reading.
    bool alive() const { return holder && holder->life == life && holder->ref.get(); }
    bool sameNode(const SeenSprite& other) const { return node == other.node && alive(); }
};

// Sprites noted across frames: a membership test is a lookup, not a scan of a list.
class SpriteSet {
  public:
    void insert(const SeenSprite& s);
    // Holds a living node noted before.
    bool contains(const SeenSprite& s) const {
        return s.nodeNumber < lives_.size() && lives_[s.nodeNumber] == s.life && s.alive();
    }
    void clear();

  private:
    // The life noted for each node number (0: none).
    std::vector<uint64_t> lives_;
    std::vector<uint32_t> noted_;
};

// Everything visible on screen in one frame: shown along the whole parent chain, opacity
// above 0, inside the 1024 x 768 screen, and the hand pointer wherever it is. Nothing else
// of the scene is read.
class ScreenView {
  public:
    // A one-off reading.
    static ScreenView capture(const engine::Scene* scene);
    // Reads the screen into this view again: a player that looks every frame keeps two views
    // and allocates nothing once the scene's nodes are known. `last`, when it holds the
    // reading just before, lends the sprites of the branches that did not change since.
    void read(const engine::Scene* scene, const ScreenView* last = nullptr);

    const std::vector<SeenSprite>& sprites() const { return sprites_; }
    // The first sprite (parents before children, siblings in draw order) showing the
    // picture, or null.
    const SeenSprite* find(std::string_view picture) const;
    const SeenSprite* hand() const { return find(SpriteHelper::kHandPicture); }
    // The same node in this view, or null. A living node keeps its number; a dead one's may
    // belong to another node by now.
    const SeenSprite* match(const SeenSprite& earlier) const {
        const SeenSprite* s = lookup(byNode_, earlier.nodeNumber);
        return s && s->node == earlier.node && earlier.alive() ? s : nullptr;
    }
    // The scene this view was read from.
    const engine::Scene* scene() const { return scene_; }
    // The picture of the largest sprite: what a player would call the room.
    std::string backdrop() const;
    bool empty() const { return sprites_.empty(); }
    // A sprite of a later reading looked just the same in this one, wherever it is shown
    // here (a cheap answer to: did it stay put since?).
    bool sameAsHere(const SeenSprite& later) const {
        return readingNumber_ && later.sameSince <= readingNumber_;
    }
    // Sees nothing; keeps its room for the next reading.
    void clear();

  private:
    struct Place {
        uint32_t reading = 0;  // the place holds only while it equals reading_
        uint32_t index = 0;
    };
    void nextStamp();
    const SeenSprite* lookup(const std::vector<Place>& index, uint32_t n) const {
        return n < index.size() && index[n].reading == reading_ ? &sprites_[index[n].index]
                                                                : nullptr;
    }

    std::vector<SeenSprite> sprites_;
    const engine::Scene* scene_ = nullptr;
    // Place in sprites_ by node number and, for the first sprite showing it, by picture
    // number; stamped with the reading, so a new reading need not wipe them.
    std::vector<Place> byNode_, byPicture_;
    uint32_t reading_ = 1;
    // The reader's count of readings when this view was read; 0 after clear().
    uint64_t readingNumber_ = 0;
};

bool onScreen(const engine::Rect& box);
// Where to press for things that may lie off the screen: the anchor of the n-th thing (from
// 0, counted round) no larger than `maxArea`, neither a hand nor an emitter, nearest `p` or
// the point of the screen's edge nearest `p`. False when the scene shows nothing such.
bool nearbyThing(const engine::Scene* scene, engine::Vec2 p, int n, float maxArea,
                 engine::Vec2& at);
// Shortest distance from p to the box (0 inside).
float distanceToBox(engine::Vec2 p, const engine::Rect& box);

}  // namespace autoplay
