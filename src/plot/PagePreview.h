#pragma once
// The sheet of a print preview: the client filled light grey and the page,
// white on a black shadow 20 units wide, fitted into the client at equal
// scales with its left edge 40 pixels in. Both kinds of page draw on it.

#include "graphics/Canvas.h"

namespace vanto {

inline constexpr int kPreviewOffset = 40;  // device pixels left of the sheet
inline constexpr int kPreviewShadow = 20;  // logical units
inline constexpr Colour kPreviewBackground = Colour::rgb(192, 192, 192);

// The mapping of the sheet's 0.1 mm onto the client, y growing down from the
// sheet's top edge, or up from its bottom edge.
Mapping previewPageMapping(Size client, Size pageSize, bool yUp);

// Paints the background, the shadow and the sheet and leaves the sheet's
// mapping in force; false when the client is too small to show it.
bool drawPreviewSheet(Canvas& canvas, Size client, Size pageSize, bool yUp);

}  // namespace vanto
