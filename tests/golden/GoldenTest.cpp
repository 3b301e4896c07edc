// A few screens drawn by the software rasteriser, against pictures kept in the repository:
// they catch drawing regressions (a wrong transform, blend or draw order) that no state
// check sees. TIDYUP_UPDATE_GOLDEN=1 writes the pictures anew after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FreshGame.h"
#include "Harness.h"
#include "ads/demo/DemoAdNetwork.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/media/Texture.h"
#include "frame/GameApp.h"
#include "game/Routes.h"
#include "state/GameState.h"

using namespace engine;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 384;

struct Difference {
    double mean = 0;      // per channel, 0..255
    double offShare = 0;  // pixels with a channel off by more than 48
};

Difference compare(const Image& a, const Image& b) {
    Difference d;
    size_t off = 0;
    const size_t pixels = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int diff = std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
            d.mean += diff;
            worst = std::max(worst, diff);
        }
        off += worst > 48;
    }
    d.mean /= static_cast<double>(pixels * 3);
    d.offShare = static_cast<double>(off) / static_cast<double>(pixels);
    return d;
}

void expectLooksLike(const Image& shot, const std::string& name) {
    const std::string path = std::string(TIDYUP_GOLDEN_DIR) + "/" + name;
    if (const char* update = std::getenv("TIDYUP_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(writePng(path, shot)) << path;
        return;
    }
    bool ok = false;
    const Image golden = decodeImageFile(path, &ok);
    ASSERT_TRUE(ok) << "no golden picture " << path << " (TIDYUP_UPDATE_GOLDEN=1 makes it)";
    ASSERT_EQ(golden.width, shot.width);
    ASSERT_EQ(golden.height, shot.height);
    const Difference d = compare(shot, golden);
    EXPECT_LE(d.mean, 1.0) << name;
    EXPECT_LE(d.offShare, 0.005) << name;
    if (::testing::Test::HasFailure())
        writePng(std::filesystem::temp_directory_path().string() + "/actual-" + name, shot);
}

struct Screen {
    const char* name;
    int level;
    float seconds;
};

}  // namespace

class Golden : public ::testing::TestWithParam<Screen> {};

TEST_P(Golden, ScreenLooksAsKept) {
    const Screen& s = GetParam();
    testing_support::Harness h(1);
    testing_support::freshGame();
    JavaBridge::install(std::make_unique<DemoAdNetwork>());
    LEVEL = s.level;
    GameApp app(registerRoutes);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    h.step(s.seconds);
    expectLooksLike(h.screenshot(kWidth, kHeight), s.name);
    JavaBridge::install(nullptr);
    resetGameState();
}

// A menu and a room: sprites, rotation, opacity, the squeezed layer and the hand hint.
std::string screenName(const ::testing::TestParamInfo<Screen>& param) {
    const std::string n = param.param.name;
    return n.substr(0, n.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Screens, Golden,
                         ::testing::Values(Screen{"title.png", 0, 5.0f},
                                           Screen{"gym.png", 2, 8.0f}),
                         screenName);
