#pragma once
// The analysis command's discriminant path, as a record window runs it over
// what it holds: confounding-factor exclusions, work and rest periods,
// complexes, their scores, the work effect index and the factor elements.

#include <iosfwd>
#include <vector>

#include "analysis/ComplexScoring.h"
#include "analysis/ConfoundingFactor.h"
#include "analysis/DiscriminantModel.h"
#include "analysis/SignificanceElement.h"
#include "analysis/WorkRestPeriod.h"
#include "formula/ScoreGroups.h"
#include "summaries/DaySummary.h"

namespace vanto {

struct AnalysisOptions {
    bool excludeBlankDays = false;   // "Exclude All &blank days" (411)
    bool excludeAllFactors = false;  // "Exclude All &C.F.s" (412)
};

// What a record window holds for the analysis; it owns all of it.
struct AnalysisSubject {
    DaySummaryList& days;
    SignificanceList& significance;
    ConfoundingFactors& factors;
};

struct DiscriminantAnalysisResult {
    WorkRestPeriods periods;  // of this analysis, for the report's quality figures
    int complexes = 0;
    double workEffectIndex = 0;  // without mapping of the scores
    // By position in the day list: the days the periods were cut from
    // (dayInAnalysis), which the other measures of the run take too.
    std::vector<bool> daysInAnalysis;
};

// Step 1 alone, for what else the run measures: applyFactorExclusions on the
// day summaries, then the days the analysis takes.
std::vector<bool> applyAnalysisExclusions(AnalysisSubject subject, const AnalysisOptions& options);

// Runs the analysis in the window's data:
//   1. applyFactorExclusions on the day summaries;
//   2. delimitPeriods, buildComplexes (which clears the significance list)
//      and scoreComplex for every complex;
//   3. the work effect index, without mapping, weighing scores of 1 and of
//      rangeCount double (the number of score groups, 4 when range.dta was
//      never read);
//   4. appendFactorElements.
// `diagnostics` receives the lines the formulas write ("r1").
DiscriminantAnalysisResult runDiscriminantAnalysis(AnalysisSubject subject, const DiscriminantModel& model,
                                                   const AnalysisOptions& options, const ScoreGroups& groups,
                                                   int rangeCount, std::ostream* diagnostics = nullptr);

// Said in place of the index when the record has no complexes to score.
inline constexpr const char* kNoComplexesIndexText = "no work-rest complexes: no index";

// "VANTO Analysis Report, work effect index = " and the index with two
// decimals, no leading blanks; "VANTO Analysis Report, " and
// kNoComplexesIndexText when no complex was found (complexes 0; a negative
// count is not known and shows the index).
std::string analysisReportTitle(double workEffectIndex, int complexes = -1);
// The index with two decimals.
std::string formatWorkEffectIndex(double workEffectIndex);
// The index with two decimals, or kNoComplexesIndexText for no complexes.
std::string workEffectIndexText(double workEffectIndex, int complexes);

}  // namespace vanto
