#include "engine/fx/ParticleSystem.h"

#include <unistd.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/InputFile.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

namespace {

using XmlNode = rapidxml::xml_node<>;

// A property list nests two or three elements deep; the parser recurses once per level.
constexpr int kMaxXmlDepth = 32;

// How deep the elements of an XML text nest, counted without parsing it; comments, CDATA,
// declarations and quoted attribute values are skipped as the parser skips them.
int elementDepth(std::string_view xml) {
    // An element a holding a self-closed b and then a c gives 2: b raises depth to 2 and hands it
    // back before c opens.
    int depth = 0, deepest = 0;
    const auto skipPast = [&](size_t& i, std::string_view end) {
        const size_t at = xml.find(end, i);
        // With no end marker the rest of the text is consumed, so the scan still finishes.
        i = at == std::string_view::npos ? xml.size() : at + end.size();
    };
    for (size_t i = 0; i < xml.size();) {
        // The longer markers are tested before the plain <! because that branch would stop at the
        // first > inside a comment or CDATA.
        if (xml[i] != '<') {
            ++i;
        } else if (xml.substr(i, 4) == "<!--") {
            skipPast(i, "-->");
        } else if (xml.substr(i, 9) == "<![CDATA[") {
            skipPast(i, "]]>");
        } else if (xml.substr(i, 2) == "<?") {
            skipPast(i, "?>");
        } else if (xml.substr(i, 2) == "<!") {
            skipPast(i, ">");
        } else if (xml.substr(i, 2) == "</") {
            --depth;
            skipPast(i, ">");
        } else {
            deepest = std::max(deepest, ++depth);
            for (++i; i < xml.size() && xml[i] != '>'; ++i) {
                if (xml[i] == '"' || xml[i] == '\'') {
                    // A quoted value is skipped whole, as a > inside it does not end the tag.
                    // Without a closing quote i lands on the last character and the loop runs out.
                    const size_t close = xml.find(xml[i], i + 1);
                    i = close == std::string_view::npos ? xml.size() - 1 : close;
                }
            }
            // i stands on the closing > here, so a slash just before it marks a self-closed
            // element, which will have no closing tag to lower the depth.
            if (i < xml.size() && xml[i - 1] == '/') --depth;
            ++i;
        }
    }
    return deepest;
}

// Gives the next sibling that is an element, or null when none is left. n must not be null and is
// itself never the answer.
const XmlNode* nextElement(const XmlNode* n) {
    do n = n->next_sibling();
    while (n && n->type() != rapidxml::node_element);
    return n;
}

// The element's character data: its first text or CDATA child.
std::string textOf(const XmlNode* element) {
    for (const XmlNode* c = element->first_node(); c; c = c->next_sibling())
        if (c->type() == rapidxml::node_data || c->type() == rapidxml::node_cdata)
            return std::string(c->value(), c->value_size());
    return {};
}

// Looked up by the names in the code without making strings of them.
using Dict = std::map<std::string, std::string, std::less<>>;

// A plist <dict>: keys followed by <real>, <integer>, <string>, <true/> or <false/>.
Dict readDict(const XmlNode* dict) {
    Dict out;
    for (const XmlNode* k = dict->first_node("key"); k; k = k->next_sibling("key")) {
        const XmlNode* v = nextElement(k);
        // A last key with no element after it ends the reading; the pairs gathered so far are
        // kept.
        if (!v) break;
        const std::string_view type(v->name(), v->name_size());
        std::string value = textOf(v);
        // These elements carry their meaning in their name, not in text, so they are stored as 1
        // and 0 for num to read like other numbers.
        if (type == "true") value = std::string(1, '1');
        if (type == "false") value = std::string(1, '0');
        // A repeated key takes its last value.
        out.insert_or_assign(textOf(k), std::move(value));
    }
    return out;
}

// A property list's numbers, each range-checked before it is converted: one out of range
// (or not a number) keeps its default and is reported, once for the file.
class Numbers {
  public:
    explicit Numbers(const Dict& d) : d_(d) {}

