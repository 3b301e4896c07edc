/*
 * Drives the level selection through simulated taps and time, then checks pictures, sounds, Java
 * calls and the globals LEVEL, LSCENENO and LVLVIDCHK. The popup's state is read from its panel's
 * opacity: 255 closed, 253 moving, 254 open. The Java side is played by a table of answers set
 * before the screen asks for them, and its calls are counted. Tests that tap usually step half a
 * second first, since a screen that has just appeared ignores level taps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"

using namespace engine;
using menus_test::Menus;

namespace {

const std::string kCongratulations = "Congratulations";
const std::string kUnlocked = "You Have Unlocked New Level!";

// Nodes are looked up by picture name, so button(4) searches for "Vemo_LS_LvlBtn4.png".
std::string button(int level) {
    return "Vemo_LS_LvlBtn" + std::to_string(level) + ".png";
}

struct Levels : Menus {
    explicit Levels(int page = 1) {
        // The page must be chosen before createScene, which builds the screen for the current
        // LSCENENO.
        LSCENENO = page;
        h.runScene(LevelScreen::createScene());
    }
    LevelScreen* screen() const { return h.layer<LevelScreen>(); }
    Node* levelButton(int level) const { return find(button(level)); }
    bool badgeShown(int level) const {
        // The badge is the button's single child. Unlocking hides it and leaves it in place, so
        // visibility decides. A missing button also gives false; tests that expect no badge should
        // check the button separately.
        const Node* b = levelButton(level);
        return b && b->getChildrenCount() == 1 && b->getChildAt(0)->isVisible();
    }
    // The panel exists while the popup is closed too, shrunk to scale 0, so finding it says
    // nothing about whether it is open.
    const Node* panel() const { return find("RVA_Pop_Popup.png"); }
    // Taps a badged level and waits until its popup is open.
    void openPopup(int level) {
        // The screen must already have run for a moment, or this tap is ignored. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        tapOn(levelButton(level));
        h.step(0.5f);
        ASSERT_EQ(panel()->getOpacity(), 254) << level;
    }
};

}  // namespace

TEST(LevelScreen, FreshStartShowsBadgesOnTheVideoLevelsOfBothPages) {
    struct Case {
        int page;
        std::vector<int> badged, open;
    };
    for (const Case& c : {Case{1, {2, 4}, {1, 3}}, Case{2, {6, 8}, {5, 7, 9}}}) {
        Levels l(c.page);
        // A picture that cannot be loaded leaves an error line in the log, so a count of zero
        // covers pictures that are not looked up by name below.
        EXPECT_EQ(l.h.logCount("\terror\t"), 0u) << "a picture of page " << c.page << " is missing";
        for (int n : c.badged) EXPECT_TRUE(l.badgeShown(n)) << n;
        for (int n : c.open) {
            // Checked first because badgeShown is also false for a button that does not exist.
            ASSERT_NE(l.levelButton(n), nullptr) << n;
            EXPECT_FALSE(l.badgeShown(n)) << n;
        }
    }
    // An unlock lasts the process: a later visit keeps the badge off.
    Menus m;
    // Set before the screen is built, as if level 4 had been unlocked on an earlier visit. The
    // index is the level number itself.
    LVLVIDCHK[4] = true;
    m.h.runScene(LevelScreen::createScene());
    const Node* pool = m.find(button(4));
    EXPECT_FALSE(pool->getChildAt(0)->isVisible());
    // Level 2 is the control: unlocking one level must not hide the badge of the other.
    EXPECT_TRUE(m.find(button(2))->getChildAt(0)->isVisible());
}

// Both pages, with their values typed in here: buttons, boards, badges, the
// home button, and the popup a badged level opens (wide screen: home at 70 - 120).
TEST(LevelScreen, PagesAndPopupStandWhereTheirTablesSay) {
    struct Button {
        int level;
        Vec2 at;
        // Empty where the level has no board picture, as on the whole second page; the test then
        // requires that none is found.
        std::optional<Vec2> board;
        bool badge;
    };
    struct Page {
        int page;
        const char* background;
        std::vector<Button> buttons;
    };
    const Page kPages[] = {
        {1,
         "Vemo_LS_BG1.jpg",
         {{1, {114, 587}, Vec2{299, 615}, false},
          {2, {905, 612}, Vec2{761, 641}, true},
          {3, {133, 184}, Vec2{236, 159}, false},
          {4, {912, 215}, Vec2{740, 155}, true}}},
        {2,
         "Vemo_LS_BG2.jpg",
         {{5, {505, 620}, {}, false},
          {6, {120, 470}, {}, true},
          {7, {120, 320}, {}, false},
          {8, {875, 470}, {}, true},
          {9, {875, 320}, {}, false}}},
    };
    struct PopupPart {
        const char* picture;
        Vec2 at;
    };
    const PopupPart kPopupParts[] = {
        {"RVA_Pop_TextL.png", {250, 240}},
        {"RVA_Pop_Watch.png", {357, 70}},
        {"RVA_Pop_Cancle.png", {148, 70}},
    };
    for (const Page& p : kPages) {
        SCOPED_TRACE(p.page);
        Levels l(p.page);
        ASSERT_NE(l.find(p.background), nullptr);
        EXPECT_EQ(l.find(p.background)->getPosition(), Vec2(512, 384));
        ASSERT_NE(l.find("UI_Home.png"), nullptr);
        EXPECT_EQ(l.find("UI_Home.png")->getPosition(), Vec2(-50, 700));
        for (const Button& b : p.buttons) {
            SCOPED_TRACE(b.level);
            const Node* n = l.levelButton(b.level);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->getPosition(), b.at);
            EXPECT_EQ(l.badgeShown(b.level), b.badge);
            const Node* board = l.find("Vemo_LS_LvlBrd" + std::to_string(b.level) + ".png");
            // Compares both ways: a listed board must exist and an unlisted one must not.
            EXPECT_EQ(board != nullptr, b.board.has_value());
            if (board && b.board) {
                EXPECT_EQ(board->getPosition(), *b.board);
            }
        }
        const Node* panel = l.panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getPosition(), Vec2(512, 384));
        EXPECT_EQ(panel->getScale(), 0);
        for (const PopupPart& part : kPopupParts) {
            const Node* n = l.find(part.picture);
            ASSERT_NE(n, nullptr) << part.picture;
            // Being children of the panel, the parts have positions relative to it and grow with
            // it.
            EXPECT_EQ(n->getParent(), panel) << part.picture;
            EXPECT_EQ(n->getPosition(), part.at) << part.picture;
        }
        // A badged level opens the popup: grown in 0.5 s over a shade faded in.
        const Button& badged = p.buttons[1];
        l.h.step(0.5f);
        // The second entry of each table is a badged level: 2 on the first page, 6 on the second.
        l.tapOn(l.levelButton(badged.level));
        l.h.step(0.25f);
        EXPECT_EQ(panel->getOpacity(), 253) << "opening";
        // Together with the quarter second above this is 0.5 s plus one frame, so the step that
        // marks the popup open has surely run.
        l.h.step(0.25f + 1.0f / 60);
        EXPECT_EQ(panel->getOpacity(), 254) << "open";
        EXPECT_FLOAT_EQ(panel->getScale(), 1);
        EXPECT_EQ(l.find("RVA_Pop_Bg.png")->getOpacity(), 255);
        EXPECT_EQ(l.find("RVA_Pop_Bg.png")->getPosition(), Vec2(512, 384));
    }
}

// Level 3 is tried by its button and by its board, since both answer the finger. Level 1 is absent
// because it switches the page instead of opening a room.
TEST(LevelScreen, LevelWithoutBadgeOpensItsRoomAfterTheBurst) {
    struct Case {
        int page, level;
        const char* picture;  // what the finger touches
    };
    for (const Case& c : {Case{1, 3, "Vemo_LS_LvlBtn3.png"}, Case{1, 3, "Vemo_LS_LvlBrd3.png"},
                          Case{2, 5, "Vemo_LS_LvlBtn5.png"}, Case{2, 7, "Vemo_LS_LvlBtn7.png"},
                          Case{2, 9, "Vemo_LS_LvlBtn9.png"}}) {
        Levels l(c.page);
        l.tapOn(c.picture);  // the screen has just appeared
        // The early tap must leave no trace, so the count of one further down belongs to the later
        // taps.
        EXPECT_EQ(l.played("ToolTapSFX.mp3"), 0u) << c.picture;
        l.h.step(0.5f);
        l.tapOn(c.picture);
        // The second tap of the pair must be swallowed: one tap sound, one burst and one change of
        // scene.
        l.tapOn(c.picture);
        EXPECT_EQ(LEVEL, c.level);
        EXPECT_EQ(l.played("ToolTapSFX.mp3"), 1u) << c.picture;
        // Either of the two burst sounds may be picked, so only their sum is fixed.
        EXPECT_EQ(l.played("PSnd1.mp3") + l.played("PSnd2.mp3"), 1u);
        EXPECT_FALSE(l.onRoom());
        l.h.step(0.5f);
        EXPECT_TRUE(l.onRoom()) << c.picture;
        // Waits on so that a second scene change would show. The two scenes counted are the level
        // selection and the room.
        l.h.step(1);
        EXPECT_EQ(l.scenesShown, 2) << c.picture;
    }
}

// Calls replace directly, which allows levels that no button on the page could set. The first page
// opens 2 and 4 but neither 1 nor 5; the second opens 5 and 9 but neither 3 nor 10.
TEST(LevelScreen, ReplaceOpensOnlyTheRoomsOfTheShownPage) {
    struct Case {
        int page, level;
        bool opens;
    };
    for (const Case& c :
         {Case{1, 2, true}, Case{1, 4, true}, Case{1, 5, false}, Case{1, 1, false},
          Case{2, 5, true}, Case{2, 9, true}, Case{2, 3, false}, Case{2, 10, false}}) {
        Levels l(c.page);
        LEVEL = c.level;
        l.screen()->replace();
        l.h.step(0.1f);
        EXPECT_EQ(l.onRoom(), c.opens) << c.page << "/" << c.level;
    }
    Levels l(1);
    // Level 3 belongs to this page, so only the empty route can keep the screen from changing.
    setRoute(3, nullptr);  // a room not built: nothing happens
    LEVEL = 3;
    l.screen()->replace();
    l.h.step(0.1f);
    EXPECT_NE(l.screen(), nullptr);
}

TEST(LevelScreen, PageSwitchOpensTheIndoorPageAndBackThereGoesToTheTitle) {
    Levels l(1);
    l.h.step(0.5f);
    // The page number changes with the tap itself, while the new scene follows within the next
    // half second.
    l.tapOn(button(1));
    EXPECT_EQ(LSCENENO, 2);
    EXPECT_EQ(LEVEL, 1);
    l.h.step(0.5f);
    ASSERT_NE(l.screen(), nullptr);
    EXPECT_NE(l.find("Vemo_LS_BG2.jpg"), nullptr);
    EXPECT_NE(l.find(button(9)), nullptr);

    // A looping sound is started by hand so that the check below shows the back key stopping it.
    l.h.audio().playEffect("BathRoom_BroomSnd.mp3", true, 1, 0, 1);
    l.h.back();
    EXPECT_EQ(LSCENENO, 1);
    EXPECT_FALSE(l.h.audio().isLooping("BathRoom_BroomSnd.mp3"));
    l.h.step(0.1f);
    EXPECT_NE(l.h.layer<MainScreen>(), nullptr);
}

TEST(LevelScreen, HomeButtonOpensTheTitleOnce) {
    Levels l(2);
    Node* home = l.find("UI_Home.png");
    l.tapOn(home);
    l.tapOn(home);
    // An opacity of 254 marks the button as used, which is how the second tap can be told from the
    // first.
    EXPECT_EQ(home->getOpacity(), 254);
    EXPECT_EQ(l.played("ButtonTapSFX.mp3"), 1u);
    l.h.step(1.5f);
    EXPECT_NE(l.h.layer<MainScreen>(), nullptr);
    EXPECT_EQ(l.scenesShown, 2);
}

TEST(LevelScreen, UnityVideoUnlocksAtOnceAndCongratulatesHalfASecondLater) {
    Levels l(1);
    // With this answer the Unity video is chosen, and the other network must not be asked to show
    // one.
    l.java->answers["UnityAdsIsReady"] = true;
    l.h.step(0.5f);
    l.openPopup(2);
    EXPECT_EQ(l.played("ToolTapSFX.mp3"), 1u);
    l.tapOn("RVA_Pop_Watch.png");
    EXPECT_EQ(l.java->count("UnityAdsShow"), 1u);
    EXPECT_EQ(l.java->count("ShowRewardedVideoAd"), 0u);
    // Before the video has been watched: the badge is already gone.
    EXPECT_FALSE(l.badgeShown(2));
    EXPECT_TRUE(LVLVIDCHK[2]);
    // Only the chosen level is unlocked, not the other badged one on the page.
    EXPECT_FALSE(LVLVIDCHK[4]);
    EXPECT_TRUE(l.h.platform().messages.empty());
    l.h.step(0.5f);
    ASSERT_EQ(l.h.platform().messages.size(), 1u);
    EXPECT_EQ(l.h.platform().messages[0], std::make_pair(kCongratulations, kUnlocked));
    // The popup has closed by the time the message appears, so the level can be tapped right away.
    EXPECT_EQ(l.panel()->getOpacity(), 255);

    l.tapOn(button(2));  // now it opens like the others
    l.h.step(0.6f);
    EXPECT_TRUE(l.onRoom());
    EXPECT_EQ(LEVEL, 2);
}

TEST(LevelScreen, NoVideoAnywhereLetsTheJavaSideSaySoAndUnlocksNothing) {
    // No answer is set, so neither network has a video and the message is left to the Java side.
    Levels l(2);
    l.h.step(0.5f);
    l.openPopup(6);
    l.tapOn("RVA_Pop_Watch.png");
    EXPECT_EQ(l.java->count("ShowMessage"), 1u);
    // A long wait shows that nothing comes late: no second message, no unlock and no
    // congratulation.
    l.h.step(1.5f);
    EXPECT_EQ(l.java->count("ShowMessage"), 1u);
    EXPECT_TRUE(l.badgeShown(6));
    EXPECT_FALSE(LVLVIDCHK[6]);
    EXPECT_TRUE(l.h.platform().messages.empty());
    EXPECT_EQ(l.panel()->getOpacity(), 255);
}

TEST(LevelScreen, FacebookVideoUnlocksWhenItsGrantIsPolled) {
    Levels l(2);
    // The Unity answer stays unset, so the choice falls to the second network.
    l.java->answers["IsRewardedLoaded"] = true;
    l.h.step(0.5f);
    l.openPopup(8);
    l.tapOn("RVA_Pop_Watch.png");
    EXPECT_EQ(l.java->count("ShowRewardedVideoAd"), 1u);
    l.h.step(2);
    EXPECT_TRUE(l.badgeShown(8));  // still watching
    // The grant is polled, so it is raised for a single frame and then withdrawn. That one frame
    // must be enough to unlock the level.
    l.java->answers["ISREWARDGRANT"] = true;
    l.h.frames(1);
    l.java->answers["ISREWARDGRANT"] = false;
    EXPECT_FALSE(l.badgeShown(8));
    EXPECT_TRUE(LVLVIDCHK[8]);
    l.h.step(0.6f);
    EXPECT_EQ(l.h.platform().messages.size(), 1u);
}

TEST(LevelScreen, WhileThePopupIsOpenLevelsAndHomeDoNothing) {
    Levels l(2);
    l.h.step(0.5f);
    l.openPopup(8);
    // Covers badged and plain levels alike. The one tap sound counted below comes from opening the
    // popup, and LEVEL must still be the 8 chosen then.
    for (int n : {5, 6, 7, 9}) l.tapOn(button(n));
    l.tapOn("UI_Home.png");
    EXPECT_EQ(l.played("ToolTapSFX.mp3"), 1u);
    EXPECT_EQ(l.played("ButtonTapSFX.mp3"), 0u);
    EXPECT_EQ(LEVEL, 8);
    l.h.step(1);
    EXPECT_NE(l.screen(), nullptr);

    l.tapOn("RVA_Pop_Cancle.png");
    EXPECT_EQ(l.panel()->getOpacity(), 253);
    // At 253 the popup still blocks the levels; the same tap works once the opacity is back at
    // 255.
    l.tapOn(button(7));  // still closing
    l.h.step(0.5f);
    EXPECT_EQ(l.panel()->getOpacity(), 255);
    EXPECT_EQ(l.find("RVA_Pop_Bg.png")->getOpacity(), 0);
    l.tapOn(button(7));
    l.h.step(0.6f);
    EXPECT_TRUE(l.onRoom());
    EXPECT_EQ(LEVEL, 7);
}

TEST(LevelScreen, BackWorksWhileThePopupIsOpen) {
    Levels l(1);
    l.h.step(0.5f);
    l.openPopup(4);
    // Unlike the home button, the back key is not held up by an open popup.
    l.h.back();
    l.h.step(0.1f);
    EXPECT_NE(l.h.layer<MainScreen>(), nullptr);
}

// A grant that arrives with no level chosen unlocks nothing yet. It is remembered, and the next
// badged level tapped uses it up in place of a video.
TEST(LevelScreen, GrantBeforeAnyChoiceOpensTheNextBadgedLevelOfThisVisit) {
    Levels l(1);
    l.java->answers["ISREWARDGRANT"] = true;
    l.h.frames(1);
    l.java->answers["ISREWARDGRANT"] = false;
    l.h.step(0.6f);
    EXPECT_TRUE(l.badgeShown(2));
    EXPECT_TRUE(l.badgeShown(4));
    EXPECT_TRUE(l.h.platform().messages.empty());
    // Looks at indices 0 to 24, so an unlock stored under a wrong number is noticed too.
    for (int n = 0; n < 25; ++n) EXPECT_FALSE(LVLVIDCHK[n]) << n;

    l.tapOn(button(4));
    // The panel stays at its closed value: the tap unlocks the level without opening the popup.
    EXPECT_EQ(l.panel()->getOpacity(), 255);  // no second video asked for
    EXPECT_FALSE(l.badgeShown(4));
    EXPECT_TRUE(LVLVIDCHK[4]);
    l.h.step(0.5f);
    EXPECT_EQ(l.h.platform().messages.size(), 1u);

    // Spent: the next badged level asks for its own video.
    l.openPopup(2);
    EXPECT_TRUE(l.badgeShown(2));
}

TEST(LevelScreen, GrantBeforeAnyChoiceIsNotCarriedToTheNextVisit) {
    {
        // The inner scope ends the first visit, fixture included, before the second begins. The
        // second sets no grant of its own, so an unlock there could only come from something left
        // over.
        Levels l(1);
        l.java->answers["ISREWARDGRANT"] = true;
        l.h.frames(1);
    }
    Levels l(1);
    l.h.step(0.5f);
    l.openPopup(2);
    // Gives a leftover grant time to act before the badge is checked.
    l.h.step(0.5f);
    EXPECT_TRUE(l.badgeShown(2));
    EXPECT_FALSE(LVLVIDCHK[2]);
}
