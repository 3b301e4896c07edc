#include "engine/backend/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/EventLog.h"
#include "engine/media/AssetFolder.h"

namespace engine {

namespace {

// MIX_MAX_VOLUME is 128, so 0.25 becomes 32. Values outside 0 to 1 are cut off only here; the
// getters return what was set.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string volumeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "volume %.2f", v);
    return buf;
}

}  // namespace

MixerAudio::MixerAudio() : channels_(kChannels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError(std::string("no sound: ") + SDL_GetError());
        return;
    }
    // Without MP3 support the game's sounds cannot play, but WAV files still would.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        logError(std::string("no MP3 sound: ") + Mix_GetError());
    // On failure the setup is undone here, since the destructor does nothing while open_ is false.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError(std::string("no sound: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // Playback stops before the music and chunks are freed, since the mixer reads their memory
    // while they sound.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::soundPath(const std::string& file) {
    // Checked as headless runs check it: the mixer would read a damaged file unbounded.
    const std::string problem = soundProblem(file);
    if (problem.empty()) return AssetFolder::pathOf(file);
    if (std::find(reported_.begin(), reported_.end(), file) == reported_.end()) {
        reported_.push_back(file);
        logError(problem);
    }
    return {};
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    const std::string path = soundPath(file);
    Mix_Chunk* c = nullptr;
    // Without a device a null is cached too, which holds because open_ does not change later.
    if (!path.empty() && open_) {
        c = Mix_LoadWAV(path.c_str());
        if (!c) logError("cannot play sound " + file + ": " + Mix_GetError());
    }
    // Kept even when missing, so a bad file is reported once.
    chunks_.emplace(file, c);
    return c;
}

size_t MixerAudio::loadedSounds() const {
    return static_cast<size_t>(std::count_if(chunks_.begin(), chunks_.end(),
                                             [](const auto& kept) { return kept.second; }));
}

void MixerAudio::releaseUnused() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        for (int ch = 0; ch < kChannels && it->second && !playing; ++ch)
            playing = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second;
        // A file that would not load stays known, so it is reported once.
        if (!it->second || playing) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second);
        it = chunks_.erase(it);
    }
}

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = soundPath(file);
    EventLog::write("music", "play " + file + (loop ? " loop" : " once"));
    if (!open_) return;
    // The same file again is not reloaded, only started afresh. The name is stored even after a
    // failed load, so repeated requests do not try it again.
    if (file != musicFile_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
        musicFile_ = file;
        if (!path.empty() && !music_) logError("cannot play sound " + file + ": " + Mix_GetError());
    }
    if (!music_) return;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // Music counts plays, so 1 is once; Mix_PlayChannel counts repeats, so there 0 is once.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    EventLog::write("music", volumeText(volume));
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

unsigned MixerAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                float gain) {
    // Taken before anything can fail, so ids run the same whether or not a sound is heard.
    const unsigned id = nextId_++;
    Mix_Chunk* c = chunk(file);
    EventLog::write("sound",
                    "play " + file + " id=" + std::to_string(id) + (loop ? " loop" : " once"));
    if (!c) return id;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // Every channel busy: this effect is dropped, like a phone's full sound pool.
    if (channel < 0 || channel >= kChannels) return id;
    channels_[static_cast<size_t>(channel)] = {id, gain};
    // A channel keeps the volume of its previous effect, so it is set anew, after the entry that
    // applyVolume reads.
    applyVolume(channel);
    // Pan -1 (left) .. 1 (right); centred removes the panning effect.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0.5 gives left 128 and right 255: the far side is turned down and the near one stays
    // full.
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
    Mix_SetPanning(channel, left, right);
    return id;
}

void MixerAudio::applyVolume(int channel) const {
    // The product is clamped, not its parts: volume 0.5 with gain 2 plays at full.
    Mix_Volume(channel, mixerVolume(effectsVolume_ * channels_[static_cast<size_t>(channel)].gain));
}

bool MixerAudio::isPlaying(unsigned id) const {
    if (!open_ || id == 0) return false;
    // An id stays in its slot after the effect ends by itself, so the channel must be sounding
    // too.
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[static_cast<size_t>(ch)].id == id && Mix_Playing(ch)) return true;
    return false;
}

void MixerAudio::stopEffect(unsigned id) {
    EventLog::write("sound", "stop id=" + std::to_string(id));
    if (!open_ || id == 0) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[static_cast<size_t>(ch)];
        if (c.id != id) continue;
        Mix_HaltChannel(ch);
        c.id = 0;
    }
}

void MixerAudio::stopAllEffects() {
    EventLog::write("sound", "stopall");
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Channel& c : channels_) c.id = 0;
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    EventLog::write("sound", volumeText(volume));
    if (!open_) return;
    // Sounding effects follow the new volume too.
    for (int ch = 0; ch < kChannels; ++ch) applyVolume(ch);
}

}  // namespace engine
