#include "engine/scene/Sprite.h"

#include "engine/core/Director.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

Sprite::Sprite() {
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
    texture_ = picture.empty() ? nullptr : TextureCache::get(picture);
    setContentSize(texture_ ? texture_->size() : Size{});
}

const std::string& Sprite::pictureName() const {
    return texture_ ? texture_->name() : Node::pictureName();
}

void Sprite::draw(DrawList& list, const Affine& world) const {
    if (!texture_ || getOpacity() == 0) return;
    const Size s = getContentSize();
    // Written in place: a quad built aside and copied in is read back before its stores land.
    DrawQuad& q = list.quads.emplace_back();
    q.texture = texture_.get();
    q.transform = world;
    q.width = s.width;
    q.height = s.height;
    q.opacity = static_cast<uint8_t>(getOpacity());
    q.flipX = flipX_;
}

Layer::Layer() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getVisibleSize());
}

Scene::Scene() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getVisibleSize());
}

Layer* Scene::getLayer() const {
    for (size_t i = 0; i < getChildrenCount(); ++i)
        if (auto* l = dynamic_cast<Layer*>(getChildAt(i))) return l;
    return nullptr;
}

}  // namespace engine
