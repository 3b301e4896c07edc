#include "engine/media/Audio.h"

#include <cstdio>
#include <fstream>

#include "engine/core/EventLog.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& current() {
    static std::unique_ptr<AudioEngine> e = std::make_unique<RecordingAudio>();
    return e;
}

std::string volumeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "volume %.2f", v);
    return buf;
}

// A missing sound logs its name once and plays nothing.
void checkSoundFile(const std::string& file) {
    static std::vector<std::string> reported;
    const std::string path = TextureCache::pathOf(file);
    if (!path.empty() && std::ifstream(path).good()) return;
    for (const auto& r : reported)
        if (r == file) return;
    reported.push_back(file);
    logError("missing sound " + file);
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    return *current();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    current() = engine ? std::move(engine) : std::make_unique<RecordingAudio>();
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicLoop_ = loop;
    checkSoundFile(file);
    EventLog::write("music", "play " + file + (loop ? " loop" : " once"));
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    EventLog::write("music", volumeText(volume));
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float, float, float) {
    const unsigned id = nextId_++;
    checkSoundFile(file);
    effects_.push_back({id, file, loop, true});
    EventLog::write("sound",
                    "play " + file + " id=" + std::to_string(id) + (loop ? " loop" : " once"));
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    for (Effect& e : effects_)
        if (e.id == id) e.playing = false;
    EventLog::write("sound", "stop id=" + std::to_string(id));
}

void RecordingAudio::stopAllEffects() {
    for (Effect& e : effects_) e.playing = false;
    EventLog::write("sound", "stopall");
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    EventLog::write("sound", volumeText(volume));
}

std::vector<std::string> RecordingAudio::played() const {
    std::vector<std::string> out;
    for (const Effect& e : effects_) out.push_back(e.file);
    return out;
}

bool RecordingAudio::isLooping(const std::string& file) const {
    for (const Effect& e : effects_)
        if (e.file == file && e.loop && e.playing) return true;
    return false;
}

}  // namespace engine
