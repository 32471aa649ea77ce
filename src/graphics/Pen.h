#pragma once
// The pen outlines shapes and draws lines.

#include "graphics/Colour.h"

namespace vanto {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    // In logical units, taken through the mapping's x scale (at least one
    // device pixel); 0 is always exactly one device pixel, at any mapping.
    int width = 0;
    Colour colour = Colour::black();

    static Pen none() { return {PenStyle::Null, 0, Colour::black()}; }
    static Pen solid(Colour colour, int width = 0) { return {PenStyle::Solid, width, colour}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

}  // namespace vanto
