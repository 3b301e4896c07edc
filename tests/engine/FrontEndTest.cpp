// What every front end shares: where the frame lands on a display of any shape, the bars
// beside it, the fixed-step clock, and what changed from one frame to the next.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/backend/FrameClock.h"
#include "engine/backend/FrameDamage.h"
#include "engine/backend/FrameFit.h"
#include "engine/backend/QuadGeometry.h"
#include "engine/director/Director.h"

using namespace engine;

namespace {

struct Shape {
    const char* name;
    int width, height;
    FrameFit frame;  // x, y, width, height expected
};

// Phones on their side are 2.2:1 and wider; tablets 4:3; a phone upright is all bars.
const Shape kShapes[] = {
    {"5:3, the frame's own", 1280, 768, {0, 0, 1280, 768}},
    {"5:3 at half size", 640, 384, {0, 0, 640, 384}},
    {"near 5:3 is stretched", 1280, 780, {0, 0, 1280, 780}},
    {"16:10 is not near enough", 1920, 1200, {0, 24, 1920, 1152}},
    {"16:9", 1920, 1080, {60, 0, 1800, 1080}},
    {"2.2:1 phone on its side", 844, 390, {97, 0, 650, 390}},
    {"4:3 tablet", 1024, 768, {0, 77, 1024, 614}},
    {"phone upright", 390, 844, {0, 305, 390, 234}},
};

}  // namespace

TEST(FrameFit, KeepsTheFramesShapeOnEveryDisplay) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const FrameFit fit = fitFrame(s.width, s.height);
        EXPECT_EQ(fit.x, s.frame.x);
        EXPECT_EQ(fit.y, s.frame.y);
        EXPECT_EQ(fit.width, s.frame.width);
        EXPECT_EQ(fit.height, s.frame.height);
        // A circle of the frame stays round within what the stretch allows.
        const float aspect = static_cast<float>(fit.width) / static_cast<float>(fit.height);
        EXPECT_NEAR(aspect / kFrameAspect, 1, kExactFitTolerance + 0.002f);
        EXPECT_EQ(fit.hasBars(), fit.width != s.width || fit.height != s.height);
        // Centred: the bars on either side differ by a pixel at most.
        EXPECT_LE(std::abs(s.width - fit.width - 2 * fit.x), 1);
        EXPECT_LE(std::abs(s.height - fit.height - 2 * fit.y), 1);
    }
}

TEST(FrameFit, TouchesMapBackThroughTheFrameAndABarReachesNothing) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const FrameFit fit = fitFrame(s.width, s.height);
        for (const Vec2 design : {Vec2{0, 0}, Vec2{512, 384}, Vec2{1024, 768}, Vec2{100, 700}}) {
            const Vec2 display = fit.toDisplay(design);
            const std::optional<Vec2> back = fit.toDesign(display);
            ASSERT_TRUE(back.has_value()) << design.x << "," << design.y;
            EXPECT_NEAR(back->x, design.x, 0.01f);
            EXPECT_NEAR(back->y, design.y, 0.01f);
        }
        // The top-left display corner is the design area's top-left, or on a bar.
        const std::optional<Vec2> corner = fit.toDesign({0.5f, 0.5f});
        EXPECT_EQ(corner.has_value(), !fit.hasBars());
        if (fit.hasBars()) {
            // Off the frame a drag goes on along its edge.
            const Vec2 edge = fit.toDesignClamped({0, 0});
            EXPECT_NEAR(edge.x, 0, 0.01f);
            EXPECT_NEAR(edge.y, 768, 0.01f);
            const Vec2 far =
                fit.toDesignClamped({static_cast<float>(s.width), static_cast<float>(s.height)});
            EXPECT_NEAR(far.x, 1024, 0.01f);
            EXPECT_NEAR(far.y, 0, 0.01f);
        }
    }
    EXPECT_FALSE(fitFrame(0, 0).toDesign({0, 0}).has_value());
}

