#include "app/autoplay/Screen.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace autoplay {

using namespace engine;

namespace {

void collect(const Node& node, const Affine& parentWorld, std::vector<SeenSprite>& out) {
    if (!node.isVisible()) return;
    const Affine world = parentWorld * node.nodeToParentTransform();
    const std::string& picture = node.pictureName();
    const bool emitter = dynamic_cast<const ParticleSystem*>(&node) != nullptr;
    if ((!picture.empty() || emitter) && node.getOpacity() > 0) {
        const Size size = node.getContentSize();
        const Vec2 anchor = node.getAnchorPoint();
        SeenSprite s;
        s.node = &node;
        s.ref = node.weak();
        s.picture = picture;
        s.box = world.applyToRect({{0, 0}, size});
        s.anchor = world.apply({anchor.x * size.width, anchor.y * size.height});
        s.scale = {node.getScaleX(), node.getScaleY()};
        s.opacity = node.getOpacity();
        s.emitter = emitter;
        // An emitter has no size of its own; its particles sit around its position.
        const bool seen = emitter ? onScreen({s.anchor, {0, 0}}) : onScreen(s.box);
        if (seen) out.push_back(std::move(s));
    }
    for (const Node* child : node.sortedChildren()) collect(*child, world, out);
}

}  // namespace

bool onScreen(const Rect& box) {
    const Size screen = Director::instance().getVisibleSize();
    if (box.size.width < 0 || box.size.height < 0) return false;
    return box.maxX() >= 0 && box.minX() <= screen.width && box.maxY() >= 0 &&
           box.minY() <= screen.height;
}

float distanceToBox(Vec2 p, const Rect& box) {
    const float dx = std::max({box.minX() - p.x, 0.0f, p.x - box.maxX()});
    const float dy = std::max({box.minY() - p.y, 0.0f, p.y - box.maxY()});
    return std::hypot(dx, dy);
}

ScreenView ScreenView::capture(const Scene* scene) {
    ScreenView view;
    if (scene) collect(*scene, Affine{}, view.sprites_);
    // Pictures of zero size (a sprite scaled to 0) are not seen.
    std::erase_if(view.sprites_, [](const SeenSprite& s) { return !s.emitter && s.box.isEmpty(); });
    return view;
}

const SeenSprite* ScreenView::find(std::string_view picture) const {
    for (const SeenSprite& s : sprites_)
        if (s.picture == picture) return &s;
    return nullptr;
}

const SeenSprite* ScreenView::match(const SeenSprite& earlier) const {
    if (!earlier.ref.get()) return nullptr;
    for (const SeenSprite& s : sprites_)
        if (s.node == earlier.node) return &s;
    return nullptr;
}

std::string ScreenView::backdrop() const {
    const SeenSprite* best = nullptr;
    for (const SeenSprite& s : sprites_) {
        if (s.emitter) continue;
        if (!best ||
            s.box.size.width * s.box.size.height > best->box.size.width * best->box.size.height)
            best = &s;
    }
    return best ? best->picture : std::string();
}

}  // namespace autoplay
