#include "engine/scene/Sprite.h"

#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

Sprite::Sprite() {
    drawAsSpriteQuad();
    setAnchorPoint({0.5f, 0.5f});
}

std::unique_ptr<Sprite> Sprite::create() {
    return std::make_unique<Sprite>();
}

std::unique_ptr<Sprite> Sprite::create(const std::string& picture) {
    auto s = std::make_unique<Sprite>();
    s->setTexture(picture);
    return s;
}

void Sprite::setTexture(const std::string& picture) {
    ++pictureChanges_;
    // An empty name drops the texture: the size becomes zero and newQuad returns null, so nothing
    // is drawn.
    texture_ = picture.empty() ? nullptr : TextureCache::get(picture);
    setContentSize(texture_ ? texture_->size() : Size{});
}

const std::string& Sprite::pictureName() const {
    return texture_ ? texture_->name() : Node::pictureName();
}

void Sprite::draw(DrawList& list, const Affine& world) const {
    // `world` already contains this sprite's own transform, unlike the parentWorld that drawQuad
    // takes.
    if (DrawQuad* q = newQuad(list)) q->transform = world;
}

Layer::Layer() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    setContentSize(kDesignSize);
}

Scene::Scene() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    setContentSize(kDesignSize);
}

Layer* Scene::getLayer() const {
    for (size_t i = 0; i < getChildrenCount(); ++i)
        if (auto* l = dynamic_cast<Layer*>(getChildAt(i))) return l;
    return nullptr;
}

}  // namespace engine
