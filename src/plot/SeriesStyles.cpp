/*
 * Turns a region's stored hatch kind into a canvas brush, with the colour chosen separately so one
 * region can serve differently coloured outputs.
 */
#include "plot/SeriesStyles.h"

namespace vanto {

Brush regionHatchBrush(const RegionBrush& region, std::optional<Colour> colour) {
    BrushStyle style = BrushStyle::ForwardDiagonal;
    switch (region.hatch) {
        case RegionHatch::ForwardDiagonal:
            style = BrushStyle::ForwardDiagonal;
            break;
        case RegionHatch::BackwardDiagonal:
            style = BrushStyle::BackwardDiagonal;
            break;
        case RegionHatch::DiagonalCross:
            style = BrushStyle::DiagonalCross;
            break;
    }
    // Without an override the region's own colour is used.
    return Brush::hatch(style, colour.value_or(region.colour));
}

}  // namespace vanto
