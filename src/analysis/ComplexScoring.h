#pragma once
// Scoring of work-rest complexes by the discriminant functions, and the work
// effect index that sums a record's complex scores.

#include <iosfwd>
#include <optional>
#include <vector>

#include "analysis/DiscriminantModel.h"
#include "analysis/SignificanceElement.h"
#include "formula/FormulaEvaluation.h"
#include "formula/ScoreGroups.h"
#include "summaries/DaySummary.h"

namespace vanto {

// The daily maximum, minimum and mean of each day summary, by day index:
// what the measure formulas read.
std::vector<DayValues> dayValuesOf(const DaySummaryList& days);

// Where an element's three runs lie in the day list.
ComplexSpan complexSpanOf(const SignificanceElement& element);

struct MeasureVector {
    std::vector<double> values;  // one per formula, in file order
    FormulaFault fault = FormulaFault::none;
    std::size_t failedMeasure = 0;  // 0-based index of the formula that gave no value
    bool ok() const { return fault == FormulaFault::none; }
    explicit operator bool() const { return ok(); }
};

// The values of the formulas over the complex; stops at the first formula
// that gives no value (a division by zero, a run without readings).
MeasureVector complexMeasures(const SignificanceElement& element, const std::vector<Formula>& formulas,
                              const std::vector<DayValues>& days, std::ostream* diagnostics = nullptr);

struct ComplexScore {
    int score = -1;  // the group 1..G with the largest discriminant value; -1 when none
    std::array<GroupScore, kMaximumGroups> groupDetail{};
};

// d(g) = sum of coefficient(g, j) x x[j] + constant(g) for each group of the
// complex's kind; the largest wins, the lower group on equal values. The
// values are kept as 6-byte reals, and groupDetail lists (g - 1, d(g)) by
// decreasing value, neighbours swapped only when the second is strictly
// greater. No groups, or measures that give no value: score -1, detail zero.
ComplexScore classifyMeasures(const std::vector<double>& measures,
                              const std::vector<DiscriminantFunction>& functions);

// Evaluates the element's measures and stores its score and groupDetail;
// returns the score.
int scoreComplex(SignificanceElement& element, const DiscriminantModel& model,
                 const std::vector<DayValues>& days, std::ostream* diagnostics = nullptr);

// The work effect index over the complexes (types 0 and 2) of the list:
// scores of 1 and of rangeCount (the number of score groups) weigh 2, others
// 1; index = weighted sum / total weight; 0 without complexes. With
// mapScores each complex's score is first replaced by its score group
// (groupOf; 1 when no groups are loaded). A complex that could not be scored
// (score -1) says nothing about work and is left out.
double workEffectIndex(SignificanceList& list, bool mapScores, const ScoreGroups& groups, int rangeCount);

}  // namespace vanto
