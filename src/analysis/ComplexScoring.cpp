/*
 * Turns the daily values of a work-rest complex into a score, and the scores of a list into one
 * index. scoreComplex picks formulas and functions by element type, evaluates the formulas with
 * complexMeasures and lets classifyMeasures choose the group, then stores the outcome in the
 * element. workEffectIndex reads those stored scores, so scoring has to come first: a complex
 * still holding the 0 set by buildComplexes would be counted as a score of 0.
 */
#include "analysis/ComplexScoring.h"

#include <utility>

#include "formula/Real48.h"

namespace vanto {

std::vector<DayValues> dayValuesOf(const DaySummaryList& days) {
    std::vector<DayValues> values;
    values.reserve(days.size());
    for (const DaySummary& day : days) {
        values.push_back({day.max, day.min, day.mean});
    }
    return values;
}

ComplexSpan complexSpanOf(const SignificanceElement& element) {
    return {element.startDay, element.length1, element.length2, element.length3, element.elementType};
}

MeasureVector complexMeasures(const SignificanceElement& element, const std::vector<Formula>& formulas,
                              const std::vector<DayValues>& days, std::ostream* diagnostics) {
    MeasureVector result;
    const ComplexDays complex = complexDaysOf(complexSpanOf(element), days);
    result.values.reserve(formulas.size());
    for (std::size_t j = 0; j < formulas.size(); ++j) {
        const FormulaResult value = evaluateFormula(formulas[j], complex, diagnostics);
        // The values found before the fault stay in the result, so callers must test ok() before
        // using them.
        if (!value.ok()) {
            result.fault = value.fault;
            result.failedMeasure = j;
            return result;
        }
        result.values.push_back(value.value);
    }
    return result;
}

ComplexScore classifyMeasures(const std::vector<double>& measures,
                              const std::vector<DiscriminantFunction>& functions) {
    ComplexScore result;
    // Functions beyond kMaximumGroups are ignored, since detail has no slot for them.
    const std::size_t groups = std::min<std::size_t>(functions.size(), kMaximumGroups);
    std::array<GroupScore, kMaximumGroups> detail{};
    for (std::size_t g = 0; g < groups; ++g) {
        const DiscriminantFunction& function = functions[g];
        long double d = function.constant;
        // The shorter list sets the number of terms; surplus coefficients or measures add nothing.
        const std::size_t terms = std::min(function.coefficients.size(), measures.size());
        for (std::size_t j = 0; j < terms; ++j) {
            d += static_cast<long double>(function.coefficients[j]) * measures[j];
        }
        // Rounding comes before the comparison, so sums that differ only beyond the stored
        // precision count as equal.
        const auto stored = roundToReal48(d);
        if (!stored) {
            return {};  // a value no real can hold: no group can be chosen
        }
        detail[g] = {static_cast<int>(g), *stored};
    }
    if (groups == 0) {
        return result;
    }
    // The first of equal largest values, i.e. the lower group number, wins.
    std::size_t best = 0;
    for (std::size_t g = 1; g < groups; ++g) {
        if (detail[g].value > detail[best].value) {
            best = g;
        }
    }
    // best indexes the unsorted array, so it must be used before the sort moves the entries.
    result.score = static_cast<int>(best) + 1;
    // Values 1, 3, 3 give score 2 and the detail order 1, 2, 0: equal values are not swapped, so
    // the lower group stays first.
    for (std::size_t pass = 0; pass + 1 < groups; ++pass) {
        for (std::size_t i = 0; i + 1 < groups - pass; ++i) {
            if (detail[i + 1].value > detail[i].value) {
                std::swap(detail[i], detail[i + 1]);
            }
        }
    }
    result.groupDetail = detail;
    return result;
}

int scoreComplex(SignificanceElement& element, const DiscriminantModel& model,
                 const std::vector<DayValues>& days, std::ostream* diagnostics) {
    const bool workRestWork = element.elementType == kWorkRestWork;
    const std::vector<Formula>& formulas = workRestWork ? model.wrwFormulas : model.rwrFormulas;
    const std::vector<DiscriminantFunction>& functions = workRestWork ? model.wrwGroups : model.rwrGroups;
    const MeasureVector measures = complexMeasures(element, formulas, days, diagnostics);
    // A failure also overwrites any earlier score and detail in the element.
    const ComplexScore score = measures.ok() ? classifyMeasures(measures.values, functions) : ComplexScore{};
    element.score = static_cast<std::int16_t>(score.score);
    element.groupDetail = score.groupDetail;
    return score.score;
}

double workEffectIndex(SignificanceList& list, bool mapScores, const ScoreGroups& groups, int rangeCount) {
    long double sum = 0;
    long double weight = 0;
    for (SignificanceElement& element : list) {
        if (!isComplex(element) || element.score < 0) {
            continue;
        }
        // The group number replaces the score in the list itself, so a second call with mapScores
        // would map group numbers again.
        if (mapScores) {
            element.score = static_cast<std::int16_t>(groups.groupOf(element.score));
        }
        const int score = element.score;
        // With rangeCount 4, scores 1, 2 and 4 weigh 2, 1 and 2: the sum is 12, the weight 5 and
        // the index 2.4.
        const int w = (score == 1 || score == rangeCount) ? 2 : 1;
        sum += static_cast<long double>(w) * score;
        weight += w;
    }
    return weight == 0 ? 0.0 : static_cast<double>(sum / weight);
}

}  // namespace vanto
