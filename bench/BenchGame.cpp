#include "bench/BenchGame.h"

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "ads/UnityAdsJNI.h"
#include "ads/demo/DemoAdNetwork.h"
#include "engine/bridge/Platform.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/Audio.h"
#include "engine/media/Settings.h"
#include "frame/GameApp.h"
#include "game/Routes.h"
#include "state/GameState.h"

using namespace engine;

namespace {
GameApp app(registerRoutes);
}

BenchGame::BenchGame(uint32_t seed, int level)
    : seed_(seed),
      level_(level),
      settings_((std::filesystem::temp_directory_path() /
                 ("tidyup-bench-" + std::to_string(::getpid()) + ".txt"))
                    .string()) {}

BenchGame::~BenchGame() {
    Director::instance().reset();
    std::error_code ec;
    std::filesystem::remove(settings_, ec);
}

void BenchGame::start() {
    std::error_code ec;
    std::filesystem::remove(settings_, ec);
    AssetFolder::set(TIDYUP_BENCH_ASSET_DIR);
    Random::seed(seed_);
    UserSettings::install(std::make_unique<FileSettings>(settings_, GameApp::kSettingsHeading));
    auto ads = std::make_unique<DemoAdNetwork>();
    ads->setUnityRewardListener(
        [](const std::string& placement) { UnityRewardReceived(placement.c_str()); });
    JavaBridge::install(std::move(ads));
    AudioEngine::install(std::make_unique<RecordingAudio>());
    Platform::install(std::make_unique<RecordingPlatform>());
    LEVEL = level_;
    app.applicationDidFinishLaunching();
}
