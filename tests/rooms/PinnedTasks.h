#pragma once

// Plays a room's tasks from a table of values typed into the test (tools, rest places,
// offsets, targets, sounds, waits), looking only at what a player sees and hears: the
// pictures on the room layer, the hand's way, the sounds. Nothing is read from the room's
// own rows, so a wrong value there shows up here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RoomTestKit.h"

namespace rooms_test {

// A picture at its place in its parent: the room layer, or a close-up on it.
// Made by a constructor rather than as an aggregate: GCC 12 at -O3 loses track of an
// aggregate Spot inside a table's designated initialisers and warns that its string may be
// destroyed unmade.
struct Spot {
    Spot() = default;
    Spot(std::string name, engine::Vec2 place, std::optional<engine::Vec2> aimedAt = {})
        : picture(std::move(name)), at(place), aim(aimedAt) {}
    std::string picture;
    engine::Vec2 at;
    // Where on the room layer the hand points and the tool works, when that is not `at`
    // (a picture in a close-up, worked through the tap zone).
    std::optional<engine::Vec2> aim{};
    engine::Vec2 point() const { return aim.value_or(at); }
};

// One picture at several places.
inline std::vector<Spot> same(const std::string& picture, std::initializer_list<engine::Vec2> at) {
    std::vector<Spot> out;
    for (engine::Vec2 p : at) out.push_back({picture, p});
    return out;
}
// Numbered pictures, "<stem><first>.png" at the first place and on.
inline std::vector<Spot> numbered(const std::string& stem, int first,
                                  std::initializer_list<engine::Vec2> at) {
    std::vector<Spot> out;
    for (engine::Vec2 p : at) out.push_back({stem + std::to_string(first++) + ".png", p});
    return out;
}

enum class PinKind {
    Rub,    // the tool over each target until it is gone
    Spray,  // one touch of the tool on the first target runs the tool's round
    Carry,  // each target carried onto the drop zone; `tool` is the zone's tool
    Tap,    // a tap where the hand pulses
};

// One task, as the player meets it.
struct TaskPin {
    PinKind kind = PinKind::Rub;
    Spot tool{};                           // at rest, where the hand starts (Carry: ends)
    engine::Vec2 toolOffset, probeOffset;  // from the finger, while dragged
    std::vector<Spot> targets;             // in list order; the hand goes to the first
    const char* loop = nullptr;            // looped while dirt is worked
    float releaseRearm = 0;                // a tool let go: its hint is back this much later
    float nextHint = 0;                    // from the task's last touch to the next hint
                                           // (kNoHint: the level ends)
    engine::Vec2 dropZone, landing;        // Carry: tapTarget, and where an item flies
    const char* dropSound = nullptr;       // Carry: played as an item is dropped
    float nextItem = 0;                    // Carry: from a drop to the next item's hint
    bool dropZoneIsTapTarget = true;       // Carry: the zone is the room's tap zone
    bool hidesOnLanding = true;            // Carry: a landed item is hidden
    // Carry: the item hides when picked and a stand-in picture is carried and thrown.
    bool standInCarried = false;
    bool toolIsProbe = false;    // Rub: the tool's own box works the targets
    engine::Vec2 tapAt;          // Tap: where the hand pulses and the finger taps
    float landingSlack = 0.01f;  // Carry: leeway for an item that moves on as it lands (bobs)
    float pulseSlack = 0;        // Tap: more leeway for a hand set off before its thing lands
    // Spray, Carry: what the tool's own round shows, this long after the touch that starts it
    // (picked where the round stands still).
    std::vector<std::pair<float, Spot>> round{};
    // Spray, Carry: first picked and let go short of the target: back here, with this picture,
    // and hinted again releaseRearm later.
    std::optional<Spot> letGo{};
};

constexpr float kNoHint = -1;

inline TaskPin tapOn(engine::Vec2 at, float nextHint) {
    return {.kind = PinKind::Tap, .nextHint = nextHint, .tapAt = at};
}
// A tool that does its work at the first touch of its target, then runs its own round.
inline TaskPin touch(Spot tool, Spot target, float nextHint, engine::Vec2 probeOffset = {}) {
    return {.kind = PinKind::Spray,
            .tool = std::move(tool),
            .probeOffset = probeOffset,
            .targets = {std::move(target)},
            .nextHint = nextHint};
}
// The same task, its tool or item let go once first.
inline TaskPin lettingGo(TaskPin pin, Spot home, float rearm) {
    pin.letGo = std::move(home);
    pin.releaseRearm = rearm;
    return pin;
}
// A close-up's piece carried onto its own slot, where it lands and hides.
inline TaskPin piece(Spot piece, Spot slot, float nextHint, const char* dropSound) {
    const engine::Vec2 at = slot.at;
    return {.kind = PinKind::Carry,
            .tool = std::move(slot),
            .targets = {std::move(piece)},
            .nextHint = nextHint,
            .dropZone = at,
            .landing = at,
            .dropSound = dropSound,
            .dropZoneIsTapTarget = false};
}

// A close-up's four pieces, "<stem>P<k>.png" waiting in a row under it, each carried onto
// "<stem>U<k>.png" at its slot: it lands in 0.5 s and the next is hinted 1.5 s later.
inline std::vector<TaskPin> puzzle(const std::string& stem,
                                   std::initializer_list<engine::Vec2> slots, float afterLast) {
    const engine::Vec2 row[] = {{315, 75}, {480, 75}, {615, 75}, {780, 75}};
    std::vector<TaskPin> out;
    for (const engine::Vec2 slot : slots) {
        const size_t k = out.size();
        const std::string n = std::to_string(k + 1);
        out.push_back(piece({stem + "P" + n + ".png", row[k]}, {stem + "U" + n + ".png", slot},
                            k + 1 < slots.size() ? 2.0f : afterLast, "BathRoom_PutDown.mp3"));
    }
    // Let go, a piece glides back to the row.
    out.front() = lettingGo(out.front(), out.front().targets.front(), 0.5f);
    return out;
}

// The wall's close-up of the pool, the hall and the bedroom: each piece hides as it is
// picked and a stand-in is carried to its slot; the next is hinted 1 s after a drop.
inline std::vector<TaskPin> wallPuzzle(float afterLast) {
    const engine::Vec2 pieces[] = {{303, 115}, {484, 110}, {675, 122}};
    const engine::Vec2 slots[] = {{399, 461}, {624, 461}, {460, 310}};
    std::vector<TaskPin> out;
    for (size_t k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        out.push_back(piece({"Wall_Tool" + n + ".png", pieces[k]},
                            {"Wall_Use" + n + ".png", slots[k]}, k < 2 ? 1.0f : afterLast,
                            nullptr));
        out.back().standInCarried = true;
    }
    out.front() = lettingGo(out.front(), {"Wall_Tool1.png", pieces[0]}, 0.7f);
    return out;
}

// The tools of the gym, the garden, the bathroom and the kitchen, which carry the same
// values in all four; only the targets differ from room to room.
namespace panel {

constexpr engine::Vec2 kRest{1040, 150};
constexpr float kRelease = 0.5f;   // home in 0.5 s, then the hint
constexpr float kHandOver = 2.0f;  // to the finish in 0.5 s, then 1.5 s
constexpr const char* kBroomSound = "BathRoom_BroomSnd.mp3";

inline TaskPin rubbing(Spot tool, engine::Vec2 toolOffset, engine::Vec2 probeOffset,
                       std::vector<Spot> targets, const char* loop) {
    return {.tool = std::move(tool),
            .toolOffset = toolOffset,
            .probeOffset = probeOffset,
            .targets = std::move(targets),
            .loop = loop,
            .releaseRearm = kRelease,
            .nextHint = kHandOver};
}
inline TaskPin broom(std::vector<Spot> leaves) {
    return rubbing({"BathRoom_Broom.png", kRest}, {0, -75}, {0, -150}, std::move(leaves),
                   kBroomSound);
}
inline TaskPin wallBrush(std::vector<Spot> stains) {
    return rubbing({"BathRoom_WallBrush.png", {1040, 200}}, {25, -50}, {20, -125},
                   std::move(stains), kBroomSound);
}
inline TaskPin uprightBrush(std::vector<Spot> dust) {
    return rubbing({"BathRoom_BrushU.png", kRest}, {0, 25}, {0, 50}, std::move(dust), kBroomSound);
}
inline TaskPin netRemover(std::vector<Spot> nets) {
    return rubbing({"BathRoom_NetRemover.png", kRest}, {-30, 60}, {-45, 85}, std::move(nets),
                   kBroomSound);
}
inline TaskPin towel(std::vector<Spot> stains) {
    return rubbing({"BathRoom_Towel.png", kRest}, {0, 0}, {0, 0}, std::move(stains),
                   "BathRoom_TowelRubSnd.mp3");
}
inline TaskPin wiper(std::vector<Spot> marks) {
    return rubbing({"BathRoom_Wiper.png", kRest}, {-50, -100}, {-50, -200}, std::move(marks),
                   "BathRoom_MopSnd.mp3");
}
// Three sprays of 0.5 s and 1 s each, home in 0.5 s, then 1.5 s to the next hint.
inline TaskPin sprayCan(Spot trigger) {
    return {.kind = PinKind::Spray,
            .tool = {"BathRoom_SpayUse.png", kRest},
            .probeOffset = {-25, 50},
            .targets = {std::move(trigger)},
            .nextHint = 6.5f};
}
// The rubbish into the dustpan: dropped over it, each item jumps in; the next after 0.75 s.
inline TaskPin dustpan(engine::Vec2 rest, std::vector<Spot> rubbish) {
    return {.kind = PinKind::Carry,
            .tool = {"BathRoom_DustUse1.png", rest},
            .targets = std::move(rubbish),
            .nextHint = kHandOver,
            .dropZone = {1035, 195},
            .landing = {1035, 190},
            .dropSound = "BathRoom_PutDown.mp3",
            .nextItem = 1.25f};
}

}  // namespace panel

// The four tools of the hall and the laundry, which share their values.
namespace armed {

constexpr const char* kTowelSound = "HV_TowelSnd.mp3";
constexpr engine::Vec2 kRest{-72, 102};

inline TaskPin tool(Spot at, engine::Vec2 toolOffset, engine::Vec2 probeOffset,
                    std::vector<Spot> targets, float nextHint) {
    return {.tool = std::move(at),
            .toolOffset = toolOffset,
            .probeOffset = probeOffset,
            .targets = std::move(targets),
            .loop = kTowelSound,
            .releaseRearm = 0.7f,
            .nextHint = nextHint};
}
inline TaskPin cobwebTool(std::vector<Spot> cobwebs) {
    return tool({"Spider_Tool.png", kRest}, {-19, 43}, {-29, 81}, std::move(cobwebs), 1.5f);
}
inline TaskPin dustTool(std::vector<Spot> dust) {
    return tool({"CleanView_UseTool3.png", kRest}, {-5, 43}, {2, 100}, std::move(dust), 1.5f);
}
inline TaskPin stainTool(std::vector<Spot> stains) {
    return tool({"CleanView_UseTool4.png", kRest}, {0, 0}, {0, 0}, std::move(stains), 1.5f);
}
inline TaskPin waterTool(std::vector<Spot> spots, float nextHint) {
    return tool({"CleanView_UseTool5.png", {-62, 120}}, {-51, -93}, {-52, -205}, std::move(spots),
                nextHint);
}

}  // namespace armed

constexpr float kOneFrame = 1.0f / 60;
constexpr float kHandMove = 1.0f;  // a moving hint's way takes this long
// The hand is set off as a tool lands, which an ease may leave a hair short of its rest.
constexpr float kHintSlack = 1.5f;

// What the hand showed: a way from one point to another, or a pulse on one point.
struct HintSeen {
    bool seen = false;
    bool moving = false;
    engine::Vec2 from, to;
    float after = 0;  // seconds from the call to the hand's coming
};

template <class R>
struct PinnedTasks : RoomTestKit<R> {
    using RoomTestKit<R>::room;
    using RoomTestKit<R>::h;
    using RoomTestKit<R>::down;
    using RoomTestKit<R>::move;
    using RoomTestKit<R>::up;
    using RoomTestKit<R>::hint;
    using RoomTestKit<R>::reach;

