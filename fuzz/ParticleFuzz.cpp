#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/fx/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::EmitterConfig config;
    if (!engine::parseEmitterConfig(text, "fuzz.plist", config)) return 0;
    // The loader's bound holds whatever the file says.
    if (config.maxParticles < 0 || config.maxParticles > 5000) __builtin_trap();
    // Whatever numbers it holds, the emitter runs (the picture is not the loader's concern).
    config.texture.clear();
    engine::ParticleSystem emitter(config);
    for (int i = 0; i < 3; ++i) emitter.update(0.5f);
    return 0;
}
