#pragma once
// Finding confounding-factor candidates in a record's day summaries. Each
// finder looks at the record's own level and spread, so that a record is
// judged against itself:
//
// Respiratory tract infection, over the days with readings, work days and
// the other days each against their own kind (so that a work effect is not
// taken for an infection, and an infection shows on both alike): the
// record's level on a day is the median of the day means of the days of its
// kind among the 21 days with readings around it (of the whole record when
// fewer than 5), so that slow drifts and trends are followed and an
// infection week hardly moves it; a day's deviation is its mean less that
// level, and the record's spread is the standard deviation of the
// deviations, estimated robustly (1.4826 x their median absolute
// deviation, at least 1 % of the record's median level). The deviations are
// smoothed with weights 1, 2, 1 over neighbouring days, so that one bad day
// does not make an infection. A candidate is a run of 3 or more days whose
// smoothed deviation lies more than 1.75 spreads below the level, reaching
// at least 6 % of the record's level at its lowest, after which it climbs
// back above 1 spread below (the recovery) within 14 days; a fall the record
// ends in is not taken. Its ends are widened by up to 3 days over
// neighbours whose own deviation is still more than 1 spread below.
//
// Learning effect: the day means of the first 14 days with readings climb
// (least-squares slope of at least 1.5 % of the level per day, explaining
// at least half of their variance) and the next 14 days do not (slope under
// a third of it). The candidate runs from the first day to the last day of
// the climb.
//
// Laze effect: over a stretch of 14 or more days, against the record's first
// 28 days with readings: readings per day fall by at least 1.5 on average,
// and the share of readings on the preferred digit rises by at least 25
// points: ending in 0 for a record read to 5 l/min (units preference),
// ending in 00 or 50 for one read to 10 (tens preference). The candidate runs
// from the stretch's first day to the record's end.
//
// Detection only proposes: a candidate never excludes a day until the user
// ticks "Exclude in analysis" or turns on "Exclude All C.F.s".

#include <string>
#include <vector>

#include "analysis/ConfoundingFactor.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

struct FactorCandidate {
    ConfoundingKind kind = ConfoundingKind::RespiratoryTractInfection;
    int firstDay = 0;  // 0-based
    int endDay = 0;    // one past the last day
    FactorFindings findings;
};

// The candidates of all three kinds, ordered by first day.
std::vector<FactorCandidate> detectFactorCandidates(const PefRecord& record, const DaySummaryList& days);

// The factor of the candidate's kind that overlaps it, or nullptr.
const ConfoundingFactor* heldFactorOf(const FactorCandidate& candidate, const ConfoundingFactors& factors);

// Detection's findings for the factors already held that a candidate of
// their kind overlaps (a candidate kept and read back from the factor file),
// by factorId, so that their dialog shows what detection found.
std::vector<std::pair<int, FactorFindings>> findingsOfHeldFactors(
    const std::vector<FactorCandidate>& candidates, const ConfoundingFactors& factors);

// Adds each candidate that overlaps no factor of its kind already in the
// collection as a factor (not excluded) with its element; returns the ids
// given, with the findings, in candidate order.
std::vector<std::pair<int, FactorFindings>> addFactorCandidates(
    const std::vector<FactorCandidate>& candidates, ConfoundingFactors& factors, SignificanceList& list);

}  // namespace vanto