    explicit PinnedTasks(bool wide = true) : RoomTestKit<R>(wide) {}

    // The node showing `s.picture` at `s.at` in its parent: a child of the room layer first,
    // else one further down (a close-up's).
    engine::Node* on(const Spot& s) const {
        std::vector<const engine::Node*> level = {room};
        while (!level.empty()) {
            std::vector<const engine::Node*> below;
            for (const engine::Node* parent : level) {
                for (engine::Node* n : testing_support::Harness::withPicture(parent, s.picture))
                    if (n->getPosition() == s.at) return n;
                for (size_t i = 0; i < parent->getChildrenCount(); ++i)
                    below.push_back(parent->getChildAt(i));
            }
            level = std::move(below);
        }
        return nullptr;
    }
    // The two hit boxes come first of the room's "CloseNormal.png" sprites: probe, tap zone.
    engine::Node* hitBox(size_t k) const {
        const auto boxes = testing_support::Harness::withPicture(room, "CloseNormal.png");
        return boxes.size() > k ? boxes[k] : nullptr;
    }
    engine::Node* probe() const { return hitBox(0); }
    engine::Node* tapZone() const { return hitBox(1); }
    static bool live(const engine::Node* n) { return n->isVisible() && n->getOpacity() > 0; }

    // Steps until the hand comes (at most `most` seconds), then watches one round of it.
    HintSeen watchHint(float most = 8) {
        HintSeen seen;
        for (; !hint(); seen.after += kOneFrame) {
            if (seen.after > most) return seen;
            h.step();
        }
        seen.seen = true;
        // The hand is first seen a little way along: its start is found from its speed, a
        // steady move from start to end in kHandMove.
        int shown = 0;
        engine::Vec2 first, perFrame;
        for (int frame = 0; frame < 120 && hint(); ++frame, h.step()) {
            const engine::Node* hand = hint();
            const engine::Vec2 at = hand->getPosition();
            if (!shown) {
                if (!hand->isVisible() || at == kParking) continue;
                first = seen.to = at;
            } else if (!hand->isVisible()) {
                seen.to = at;  // a move lands on its end point as the hand hides
                seen.from = seen.to - perFrame * (kHandMove / kOneFrame);
                return seen;
            } else if (at != seen.to) {
                if (!seen.moving) perFrame = at - first;
                seen.moving = true;
                seen.to = at;
            }
            if (++shown > 45 && !seen.moving) break;  // a pulse stays put
        }
        seen.from = seen.to;
        return seen;
    }

