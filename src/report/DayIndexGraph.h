#pragma once
// Drawing of the day-index graph on a report page: the average PEF and the
// average diurnal variation of work days 1-7 and rest days 1-5 by position in
// their run, side by side along one axis so the fall over a working week and
// the recovery over the rest days read as one course. Under the axis the
// day index and the number of days averaged for it.

#include "report/ReportGrid.h"
#include "report/TimeOfDayGraph.h"
#include "summaries/DayIndex.h"

namespace vanto {

// The PEF area; the %DV strip lies under it.
inline constexpr GraphFrame kDayIndexFrame{12, 60, 12, 34};
// Lines of the %DV strip below the PEF area's bottom.
inline constexpr double kDvStripGap = 1.5;
inline constexpr double kDvStripLines = 7;

// The top of the %DV strip's scale: 60 %, or more when a drawn average is
// higher, in steps of 10.
int dvScaleTop(const DayIndexGraph& graph, bool qualityControl);

// An index's averages are drawn when they rest on enough days for the
// quality control in force (2 with option 414 on, else 1).
void drawDayIndexGraph(ReportGrid& grid, const DayIndexGraph& graph, bool qualityControl,
                       const GraphFrame& frame = kDayIndexFrame);

}  // namespace vanto
