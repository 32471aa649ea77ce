/*
 * Maps values to pixels and draws the value labels, curves and key of a graph. A caller builds a
 * ValueScale, asks labelStep for a spacing the font allows, and passes the same scale to
 * drawValueLabels and drawSeries, which keeps labels and points in line. The key shares its pen
 * and mark helpers with the curves, so a style looks alike in both.
 */
#include "report/GraphScale.h"

#include <algorithm>
#include <cmath>

namespace vanto {

// The sign of yTop - yBottom lets this work with y growing downwards. Equal bounds would divide by
// zero, so they give yBottom. Values outside the bounds are not held back; a caller that needs
// them hidden must clip.
int ValueScale::toY(double value) const {
    if (top == bottom) {
        return yBottom;
    }
    return yBottom + static_cast<int>(std::lround((value - bottom) / (top - bottom) * (yTop - yBottom)));
}

// Goes one whole step below the multiple of 20 at or under the value: 387 gives 360 and 400 gives
// 380.
int pefScaleBottom(double smallest) {
    return 20 * (static_cast<int>(smallest) / 20 - 1);
}

// Ends above the value even when it is a multiple of 20: 387 gives 400 and 400 gives 420.
int pefScaleTop(double largest) {
    return 20 * (static_cast<int>(largest) / 20 + 1);
}

int labelStep(const ValueScale& scale, int step, int labelHeight) {
    step = std::max(1, step);
    const double range = scale.top - scale.bottom;
    const int height = std::abs(scale.yBottom - scale.yTop);
    if (range <= 0 || height <= 0) {
        return step;
    }
    // On a scale of 60 over 120 pixels with labels 50 high, a step of 20 gets 40 pixels, so 40
    // with its 80 pixels is chosen. The loop also ends once the step spans the range, even if the
    // label is taller than the scale.
    int chosen = step;
    // Each label needs its own height on the scale.
    while (chosen / range * height < labelHeight && chosen < range) {
        chosen += step;
    }
    return chosen;
}

std::vector<int> drawValueLabels(ReportGrid& grid, const ValueScale& scale, int axisX, int step,
                                 const std::string& suffix) {
    std::vector<int> labelled;
    Canvas& canvas = grid.canvas();
    grid.useFont(ReportFont::Small);
    const int tick = std::max(1, grid.cellWidth() / 2);
    // Starts at the first multiple of the step not below the bottom: 360 with a step of 50 starts
    // at 400. The step must be above 0, as labelStep ensures, or the loop would not advance.
    const int first = static_cast<int>(std::ceil(scale.bottom / step)) * step;
    for (int value = first; value <= scale.top + 1e-9; value += step) {
        const int y = scale.toY(value);
        canvas.setPen(Pen::solid(Colour::black()));
        canvas.moveTo({axisX - tick, y});
        canvas.lineTo({axisX, y});
        canvas.text({axisX - tick - tick / 2, y - canvas.characterHeight() / 2},
                    std::to_string(value) + suffix, {HorizontalAlign::Right, VerticalAlign::Top});
        labelled.push_back(value);
    }
    return labelled;
}

namespace {

Pen seriesPen(const ReportGrid& grid, SeriesStyle style) {
    if (style == SeriesStyle::Work) {
        return Pen::solid(Colour::black(), std::max(1, grid.lineHeight() / 10));
    }
    // One device pixel wide keeps the dashes on every device.
    return Pen{PenStyle::Dash, 0, Colour::black()};
}

void drawMark(ReportGrid& grid, Point at, SeriesStyle style) {
    Canvas& canvas = grid.canvas();
    const int half = std::max(1, grid.lineHeight() / 5);
    const Rect box{at.x - half, at.y - half, at.x + half + 1, at.y + half + 1};
    canvas.setPen(Pen::solid(Colour::black()));
    if (style == SeriesStyle::Work) {
        canvas.setBrush(Brush::solid(Colour::black()));
        canvas.rectangle(box);
    } else {
        // The white fill covers the line beneath, so the mark reads as an open ring; this is why
        // drawSeries draws the marks after the line.
        canvas.setBrush(Brush::solid(Colour::white()));
        canvas.ellipse(box);
    }
}

}  // namespace

void drawSeries(ReportGrid& grid, const ValueScale& scale, const std::vector<SeriesPoint>& points,
                SeriesStyle style) {
    std::vector<Point> line;
    // Undrawn points are dropped before joining, so the line runs straight between the drawn
    // neighbours, and a lone point gets a mark without a line.
    for (const SeriesPoint& point : points) {
        if (point.drawn) {
            line.push_back({point.x, scale.toY(point.value)});
        }
    }
    Canvas& canvas = grid.canvas();
    if (line.size() > 1) {
        canvas.setPen(seriesPen(grid, style));
        canvas.polyline(line);
    }
    for (Point at : line) {
        drawMark(grid, at, style);
    }
}

void drawSeriesKey(ReportGrid& grid, double line, double column, SeriesStyle style, const std::string& text) {
    Canvas& canvas = grid.canvas();
    // Half a line down puts the sample level with the middle of its text row.
    const int y = grid.y(line + 0.5);
    canvas.setPen(seriesPen(grid, style));
    canvas.polyline({Point{grid.x(column), y}, Point{grid.x(column + 6), y}});
    drawMark(grid, {grid.x(column + 3), y}, style);
    grid.text(line, column + 7, text);
}

}  // namespace vanto
