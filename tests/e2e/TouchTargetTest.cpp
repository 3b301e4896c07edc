#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <set>
#include <string>

#include "FreshGame.h"
#include "Harness.h"
#include "ads/demo/DemoAdNetwork.h"
#include "app/Autoplay.h"
#include "app/TreeDump.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Director.h"
#include "frame/GameApp.h"
#include "game/Routes.h"
#include "state/GameState.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Small fingers need room: what a child taps or picks is this big on screen both ways.
constexpr long kSmallestTarget = 64;
// Touched, but not aimed at: the gym's wiper is dragged over these marks from a start on them.
const std::set<std::string> kCleanedNotPicked = {"Gym Gym_WipeDust2.png", "Gym Gym_WipeDust6.png"};

// Sees every touch that begins, before the scene does, and lets it through: the picture on
// top under the finger is the thing the child means.
class TouchWitness : public Layer {
  public:
    static constexpr int kTag = 0x70c4;
    explicit TouchWitness(std::map<std::string, Size>& into) : touched(into) {
        setTouchEnabled(true, false);
        setTag(kTag);
    }
    bool onTouchBegan(const Touch& touch) override {
        const std::vector<NodeView> views = viewTree(*getParent());
        // A hidden parent hides its children; parents have the lower ids.
        std::map<int, const NodeView*> byId;
        for (const NodeView& v : views) byId[v.id] = &v;
        std::map<int, bool> shown;
        for (const auto& [id, v] : byId)
            shown[id] = v->visible && (v->parent < 0 || shown[v->parent]);
        const NodeView* top = nullptr;  // the last in draw order is on top
        for (const NodeView& v : views)
            if (shown[v.id] && v.opacity > 0 && !v.picture.empty() &&
                v.picture != SpriteHelper::kHandPicture && v.worldBox.containsPoint(touch.location))
                top = &v;
        if (top)
            touched[sceneName(Director::instance().getRunningScene()) + " " + top->picture] =
                top->worldBox.size;
        return false;
    }
    std::map<std::string, Size>& touched;
};

}  // namespace

// The autoplay player touches what the hints and the menus ask for, as a child would: the
// title's and the level selection's buttons, the tools, the pieces and the buttons of the
// rooms. Each of those pictures must be big enough for a small finger.
TEST(TouchTargets, EveryPictureAChildTouchesIsBigEnough) {
    std::map<std::string, Size> touched;
    for (int level : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(level);
        Harness h;
        testing_support::freshGame();
        JavaBridge::install(std::make_unique<DemoAdNetwork>());
        LEVEL = level;
        GameApp app(registerRoutes);
        app.applicationDidFinishLaunching();
        Autoplay bot(Autoplay::Options{.level = level});
        const double limit = level == 0 ? 200 : 900;
        while (Director::instance().gameTime() < limit &&
               bot.beforeFrame(Director::instance().gameTime() + HeadlessFrontend::kFrame)) {
            h.frames(1);
            Scene* s = h.scene();
            if (!s) continue;
            if (!s->getChildByTag(TouchWitness::kTag))
                s->addChild(std::make_unique<TouchWitness>(touched), 1 << 30);
        }
        // The title run stops among the first rooms: its menus have been played by then.
        if (Autoplay::isRoomLevel(level)) {
            EXPECT_EQ(bot.exitCode(), Autoplay::kExitDone);
        }
        JavaBridge::install(nullptr);
    }
    EXPECT_GT(touched.size(), 20u);
    for (const auto& [what, size] : touched) {
        if (kCleanedNotPicked.count(what)) continue;
        // Whole units: 80 squeezed to 0.8 comes out a hair under 64 in floats.
        EXPECT_GE(std::lround(size.width), kSmallestTarget) << what << " " << size.width;
        EXPECT_GE(std::lround(size.height), kSmallestTarget) << what << " " << size.height;
    }
}
