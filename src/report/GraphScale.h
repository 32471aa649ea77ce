#pragma once
// What the report's graphs share: a linear value scale on a vertical stretch
// of the page, its labels and ticks, and the series lines.

#include <string>
#include <vector>

#include "report/ReportGrid.h"

namespace vanto {

// Values from `bottom` to `top` on the logical y from `yBottom` up to `yTop`
// (yTop < yBottom: the page's y grows downward).
struct ValueScale {
    double bottom = 0;
    double top = 1;
    int yBottom = 0;
    int yTop = 0;
    int toY(double value) const;
};

// PEF scale limits around the smallest and largest value: 20 x (smallest
// div 20 - 1) to 20 x (largest div 20 + 1).
int pefScaleBottom(double smallest);
int pefScaleTop(double largest);

// The label step: `step` or the smallest multiple of it whose labels, one
// `labelHeight` tall, do not touch on the scale.
int labelStep(const ValueScale& scale, int step, int labelHeight);

// Labels (small font, right-aligned left of `axisX`) and ticks at every
// multiple of the step; returns the values labelled.
std::vector<int> drawValueLabels(ReportGrid& grid, const ValueScale& scale, int axisX, int step,
                                 const std::string& suffix = {});

// A point of a series; `drawn` is false for points that rest on too few values.
struct SeriesPoint {
    int x = 0;
    double value = 0;
    bool drawn = false;
};

enum class SeriesStyle { Work, Rest };

// A line through the drawn points (skipping the others) with a mark at each.
void drawSeries(ReportGrid& grid, const ValueScale& scale, const std::vector<SeriesPoint>& points,
                SeriesStyle style);
// A short sample of the series' line and mark, then the text.
void drawSeriesKey(ReportGrid& grid, double line, double column, SeriesStyle style, const std::string& text);

}  // namespace vanto
