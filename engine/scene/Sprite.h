#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedX() const { return flipX_; }

    void draw(DrawList& list, const Affine& world) const override;

  private:
    // Its name is the picture's: no copy of its own to make for every sprite.
    TextureRef texture_;
    bool flipX_ = false;
    uint32_t pictureChanges_ = 0;
};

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
