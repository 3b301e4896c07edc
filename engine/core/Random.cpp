/*
 * Draws integers and floats from one shared Mersenne Twister that starts from a fixed seed, so an
 * unseeded run repeats its sequence.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::engine() {
    static std::mt19937 e(5489u);
    return e;
}

void Random::seed(uint32_t s) {
    engine().seed(s);
}

int Random::integer(int lo, int hi) {
    // An empty range gives lo without a draw, so the sequence does not advance.
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine());
}

float Random::real(float lo, float hi) {
    if (!(hi > lo)) return lo;
    float r = std::uniform_real_distribution<float>(lo, hi)(engine());
    return r < hi ? r : lo;  // float rounding can reach hi
}

}  // namespace engine