namespace {

DrawQuad solid(Color4 color, float x, float y, float w, float h, uint8_t opacity = 255) {
    DrawQuad q{nullptr, Affine::translation(x, y), w, h};
    q.color = color;
    q.opacity = opacity;
    return q;
}

// The colour of the bar vertices nearest a display point.
Color4 barColorNear(const std::vector<BarVertex>& bars, Vec2 p) {
    Color4 best{};
    float bestDistance = 1e9f;
    for (const BarVertex& v : bars) {
        const float d = std::hypot(v.position.x - p.x, v.position.y - p.y);
        if (d < bestDistance) bestDistance = d, best = v.color;
    }
    return best;
}

}  // namespace

TEST(FrameBars, CarryTheBackgroundAndItsFadeButNoSpriteAndCoverOnlyTheBars) {
    DrawList list;
    list.quads = {solid({0.2f, 0.8f, 0.4f, 1}, 0, 0, 1024, 768),
                  // A sprite at the very edge: the bars do not flicker with what moves there.
                  solid({1, 0, 0, 1}, 0, 0, 40, 768),
                  // Halfway through a fade to black.
                  solid({0, 0, 0, 1}, 0, 0, 1024, 768, 128)};
    const float fade = 1 - 128 / 255.0f;
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(width);
        const FrameFit fit = fitFrame(width, height);
        FrameBars bars;
        const std::vector<BarVertex>& v = bars.build(fit, list);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v.size() % 3, 0u);
        float area = 0;
        for (size_t i = 0; i < v.size(); i += 3) {
            const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            const Vec2 middle{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
            EXPECT_FALSE(fit.toDesign(middle).has_value()) << "a bar over the frame";
        }
        // Exactly the display less the frame.
        EXPECT_NEAR(area, static_cast<float>(width * height - fit.width * fit.height), 1.0f);
        const Color4 c = barColorNear(v, {0, 0});
        EXPECT_NEAR(c.r, 0.2f * fade * 0.7f, 0.02f);
        EXPECT_NEAR(c.g, 0.8f * fade * 0.7f, 0.02f);
        EXPECT_NEAR(c.b, 0.4f * fade * 0.7f, 0.02f);
    }
    FrameBars none;
    EXPECT_TRUE(none.build(fitFrame(1280, 768), list).empty());
}