    static void expectNear(engine::Vec2 got, engine::Vec2 want, const char* what,
                           float slack = 0.01f) {
        EXPECT_TRUE(std::abs(got.x - want.x) < slack && std::abs(got.y - want.y) < slack)
            << what << ": (" << got.x << ", " << got.y << ") instead of (" << want.x << ", "
            << want.y << ")";
    }
    void expectWay(const HintSeen& seen, engine::Vec2 from, engine::Vec2 to) {
        ASSERT_TRUE(seen.seen) << "no hint";
        EXPECT_TRUE(seen.moving) << "the hand should move";
        expectNear(seen.from, from, "hand starts", kHintSlack);
        expectNear(seen.to, to, "hand ends", kHintSlack);
    }
    static void expectWait(float got, float want, const char* what) {
        EXPECT_NEAR(got, want, 1.5f * kOneFrame) << what;
    }

    // Plays the tasks in order, each from the hint that introduces it; returns the hint
    // that follows the last one.
    HintSeen play(const std::vector<TaskPin>& pins, HintSeen seen) {
        for (size_t i = 0; i < pins.size() && !testing::Test::HasFatalFailure(); ++i) {
            SCOPED_TRACE("task " + std::to_string(i + 1) + " of the table");
            switch (pins[i].kind) {
                case PinKind::Rub:
                    seen = rubTask(pins[i], seen);
                    break;
                case PinKind::Spray:
                    seen = sprayTask(pins[i], seen);
                    break;
                case PinKind::Carry:
                    seen = carryTask(pins[i], seen);
                    break;
                case PinKind::Tap:
                    seen = tapTask(pins[i], seen);
                    break;
            }
        }
        return seen;
    }

