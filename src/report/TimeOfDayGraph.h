#pragma once
// Drawing of the time-of-day graph of one shift on a report page: the mean
// PEF of rest days and of the shift's work days in the twelve two-hour bins,
// on a PEF scale in steps of 20 l/min.

#include "report/ReportGrid.h"
#include "summaries/TimeOfDay.h"

namespace vanto {

// Where a graph goes on the page's grid: the frame of the plotting area.
struct GraphFrame {
    double left = 12;  // columns
    double right = 60;
    double top = 12;  // lines
    double bottom = 42;
};

inline constexpr GraphFrame kTimeOfDayFrame{12, 60, 12, 42};

// The plotting area of a graph of the two-hour bins, in logical units, and
// the width of one bin.
struct TimeBinArea {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int binWidth = 0;
};
TimeBinArea timeBinArea(const ReportGrid& grid, const GraphFrame& frame);

// The foot of a graph of the two-hour bins: a tick and its label at each bin
// edge (hours since waking, or the clock time) and the time axis's caption.
void drawTimeBinAxis(ReportGrid& grid, const GraphFrame& frame, TimeBase base);

// "Day shift work days" and the like.
std::string shiftSeriesText(DayType shift);

// A bin's mean is drawn when it rests on enough readings for the quality
// control in force (2 with option 414 on, else 1); the line joins the drawn
// points.
void drawTimeOfDayGraph(ReportGrid& grid, const TimeOfDayGraph& graph, bool qualityControl,
                        const GraphFrame& frame = kTimeOfDayFrame);

}  // namespace vanto
