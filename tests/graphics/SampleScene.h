#pragma once
// A small drawing with every primitive, drawn in a y-up anisotropic mapping
// that fills the given size. At 400 x 300 pixels the device positions below
// hold exactly; the tests of both canvases check them.

#include "graphics/Canvas.h"

namespace vanto::sample {

inline constexpr Size deviceSize{400, 300};
inline constexpr Colour red = Colour::rgb(255, 0, 0);
inline constexpr Colour blue = Colour::rgb(0, 0, 255);
inline constexpr Colour cyan = Colour::rgb(0, 255, 255);
inline constexpr Colour olive = Colour::rgb(164, 164, 0);
inline constexpr Colour grey = Colour::rgb(128, 128, 128);
inline constexpr Colour green = Colour::rgb(0, 160, 0);
inline constexpr Colour yellow = Colour::rgb(255, 255, 0);

// Device rectangles (right and bottom excluded) at 400 x 300.
inline constexpr Rect redRectangle{20, 20, 100, 90};
inline constexpr Rect forwardHatch{120, 20, 180, 90};
inline constexpr Rect backwardHatch{200, 20, 260, 90};
inline constexpr Rect crossHatch{280, 20, 340, 90};
inline constexpr Rect opaqueHatch{350, 20, 390, 90};
inline constexpr int dashDotDotRow = 110;  // from x 20 to 380
inline constexpr Rect clip{140, 185, 200, 225};
inline constexpr Rect clippedRectangle{130, 180, 220, 230};
// Text reference points.
inline constexpr Point leftTop{20, 245};
inline constexpr Point centreBaseline{200, 268};
inline constexpr Point rightBottom{380, 290};

// x: 2000 logical units across, y: 600 up from the bottom.
Mapping sceneMapping(Size size);
void drawScene(Canvas& canvas, Size size);

}  // namespace vanto::sample