TEST(FrameClock, FixedStepsOnAnyRealClock) {
    struct Case {
        const char* name;
        double speed;
        std::vector<double> gaps;  // real seconds between drawings
        long steps;                // steps run in all
        long most;                 // most steps after one gap
    };
    const double f = 1.0 / 60;
    const Case cases[] = {
        // A 60 Hz display with its timer's jitter: one step a drawing, never none then two.
        {"60 Hz with jitter", 1, {f + 0.002, f - 0.003, f + 0.003, f - 0.002, f}, 5, 1},
        {"144 Hz", 1, std::vector<double>(144, 1.0 / 144), 60, 1},
        {"30 Hz", 1, std::vector<double>(30, 1.0 / 30), 60, 2},
        {"four times the speed", 4, std::vector<double>(60, f), 240, 4},
        // A stalled window catches up a tenth of a second, not the whole stall.
        {"a stall", 1, {f, 2.0, f}, 8, 6},
        {"time going backwards counts as none", 1, {-1.0, f}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameClock clock(c.speed);
        long steps = 0, most = 0;
        for (double gap : c.gaps) {
            clock.elapse(gap);
            long now = 0;
            while (clock.takeStep()) ++now;
            steps += now;
            most = std::max(most, now);
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(most, c.most);
    }
}

TEST(FrameClock, OwedStepsAreRunExactlyAndForgottenTimeIsNotGameTime) {
    FrameClock clock;
    clock.owe(3);
    clock.elapse(0.4 / 60);  // less than half a step more: not a step of its own
    int steps = 0;
    while (clock.takeStep()) ++steps;
    EXPECT_EQ(steps, 3);
    clock.elapse(0.09);
    clock.forget();
    EXPECT_FALSE(clock.takeStep());
    EXPECT_EQ(FrameClock::stepsIn(1.0), 60);
    EXPECT_EQ(FrameClock::stepsIn(20.0), 1200);
}

namespace {

DrawQuad square(float x, float y, float side = 64) {
    DrawQuad q;
    q.transform = Affine::translation(x, y);
    q.width = q.height = side;
    q.color = {0.5f, 0.5f, 0.5f, 1};
    return q;
}

// Whether the damage covers the pixels of `q` on a 1024 x 768 frame (design units are
// pixels there, y flipped).
bool covered(const FrameDamage& damage, const DrawQuad& q) {
    const Rect box = q.transform.applyToRect({{0, 0}, {q.width, q.height}});
    const float top = 768 - box.maxY(), bottom = 768 - box.minY();
    for (const FrameDamage::PixelRect& r : damage.rects())
        if (r.x <= box.minX() && r.x + r.width >= box.maxX() && r.y <= top &&
            r.y + r.height >= bottom)
            return true;
    return false;
}

}  // namespace

// A GL window samples the nearest texel where that gives the very pixels linear filtering
// gives: texels one to a pixel, standing straight, on whole pixels.
TEST(QuadGeometry, TexelsLieOnPixelsOnlyWhenOneToAPixelStraightAndOnWholePixels) {
    struct Row {
        const char* name;
        Affine transform;
        bool flipX;
        TexelSpace texels;
        bool onPixels;
    };
    const TexelSpace own = TexelSpace::whole(64, 32);
    // In a page, 100 texels from its left and 40 from its top.
    const TexelSpace inPage{1024, 512, 100, 40, 64, 32, {}, false};
    const float a = 0.001f;  // the title's wobble: a hair of a degree in a frame
    const Row rows[] = {
        {"own texture, at its size", Affine::translation(200, 300), false, own, true},
        {"in a page", Affine::translation(200, 300), false, inPage, true},
        {"mirrored", Affine::translation(200, 300), true, inPage, true},
        {"a hair off a whole pixel", Affine::translation(200.0002f, 300), false, own, true},
        {"half a pixel off", Affine::translation(200.5f, 300), false, own, false},
        {"grown", {1.25f, 0, 0, 1, 200, 300}, false, own, false},
        {"squashed by a hair", {1, 0, 0, 0.999f, 200, 300}, false, own, false},
        {"turned by a hair",
         {std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 200, 300},
         false,
         own,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DrawQuad q;
        q.transform = row.transform;
        q.width = 64;
        q.height = 32;
        q.flipX = row.flipX;
        const auto corners = quadCorners(q, row.texels, 1024, 768);
        EXPECT_EQ(texelsOnPixels(corners, row.texels.textureWidth, row.texels.textureHeight),
                  row.onPixels);
    }
}

// The window and the browser draw only what changed: every change of a quad damages where
// it was and where it is, and leaves alone what did not change.
TEST(FrameDamage, EveryChangeOfAQuadDamagesWhereItWasAndIs) {
    struct Row {
        const char* change;
        std::function<void(DrawList&)> make;
        bool movesTheQuad;  // its place after differs
    };
    const Row rows[] = {
        {"moved", [](DrawList& l) { l.quads[1].transform.tx += 100; }, true},
        {"faded", [](DrawList& l) { l.quads[1].opacity = 100; }, false},
        {"tinted", [](DrawList& l) { l.quads[1].color.g = 1; }, false},
        {"flipped", [](DrawList& l) { l.quads[1].flipX = true; }, false},
        {"turned", [](DrawList& l) { l.quads[1].transform.b = 0.2f; }, false},
        {"added light", [](DrawList& l) { l.quads[1].additive = true; }, false},
        {"another part of its sheet",
         [](DrawList& l) {
             l.quads[1].source = {{0, 0}, {8, 8}};
         },
         false},
        {"gone", [](DrawList& l) { l.quads.erase(l.quads.begin() + 1); }, false},
        {"come", [](DrawList& l) { l.quads.insert(l.quads.begin() + 1, square(300, 300)); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        DrawList before;
        before.quads = {square(10, 10), square(300, 300), square(800, 600)};
        FrameDamage damage;
        damage.update(before, 1024, 768);
        EXPECT_TRUE(damage.whole());  // the first frame is drawn whole
        damage.update(before, 1024, 768);
        EXPECT_TRUE(damage.none());
        DrawList after = before;
        row.make(after);
        damage.update(after, 1024, 768);
        ASSERT_FALSE(damage.none());
        EXPECT_FALSE(damage.whole());
        EXPECT_TRUE(covered(damage, before.quads[1]));
        if (row.movesTheQuad) {
            EXPECT_TRUE(covered(damage, after.quads[1]));
        }
        // The quads that stayed as they were are not drawn again.
        EXPECT_FALSE(covered(damage, before.quads[0]));
        EXPECT_FALSE(covered(damage, before.quads[2]));
    }
}

TEST(FrameDamage, ANewSizeAFadeOverAllOrAFreshStartDrawsTheWholeFrame) {
    DrawList list;
    list.quads = {square(10, 10), square(300, 300)};
    FrameDamage damage;
    damage.update(list, 1024, 768);
    damage.update(list, 1280, 768);
    EXPECT_TRUE(damage.whole());
    damage.invalidate();
    damage.update(list, 1280, 768);
    EXPECT_TRUE(damage.whole());
    // A fade to black over the whole frame.
    DrawList fading = list;
    fading.quads.push_back(square(0, 0, 1024));
    fading.quads.back().transform.d = 0.75f;
    damage.update(fading, 1280, 768);
    EXPECT_TRUE(damage.whole());
    ASSERT_EQ(damage.rects().size(), 1u);
    EXPECT_EQ(damage.rects()[0].width, 1280);
}

// Parts are joined only where one rectangle draws no more than the two apart: a title's
// wobble and a child's breath a corner apart stay two parts, not the box around both.
TEST(FrameDamage, PartsJoinOnlyWhereThatDrawsFewerPixels) {
    struct Row {
        const char* layout;
        float ax, ay, as, bx, by, bs;  // two squares that change: place and side
        size_t parts;
    };
    const Row rows[] = {
        {"a corner apart", 100, 100, 200, 290, 290, 200, 2},
        {"far apart", 10, 10, 50, 800, 600, 50, 2},
        {"one inside the other", 100, 100, 300, 150, 150, 50, 1},
        {"side by side", 100, 100, 200, 300, 100, 200, 1},
        {"mostly on each other", 100, 100, 200, 120, 110, 200, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        DrawList before;
        before.quads = {square(row.ax, row.ay, row.as), square(row.bx, row.by, row.bs)};
        FrameDamage damage;
        damage.update(before, 1024, 768);
        DrawList after = before;
        for (DrawQuad& q : after.quads) q.opacity = 100;
        damage.update(after, 1024, 768);
        ASSERT_FALSE(damage.whole());
        EXPECT_EQ(damage.rects().size(), row.parts);
        long drawn = 0;
        for (const FrameDamage::PixelRect& r : damage.rects()) drawn += long(r.width) * r.height;
        // Never more than the two apart and a part's own cost.
        const long apart =
            long(row.as + 2) * long(row.as + 2) + long(row.bs + 2) * long(row.bs + 2);
        EXPECT_LE(drawn, apart + FrameDamage::kPartCost);
        for (const DrawQuad& q : before.quads) EXPECT_TRUE(covered(damage, q));
    }
}
