#pragma once
// The true group of a complex in a simulated diary: how much lower the
// noise-free PEF was on its work days than on its rest days.
//
//   contrast = mean over the work days of the day's mean true fall
//            - mean over the rest days of the day's mean true fall
//
// in the unit of the fall given (the simulator labels in l/min, from
// trueFallLitres), each day's fall averaged over its readings (days without
// readings left out). The groups:
//   1 no work effect        contrast below `possible`
//   2 possible work effect  below `probable`
//   3 probable work effect  below `definite`
//   4 definite work effect  from `definite` up
// Work days of a WRW complex are its first and third runs, of an RWR
// complex its second run.

#include <vector>

#include "analysis/SignificanceElement.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

struct TruthThresholds {
    double possible = 2.5;  // per cent of the rested PEF
    double probable = 5.0;
    double definite = 8.0;
};

// The limits of 'vanto simulate' and the discriminant file, for falls in
// l/min: low enough that a record whose work days run 15 l/min below its
// rest days has most complexes "probable" or "definite", so that its work
// effect index lies above 2.5 (see tools/make_discriminant.sh).
inline constexpr TruthThresholds kLitreThresholds{3.0, 6.0, 12.0};

// NaN when the work or the rest runs have no readings.
double trueContrast(const SignificanceElement& complex, const DaySummaryList& days, const PefRecord& record,
                    const std::vector<double>& trueFall);

int trueGroup(double contrast, const TruthThresholds& thresholds);

// Sets the score of every complex of the list to its true group (-1 when
// the contrast cannot be computed).
void labelComplexes(SignificanceList& list, const DaySummaryList& days, const PefRecord& record,
                    const std::vector<double>& trueFall, const TruthThresholds& thresholds);

}  // namespace vanto
