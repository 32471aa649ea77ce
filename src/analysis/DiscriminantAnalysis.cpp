/*
 * Runs the discriminant analysis on a record window's own data and words the resulting index.
 * AnalysisSubject holds references, so each step changes the window's lists in place. The order
 * matters: the exclusions read the factor elements before buildComplexes clears the list, and
 * appendFactorElements puts back those of excluded factors at the end.
 */
#include "analysis/DiscriminantAnalysis.h"

#include <charconv>
#include <string>

#include "analysis/Complexes.h"

namespace vanto {

// The days are picked after the exclusions because those rewrite the days' included marks.
std::vector<bool> applyAnalysisExclusions(AnalysisSubject subject, const AnalysisOptions& options) {
    applyFactorExclusions(subject.days, subject.significance, subject.factors, options.excludeAllFactors);
    return daysInAnalysis(subject.days, options.excludeBlankDays);
}

DiscriminantAnalysisResult runDiscriminantAnalysis(AnalysisSubject subject, const DiscriminantModel& model,
                                                   const AnalysisOptions& options, const ScoreGroups& groups,
                                                   int rangeCount, std::ostream* diagnostics) {
    DiscriminantAnalysisResult result;
    result.daysInAnalysis = applyAnalysisExclusions(subject, options);
    result.periods = delimitPeriods(subject.days, options.excludeBlankDays);
    buildComplexes(result.periods, subject.significance);
    const std::vector<DayValues> values = dayValuesOf(subject.days);
    for (SignificanceElement& element : subject.significance) {
        if (isComplex(element)) {
            scoreComplex(element, model, values, diagnostics);
            ++result.complexes;
        }
    }
    // The index is taken before the factor elements join the list, because their score field holds
    // a factor id.
    result.workEffectIndex = workEffectIndex(subject.significance, false, groups, rangeCount);
    appendFactorElements(subject.factors, subject.significance);
    return result;
}

std::string formatWorkEffectIndex(double workEffectIndex) {
    // Independent of the locale: a report always shows a decimal point.
    char text[400];
    // The largest double has 309 digits before the point, so 400 characters hold any finite value
    // with its sign and decimals.
    const auto result = std::to_chars(text, text + sizeof text, workEffectIndex, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.00");
}

std::string workEffectIndexText(double workEffectIndex, int complexes) {
    return complexes == 0 ? std::string(kNoComplexesIndexText) : formatWorkEffectIndex(workEffectIndex);
}

std::string analysisReportTitle(double workEffectIndex, int complexes) {
    if (complexes == 0) {
        return std::string("VANTO Analysis Report, ") + kNoComplexesIndexText;
    }
    return "VANTO Analysis Report, work effect index = " + formatWorkEffectIndex(workEffectIndex);
}

}  // namespace vanto
