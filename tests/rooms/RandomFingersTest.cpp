#include <gtest/gtest.h>

#include "GardenPlayer.h"
#include "LaundryPlayer.h"
#include "RepairRoomPlayer.h"
#include "rooms/bathroom/BathRoom.h"
#include "rooms/kitchen/Kitchen.h"

using namespace engine;

namespace {

// What the test needs of a room's player: how far the room is, whether it is done, and the
// current task played by its hints.
template <class P>
struct Progress;

template <class R>
struct Progress<rooms_test::RepairRoomPlayer<R>> {
    using P = rooms_test::RepairRoomPlayer<R>;
    static int at(const P& p) { return p.room->currentTask(); }
    static bool done(const P& p) { return at(p) >= R::kTaskCount; }
    static void playOn(P& p) { p.playUntil(at(p) + 1); }
};

template <>
struct Progress<rooms_test::GardenPlayer> {
    using P = rooms_test::GardenPlayer;
    static int at(const P& p) { return p.garden->currentTask(); }
    static bool done(const P& p) { return at(p) >= Garden::kTaskCount; }
    static void playOn(P& p) {
        p.waitUntilArmed(12);
        ASSERT_TRUE(p.armed()) << "locked at task " << at(p) + 1;
        p.play(at(p));
        p.waitUntilArmed(12);
    }
};

template <>
struct Progress<rooms_test::LaundryPlayer> {
    using P = rooms_test::LaundryPlayer;
    static int at(const P& p) { return p.room->taskStep; }
    static bool done(const P& p) { return p.finished(); }
    static void playOn(P& p) { p.playUntil(at(p) + 1); }
};

template <class P>
struct RandomFingers : testing::Test {};

using Players =
    testing::Types<rooms_test::RepairRoomPlayer<BathRoom>, rooms_test::RepairRoomPlayer<Kitchen>,
                   rooms_test::GardenPlayer, rooms_test::LaundryPlayer>;
TYPED_TEST_SUITE(RandomFingers, Players);

}  // namespace

// A child's random taps and drags before every task never leave the room locked: each task
// can still be played, and the level ends with the next-level button on screen.
TYPED_TEST(RandomFingers, BetweenTheTasksNeverLeaveTheRoomLocked) {
    using Played = Progress<TypeParam>;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        TypeParam p;
        for (int round = 0; round < 60 && !Played::done(p); ++round) {
            const int before = Played::at(p);
            p.fidget(seed * 100 + static_cast<uint32_t>(round), 8);
            Played::playOn(p);
            if (testing::Test::HasFatalFailure()) return;
            ASSERT_TRUE(Played::done(p) || Played::at(p) != before)
                << "stuck at task " << before << " after random fingers";
        }
        ASSERT_TRUE(Played::done(p));
        p.h.step(4);
        EXPECT_EQ(p.room->nextLevelButton->getPosition(), Vec2(1070, 680));
    }
}
