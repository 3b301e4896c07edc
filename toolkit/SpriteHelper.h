#pragma once

#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "toolkit/Placement.h"

// Builds sprites in one call, shows the hand-pointer hints, rewards finished tasks and
// slides tools in and out. One global instance, SH; it keeps only the last hint.
class SpriteHelper : public engine::Layer {
  public:
    static constexpr const char* kHandPicture = "handPointer.png";
    static constexpr int kHandTag = 101;
    static constexpr int kHandZ = 100;
    static constexpr int kHandRepeats = 10000;

    ~SpriteHelper() override;

    engine::Sprite* GetSprite(engine::Node* parent);
    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& picture,
                              engine::Vec2 position);
    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& picture,
                              engine::Vec2 position, int z);

    engine::Sprite* SetScaleIndication(engine::Node* parent, engine::Vec2 position, float delay);
    engine::Sprite* setMoveIndication(engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                                      float delay);
    // The same drag hint bent through `via`, at one second for each leg.
    engine::Sprite* setMoveIndication(engine::Node* parent, engine::Vec2 from, engine::Vec2 via,
                                      engine::Vec2 to, float delay);
    void HideIndication();
    void ShowIndication();
    void ClearIndication(engine::Node* parent);

    engine::Vec2 GetMid(const engine::Node* node) const;

    engine::ParticleSystem* PlayParticle(engine::Node* parent, const std::string& file,
                                         engine::Vec2 position, float duration, int rotation,
                                         int z);
    // Also plays one of two reward sounds at random, and with `withVoice` one of six voice clips
    // on top.
    engine::ParticleSystem* PlayParticleComp(engine::Node* parent, engine::Vec2 position,
                                             bool withVoice);

    // `target` is in the coordinates of the node's parent. Modes 1 to 4 name the same edges here
    // as in ObjExitEffect.
    void ObjEntryEffect(engine::Node* node, engine::Vec2 target, int mode, float duration,
                        float delay, bool withSound);
    void ObjExitEffect(engine::Node* node, int mode, float duration, float delay, bool withSound);

    // The remembered hint, or null once it has been removed.
    engine::Sprite* currentHint() const { return hint_.get(); }

  private:
    engine::Sprite* makeHand(engine::Node* parent, engine::Vec2 position);
    engine::WeakRef<engine::Sprite> hint_;
};

extern SpriteHelper SH;