    // The tool's hint, its place and its offsets on a first touch; then it is let go, goes
    // home and is hinted again. Returns the tool.
    engine::Node* tryTool(const TaskPin& pin, const HintSeen& seen) {
        engine::Node* tool = on(pin.tool);
        EXPECT_NE(tool, nullptr) << pin.tool.picture << " is not at its rest place";
        if (!tool || pin.targets.empty()) return nullptr;
        expectWay(seen, pin.tool.at, pin.targets.front().point());
        const engine::Vec2 f = reach(pin.targets.front().point() - working(pin));
        down(pin.tool.at);
        move(f);
        expectNear(tool->getPosition(), f + pin.toolOffset, "tool from the finger");
        if (!pin.toolIsProbe) {
            expectNear(probe()->getPosition(), f + pin.probeOffset, "probe from the finger");
        }
        if (pin.loop) {
            EXPECT_TRUE(h.audio().isLooping(pin.loop)) << pin.loop;
        }
        if (pin.kind == PinKind::Spray) return tool;
        up(f);
        if (pin.loop) {
            EXPECT_FALSE(h.audio().isLooping(pin.loop)) << "stops when let go";
        }
        const HintSeen again = watchHint();
        expectWait(again.after, pin.releaseRearm, "hint again after a let-go");
        expectNear(tool->getPosition(), pin.tool.at, "let go, the tool is home");
        // The same way again, to what is left; it sets off as the tool lands, a frame short
        // of home.
        EXPECT_TRUE(again.moving);
        for (const Spot& s : pin.targets)
            if (engine::Node* target = on(s); target && live(target)) {
                expectNear(again.to, s.point(), "hand ends", kHintSlack);
                break;
            }
        return tool;
    }

