#pragma once
// Formula evaluation straight from a record window's day summaries: the
// complex's runs are taken from the DaySummaryList by day index.

#include <iosfwd>

#include "formula/FormulaEvaluation.h"
#include "summaries/DaySummary.h"

namespace vanto {

// The `max`, `min` and `mean` of each day of the span's three runs; days
// outside the list are not taken.
ComplexDays complexDaysOf(const ComplexSpan& span, const DaySummaryList& days);

FormulaResult evaluateFormula(const Formula& formula, const ComplexSpan& span, const DaySummaryList& days,
                              std::ostream* diagnostics = nullptr);

}  // namespace vanto
