#pragma once
// How logical units become device pixels. Each axis on its own:
//
//   device = (logical - windowOrigin) * viewportExtent / windowExtent + viewportOrigin
//
// so x and y may have different scales, and an extent pair of opposite
// signs turns an axis round (y growing upward). Origins and extents are
// whole numbers; the scale between them is exact.

#include "graphics/Geometry.h"

namespace vanto {

struct Mapping {
    Point windowOrigin{0, 0};    // logical point that lands on viewportOrigin
    Size windowExtent{1, 1};     // logical units ...
    Point viewportOrigin{0, 0};  // device pixel
    Size viewportExtent{1, 1};   // ... per this many device pixels

    // One logical unit per device pixel, y down.
    static Mapping identity() { return {}; }
    static Mapping anisotropic(Point windowOrigin, Size windowExtent, Point viewportOrigin,
                               Size viewportExtent) {
        return {windowOrigin, windowExtent, viewportOrigin, viewportExtent};
    }
    // Equal scales on both axes: the viewport extent of the axis that would
    // be scaled more is shrunk until the scales match; each axis keeps its
    // direction and the viewport origin stays put.
    static Mapping isotropic(Point windowOrigin, Size windowExtent, Point viewportOrigin,
                             Size viewportExtent);
    // Units of 0.1 mm on a device of the given resolution, y growing upward,
    // logical (0, 0) at device (0, 0): the page lies at negative y until the
    // origins are moved.
    static Mapping tenthsOfMillimetre(double dotsPerInchX, double dotsPerInchY);

    // False when an extent is zero; such a mapping is never put in force.
    bool isValid() const {
        return windowExtent.width != 0 && windowExtent.height != 0 && viewportExtent.width != 0 &&
               viewportExtent.height != 0;
    }
    // Device pixels per logical unit, signed.
    double xScale() const { return static_cast<double>(viewportExtent.width) / windowExtent.width; }
    double yScale() const { return static_cast<double>(viewportExtent.height) / windowExtent.height; }
    bool yPointsUp() const { return yScale() < 0; }

    double deviceX(double logicalX) const {
        return (logicalX - windowOrigin.x) * xScale() + viewportOrigin.x;
    }
    double deviceY(double logicalY) const {
        return (logicalY - windowOrigin.y) * yScale() + viewportOrigin.y;
    }
    double logicalX(double deviceX) const { return (deviceX - viewportOrigin.x) / xScale() + windowOrigin.x; }
    double logicalY(double deviceY) const { return (deviceY - viewportOrigin.y) / yScale() + windowOrigin.y; }

    // Whole units, to the nearest (halves away from zero).
    Point toDevice(Point logical) const;
    Point toLogical(Point device) const;
    // Both corners mapped; the result is normalized.
    Rect toDevice(const Rect& logical) const;
    Rect toLogical(const Rect& device) const;

    friend bool operator==(const Mapping&, const Mapping&) = default;
};

}  // namespace vanto