    // Where the box that works the dirt sits from the finger.
    static engine::Vec2 working(const TaskPin& pin) {
        return pin.toolIsProbe ? pin.toolOffset : pin.probeOffset;
    }

    HintSeen rubTask(const TaskPin& pin, const HintSeen& seen) {
        if (!tryTool(pin, seen)) return {};
        down(pin.tool.at);
        engine::Vec2 f;
        for (const Spot& s : pin.targets) {
            engine::Node* target = on(s);
            EXPECT_NE(target, nullptr) << s.picture << " is not at its place";
            if (!target) continue;
            f = reach(s.point() - working(pin));
            for (int i = 0; i < 130 && live(target); ++i) move(f);
            EXPECT_FALSE(live(target)) << s.picture << " not rubbed away";
        }
        up(f);
        return nextTask(pin);
    }

    // The task's tool or item picked, carried a little way and let go. Returns the hint that
    // follows, from where the thing came back to.
    HintSeen letGoFirst(const TaskPin& pin, const HintSeen& seen) {
        const engine::Vec2 from =
            pin.kind == PinKind::Carry ? pin.targets.front().point() : pin.tool.at;
        const engine::Vec2 short_ = from + (engine::Vec2{512, 384} - from) * 0.1f;
        down(from);
        move(short_);
        up(short_);
        HintSeen again = watchHint();
        expectWait(again.after, pin.releaseRearm, "hint again after a let-go");
        engine::Node* home = on(*pin.letGo);
        EXPECT_TRUE(home && live(home)) << pin.letGo->picture << " is not back at ("
                                        << pin.letGo->at.x << ", " << pin.letGo->at.y << ")";
        // The same way again from there; it sets off as the thing lands, a hair short of it.
        EXPECT_TRUE(again.moving) << "no way shown after a let-go";
        expectNear(again.from, pin.letGo->at, "hand starts", 2 * kHintSlack);
        expectNear(again.to, seen.to, "hand ends", kHintSlack);
        again.from = pin.letGo->at;
        return again;
    }

    HintSeen sprayTask(TaskPin pin, HintSeen seen) {
        if (pin.letGo) {
            seen = letGoFirst(pin, seen);
            pin.tool = *pin.letGo;
        }
        if (!tryTool(pin, seen)) return {};
        up(pin.targets.front().point() - pin.probeOffset);
        return nextTask(pin, followRound(pin));
    }

