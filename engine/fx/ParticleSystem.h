#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Emitter settings read from a property-list file. Keys read (all optional):
// maxParticles, duration (-1 = forever), emissionRate (default maxParticles / lifespan),
// particleLifespan(+Variance), angle(+Variance) in degrees counter-clockwise from +x,
// speed(+Variance), gravityx, gravityy, sourcePositionVariancex/y,
// startParticleSize(+Variance), finishParticleSize(+Variance), rotationStart(+Variance),
// rotationEnd(+Variance), startColor{Red,Green,Blue,Alpha}, startColorVariance{...},
// finishColor{...}, finishColorVariance{...}, blendAdditive, textureFileName.
struct EmitterConfig {
    int maxParticles = 0;
    float duration = -1;
    float emissionRate = 0;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    Vec2 sourceVar;
    float startSize = 10, startSizeVar = 0, endSize = 10, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4 startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    bool additive = false;
    std::string texture;
};

// Parses a property list of the asset folder (at most 256 KB); false (and one log line) when
// the file is missing or malformed.
bool loadEmitterConfig(const std::string& file, EmitterConfig& out);
// The same for the text of a file; `name` is for the log line.
bool parseEmitterConfig(std::string_view text, const std::string& name, EmitterConfig& out);

// A particle emitter node. Particles live in the node's own space and move with it.
class ParticleSystem : public Node {
  public:
    // Never null: a missing file gives an emitter that emits nothing.
    static std::unique_ptr<ParticleSystem> create(const std::string& file);
    // Reads and parses a file ahead of its first create(), which then reads nothing; a bad
    // file is left to that create() to report.
    static void readAhead(const std::string& file);
    explicit ParticleSystem(EmitterConfig config);

    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    bool isActive() const { return active_; }
    size_t particleCount() const { return particles_.size(); }
    const EmitterConfig& config() const { return config_; }
    const std::string& pictureName() const override { return config_.texture; }

    void update(float dt) override;
    void draw(DrawList& list, const Affine& world) const override;

  private:
    struct Particle {
        Vec2 pos, velocity;
        float life, age;
        float size, sizeDelta;
        float spin, spinDelta;
        Color4 color, colorDelta;
    };
    void emit();

    EmitterConfig config_;
    std::shared_ptr<const Texture> texture_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
};

}  // namespace engine
