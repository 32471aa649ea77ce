/*
 * Draws one shift's time-of-day graph: the PEF means of rest days and work days over the two-hour
 * bins. timeBinArea turns the frame from grid cells into logical units, and the axis and both
 * series take their x positions from its binWidth, so ticks and points stay aligned. The value
 * scale runs from the graph's scaleBottom to its scaleTop. A graph without a mean keeps its frame,
 * axis and key but shows a text in place of the series.
 */
#include "report/TimeOfDayGraph.h"

#include <string>
#include <vector>

#include "records/DateText.h"
#include "report/GraphScale.h"
#include "summaries/GraphData.h"

namespace vanto {

namespace {

// The modulo wraps the last clock edge to midnight: edge 12 passes hour 0, as edge 0 does, while
// hours since waking run on to 24.
std::string edgeLabel(TimeBase base, int edge) {
    if (base == TimeBase::SinceWaking) {
        return std::to_string(2 * edge);
    }
    return FormatClock((2 * edge) % 24, 30);
}

// Gives a point for every bin, with empty bins marked as not drawn, and sets it at the bin's
// middle: left 100, width 40 and bin 2 give x = 200.
std::vector<SeriesPoint> seriesPoints(const TimeBins& bins, int left, int binWidth, bool qualityControl) {
    std::vector<SeriesPoint> points;
    for (int bin = 0; bin < kTimeBinCount; ++bin) {
        const TimeBin& timeBin = bins[static_cast<std::size_t>(bin)];
        points.push_back({left + bin * binWidth + binWidth / 2, timeBin.binMean,
                          timeBin.binCount > 0 && isPointDrawn(timeBin.binCount, qualityControl)});
    }
    return points;
}

}  // namespace

std::string shiftSeriesText(DayType shift) {
    return std::string(dayTypeName(shift)) + " shift work days";
}

// Integer division can leave the last bin edge short of the frame: a width of 485 gives bins of
// 40, ending at 480.
TimeBinArea timeBinArea(const ReportGrid& grid, const GraphFrame& frame) {
    const int left = grid.x(frame.left);
    const int right = grid.x(frame.right);
    return {left, right, grid.y(frame.top), grid.y(frame.bottom), (right - left) / kTimeBinCount};
}

void drawTimeBinAxis(ReportGrid& grid, const GraphFrame& frame, TimeBase base) {
    Canvas& canvas = grid.canvas();
    const auto [left, right, top, bottom, binWidth] = timeBinArea(grid, frame);
    const int tick = std::max(1, grid.cellWidth() / 2);
    grid.useFont(ReportFont::Small);
    for (int edge = 0; edge <= kTimeBinCount; ++edge) {
        const int x = left + edge * binWidth;
        canvas.setPen(Pen::solid(Colour::black()));
        canvas.moveTo({x, bottom});
        canvas.lineTo({x, bottom + tick});
        canvas.text({x, bottom + tick}, edgeLabel(base, edge), {HorizontalAlign::Centre, VerticalAlign::Top});
    }
    grid.useFont(ReportFont::Body);
    canvas.text({(left + right) / 2, grid.y(frame.bottom + 1.6)}, timeAxisCaption(base),
                {HorizontalAlign::Centre, VerticalAlign::Top});
}

void drawTimeOfDayGraph(ReportGrid& grid, const TimeOfDayGraph& graph, bool qualityControl,
                        const GraphFrame& frame) {
    Canvas& canvas = grid.canvas();
    const auto [left, right, top, bottom, binWidth] = timeBinArea(grid, frame);

    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle({left, top, right + 1, bottom + 1});

    // The scale, captioned above its labels.
    grid.text(frame.top - 1.5, frame.left - 8, kTimeOfDayPefCaption, ReportFont::Small);
    ValueScale scale{static_cast<double>(graph.scaleBottom), static_cast<double>(graph.scaleTop), bottom,
                     top};
    if (graph.hasMean) {
        drawValueLabels(grid, scale, left, labelStep(scale, 20, grid.font(ReportFont::Small).height), {});
    } else {
        grid.text((frame.top + frame.bottom) / 2, (frame.left + frame.right) / 2 - 5, "No readings");
    }

    drawTimeBinAxis(grid, frame, graph.base);

    if (graph.hasMean) {
        // The clip keeps lines to values beyond the scale inside the frame; it is lifted again
        // because the key lies below the frame.
        canvas.save();
        canvas.setClipRect({left, top, right + 1, bottom + 1});
        drawSeries(grid, scale, seriesPoints(graph.rest, left, binWidth, qualityControl), SeriesStyle::Rest);
        drawSeries(grid, scale, seriesPoints(graph.work, left, binWidth, qualityControl), SeriesStyle::Work);
        canvas.restore();
    }

    drawSeriesKey(grid, frame.bottom + 3.5, frame.left + 2, SeriesStyle::Rest, "Rest days");
    drawSeriesKey(grid, frame.bottom + 4.5, frame.left + 2, SeriesStyle::Work, shiftSeriesText(graph.shift));
}

}  // namespace vanto
