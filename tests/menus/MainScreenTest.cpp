#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenuFixture.h"
#include "frame/LoadingScreen.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

using namespace engine;
using menus_test::Menus;

namespace {

struct Title : Menus {
    explicit Title(int music = 1) {
        // Set before the scene is built, because the sound button's first picture depends on it.
        MUSIC = music;
        h.runScene(MainScreen::createScene());
    }
};

}  // namespace

TEST(MainScreen, LoadingScreenRoutesToTheTitleAndToTheLevelSelection) {
    // LEVEL tells the loading screen where to go: 0 leads to the title, 10 to the level selection.
    for (int level : {0, 10}) {
        Menus m;
        LEVEL = level;
        m.h.runScene(LoadingScreen::createScene());
        m.h.step(3.1f);
        if (level == 0)
            EXPECT_NE(m.h.layer<MainScreen>(), nullptr);
        else
            EXPECT_NE(m.h.layer<LevelScreen>(), nullptr);
    }
}

TEST(MainScreen, ChildrenBreatheInStepWithTheirEyelidsAndBlink) {
    Title t;
    EXPECT_EQ(t.h.logCount("\terror\t"), 0u) << "a picture of the title screen is missing";
    EXPECT_EQ(t.played("MS_Title.mp3"), 1u);
    const Node* boy = t.find("MS_Boy.png");
    const Node* boyEyes = t.find("MS_BoyEb3.png");
    const Node* girl = t.find("MS_Girl.png");
    const Node* girlEyes = t.find("MS_Girl-Eb.png");
    int blinkFrames = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        t.h.frames(1);
        // The eyelids are separate pictures, so their scale must match the face in each frame or
        // they would drift off it. The ASSERT stops at the first bad frame instead of reporting
        // hundreds.
        ASSERT_FLOAT_EQ(boy->getScale(), boyEyes->getScale()) << i;
        ASSERT_FLOAT_EQ(girl->getScale(), girlEyes->getScale()) << i;
        EXPECT_EQ(boyEyes->isVisible(), girlEyes->isVisible());
        // Counts the frames with eyelids shown: two blinks of 0.25 s at 60 frames a second make
        // 30.
        blinkFrames += boyEyes->isVisible();
    }
    // Two blinks of a quarter second in six seconds.
    EXPECT_NEAR(blinkFrames, 30, 2);
    // Without this, faces that never move would pass the comparisons above.
    EXPECT_NE(boy->getScale(), 1.0f);
}

TEST(MainScreen, DoubleTapOnPlayChangesSceneOnce) {
    Title t;
    // Starts from the second page so that the later check for 1 proves that play resets it.
    LSCENENO = 2;
    t.h.step(1.5f);
    Node* play = t.find("MS_Play.png");
    t.tapOn(play);
    t.tapOn(play);
    EXPECT_EQ(play->getOpacity(), 254);
    EXPECT_EQ(t.played("ButtonTapSFX.mp3"), 1u);
    // One accepted tap plays two bursts, each with either sound; a second accepted tap would raise
    // the sum.
    EXPECT_EQ(t.played("PSnd1.mp3") + t.played("PSnd2.mp3"), 2u);
    EXPECT_NE(t.h.layer<MainScreen>(), nullptr);
    t.h.step(0.5f);
    EXPECT_NE(t.h.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(LSCENENO, 1);
    t.h.step(2);
    EXPECT_EQ(t.scenesShown, 2);
}

TEST(MainScreen, SoundSwitchFollowsMusicAndRestoresVolumes) {
    {
        Title t(0);
        EXPECT_NE(t.find("MS_SoundOff.png"), nullptr);
    }
    Title t;
    RecordingAudio& audio = t.h.audio();
    // An unusual value, so that restoring the earlier volume can be told from setting a default.
    audio.setBackgroundMusicVolume(0.2f);
    t.h.step(1);
    t.tapOn("MS_SoundOn.png");
    EXPECT_EQ(MUSIC, 0);
    EXPECT_NE(t.find("MS_SoundOff.png"), nullptr);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);
    t.h.step(0.5f);
    t.tapOn("MS_SoundOff.png");
    EXPECT_EQ(MUSIC, 1);
    EXPECT_NE(t.find("MS_SoundOn.png"), nullptr);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    // Switching off and switching on each play the tap sound once.
    EXPECT_EQ(t.played("ButtonTapSFX.mp3"), 2u);
}

