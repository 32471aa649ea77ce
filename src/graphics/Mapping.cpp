/*
 * Builds mappings and carries points and rectangles between logical and device space. Point
 * conversions work each axis in double and round only the result. Rectangle conversions send both
 * corners through them, then reorder the corners, because a negative scale swaps the sides.
 */
#include "graphics/Mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vanto {

namespace {

int nearest(double value) {
    return static_cast<int>(std::lround(value));
}

int withSignOf(int magnitude, int sign) {
    return sign < 0 ? -magnitude : magnitude;
}

}  // namespace

// An invalid mapping comes back unchanged, before any scale divides by a zero extent. Window {100,
// 100} with viewport {200, -50} has magnitudes 2 and 0.5, so the viewport becomes {50, -50}.
Mapping Mapping::isotropic(Point windowOrigin, Size windowExtent, Point viewportOrigin, Size viewportExtent) {
    Mapping mapping{windowOrigin, windowExtent, viewportOrigin, viewportExtent};
    if (!mapping.isValid()) {
        return mapping;
    }
    const double xMagnitude = std::abs(mapping.xScale());
    const double yMagnitude = std::abs(mapping.yScale());
    if (xMagnitude > yMagnitude) {
        // At least 1, since rounding a tiny extent to 0 would make the mapping invalid.
        const int width =
            std::max(1, nearest(std::abs(static_cast<double>(windowExtent.width)) * yMagnitude));
        mapping.viewportExtent.width = withSignOf(width, viewportExtent.width);
    } else if (yMagnitude > xMagnitude) {
        const int height =
            std::max(1, nearest(std::abs(static_cast<double>(windowExtent.height)) * xMagnitude));
        mapping.viewportExtent.height = withSignOf(height, viewportExtent.height);
    }
    return mapping;
}

// At 96 dpi, 2540 units (ten inches) span 960 pixels.
Mapping Mapping::tenthsOfMillimetre(double dotsPerInchX, double dotsPerInchY) {
    // 254 tenths of a millimetre to the inch; the resolution is kept to 0.1 dpi.
    return {{0, 0}, {2540, 2540}, {0, 0}, {nearest(dotsPerInchX * 10), -nearest(dotsPerInchY * 10)}};
}

Point Mapping::toDevice(Point logical) const {
    return {nearest(deviceX(logical.x)), nearest(deviceY(logical.y))};
}

Point Mapping::toLogical(Point device) const {
    return {nearest(logicalX(device.x)), nearest(logicalY(device.y))};
}

Rect Mapping::toDevice(const Rect& logical) const {
    return Rect::fromCorners(toDevice(Point{logical.left, logical.top}),
                             toDevice(Point{logical.right, logical.bottom}))
        .normalized();
}

Rect Mapping::toLogical(const Rect& device) const {
    return Rect::fromCorners(toLogical(Point{device.left, device.top}),
                             toLogical(Point{device.right, device.bottom}))
        .normalized();
}

}  // namespace vanto