    // Steps through the tool's round, checking it on the way; returns the time it took.
    float followRound(const TaskPin& pin) {
        float elapsed = 0;
        for (const auto& [after, s] : pin.round) {
            for (; elapsed < after; elapsed += kOneFrame) h.step();
            EXPECT_NE(on(s), nullptr) << s.picture << " is not at (" << s.at.x << ", " << s.at.y
                                      << ") " << after << " s after the touch";
        }
        return elapsed;
    }

    // The hint that follows a finished task, `elapsed` after it; at the end of the level,
    // none for a while.
    HintSeen nextTask(const TaskPin& pin, float elapsed = 0) {
        if (pin.nextHint == kNoHint) {
            const HintSeen none = watchHint(6);
            EXPECT_FALSE(none.seen) << "a hint after the last task";
            return none;
        }
        HintSeen next = watchHint();
        next.after += elapsed;
        expectWait(next.after, pin.nextHint, "the next task's hint");
        return next;
    }

    // The hand goes from the first item not yet dropped to the zone's tool; any item may
    // be picked up under the finger, so the one that came to it is followed.
    HintSeen carryTask(TaskPin pin, HintSeen seen) {
        if (pin.letGo) {
            seen = letGoFirst(pin, seen);
            pin.targets.front().picture = pin.letGo->picture;
            pin.targets.front().at = pin.letGo->at;
        }
        std::vector<std::pair<Spot, engine::Node*>> left;
        for (const Spot& s : pin.targets) {
            left.emplace_back(s, on(s));
            EXPECT_NE(left.back().second, nullptr) << s.picture << " is not at its place";
        }
        while (!left.empty() && !testing::Test::HasFatalFailure()) {
            expectWay(seen, left.front().first.point(), pin.tool.at);
            if (pin.dropZoneIsTapTarget) {
                expectNear(tapZone()->getPosition(), pin.dropZone, "drop zone");
            }
            const size_t drops = pin.dropSound ? dropsHeard(pin.dropSound) : 0;
            down(left.front().first.point());
            auto taken = left.begin();  // unless another one came to the finger
            for (auto it = left.begin(); it != left.end(); ++it)
                if (it->second && (pin.standInCarried ? !it->second->isVisible()
                                                      : it->second->getPosition() != it->first.at))
                    taken = it;
            move(pin.dropZone);
            up(pin.dropZone);
            if (pin.dropSound) {
                EXPECT_EQ(dropsHeard(pin.dropSound), drops + 1) << pin.dropSound;
            }
            // The item is where it goes 0.5 s after the drop.
            const float followed = followRound(pin);
            const float settled = std::max(followed, 0.5f + kOneFrame);
            if (settled > followed) h.step(settled - followed);
            if (engine::Node* item = pin.standInCarried ? nullptr : taken->second) {
                expectNear(item->getPosition(), pin.landing, "item lands", pin.landingSlack);
                if (pin.hidesOnLanding) {
                    EXPECT_FALSE(item->isVisible()) << taken->first.picture;
                }
            }
            left.erase(taken);
            seen = watchHint();
            seen.after += settled;
            if (!left.empty()) expectWait(seen.after, pin.nextItem, "the next item's hint");
        }
        if (pin.nextHint == kNoHint) {
            EXPECT_FALSE(seen.seen) << "a hint after the last task";
        } else {
            expectWait(seen.after, pin.nextHint, "the next task's hint");
        }
        return seen;
    }

    HintSeen tapTask(const TaskPin& pin, const HintSeen& seen) {
        EXPECT_TRUE(seen.seen && !seen.moving) << "the hand should pulse";
        expectNear(seen.from, pin.tapAt, "hand pulses", std::max(pin.pulseSlack, kHintSlack));
        this->tap(pin.tapAt);
        return nextTask(pin);
    }

    size_t dropsHeard(const char* sound) const {
        size_t n = 0;
        for (const std::string& s : h.audio().played()) n += s == sound;
        return n;
    }
};

}  // namespace rooms_test