TEST(MainScreen, QuitPromptOpensOnBackAndAsksForAnInterstitialEachTime) {
    Title t;
    t.java->answers["IsInterstitalLoaded"] = true;
    t.h.step(1);
    const Node* shade = t.find("QPop_BG.png");
    const Node* panel = t.find("QPop_Back.png");
    // The prompt is built with the screen and merely hidden: a clear shade and a panel of scale 0.
    EXPECT_EQ(shade->getOpacity(), 0);
    EXPECT_EQ(panel->getScale(), 0);

    t.h.back();
    // The whole trace is compared, so the order counts: readiness is asked before the
    // advertisement is shown.
    EXPECT_EQ(t.java->trace(),
              (std::vector<std::string>{"IsInterstitalLoaded", "ShowInterstitialAd"}));
    t.h.step(0.2f);
    // At 0.2 s of the 0.5 s opening, yes must not quit yet.
    t.tapOn("QPop_Yes.png");  // still opening
    t.h.back();               // ignored while the prompt is up
    EXPECT_EQ(t.h.platform().quits, 0);
    EXPECT_EQ(t.java->count("ShowInterstitialAd"), 1u);
    t.h.step(0.3f);
    EXPECT_EQ(shade->getOpacity(), 255);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);

    // The corner of the sound button that the yes button does not cover.
    t.h.tap(t.find("MS_SoundOn.png"), {95, 5});
    // The tap reached the sound button's area, but the open prompt keeps it from switching.
    EXPECT_EQ(MUSIC, 1);
    t.tapOn("QPop_No.png");
    t.h.step(0.5f);
    EXPECT_EQ(shade->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->getScale(), 0);
    // One zoom sound for opening and one for closing.
    EXPECT_EQ(t.played("ZoomSFX.mp3"), 2u);
    EXPECT_EQ(t.h.platform().quits, 0);

    t.h.back();
    EXPECT_EQ(t.java->count("ShowInterstitialAd"), 2u);
    t.h.step(0.5f);
    t.tapOn("QPop_Yes.png");
    EXPECT_EQ(t.h.platform().quits, 1);
}

TEST(MainScreen, TitleTapsDuringItsAnimationDoNothing) {
    Title t;
    t.h.step(1);
    Node* title = t.find("MS_Title1.png");
    t.tapOn(title);
    EXPECT_EQ(t.played("MS_Title1.mp3"), 1u);
    // The value 250 marks the animation as running, and taps are ignored until 255 returns.
    EXPECT_EQ(title->getOpacity(), 250);
    // Taps at 0.4 s intervals up to 2 s; the half second after the loop lets the animation finish.
    for (int i = 0; i < 5; ++i) {
        t.h.step(0.4f);
        t.tapOn(title);
    }
    EXPECT_EQ(t.played("MS_Title1.mp3"), 1u);
    EXPECT_EQ(t.played("ButtonTapSFX.mp3"), 1u);
    t.h.step(0.5f);
    EXPECT_EQ(title->getOpacity(), 255);
    t.tapOn(title);
    EXPECT_EQ(t.played("MS_Title1.mp3"), 2u);
}

// The gate's keys, one tap each, for the digits of `n` from the left.
void typeOnGate(Title& t, int n) {
    const std::string digits = std::to_string(n);
    for (char d : digits) t.tapOn(std::string("Gate_Key") + d + ".png");
}

const ParentGate& gateOf(const Title& t) {
    return t.h.layer<MainScreen>()->parentGate();
}

