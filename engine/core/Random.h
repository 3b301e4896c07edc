#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game; tests and replays fix the seed.
class Random {
  public:
    static void seed(uint32_t s);
    // Uniform in [lo, hi], both included.
    static int integer(int lo, int hi);
    // Uniform in [lo, hi).
    static float real(float lo, float hi);

  private:
    static std::mt19937& engine();
};

}  // namespace engine
