#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Fixed 1/60 s frames add up float error: a time within this of its end has reached it (a
// timer, an action, a transition).
constexpr float kTimeEpsilon = 1e-4f;

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    // What hypotf works out (in double, one rounding), without the call: the autoplay
    // player measures every sprite every frame.
    float length() const { return static_cast<float>(std::sqrt(double{x} * x + double{y} * y)); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;
    constexpr bool operator==(const Size&) const = default;
};

// The design area every scene is laid out in (screen design coordinates, origin bottom left).
inline constexpr Size kDesignSize{1024, 768};

// Axis-aligned rectangle; containment and intersection include the edges.
struct Rect {
    Vec2 origin;
    Size size;

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    Vec2 center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
    // A zero or negative side makes it empty, and an empty rectangle contains and meets nothing,
    // not even its own origin.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool containsPoint(Vec2 p) const {
        return !isEmpty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersectsRect(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && maxX() >= r.minX() && r.maxX() >= minX() &&
               maxY() >= r.minY() && r.maxY() >= minY();
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        // Order matters: translation(10, 0) times a scale by 2 sends x = 3 to 16, the other order
        // to 26.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        const float det = a * d - b * c;
        // A transform that flattens the plane, such as a zero scale, has no inverse; the all-zero
        // result sends every point to the origin instead of dividing by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset goes through the inverted linear part too: scale 2 with tx 10 gives ia 0.5
        // and tx -5, so 16 goes back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned box of rect r after this transform.
    Rect applyToRect(const Rect& r) const {
        // Two corners are not enough once there is rotation: a 2 by 2 square turned 45 degrees
        // needs a box about 2.83 wide.
        const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                           apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {{x0, y0}, {x1 - x0, y1 - y0}};
    }
};

struct Color4 {
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace engine
