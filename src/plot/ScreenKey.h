#pragma once
// The key the views draw on screen when "Key" (303) is on: a small white box
// at the top right of the plot naming each series and shading by a sample of
// its pen or brush. The printed pages have their own key.

#include <optional>
#include <string>
#include <vector>

#include "graphics/Canvas.h"

namespace vanto {

struct MaxMinMeanStyle;

struct KeyEntry {
    std::string caption;
    std::optional<Pen> line;      // a short line in the series' pen
    std::optional<Brush> swatch;  // else a framed square in the brush
};

// Draws the entries in client pixels, the box's top right corner at
// `topRight`; the mapping in force is left as identity. Returns the box.
Rect drawScreenKey(Canvas& canvas, Point topRight, const std::vector<KeyEntry>& entries);

// Maximum, minimum and mean, the work hatching of each shift and, when it is
// drawn, the predicted PEF line.
std::vector<KeyEntry> maxMinMeanKeyEntries(const MaxMinMeanStyle& style, bool predictedPef);
// The readings, the work hatching of each shift and the sleep shading.
std::vector<KeyEntry> intraDayKeyEntries();

}  // namespace vanto