    float real(std::string_view key, float def) {
        double v = 0;
        return read(key, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), v)
                   ? static_cast<float>(v)
                   : def;
    }
    // A whole count, at most `most` (a larger one is cut to it, as the bound it is).
    int count(std::string_view key, int def, int most) {
        double v = 0;
        if (!read(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
            return def;
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(most)));
    }
    Color4 color(const std::string& prefix, Color4 def) {
        return {real(prefix + "Red", def.r), real(prefix + "Green", def.g),
                real(prefix + "Blue", def.b), real(prefix + "Alpha", def.a)};
    }
    // The log line for the numbers that were not read, or empty.
    std::string problem(const std::string& file) const {
        if (bad_ == 0) return {};
        return "bad number in particle file " + printable(file) + ": " + firstBad_ +
               (bad_ > 1 ? " and " + std::to_string(bad_ - 1) + " more" : "") + ", defaults used";
    }

  private:
    bool read(std::string_view key, double lowest, double highest, double& v) {
        auto it = d_.find(key);
        if (it == d_.end()) return false;
        const std::string& text = it->second;
        // An empty value is no value.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) return false;
        char* end = nullptr;
        v = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && std::isfinite(v) && v >= lowest && v <= highest) return true;
        if (bad_++ == 0) firstBad_ = std::string(key) + " '" + printable(text) + "'";
        return false;
    }

    const Dict& d_;
    int bad_ = 0;
    std::string firstBad_;
};

// Uniform around base: base 90 with var 10 gives 80 to 100. With var 0 the result is base, but a
// random number is still drawn.
float spread(float base, float var) {
    return base + var * Random::real(-1, 1);
}

// What loadEmitterConfig and parseEmitterConfig do, with the line they would log in
// `problem` instead: a file read ahead of its first use reports nothing until then. A file
// read with bad numbers in it is read all the same, and `problem` says which.
bool parseEmitter(std::string_view text, const std::string& name, EmitterConfig& c,
                  std::string& problem);

bool loadEmitter(const std::string& file, EmitterConfig& c, std::string& problem) {
    const std::string path = AssetFolder::pathOf(file);
    std::string text, why;
    if (path.empty() || !readInputFile(path, kParticleFileBytes, text, why)) {
        problem =
            "missing particle file " + printable(file) + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    return parseEmitter(text, file, c, problem);
}

// Read and parsed once, by path (the folder may change), with what is still to report of
// it. A file that failed is not kept: it is tried (and reported) again next time.
struct LoadedConfig {
    EmitterConfig config;
    std::string unreported;
};
std::map<std::string, LoadedConfig>& loadedConfigs() {
    static std::map<std::string, LoadedConfig> loaded;
    return loaded;
}

bool reported(bool ok, const std::string& problem) {
    if (!problem.empty()) logError(problem);
    return ok;
}

}  // namespace

bool loadEmitterConfig(const std::string& file, EmitterConfig& c) {
    std::string problem;
    const bool ok = loadEmitter(file, c, problem);
    return reported(ok, problem);
}

bool parseEmitterConfig(std::string_view text, const std::string& name, EmitterConfig& c) {
    std::string problem;
    const bool ok = parseEmitter(text, name, c, problem);
    return reported(ok, problem);
}

