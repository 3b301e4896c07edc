#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Headless.h"
#include "engine/bridge/Platform.h"
#include "engine/director/Director.h"
#include "engine/media/Audio.h"
#include "engine/media/Settings.h"
#include "engine/scene/Sprite.h"

namespace testing_support {

// Boots scenes on the headless front end with a fixed seed, recorded audio, platform and
// settings, and steps the clock in 1/60 s frames. One per test; it resets the engine.
class Harness {
  public:
    explicit Harness(uint32_t seed = 1);
    ~Harness();

    void runScene(std::unique_ptr<engine::Scene> scene);
    // Frames until `seconds` of game time have passed (at least one frame).
    void step(float seconds = engine::HeadlessFrontend::kFrame);
    void frames(int n);

    // Touches at a point of a node's own space (converted to screen points).
    void down(const engine::Node* node, engine::Vec2 local);
    void move(const engine::Node* node, engine::Vec2 local);
    void up(const engine::Node* node, engine::Vec2 local);
    void tap(const engine::Node* node, engine::Vec2 local);
    // Down at `from`, n moves one per frame to `to`, then up unless keepDown.
    void drag(const engine::Node* node, engine::Vec2 from, engine::Vec2 to, int moves,
              bool keepDown = false);
    void back();
    // n moves at the same point, one per frame (rubbing in place).
    void rub(const engine::Node* node, engine::Vec2 local, int n);

    // Children of `parent` showing `picture`, in creation order.
    static std::vector<engine::Node*> withPicture(const engine::Node* parent,
                                                  const std::string& picture);
    static engine::Node* firstWithPicture(const engine::Node* parent, const std::string& picture);

    engine::Scene* scene() const { return engine::Director::instance().getRunningScene(); }
    template <class T>
    T* layer() const {
        return scene() ? dynamic_cast<T*>(scene()->getLayer()) : nullptr;
    }
    engine::RecordingAudio& audio() const;
    engine::RecordingPlatform& platform() const;
    engine::MemorySettings& settings() const;
    const std::vector<std::string>& log() const { return *log_; }
    bool logContains(const std::string& text) const;
    size_t logCount(const std::string& text) const;
    engine::Image screenshot(int w = 1280, int h = 768) const { return front_.screenshot(w, h); }

  private:
    engine::Vec2 toScreen(const engine::Node* node, engine::Vec2 local) const;
    engine::HeadlessFrontend front_;
    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace testing_support
