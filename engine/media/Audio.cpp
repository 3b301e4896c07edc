#include "engine/media/Audio.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/EventLog.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/InputFile.h"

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

// The length of the MPEG audio frame whose header starts `p`, 0 when it is not one.
size_t mpegFrameBytes(const uint8_t* p) {
    // In kbit/s, by version (MPEG-1, then 2 and 2.5 together), layer and the header's four-bit
    // index. Index 15 has no column, so it must be refused before the lookup.
    static constexpr int kKbits[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    const int version = (p[1] >> 3) & 3;      // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = 3 - ((p[1] >> 1) & 3);  // 0: I, 1: II, 2: III, 3: reserved
    const int bitrate = p[2] >> 4;
    const int rate = (p[2] >> 2) & 3;
    // A free-format bit rate cannot be walked, and no encoder we use writes it.
    if (version == 1 || layer == 3 || bitrate == 0 || bitrate == 15 || rate == 3) return 0;
    const bool mpeg1 = version == 3;
    const long bps = kKbits[mpeg1 ? 0 : 1][layer][bitrate] * 1000L;
    // MPEG-2 halves the rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
    const long hz = kRates[rate] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (p[2] >> 1) & 1;
    if (layer == 0) return static_cast<size_t>((12 * bps / hz + padding) * 4);
    // MPEG-1 Layer III at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417, rounded down,
    // or 418 with padding. A Layer III frame of MPEG-2 or 2.5 holds half the samples, hence 72.
    return static_cast<size_t>((layer == 2 && !mpeg1 ? 72 : 144) * bps / hz + padding);
}

struct AheadCheck {
    std::string file;
    std::string problem;
};

struct SoundChecks {
    std::set<std::string> played;
    // Sounds checked before their first play, by path (the folder may change).
    std::map<std::string, AheadCheck> ahead;
};

SoundChecks& soundChecks() {
    static SoundChecks checks;
    return checks;
}

// Each sound is read and checked once, and a missing or damaged one logs once, when it is
// first played.
void checkSoundFile(const std::string& file) {
    SoundChecks& c = soundChecks();
    if (!c.played.insert(file).second) return;
    const auto it = c.ahead.find(AssetFolder::pathOf(file));
    const std::string problem =
        it != c.ahead.end() && it->second.file == file ? it->second.problem : soundProblem(file);
    if (!problem.empty()) logError(problem);
}

}  // namespace

void checkSoundAhead(const std::string& file) {
    SoundChecks& c = soundChecks();
    const std::string path = AssetFolder::pathOf(file);
    // A file not there yet (its pack still loading) is left for its first play.
    if (path.empty() || c.played.count(file) || c.ahead.count(path) ||
        ::access(path.c_str(), F_OK) != 0)
        return;
    c.ahead.emplace(path, AheadCheck{file, soundProblem(file)});
}

std::string soundProblem(const std::string& file) {
    const std::string path = AssetFolder::pathOf(file);
    if (path.empty() || ::access(path.c_str(), F_OK) != 0)
        return "missing sound " + printable(file);
    std::string bytes, why;
    if (!readInputFile(path, kSoundFileBytes, bytes, why) || !checkSoundData(bytes, file, why))
        return "bad sound " + printable(file) + ": " + why;
    return {};
}

bool checkSoundData(std::string_view bytes, const std::string& name, std::string& why) {
    if (bytes.empty()) {
        why = "empty file";
        return false;
    }
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".mp3") != 0) return true;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // The audio lies between these two. Each size byte of the front tag carries seven bits: 0, 0,
    // 2, 1 means 2 * 128 + 1 = 257, so the audio starts at byte 267.
    size_t at = 0, end = bytes.size();
    // An ID3v2 tag in front: ten header bytes and a 28-bit size.
    if (end >= 10 && bytes.substr(0, 3) == "ID3")
        at = 10 + ((size_t{p[6]} & 0x7F) << 21 | (size_t{p[7]} & 0x7F) << 14 |
                   (size_t{p[8]} & 0x7F) << 7 | (size_t{p[9]} & 0x7F));
    // An ID3v1 tag behind.
    if (end >= 128 && bytes.substr(end - 128, 3) == "TAG") end -= 128;
    int frames = 0;
    while (at + 4 <= end) {
        const size_t n = mpegFrameBytes(p + at);
        if (n == 0 || at + n > end) break;
        at += n;
        ++frames;
    }
    // A front tag whose size points past the end lands here as well, since the walk then takes no
    // step.
    if (frames == 0) {
        why = "no MPEG audio frames";
        return false;
    }
    // The frames must meet the end exactly: two of 417 bytes in an untagged file of 900 stop the
    // walk at byte 834.
    if (at < end) {
        why = "damaged after " + std::to_string(frames) + " frames (byte " + std::to_string(at) +
              " of " + std::to_string(bytes.size()) + ")";
        return false;
    }
    return true;
}

AudioEngine& AudioEngine::instance() {
    return *current();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    // The old engine is destroyed here, so a reference kept from instance() must not be used
    // afterwards.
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
    // The entry counts as playing until it is stopped, even without loop: nothing here notices the
    // end of a sound.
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
    // The entries stay in the list, so played() still names them.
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
