#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;
using TextureRef = std::shared_ptr<const Texture>;

// A picture by file name. Its content size is the picture's size and follows picture changes.
class Sprite : public Node {
  public:
    Sprite();
    static std::unique_ptr<Sprite> create();  // no picture
    static std::unique_ptr<Sprite> create(const std::string& picture);

    void setTexture(const std::string& picture);
    const std::string& pictureName() const override;
    // Goes up with every setTexture: a reader of the screen compares it, not the name.
    uint32_t pictureChanges() const { return pictureChanges_; }
    const Texture* texture() const { return texture_.get(); }
    void setFlippedX(bool f) {
        flipX_ = f;
        noteDrawnChange();
    }
    bool isFlippedX() const { return flipX_; }

    // Final: the frame's walk draws sprites with drawQuad, not through this call.
    void draw(DrawList& list, const Affine& world) const final;
    // The quad at `parentWorld` times this sprite's own transform, written straight into
    // the list: no matrix made aside and copied in.
    void drawQuad(DrawList& list, const Affine& parentWorld) const;

  private:
    // The quad with all but its transform, or null when nothing shows.
    DrawQuad* newQuad(DrawList& list) const;

    // Its name is the picture's: no copy of its own to make for every sprite.
    TextureRef texture_;
    bool flipX_ = false;
    uint32_t pictureChanges_ = 0;
};

static_assert(Node::kPrefetchBytes >=
              sizeof(Sprite) + Node::kCacheLine - __STDCPP_DEFAULT_NEW_ALIGNMENT__);

inline DrawQuad* Sprite::newQuad(DrawList& list) const {
    if (!texture_ || getOpacity() == 0) return nullptr;
    // Written in place: a quad built aside and copied in is read back before its stores land.
    DrawQuad& q = list.quads.emplace_back();
    q.texture = texture_.get();
    const Size s = getContentSize();
    q.width = s.width;
    q.height = s.height;
    q.opacity = static_cast<uint8_t>(getOpacity());
    q.flipX = flipX_;
    return &q;
}

inline void Sprite::drawQuad(DrawList& list, const Affine& parentWorld) const {
    const Affine& own = nodeToParentTransform();
    if (DrawQuad* q = newQuad(list)) q->transform = parentWorld * own;
}

// A full-screen layer: content size is the visible size, its position is its bottom left,
// and it scales and rotates about its centre.
class Layer : public Node {
  public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
    // The creation step of a game layer; false means the layer could not be made.
    virtual bool init() { return true; }
};

// The root of what is on stage. Scenes hold layers.
class Scene : public Node {
  public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    // The first layer child, or null.
    Layer* getLayer() const;
    // Pictures loaded ahead for this scene stay as long as it does, drawn yet or not.
    void holdPictures(std::vector<TextureRef> pictures) { heldPictures_ = std::move(pictures); }

  private:
    std::vector<TextureRef> heldPictures_;
};

}  // namespace engine
