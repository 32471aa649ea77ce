#pragma once
// The brush fills the inside of rectangles, ellipses and polygons.

#include <array>
#include <cstdint>

#include "graphics/Colour.h"

namespace vanto {

enum class BrushStyle {
    Null,              // nothing is filled
    Solid,             // the brush colour
    ForwardDiagonal,   // hatch lines from upper left to lower right: "\\\\"
    BackwardDiagonal,  // hatch lines from lower left to upper right: "////"
    DiagonalCross,     // both diagonals: "XXXX"
    Pattern            // an 8 x 8 monochrome pattern in two colours
};

// One byte per pattern row, top row first; bit 7 is the leftmost pixel.
using BrushPattern = std::array<std::uint8_t, 8>;

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    // Solid colour, hatch line colour, or pattern colour for set bits.
    Colour colour = Colour::white();
    // Pattern colour for clear bits. Hatches leave the space between their
    // lines untouched, or fill it with the canvas's background colour when
    // the background mode is opaque.
    Colour patternBackground = Colour::white();
    BrushPattern pattern{};

    static Brush none() { return {BrushStyle::Null, Colour::white(), Colour::white(), {}}; }
    static Brush solid(Colour colour) { return {BrushStyle::Solid, colour, Colour::white(), {}}; }
    static Brush hatch(BrushStyle hatchStyle, Colour colour) {
        return {hatchStyle, colour, Colour::white(), {}};
    }
    static Brush patterned(const BrushPattern& bits, Colour foreground, Colour background) {
        return {BrushStyle::Pattern, foreground, background, bits};
    }
    bool isHatch() const {
        return style == BrushStyle::ForwardDiagonal || style == BrushStyle::BackwardDiagonal ||
               style == BrushStyle::DiagonalCross;
    }
    friend bool operator==(const Brush&, const Brush&) = default;
};

}  // namespace vanto
