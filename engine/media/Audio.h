#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The audio engine the game talks to; front ends supply a real one.
class AudioEngine {
  public:
    virtual ~AudioEngine() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    // Returns the effect's id (never 0).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1,
                                float pan = 0, float gain = 1) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    // A scene left: the sounds it loaded and no longer plays may go, loaded again if played.
    virtual void releaseUnused() {}

    static AudioEngine& instance();
    // Installs the front end's engine; null restores a silent recorder.
    static void install(std::unique_ptr<AudioEngine> engine);
};

// Whether a sound file's bytes would play: an MP3 (by its name) must be a run of whole
// MPEG audio frames, with optional ID3 tags; other kinds only must not be empty.
bool checkSoundData(std::string_view bytes, const std::string& name, std::string& why);
// Empty when the asset folder's sound file would play (read bounded, 16 MB); else the log
// line that says why not ("missing sound ...", "bad sound ...: ..."). Every audio engine
// reports the same.
std::string soundProblem(const std::string& file);
// Reads and checks a sound ahead of its first play, which then reads nothing (and still
// logs what was wrong with it).
void checkSoundAhead(const std::string& file);

// Remembers every call and writes it to the event log; used headless and in tests.
class RecordingAudio : public AudioEngine {
  public:
    struct Effect {
        unsigned id;
        std::string file;
        bool loop;
        bool playing;
    };

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    const std::string& music() const { return music_; }
    bool musicLoops() const { return musicLoop_; }
    const std::vector<Effect>& effects() const { return effects_; }
    // Effects started, by file, in order.
    std::vector<std::string> played() const;
    bool isLooping(const std::string& file) const;
    void clear() { effects_.clear(); }

  private:
    std::string music_;
    bool musicLoop_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextId_ = 1;
    std::vector<Effect> effects_;
};

}  // namespace engine