namespace {

bool parseEmitter(std::string_view text, const std::string& name, EmitterConfig& c,
                  std::string& problem) {
    if (elementDepth(text) > kMaxXmlDepth) {
        problem = "particle file nests too deep: " + printable(name);
        return false;
    }
    // The parser works in place on a NUL-terminated copy.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    try {
        doc.parse<rapidxml::parse_validate_closing_tags>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        problem = "particle file is not XML (" + std::string(e.what()) + "): " + printable(name);
        return false;
    }
    const XmlNode* plist = doc.first_node("plist");
    const XmlNode* dict = plist ? plist->first_node("dict") : nullptr;
    if (!dict) {
        problem = "particle file is not a property list: " + printable(name);
        return false;
    }
    const auto d = readDict(dict);
    Numbers n(d);
    // Bounded so that a bad file cannot exhaust memory.
    c.maxParticles = n.count("maxParticles", 0, 5000);
    c.duration = n.real("duration", -1);
    c.life = std::max(0.01f, n.real("particleLifespan", 1));
    c.lifeVar = n.real("particleLifespanVariance", 0);
    c.emissionRate = n.real("emissionRate", static_cast<float>(c.maxParticles) / c.life);
    c.angle = n.real("angle", 90);
    c.angleVar = n.real("angleVariance", 0);
    c.speed = n.real("speed", 0);
    c.speedVar = n.real("speedVariance", 0);
    c.gravity = {n.real("gravityx", 0), n.real("gravityy", 0)};
    c.sourceVar = {n.real("sourcePositionVariancex", 0), n.real("sourcePositionVariancey", 0)};
    c.startSize = n.real("startParticleSize", 10);
    c.startSizeVar = n.real("startParticleSizeVariance", 0);
    c.endSize = n.real("finishParticleSize", c.startSize);
    c.endSizeVar = n.real("finishParticleSizeVariance", 0);
    c.startSpin = n.real("rotationStart", 0);
    c.startSpinVar = n.real("rotationStartVariance", 0);
    c.endSpin = n.real("rotationEnd", 0);
    c.endSpinVar = n.real("rotationEndVariance", 0);
    c.startColor = n.color("startColor", {1, 1, 1, 1});
    c.startColorVar = n.color("startColorVariance", {0, 0, 0, 0});
    c.endColor = n.color("finishColor", {1, 1, 1, 0});
    c.endColorVar = n.color("finishColorVariance", {0, 0, 0, 0});
    c.additive = n.real("blendAdditive", 0) != 0;
    problem = n.problem(name);
    if (auto it = d.find("textureFileName"); it != d.end()) c.texture = it->second;
    return true;
}

}  // namespace

void ParticleSystem::readAhead(const std::string& file) {
    const std::string path = AssetFolder::pathOf(file);
    // A file not there yet (its pack still loading) is left for its first use.
    if (path.empty() || loadedConfigs().count(path) || ::access(path.c_str(), F_OK) != 0) return;
    LoadedConfig read;
    if (loadEmitter(file, read.config, read.unreported))
        loadedConfigs().emplace(path, std::move(read));
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    // Read and parsed once: rooms start emitters mid-game, where a file read would stall
    // the frame.
    auto& loaded = loadedConfigs();
    const std::string path = AssetFolder::pathOf(file);
    auto it = loaded.find(path);
    if (it == loaded.end()) {
        EmitterConfig c;
        if (!loadEmitterConfig(file, c)) return std::make_unique<ParticleSystem>(std::move(c));
        it = loaded.emplace(path, LoadedConfig{std::move(c), {}}).first;
    }
    if (!it->second.unreported.empty()) logError(std::exchange(it->second.unreported, {}));
    return std::make_unique<ParticleSystem>(it->second.config);
}

ParticleSystem::ParticleSystem(EmitterConfig config) : config_(std::move(config)) {
    setAnchorPoint({0, 0});
    // Reads config_ because the parameter has been moved from. An emitter without a texture still
    // simulates but draws nothing.
    if (!config_.texture.empty()) texture_ = TextureCache::get(config_.texture);
    // Parsed configs hold 0 to 5000 here. One built by hand must not be negative, as the cast
    // would ask for a huge reserve.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    scheduleUpdate();
}

