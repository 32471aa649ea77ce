#pragma once
// Second-opinion measures beside the work effect index, each simpler than
// the discriminant and each published as a check of it:
//
// - ABC, the area between the curves of rest-day and work-day PEF against
//   hours since waking (two-hour bins as the synchronized time-of-day
//   graph bins them), divided by the hours of the bins used, in l/min/h;
//   15 or more is positive.
// - Time points: in each bin used by ABC, Welch's t-test of the per-day
//   bin means of rest days against work days.
// - The work-rest table: mean of the day means on rest and on work days.
// - The slope: the least-squares trend of the day means, which confounds a
//   work-rest comparison when it is steep.
// - Rounding: the share of readings whose units digit is 0 and 5.
//
// All of it is computed from the day table the analysis used (interpreted
// or solar days), over the days the analysis took (the days its work effect
// index was made of), and the record's readings; nothing here changes them.

#include <array>
#include <string>
#include <vector>

#include "analysis/WelchTest.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"
#include "summaries/TimeOfDay.h"

namespace vanto {

inline constexpr double kAbcPositiveScore = 15.0;  // l/min/h, at or above
inline constexpr int kAbcMinimumWorkDays = 7;
inline constexpr int kAbcMinimumRestDays = 3;
inline constexpr int kAbcMinimumBinDays = 3;  // days with readings on each side for a bin to count
inline constexpr double kTimePointSignificance = 0.05;
// Record-level time-point criterion: positive when at least this many used
// bins, and at least this share of them, are significant with rest above
// work. Chosen on simulated diaries without a work effect so that they stay
// negative (see tools/make_discriminant.sh).
// Bins are not independent (a day's level moves all its readings, and rest
// days are woken later in the circadian cycle), so a single significant bin
// is common without any work effect: at least 3 and half of the used bins
// kept 98 % of such diaries negative.
inline constexpr int kTimePointMinimumSignificant = 3;
inline constexpr double kTimePointMinimumShare = 0.5;
inline constexpr double kIndicativeDifference = 15.0;       // l/min, more than
inline constexpr double kIndicativePercentPredicted = 3.3;  // % of predicted, more than
inline constexpr double kSlopeCaution = 2.0;                // l/min per day, more than (either sign)
inline constexpr double kRoundingWarningPercent = 70.0;     // readings ending in 0, more than
inline constexpr double kWorkEffectIndexPositive = 2.5;     // the index's cut-off, above

// One side (rest or work days) of an ABC bin.
struct AbcSide {
    int days = 0;                  // days with a reading in the bin
    int readings = 0;              // readings in the bin
    double mean = 0;               // of the readings; 0 without readings
    std::vector<double> dayMeans;  // each day's mean in the bin, for the t-test
};

struct AbcBin {
    int startHour = 0;  // hours since waking: 0, 2, ... 22
    AbcSide rest;
    AbcSide work;
    bool used = false;         // readings on at least 3 days on each side
    double difference = 0;     // rest mean - work mean, used bins
    WelchTest test;            // rest day means against work day means, used bins
    bool significant = false;  // p < 0.05 with rest above work
};

struct AbcScore {
    DayType shift = DayType::None;  // None: all work days together
    int restDays = 0;               // days with readings in some bin
    int workDays = 0;
    std::array<AbcBin, kTimeBinCount> bins{};
    int usedBins = 0;
    bool available = false;
    std::string reason;  // why not, when not available
    double score = 0;    // l/min/h
    bool positive = false;
    int significantBins = 0;
    bool timePointsPositive = false;  // the record-level time-point criterion
};

struct WorkRestTable {
    int restDays = 0;  // days with readings
    int workDays = 0;
    double restMean = 0;  // mean of the day means
    double workMean = 0;
    bool available = false;  // both kinds of day present
    double difference = 0;   // rest - work, l/min
    bool hasPredicted = false;
    double percentPredicted = 0;  // difference / predicted PEF x 100
    bool indicative = false;      // > 15 l/min or > 3.3 % of predicted
};

struct Trend {
    int days = 0;            // days with readings
    bool available = false;  // two days or more on different dates
    double slope = 0;        // l/min per day
};

// A maximal run of consecutive table days of one class (work or rest).
struct RunTrend {
    bool work = false;
    int firstDay = 0;  // 0-based table positions
    int lastDay = 0;
    Trend trend;
};

struct SlopeFigures {
    Trend record;
    std::vector<RunTrend> runs;
    bool caution = false;  // |record slope| > 2 l/min per day
};

struct RoundingFigures {
    int readings = 0;
    int endingIn0 = 0;
    int endingIn5 = 0;
    double percent0 = 0;
    double percent5 = 0;
    bool warning = false;  // > 70 % end in 0
};

struct OtherMeasures {
    AbcScore abc;                      // all work days against rest days
    std::vector<AbcScore> abcByShift;  // Day, Afternoon, Night present, when more than one is
    WorkRestTable workRest;
    SlopeFigures slope;
    RoundingFigures rounding;
};

// The one entry point: every measure of the record over `table`, leaving
// out the days the run's analysis left out: `daysInAnalysis` by table
// position, as the analysis result holds it (empty: every day). A day left
// out counts as a day without readings of neither kind, so a run of work or
// rest days ends at it. Rounding, a figure of the meter's use, takes every
// reading.
OtherMeasures computeOtherMeasures(const PefRecord& record, const DaySummaryTable& table,
                                   const std::vector<bool>& daysInAnalysis = {});

// Parts, for their tests and for other callers.
// `shift` None: all work days; otherwise that shift's days only.
AbcScore computeAbc(const PefRecord& record, const DaySummaryTable& table, DayType shift);
WorkRestTable computeWorkRestTable(const DaySummaryTable& table, int predictedPef);
SlopeFigures computeSlopes(const DaySummaryTable& table);
RoundingFigures computeRounding(const PefRecord& record);
// Least-squares slope of y on x; unavailable with fewer than 2 distinct x.
Trend leastSquaresTrend(const std::vector<double>& x, const std::vector<double>& y);

// Texts ------------------------------------------------------------------

// "23.4 l/min/h" or "n/a (REASON)".
std::string abcScoreText(const AbcScore& abc);
// "The work effect index and the ABC score agree: both positive" and the
// like. `complexes` 0: the analysis found no complexes, so there is no index
// to compare (a negative count is not known and takes the index as it is).
// An n/a score is said without its reason, which abcScoreText gives.
std::string agreementStatement(double workEffectIndex, const AbcScore& abc, int complexes = -1);
// The record-level time-point criterion in words.
std::string timePointCriterionText();

// The lines of `vanto analyse`: "ABC score = ...", "time points significant
// = K of N", "work-rest difference = ...", "slope = ...", "readings ending
// in 0 = X %".
std::vector<std::string> otherMeasuresLines(const OtherMeasures& measures);

}  // namespace vanto
