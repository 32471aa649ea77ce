#pragma once
// Points, sizes and rectangles in whole units. Logical drawing coordinates
// are integers: layouts round to the nearest unit themselves, so what is
// drawn where can be asserted exactly.

#include <algorithm>

namespace vanto {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Extents may be negative where a direction is meant (mapping extents).
struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Two opposite corners, in any order: with y pointing up the "top" of a
// rectangle is often its larger y.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect fromCorners(Point a, Point b) { return {a.x, a.y, b.x, b.y}; }
    // The same rectangle with left <= right and top <= bottom.
    Rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vanto