void ParticleSystem::emit() {
    const EmitterConfig& c = config_;
    Particle p;
    p.pos = {spread(0, c.sourceVar.x), spread(0, c.sourceVar.y)};
    // The variance can push a lifespan to zero or below, and the size, spin and colour deltas all
    // divide by it.
    p.life = std::max(0.01f, spread(c.life, c.lifeVar));
    p.age = 0;
    // Degrees become radians: angle 90 with speed 100 gives a velocity of about (0, 100).
    const float a = spread(c.angle, c.angleVar) * std::numbers::pi_v<float> / 180;
    const float v = spread(c.speed, c.speedVar);
    p.velocity = {std::cos(a) * v, std::sin(a) * v};
    p.size = std::max(0.0f, spread(c.startSize, c.startSizeVar));
    // Deltas are per second and reach the end value as life runs out: size 10 to 30 over 2 seconds
    // grows by 10 a second.
    p.sizeDelta = (std::max(0.0f, spread(c.endSize, c.endSizeVar)) - p.size) / p.life;
    p.spin = spread(c.startSpin, c.startSpinVar);
    p.spinDelta = (spread(c.endSpin, c.endSpinVar) - p.spin) / p.life;
    auto clamp01 = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
    p.color = {clamp01(spread(c.startColor.r, c.startColorVar.r)),
               clamp01(spread(c.startColor.g, c.startColorVar.g)),
               clamp01(spread(c.startColor.b, c.startColorVar.b)),
               clamp01(spread(c.startColor.a, c.startColorVar.a))};
    // Both ends are clamped before the difference is taken, so a variance that overshoots does not
    // steepen the fade.
    const Color4 end{clamp01(spread(c.endColor.r, c.endColorVar.r)),
                     clamp01(spread(c.endColor.g, c.endColorVar.g)),
                     clamp01(spread(c.endColor.b, c.endColorVar.b)),
                     clamp01(spread(c.endColor.a, c.endColorVar.a))};
    p.colorDelta = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life,
                    (end.b - p.color.b) / p.life, (end.a - p.color.a) / p.life};
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        emitCounter_ += dt;
        const float interval = 1 / config_.emissionRate;
        while (emitCounter_ > interval &&
               particles_.size() < static_cast<size_t>(config_.maxParticles)) {
            emit();
            emitCounter_ -= interval;
        }
        if (emitCounter_ > interval) emitCounter_ = 0;
    }
    elapsed_ += dt;
    if (config_.duration >= 0 && elapsed_ >= config_.duration) active_ = false;

    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += config_.gravity * dt;
        p.pos += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                   p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
    }
    // Live particles move every frame, and the last one going changes the picture too.
    if (!particles_.empty()) noteDrawnChange();
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // A finished burst stays in the tree but costs nothing more.
    if (!active_ && particles_.empty()) unscheduleUpdate();
}

void ParticleSystem::draw(DrawList& list, const Affine& world) const {
    if (!texture_ || particles_.empty()) return;
    const Size ts = texture_->size();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const float rad = p.spin * std::numbers::pi_v<float> / 180;
        // The longer side of the texture takes the particle's size: size 32 on a 64 by 128 picture
        // gives k 0.25 and a 16 by 32 quad.
        const float k = p.size / std::max(ts.width, ts.height);
        const float cs = std::cos(rad) * k, sn = std::sin(rad) * k;
        // Centre the texture on the particle, spun clockwise, scaled to its size.
        Affine local{cs, -sn, sn, cs, 0, 0};
        // The offset is the position less the turned and scaled centre of the texture. Unspun, the
        // 64 by 128 picture at k 0.25 gives x - 8 and y - 16.
        local.tx = p.pos.x - (local.a * ts.width / 2 + local.c * ts.height / 2);
        local.ty = p.pos.y - (local.b * ts.width / 2 + local.d * ts.height / 2);
        DrawQuad q;
        // A raw pointer: the list must be used while this emitter or another owner keeps the
        // texture alive.
        q.texture = texture_.get();
        q.transform = world * local;
        q.width = ts.width;
        q.height = ts.height;
        // Rounding in the summed deltas can leave a channel just outside 0 to 1.
        q.color = {std::clamp(p.color.r, 0.0f, 1.0f), std::clamp(p.color.g, 0.0f, 1.0f),
                   std::clamp(p.color.b, 0.0f, 1.0f), std::clamp(p.color.a, 0.0f, 1.0f)};
        q.opacity = static_cast<uint8_t>(getOpacity());
        q.additive = config_.additive;
        list.quads.push_back(q);
    }
}

}  // namespace engine
