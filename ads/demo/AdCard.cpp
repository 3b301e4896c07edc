#include "ads/demo/AdCard.h"

#include <filesystem>
#include <memory>

#include "engine/director/Director.h"
#include "engine/media/AssetFolder.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kCardPicture = "UI_AdCard.png";

class AdCard : public Node {
  public:
    AdCard() { setContentSize(kDesignSize); }
    // A plain card stands in for the picture when the asset is missing.
    bool plainCard = true;

    void draw(DrawList& list, const Affine& world) const override {
        DrawQuad backdrop;
        backdrop.transform = world;
        backdrop.width = kDesignSize.width;
        backdrop.height = kDesignSize.height;
        backdrop.color = {0.07f, 0.08f, 0.11f, 1};
        // Pushed before the card, which has to appear on top of it.
        list.quads.push_back(backdrop);
        if (!plainCard) return;

        DrawQuad card = backdrop;
        // The offset is multiplied on the right of world, so it is measured in the node's own
        // coordinates and follows the parent's scaling.
        card.transform = world * Affine::translation(212, 234);
        card.width = 600;
        card.height = 300;
        card.color = {0.93f, 0.93f, 0.90f, 1};
        list.quads.push_back(card);
    }
};

}  // namespace

WeakRef<Node> showAdCard(float seconds, std::function<void()> finished) {
    Director& director = Director::instance();
    auto card = std::make_unique<AdCard>();
    if (std::filesystem::exists(AssetFolder::pathOf(kCardPicture))) {
        card->plainCard = false;
        Sprite* picture = card->addChild(Sprite::create(kCardPicture));
        picture->setPosition(kDesignSize.width / 2, kDesignSize.height / 2);
        // Drawn like the rooms, squeezed so the wide window's stretch leaves it undistorted.
        picture->setScaleX(0.8f);
    }
    AdCard* self = card.get();
    self->scheduleOnce(
        [self, finished = std::move(finished)] {
            Director::instance().setInputBlocked(false);
            const std::function<void()> then = finished;
            self->removeFromParent();
            if (then) then();
        },
        seconds, "finish");
    WeakRef<Node> handle = self->weak();
    director.overlay().addChild(std::move(card));
    director.setInputBlocked(true);
    return handle;
}
