/*
 * Draws a fixed scene through the Canvas interface, so the same calls can go to different
 * canvases. It sets the mapping once and then works in logical units, changing pen, brush and
 * background between shapes; settings carry over until replaced. The canvas should arrive in its
 * default state, since the first rectangle uses the pen it finds. The last font, pen and
 * background settings remain in force on return.
 */
#include "SampleScene.h"

namespace vanto::sample {

Mapping sceneMapping(Size size) {
    // The device origin is the bottom left corner and the negative height makes y run up. At 400 x
    // 300, x is divided by 5 and y becomes 300 - y / 2.
    return Mapping::anisotropic({0, 0}, {2000, 600}, {0, size.height}, {size.width, -size.height});
}

void drawScene(Canvas& canvas, Size size) {
    canvas.setMapping(sceneMapping(size));

    canvas.setBrush(Brush::solid(red));
    canvas.rectangle({100, 560, 500, 420});

    canvas.setPen(Pen::none());
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setBrush(Brush::hatch(BrushStyle::ForwardDiagonal, cyan));
    canvas.rectangle({600, 560, 900, 420});
    canvas.setBrush(Brush::hatch(BrushStyle::BackwardDiagonal, olive));
    canvas.rectangle({1000, 560, 1300, 420});
    canvas.setBrush(Brush::hatch(BrushStyle::DiagonalCross, grey));
    canvas.rectangle({1400, 560, 1700, 420});
    // An opaque background fills the gaps between the hatch lines with yellow, unlike the three
    // transparent hatches before it.
    canvas.setBackgroundMode(BackgroundMode::Opaque);
    canvas.setBackgroundColour(yellow);
    canvas.setBrush(Brush::hatch(BrushStyle::ForwardDiagonal, blue));
    canvas.rectangle({1750, 560, 1950, 420});
    // Keeps yellow out of the dashed lines and texts that follow. The colour itself stays set and
    // returns with the opaque text at the end.
    canvas.setBackgroundMode(BackgroundMode::Transparent);

    canvas.setPen({PenStyle::DashDotDot, 0, red});
    canvas.moveTo({100, 380});
    canvas.lineTo({1900, 380});

    canvas.setPen({PenStyle::Solid, 10, blue});
    canvas.polyline({{100, 300}, {400, 360}, {700, 300}, {1000, 360}});

    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(
        Brush::patterned({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, grey, Colour::white()));
    canvas.polygon({{1100, 300}, {1500, 360}, {1300, 240}});

    canvas.setBrush(Brush::solid(green));
    canvas.ellipse({1600, 360, 1900, 240});

    canvas.setPen({PenStyle::Dash, 0, Colour::black()});
    canvas.setBrush(Brush::none());
    // The corner size of 100 by 40 logical units is 20 by 20 pixels at 400 x 300, because the axes
    // have different scales.
    canvas.roundedRectangle({100, 230, 600, 150}, {100, 40});

    canvas.save();
    canvas.setClipRect({700, 230, 1000, 150});
    canvas.setPen(Pen::none());
    canvas.setBrush(Brush::solid(blue));
    // Reaches beyond the clip on all four sides, so clipping affects every edge. The restore then
    // brings back the dashed pen and empty brush along with the unclipped state.
    canvas.rectangle({650, 240, 1100, 140});
    canvas.restore();

    canvas.setFont({"Arial", 24, 0, 400, false, false});
    canvas.text({100, 110}, "Left Top");
    // Measured after setFont, as the result depends on the current font. It is in logical units
    // and can be added to the coordinates directly.
    const Size extent = canvas.textExtent("Left Top");
    canvas.setPen(Pen::solid(red));
    canvas.moveTo({100, 110 - extent.height});
    canvas.lineTo({100 + extent.width, 110 - extent.height});
    canvas.text({1000, 64}, "Centre Baseline", {HorizontalAlign::Centre, VerticalAlign::Baseline});
    canvas.text({1900, 20}, "Right Bottom", {HorizontalAlign::Right, VerticalAlign::Bottom});

    canvas.setFont({"Times New Roman", 24, 0, 700, true, true});
    canvas.setBackgroundMode(BackgroundMode::Opaque);
    canvas.text({1350, 230}, "Opaque");
}

}  // namespace vanto::sample
