#pragma once
// The colour of one pixel of a rendered image, to compare with the Colour
// the scene asked for.

#include <QColor>
#include <QImage>
#include <cstdint>

#include "graphics/Colour.h"

namespace vanto::testing {

inline Colour colourAt(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return Colour::rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                       static_cast<std::uint8_t>(c.blue()));
}

}  // namespace vanto::testing
