// Writes what SDL_mixer makes of sound files when the window plays them as effects: the
// device opened as the window opens it (44100 Hz, stereo, 16-bit), each file decoded into a
// chunk, the chunk saved as a WAV file. The seam check listens to these.
//   mixer_decode IN.mp3 OUT.wav [IN.mp3 OUT.wav ...]

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}

bool writeWav(const std::string& path, const Mix_Chunk& chunk, int rate, int channels) {
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + chunk.alen);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, std::uint16_t(channels));
    put32(out, std::uint32_t(rate));
    put32(out, std::uint32_t(rate * channels * 2));
    put16(out, std::uint16_t(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, chunk.alen);
    out.write(reinterpret_cast<const char*>(chunk.abuf), chunk.alen);
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: mixer_decode IN.mp3 OUT.wav [IN.mp3 OUT.wav ...]\n");
        return 2;
    }
    // no sound card needed: the dummy device still decodes and converts
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0 ||
        Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0) {
        std::fprintf(stderr, "mixer_decode: no SDL_mixer with MP3: %s\n", Mix_GetError());
        return 1;
    }
    int rc = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        Mix_Chunk* chunk = Mix_LoadWAV(argv[i]);
        if (!chunk) {
            std::fprintf(stderr, "mixer_decode: %s: %s\n", argv[i], Mix_GetError());
            rc = 1;
            continue;
        }
        if (!writeWav(argv[i + 1], *chunk, 44100, 2)) {
            std::fprintf(stderr, "mixer_decode: cannot write %s\n", argv[i + 1]);
            rc = 1;
        }
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return rc;
}
