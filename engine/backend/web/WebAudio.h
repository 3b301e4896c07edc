#pragma once

#include <set>
#include <string>

#include "engine/media/Audio.h"

namespace engine {

// Music and effects through Web Audio (the page glue's tidyupAudio). Browsers start sound
// only after the player's first touch or key: music asked for earlier starts then, effects
// asked for earlier are dropped rather than all heard at once. So is an effect whose asset pack
// is still loading; music waits for its pack.
class WebAudio : public AudioEngine {
  public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

  private:
    // The file's path among the assets, or empty when it is not there: one log line unless its
    // pack is still loading.
    std::string pathOf(const std::string& file);

    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextId_ = 1;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
