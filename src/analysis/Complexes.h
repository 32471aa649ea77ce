#pragma once
// Work-rest-work and rest-work-rest complexes: every run of three
// consecutive work and rest periods that no excluded stretch interrupts.

#include "analysis/SignificanceElement.h"
#include "analysis/WorkRestPeriod.h"

namespace vanto {

// Clears the list, then adds one element per complex in period order, each
// in the lowest display row free of overlap: score 0, startDay the first
// period's first day (0-based), endDay one past the third period's last day,
// the three period lengths, and type RWR when the middle period is work,
// else WRW.
void buildComplexes(const WorkRestPeriods& periods, SignificanceList& list);

}  // namespace vanto
