#include "Harness.h"

#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/media/AssetFolder.h"

namespace testing_support {

using namespace engine;

Harness::Harness(uint32_t seed) : log_(std::make_shared<std::vector<std::string>>()) {
    Director::instance().reset();
    Random::seed(seed);
    AssetFolder::set(TIDYUP_TEST_ASSET_DIR);
    AudioEngine::install(std::make_unique<RecordingAudio>());
    Platform::install(std::make_unique<RecordingPlatform>());
    UserSettings::install(std::make_unique<MemorySettings>());
    auto sink = log_;
    EventLog::setSink([sink](const std::string& line) { sink->push_back(line); });
}

Harness::~Harness() {
    // The reset comes first, so that anything logged while scenes are torn down still reaches the
    // log.
    Director::instance().reset();
    EventLog::setSink(nullptr);
}

void Harness::runScene(std::unique_ptr<Scene> scene) {
    Director::instance().runWithScene(std::move(scene));
}

void Harness::step(float seconds) {
    // Rounds to whole frames: 0.45 s is 27 frames and 0.1 s is 6. Zero or a tiny time still runs
    // one.
    const long n = std::max(1L, std::lround(seconds / HeadlessFrontend::kFrame));
    for (long i = 0; i < n; ++i) front_.step();
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) front_.step();
}

Vec2 Harness::toScreen(const Node* node, Vec2 local) const {
    // Without a node the point is taken as a screen point already.
    return node ? node->convertToWorldSpace(local) : local;
}

void Harness::down(const Node* node, Vec2 local) {
    Director::instance().queueTouchBegan(0, toScreen(node, local));
    front_.step();
}

void Harness::move(const Node* node, Vec2 local) {
    Director::instance().queueTouchMoved(0, toScreen(node, local));
    front_.step();
}

void Harness::up(const Node* node, Vec2 local) {
    Director::instance().queueTouchEnded(0, toScreen(node, local));
    front_.step();
}

void Harness::tap(const Node* node, Vec2 local) {
    down(node, local);
    up(node, local);
}

void Harness::drag(const Node* node, Vec2 from, Vec2 to, int moves, bool keepDown) {
    down(node, from);
    for (int i = 1; i <= moves; ++i) {
        // Counting from 1 makes the last move land on `to`: four moves stop at 0.25, 0.5, 0.75 and
        // 1 of the way.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        move(node, from + (to - from) * t);
    }
    if (!keepDown) up(node, to);
}

void Harness::back() {
    Director::instance().queueKeyReleased(kKeyBack);
    front_.step();
}

void Harness::rub(const Node* node, Vec2 local, int n) {
    for (int i = 0; i < n; ++i) move(node, local);
}

std::vector<Node*> Harness::withPicture(const Node* parent, const std::string& picture) {
    std::vector<Node*> out;
    if (!parent) return out;
    for (size_t i = 0; i < parent->getChildrenCount(); ++i)
        if (parent->getChildAt(i)->pictureName() == picture) out.push_back(parent->getChildAt(i));
    return out;
}

Node* Harness::firstWithPicture(const Node* parent, const std::string& picture) {
    const std::vector<Node*> found = withPicture(parent, picture);
    return found.empty() ? nullptr : found.front();
}

RecordingAudio& Harness::audio() const {
    // The reference cast throws std::bad_cast if a test has installed some other audio engine.
    return dynamic_cast<RecordingAudio&>(AudioEngine::instance());
}

RecordingPlatform& Harness::platform() const {
    return dynamic_cast<RecordingPlatform&>(Platform::instance());
}

MemorySettings& Harness::settings() const {
    return dynamic_cast<MemorySettings&>(UserSettings::instance());
}

bool Harness::logContains(const std::string& text) const {
    return logCount(text) > 0;
}

size_t Harness::logCount(const std::string& text) const {
    size_t n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const auto& l : *log_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace testing_support
