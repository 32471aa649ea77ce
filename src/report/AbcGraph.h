#pragma once
// Drawing of the ABC curves on the "Other measures" page: mean PEF of rest
// days and of work days against hours since waking in the twelve two-hour
// bins, with the area between them shaded over the bins the score uses.

#include "analysis/OtherMeasures.h"
#include "report/ReportGrid.h"
#include "report/TimeOfDayGraph.h"

namespace vanto {

// Light grey where rest lies above work, darker where work lies above rest.
inline constexpr Colour kAbcAreaColour = Colour::rgb(208, 208, 208);
inline constexpr Colour kAbcReversedAreaColour = Colour::rgb(150, 150, 150);

// The points of the curves are the used bins only: the area and the score
// rest on the same bins.
void drawAbcGraph(ReportGrid& grid, const AbcScore& abc, const GraphFrame& frame);

}  // namespace vanto
