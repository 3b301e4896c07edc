#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/media/Audio.h"

namespace engine {

// Music and effects through SDL_mixer. Every call also writes the same event-log lines as
// the recorder does, so a logged session reads the same in the window and headless.
// Without an audio device the game plays silently.
class MixerAudio : public AudioEngine {
  public:
    static constexpr int kChannels = 32;

    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // Decoded, an effect takes 176 KB a second: a room keeps only what it played.
    void releaseUnused() override;

    bool hasDevice() const { return open_; }
    // Sounds decoded and kept.
    size_t loadedSounds() const;
    // Is the effect with this id still sounding?
    bool isPlaying(unsigned id) const;

  private:
    // The file's path when it exists; a missing one logs its name once.
    std::string soundPath(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    void applyVolume(int channel) const;

    bool open_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextId_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::string> reported_;
    // Which effect each channel plays now, and at what gain: a channel is reused once its
    // effect ends, so an old id must not stop the new sound.
    struct Channel {
        unsigned id = 0;
        float gain = 1;
    };
    std::vector<Channel> channels_;
};

}  // namespace engine