TEST(MainScreen, LinksOutOpenOnlyAfterAGrownUpsAnswer) {
    struct Case {
        const char* picture;
        const char* url;
    };
    for (const Case& c :
         {Case{"MS_RateUs.png", TIDYUP_STORE_URL}, Case{"MS_Privacy.png", TIDYUP_PRIVACY_URL}}) {
        Title t;
        t.h.step(1);
        t.tapOn(c.picture);
        EXPECT_TRUE(t.h.platform().urls.empty()) << c.picture << ": not at the first tap";
        EXPECT_EQ(t.played("ButtonTapSFX.mp3"), 1u);
        const ParentGate& gate = gateOf(t);
        ASSERT_TRUE(gate.isUp());
        EXPECT_GE(gate.answer(), 100);
        // While it grows, its keys take nothing: a wrong key then would have closed it.
        t.tapOn("Gate_Key7.png");
        t.h.step(0.5f);
        EXPECT_TRUE(gate.isUp());
        EXPECT_EQ(t.h.logCount("\terror\t"), 0u) << "a picture of the gate is missing";
        typeOnGate(t, gate.answer());
        EXPECT_EQ(t.h.platform().urls, std::vector<std::string>{c.url}) << c.picture;
        t.h.step(0.5f);
        EXPECT_FALSE(gate.isUp());
        // The title answers again.
        t.tapOn("MS_Title1.png");
        EXPECT_EQ(t.played("MS_Title1.mp3"), 1u);
    }
    Title t;
    t.h.step(1);
    // Share and more-apps are made at scale 0: their spots answer nothing.
    t.h.tap(t.h.scene()->getLayer(), {705, 279});
    t.h.tap(t.h.scene()->getLayer(), {358, 279});
    EXPECT_FALSE(gateOf(t).isUp());
    EXPECT_EQ(t.played("ButtonTapSFX.mp3"), 0u);
}

// Three keys, none twice: a hand tapping one key again, or going back to it, never types
// an answer.
TEST(MainScreen, EveryGateSumHasThreeDifferentDigits) {
    Title t;
    t.h.step(1);
    const ParentGate& gate = gateOf(t);
    for (int round = 0; round < 40; ++round) {
        t.tapOn("MS_RateUs.png");
        ASSERT_TRUE(gate.isUp());
        const std::string digits = std::to_string(gate.answer());
        EXPECT_EQ(digits.size(), 3u) << digits;
        EXPECT_TRUE(digits[0] != digits[1] && digits[1] != digits[2] && digits[0] != digits[2])
            << digits;
        t.h.step(0.6f);
        t.h.back();
        t.h.step(0.6f);
    }
}

// Every way but the right answer leads back to the title, with no link opened, no quit prompt
// and no advertisement; the gate then opens again with a new sum.
TEST(MainScreen, AtTheGateEveryOtherWayLeadsBackToTheGame) {
    struct Way {
        const char* name;
        std::function<void(Title&, int answer)> take;
    };
    const Way ways[] = {
        {"the close button", [](Title& t, int) { t.tapOn("Gate_Close.png"); }},
        // The privacy button lies beside the panel: the tap only closes the gate.
        {"a tap beside the panel", [](Title& t, int) { t.tapOn("MS_Privacy.png"); }},
        {"Back", [](Title& t, int) { t.h.back(); }},
        {"a wrong first digit", [](Title& t, int) { typeOnGate(t, 2); }},
        {"a wrong last digit",
         [](Title& t, int answer) { typeOnGate(t, answer / 10 * 10 + (answer + 1) % 10); }},
    };
    for (const Way& way : ways) {
        Title t;
        t.java->answers["IsInterstitalLoaded"] = true;
        t.h.step(1);
        t.tapOn("MS_RateUs.png");
        t.h.step(0.6f);
        const ParentGate& gate = gateOf(t);
        const int first = gate.answer();
        way.take(t, first);
        t.h.step(0.6f);
        EXPECT_FALSE(gate.isUp()) << way.name;
        EXPECT_TRUE(t.h.platform().urls.empty()) << way.name;
        EXPECT_EQ(t.java->count("ShowInterstitialAd"), 0u) << way.name;
        EXPECT_EQ(t.find("QPop_BG.png")->getOpacity(), 0) << way.name;
        t.tapOn("MS_RateUs.png");
        EXPECT_TRUE(gate.isUp()) << way.name << ": it opens again";
    }
}
