/*
 * Draws two stacked plots over one shared axis, PEF above and DV below. The frame lines set the
 * pixel geometry first; the scales are then fitted to the averages, and `points` turns each
 * average into a slot position that drawSeries plots against one of the scales. Frames, value
 * labels and reference lines go down before the series, so that the curves lie on top. The points
 * and the labels under the axis use the same slot arithmetic, which must stay alike in both
 * places.
 */
#include "report/DayIndexGraph.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "report/GraphScale.h"
#include "summaries/GraphData.h"

namespace vanto {

namespace {

constexpr int kSlots = kWorkDayIndexes + kRestDayIndexes;

bool isDrawn(const DayIndexAverage& average, bool qualityControl) {
    return average.dayCount > 0 && isPointDrawn(average.dayCount, qualityControl);
}

// Gives one point per average, in the middle of its slot: with left 100 and slots 41 wide, slot 3
// lies at 100 + 123 + 20 = 243. Averages that are not to be drawn keep their slot and carry a
// false flag, which drawSeries skips, so later points do not shift.
template <typename Averages>
std::vector<SeriesPoint> points(const Averages& averages, int firstSlot, int left, int slotWidth,
                                bool qualityControl, bool dv) {
    std::vector<SeriesPoint> result;
    int slot = firstSlot;
    for (const DayIndexAverage& average : averages) {
        result.push_back({left + slot * slotWidth + slotWidth / 2, dv ? average.meanDv : average.meanPef,
                          isDrawn(average, qualityControl)});
        ++slot;
    }
    return result;
}

}  // namespace

int dvScaleTop(const DayIndexGraph& graph, bool qualityControl) {
    double largest = 0;
    for (const DayIndexAverage& average : graph.work) {
        if (isDrawn(average, qualityControl)) {
            largest = std::max(largest, average.meanDv);
        }
    }
    for (const DayIndexAverage& average : graph.rest) {
        if (isDrawn(average, qualityControl)) {
            largest = std::max(largest, average.meanDv);
        }
    }
    // The added step keeps the top above the rounded-up value: 58.9 becomes 59 and keeps 60, while
    // 60 gives 70 and 72.3 gives 80. With nothing drawn the largest is 0 and the top is 60.
    return std::max(60, (static_cast<int>(std::ceil(largest)) / 10 + 1) * 10);
}

void drawDayIndexGraph(ReportGrid& grid, const DayIndexGraph& graph, bool qualityControl,
                       const GraphFrame& frame) {
    Canvas& canvas = grid.canvas();
    const int left = grid.x(frame.left);
    const int right = grid.x(frame.right);
    // Slots are whole pixels wide, so up to 11 pixels are left over at the right edge. A width of
    // 500 gives 12 slots of 41, the divider at left + 287 and 8 spare pixels.
    const int slotWidth = (right - left) / kSlots;
    const int top = grid.y(frame.top);
    const int bottom = grid.y(frame.bottom);
    const double stripTopLine = frame.bottom + kDvStripGap;
    const double stripBottomLine = stripTopLine + kDvStripLines;
    const int stripTop = grid.y(stripTopLine);
    const int stripBottom = grid.y(stripBottomLine);
    const int divider = left + kWorkDayIndexes * slotWidth;
    const int smallHeight = grid.font(ReportFont::Small).height;

    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle({left, top, right + 1, bottom + 1});
    canvas.rectangle({left, stripTop, right + 1, stripBottom + 1});
    // Work days on the left, rest days on the right.
    canvas.setPen(Pen{PenStyle::Dot, 0, Colour::black()});
    canvas.moveTo({divider, top});
    canvas.lineTo({divider, bottom});
    canvas.moveTo({divider, stripTop});
    canvas.lineTo({divider, stripBottom});
    grid.useFont(ReportFont::Small);
    canvas.text({(left + divider) / 2, grid.y(frame.top - 1.1)}, "Work days",
                {HorizontalAlign::Centre, VerticalAlign::Top});
    canvas.text({(divider + right) / 2, grid.y(frame.top - 1.1)}, "Rest days",
                {HorizontalAlign::Centre, VerticalAlign::Top});

    // PEF area.
    grid.text(frame.top - 1.5, frame.left - 8, "PEF (l/min)", ReportFont::Small);
    bool any = false;
    double smallest = 0;
    double largest = 0;
    // Fits the PEF range to each index that has days, including those the quality control hides,
    // so switching the control does not move this scale. The DV scale looks at drawn averages
    // only. `any` marks the first value, since comparing with the initial 0 would pull the lower
    // end to 0.
    auto consider = [&](const DayIndexAverage& average) {
        if (average.dayCount == 0) {
            return;
        }
        smallest = any ? std::min(smallest, average.meanPef) : average.meanPef;
        largest = any ? std::max(largest, average.meanPef) : average.meanPef;
        any = true;
    };
    std::for_each(graph.work.begin(), graph.work.end(), consider);
    std::for_each(graph.rest.begin(), graph.rest.end(), consider);
    const ValueScale pef{static_cast<double>(pefScaleBottom(smallest)),
                         static_cast<double>(pefScaleTop(largest)), bottom, top};
    const ValueScale dv{0, static_cast<double>(dvScaleTop(graph, qualityControl)), stripBottom, stripTop};
    // Without readings the bounds for 0 give a PEF scale of -20 to 20, which says nothing about
    // the record, so a text takes the place of the value labels.
    if (any) {
        drawValueLabels(grid, pef, left, labelStep(pef, 20, smallHeight));
    } else {
        grid.text((frame.top + frame.bottom) / 2, (frame.left + frame.right) / 2 - 5, "No readings");
    }

    // %DV strip with its reference lines.
    grid.text((stripTopLine + stripBottomLine) / 2 - 0.5, frame.left - 8, kDayIndexDvCaption,
              ReportFont::Small);
    grid.useFont(ReportFont::Small);
    const int tick = std::max(1, grid.cellWidth() / 2);
    for (int reference : {50, 20}) {
        // With the strip from y 580 to 700 and a top of 60, 50 % falls at 600 and 20 % at 660.
        // Both lines fit because the top is at least 60.
        const int y = dv.toY(reference);
        canvas.setPen(Pen{PenStyle::Dot, 0, Colour::black()});
        canvas.moveTo({left, y});
        canvas.lineTo({right, y});
        canvas.text({left - tick - tick / 2, y - smallHeight / 2}, std::to_string(reference) + "%",
                    {HorizontalAlign::Right, VerticalAlign::Top});
    }

    // The clip is the frame's own rectangle, so wide pens and marks near an edge do not run into
    // the labels. Save and restore keep the clip from cutting off the texts drawn afterwards.
    if (any) {
        canvas.save();
        canvas.setClipRect({left, top, right + 1, bottom + 1});
        drawSeries(grid, pef, points(graph.work, 0, left, slotWidth, qualityControl, false),
                   SeriesStyle::Work);
        // Rest days are a series of their own, so no line joins the last work day to the first
        // rest day.
        drawSeries(grid, pef, points(graph.rest, kWorkDayIndexes, left, slotWidth, qualityControl, false),
                   SeriesStyle::Rest);
        canvas.setClipRect({left, stripTop, right + 1, stripBottom + 1});
        drawSeries(grid, dv, points(graph.work, 0, left, slotWidth, qualityControl, true), SeriesStyle::Work);
        drawSeries(grid, dv, points(graph.rest, kWorkDayIndexes, left, slotWidth, qualityControl, true),
                   SeriesStyle::Rest);
        canvas.restore();
    }

    // Day index and count under the axis.
    grid.useFont(ReportFont::Small);
    const int indexY = grid.y(stripBottomLine + 0.2);
    const int countY = grid.y(stripBottomLine + 1.0);
    // Called for each index, drawn or not, so the count in brackets still shows when a point is
    // left out.
    auto label = [&](int slot, const DayIndexAverage& average) {
        const int x = left + slot * slotWidth + slotWidth / 2;
        canvas.setPen(Pen::solid(Colour::black()));
        canvas.moveTo({x, stripBottom});
        canvas.lineTo({x, stripBottom - tick});
        canvas.text({x, indexY}, std::to_string(average.dayIndex),
                    {HorizontalAlign::Centre, VerticalAlign::Top});
        canvas.text({x, countY}, "(" + std::to_string(average.dayCount) + ")",
                    {HorizontalAlign::Centre, VerticalAlign::Top});
    };
    for (int slot = 0; slot < kWorkDayIndexes; ++slot) {
        label(slot, graph.work[static_cast<std::size_t>(slot)]);
    }
    for (int slot = 0; slot < kRestDayIndexes; ++slot) {
        label(kWorkDayIndexes + slot, graph.rest[static_cast<std::size_t>(slot)]);
    }
    grid.useFont(ReportFont::Body);
    canvas.text({(left + right) / 2, grid.y(stripBottomLine + 2.1)}, kDayIndexAxisCaption,
                {HorizontalAlign::Centre, VerticalAlign::Top});

    drawSeriesKey(grid, stripBottomLine + 4, frame.left + 2, SeriesStyle::Work, "Work days");
    drawSeriesKey(grid, stripBottomLine + 5, frame.left + 2, SeriesStyle::Rest, "Rest days");
}

}  // namespace vanto
