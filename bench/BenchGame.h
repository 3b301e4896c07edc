#pragma once

#include <cstdint>
#include <string>

// The game set up as `tidyup --headless` sets it up (recorded sound and platform, the demo
// ad network with every ad ready), with a fresh settings file of its own, then launched.
// LEVEL = level opens that room first (0: the title).
class BenchGame {
  public:
    BenchGame(uint32_t seed, int level);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
    void start();

  private:
    uint32_t seed_;
    int level_;
    std::string settings_;
};
