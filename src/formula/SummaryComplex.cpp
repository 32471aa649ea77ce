/*
 * Evaluates a formula on day summaries by first reducing each day to its max, min and mean, then
 * calling the evaluateFormula overload that takes ComplexDays.
 */
#include "formula/SummaryComplex.h"

namespace vanto {

ComplexDays complexDaysOf(const ComplexSpan& span, const DaySummaryList& days) {
    return complexDaysFromList(span, days, [](const DaySummary& day) {
        return DayValues{day.max, day.min, day.mean};
    });
}

FormulaResult evaluateFormula(const Formula& formula, const ComplexSpan& span, const DaySummaryList& days,
                              std::ostream* diagnostics) {
    return evaluateFormula(formula, complexDaysOf(span, days), diagnostics);
}

}  // namespace vanto
