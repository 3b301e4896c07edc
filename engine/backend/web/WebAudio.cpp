#include "engine/backend/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/EventLog.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/AssetPacks.h"

EM_JS(void, js_audio_music, (const char* path, int loop),
      { Module.tidyupAudio.music(UTF8ToString(path), loop != 0); });
EM_JS(void, js_audio_music_volume, (float volume), { Module.tidyupAudio.musicVolume(volume); });
EM_JS(void, js_audio_effect,
      (unsigned id, const char* path, int loop, float pitch, float pan, float gain),
      { Module.tidyupAudio.effect(id, UTF8ToString(path), loop != 0, pitch, pan, gain); });
EM_JS(void, js_audio_stop, (unsigned id), { Module.tidyupAudio.stop(id); });
EM_JS(void, js_audio_stop_all, (), { Module.tidyupAudio.stopAll(); });
EM_JS(void, js_audio_effects_volume, (float volume), { Module.tidyupAudio.effectsVolume(volume); });

namespace engine {

std::string WebAudio::pathOf(const std::string& file) {
    std::string path = AssetFolder::pathOf(file);
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
    if (!AssetPacks::pending(file) && reportedMissing_.insert(file).second)
        logError("missing sound " + file);
    return {};
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = pathOf(file);
    // The page starts it once the pack has brought the file.
    if (path.empty() && AssetPacks::pending(file)) path = AssetFolder::pathOf(file);
    if (!path.empty()) js_audio_music(path.c_str(), loop);
}

void WebAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    js_audio_music_volume(musicVolume_);
}

unsigned WebAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                              float gain) {
    // An id is used up even when the file is missing, so the caller gets a nonzero number either
    // way; stopping it later just passes an id the page was never given. When the counter wraps
    // from 4294967295 to 0 it moves on to 1, which keeps 0 from being handed out.
    const unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    const std::string path = pathOf(file);
    if (!path.empty())
        js_audio_effect(id, path.c_str(), loop, std::clamp(pitch, 0.25f, 4.0f),
                        std::clamp(pan, -1.0f, 1.0f), std::max(gain, 0.0f));
    return id;
}

void WebAudio::stopEffect(unsigned id) {
    js_audio_stop(id);
}

void WebAudio::stopAllEffects() {
    js_audio_stop_all();
}

void WebAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    js_audio_effects_volume(effectsVolume_);
}

}  // namespace engine
