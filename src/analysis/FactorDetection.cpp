/*
 * Searches a record's daily summaries for stretches that look like an infection, a learning effect
 * or a laze effect, and matches them to the confounding factors already held. The finders work on
 * positions among the days with readings and turn them back into positions in the full day list
 * for the candidates, which cover firstDay up to but not including endDay. The candidates then
 * either give their findings to held factors or become new ones.
 */
#include "analysis/FactorDetection.h"

#include <algorithm>
#include <cmath>

#include "platform/Text.h"
#include "records/DateText.h"

namespace vanto {

namespace {

constexpr int kMinimumDays = 14;          // days with readings a record needs before anything is judged
constexpr int kLevelHalfWindow = 10;      // the local level: median of 21 days with readings
constexpr int kLevelLeastDays = 14;       // of the day's kind among them, or all there are
// With a spread of 10 l/min, smoothed deviations below -17.5 form a run, and only one above -10
// counts as recovery. The gap between the two depths keeps a small wobble at the edge from passing
// as recovery.
constexpr double kInfectionDepth = 1.75;  // spreads below the level
constexpr double kRecoveryDepth = 1;      // back above this many spreads below
constexpr int kInfectionDays = 3;
constexpr double kLeastDepthShare = 0.06;  // of the record's level, at the trough of the smoothed means
constexpr int kRecoveryWithin = 14;
constexpr int kWidenAtMost = 3;
constexpr double kSpreadFloorShare = 0.01;  // 1 % of the level: hand records with equal days
constexpr double kMadToSd = 1.4826;

constexpr int kLearningDays = 14;
constexpr double kLearningSlopeShare = 0.015;  // of the level per day
constexpr double kLearningFit = 0.5;           // share of variance the climb explains

constexpr int kLazeBaselineDays = 28;
constexpr int kLazeStretch = 14;
constexpr double kLazeReadingsFall = 1.5;
constexpr double kLazePreferenceRise = 0.25;

// Takes its own copy because nth_element reorders it. For an even count the lower middle value is
// the largest of the front part: {4, 1, 3, 2} gives upper 3, lower 2 and a median of 2.5.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    double upper = values[middle];
    if (values.size() % 2 == 1) {
        return upper;
    }
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

// The days with readings: their positions in the day list and their means.
struct ValidDays {
    // The two vectors run in parallel and in day order: entry k belongs to the same day in both,
    // and index skips the places of days without readings.
    std::vector<int> index;
    std::vector<double> mean;
};

ValidDays validDaysOf(const DaySummaryList& days) {
    ValidDays valid;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (days[i].count > 0) {
            valid.index.push_back(static_cast<int>(i));
            valid.mean.push_back(days[i].mean);
        }
    }
    return valid;
}

// Takes a position in the full day list, not one among the days with readings. Without a valid
// date, position 0 is named day 1.
std::string dateOf(const DaySummaryList& days, int dayIndex) {
    const DaySummary& day = days[static_cast<std::size_t>(dayIndex)];
    if (!IsValidDate(day.span.day, day.span.month, day.span.year)) {
        return "day " + std::to_string(dayIndex + 1);
    }
    return FormatDate(day.span, "/");
}

struct Fit {
    double slope = 0;
    double explained = 0;  // r squared
};

// Least squares of y on x. For x 0, 1, 2 and y 300, 310, 320, sxx is 2, sxy 20 and syy 200: slope
// 10, r squared 400 / 400 = 1. Fewer than three points give zeros, since two would fit any line
// perfectly.
Fit lineFit(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    if (x.size() < 3) {
        return {};
    }
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
    }
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    if (sxx <= 0) {
        return {};
    }
    Fit fit;
    fit.slope = sxy / sxx;
    fit.explained = syy > 0 ? (sxy * sxy) / (sxx * syy) : 0;
    return fit;
}

// Works from a local level for each day to the deviations from it, their usual spread and a
// smoothed curve, then looks for runs where that curve lies far enough below zero.
void findInfections(const DaySummaryList& days, const ValidDays& valid, std::vector<FactorCandidate>& out) {
    const int n = static_cast<int>(valid.mean.size());
    // Work days are judged against work days and the others against the
    // others, so that a work effect is not taken for an infection.
    std::vector<bool> work(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        work[static_cast<std::size_t>(i)] =
            IsWorkDay(days[static_cast<std::size_t>(valid.index[static_cast<std::size_t>(i)])].dayType);
    }
    std::vector<double> level(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const bool kind = work[static_cast<std::size_t>(i)];
        // Widened past 21 days until it holds enough days of the kind, so
        // that an infection week never makes half of them.
        std::vector<double> around;
        // With readings every day and two rest days a week, 21 days hold six rest days, and away
        // from the record's ends the window grows to at most 49 days to find 14. If the record has
        // fewer of the kind, the last pass spans all of it.
        for (int half = kLevelHalfWindow; half <= n; half += 2) {
            around.clear();
            for (int k = std::max(0, i - half); k < std::min(n, i + half + 1); ++k) {
                if (work[static_cast<std::size_t>(k)] == kind) {
                    around.push_back(valid.mean[static_cast<std::size_t>(k)]);
                }
            }
            if (static_cast<int>(around.size()) >= kLevelLeastDays) {
                break;
            }
        }
        level[static_cast<std::size_t>(i)] = median(std::move(around));
    }
    std::vector<double> deviation(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        deviation[static_cast<std::size_t>(i)] =
            valid.mean[static_cast<std::size_t>(i)] - level[static_cast<std::size_t>(i)];
    }
    std::vector<double> absolute(deviation.size());
    const double centre = median(deviation);
    for (std::size_t i = 0; i < deviation.size(); ++i) {
        absolute[i] = std::abs(deviation[i] - centre);
    }
    const double recordLevel = median(valid.mean);
    // Without the floor, a record of equal days would have a spread of 0 and the slightest dip
    // would count as deep. At a level of 400 l/min the floor is 4.
    const double spread = std::max(kMadToSd * median(absolute), kSpreadFloorShare * recordLevel);
    // Weighted 1, 2, 1 over neighbouring days with readings.
    std::vector<double> smooth(deviation.size());
    // The first and last day stand in for the neighbour they lack. A lone deviation of -40 between
    // zeros becomes -10, -20, -10, so one bad day loses half its depth.
    for (int i = 0; i < n; ++i) {
        const double before = deviation[static_cast<std::size_t>(std::max(0, i - 1))];
        const double after = deviation[static_cast<std::size_t>(std::min(n - 1, i + 1))];
        smooth[static_cast<std::size_t>(i)] =
            (before + 2 * deviation[static_cast<std::size_t>(i)] + after) / 4;
    }

    int i = 0;
    while (i < n) {
        if (smooth[static_cast<std::size_t>(i)] >= -kInfectionDepth * spread) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < n && smooth[static_cast<std::size_t>(last + 1)] < -kInfectionDepth * spread) {
            ++last;
        }
        const int runStart = i;
        // Moved on before the tests below, so that each continue goes past this run and the loop
        // ends.
        i = last + 1;
        if (last - runStart + 1 < kInfectionDays) {
            continue;
        }
        int recovered = -1;
        // The search covers up to 14 days with readings after the run. Days between the two depths
        // neither count as recovery nor stop it.
        for (int k = last + 1; k < std::min(n, last + 1 + kRecoveryWithin); ++k) {
            if (smooth[static_cast<std::size_t>(k)] > -kRecoveryDepth * spread) {
                recovered = k;
                break;
            }
        }
        if (recovered < 0) {
            continue;  // no recovery seen: a lasting change of level, or the record's end
        }
        int first = runStart;
        // The run was found on the smoothed curve, which blurs its edges, so they are adjusted on
        // the raw deviations: up to three days on each side join while they lie more than one
        // spread below the level.
        for (int widen = 0; widen < kWidenAtMost && first > 0 &&
                            deviation[static_cast<std::size_t>(first - 1)] < -kRecoveryDepth * spread;
             ++widen) {
            --first;
        }
        int end = last;
        for (int widen = 0; widen < kWidenAtMost && end + 1 < n &&
                            deviation[static_cast<std::size_t>(end + 1)] < -kRecoveryDepth * spread;
             ++widen) {
            ++end;
        }
        int workDays = 0, restDays = 0;
        double lowest = 0;
        int lowestAt = first;
        for (int k = first; k <= end; ++k) {
            const DaySummary& day = days[static_cast<std::size_t>(valid.index[static_cast<std::size_t>(k)])];
            if (IsWorkDay(day.dayType)) {
                ++workDays;
            } else if (day.dayType == DayType::Off) {
                ++restDays;
            }
            if (smooth[static_cast<std::size_t>(k)] < lowest) {
                lowest = smooth[static_cast<std::size_t>(k)];
                lowestAt = k;
            }
        }
        FactorCandidate candidate;
        candidate.kind = ConfoundingKind::RespiratoryTractInfection;
        candidate.firstDay = valid.index[static_cast<std::size_t>(first)];
        candidate.endDay = valid.index[static_cast<std::size_t>(end)] + 1;
        const double depth = -lowest;
        // A test against the level, besides the one against the spread: in a steady record at 400
        // l/min with a spread of 4, a dip of 8 is deep enough to form a run, but the trough must
        // reach 24.
        if (depth < kLeastDepthShare * recordLevel) {
            continue;  // within what a day's level varies by
        }
        candidate.findings.candidature =
            text::format("Respiratory tract infection candidate (%.1f x spread below level)", depth / spread);
        candidate.findings.featureChecks = text::format(
            "Day means fall below the record's own level for %d days with readings (%d work, %d rest), "
            "lowest %.0f l/min (%.1f%%) under a level of %.0f l/min on %s; spread %.1f l/min. ",
            end - first + 1, workDays, restDays, depth, 100.0 * depth / std::max(1.0, recordLevel),
            recordLevel, dateOf(days, valid.index[static_cast<std::size_t>(lowestAt)]).c_str(), spread);
        candidate.findings.featureChecks +=
            recovered >= 0
                ? "Recovered by " + dateOf(days, valid.index[static_cast<std::size_t>(recovered)]) + "."
                : std::string("The record ends before recovery.");
        out.push_back(std::move(candidate));
    }
}

// Compares a straight line through the first 14 days with readings to one through the next 14.
// Later days count only through the median level.
void findLearning(const DaySummaryList& days, const ValidDays& valid, std::vector<FactorCandidate>& out) {
    const int n = static_cast<int>(valid.mean.size());
    if (n < 2 * kLearningDays) {
        return;
    }
    const double level = median(valid.mean);
    std::vector<double> x, y, x2, y2;
    for (int i = 0; i < kLearningDays; ++i) {
        // x is the place in the full day list, so days without readings widen the distance and the
        // slope stays per listed day.
        x.push_back(valid.index[static_cast<std::size_t>(i)]);
        y.push_back(valid.mean[static_cast<std::size_t>(i)]);
        x2.push_back(valid.index[static_cast<std::size_t>(i + kLearningDays)]);
        y2.push_back(valid.mean[static_cast<std::size_t>(i + kLearningDays)]);
    }
    const Fit climb = lineFit(x, y);
    const Fit after = lineFit(x2, y2);
    const double threshold = kLearningSlopeShare * level;
    // The climb must be steep, close to a line and over by the second block. At a level of 400 the
    // first slope must be at least 6 and the second at most 2; a falling second block also passes.
    if (climb.slope < threshold || climb.explained < kLearningFit || after.slope > threshold / 3) {
        return;
    }
    FactorCandidate candidate;
    candidate.kind = ConfoundingKind::LearningEffect;
    candidate.firstDay = valid.index.front();
    candidate.endDay = valid.index[static_cast<std::size_t>(kLearningDays - 1)] + 1;
    candidate.findings.candidature = "Learning effect candidate";
    candidate.findings.featureChecks = text::format(
        "Day means climb %.1f l/min a day over the first %d days with readings (r squared %.2f), then level "
        "off (%.1f l/min a day over the next %d), from %s.",
        climb.slope, kLearningDays, climb.explained, after.slope, kLearningDays,
        dateOf(days, candidate.firstDay).c_str());
    out.push_back(std::move(candidate));
}

// Readings per day and the share that ends in the preferred digit.
struct DayHabits {
    int readings = 0;
    int preferred = 0;
};

// Takes the first 28 days with readings as the patient's habit and looks for a later stretch of 14
// with fewer readings and more rounded ones. The first such stretch ends the search, and its
// candidate runs to the last day with readings.
void findLaze(const PefRecord& record, const DaySummaryList& days, const ValidDays& valid,
              std::vector<FactorCandidate>& out) {
    const int n = static_cast<int>(valid.index.size());
    if (n < kLazeBaselineDays + kLazeStretch) {
        return;
    }
    std::vector<DayHabits> habits(static_cast<std::size_t>(n));
    int fives = 0, readings = 0;
    for (int i = 0; i < n; ++i) {
        for (const auto& event :
             dayEvents(record, days[static_cast<std::size_t>(valid.index[static_cast<std::size_t>(i)])])) {
            if (event.kind == EventKind::Reading) {
                ++readings;
                fives += event.value % 10 == 5 ? 1 : 0;
            }
        }
    }
    // A careless patient who read to 5 l/min rounds the units to 0; one who
    // read to 10 rounds the tens to 0 or 5.
    const bool roundedToFive = readings > 0 && fives * 10 > readings;
    // With 200 readings, 21 that end in 5 count as read to 5, and 20 do not. The divisor is fixed
    // only after the whole record is counted, so the daily counts need a second pass.
    const int roundTo = roundedToFive ? 10 : 50;
    for (int i = 0; i < n; ++i) {
        DayHabits& day = habits[static_cast<std::size_t>(i)];
        for (const auto& event :
             dayEvents(record, days[static_cast<std::size_t>(valid.index[static_cast<std::size_t>(i)])])) {
            if (event.kind == EventKind::Reading) {
                ++day.readings;
                day.preferred += event.value % roundTo == 0 ? 1 : 0;
            }
        }
    }
    // The share is taken over all readings together, not as a mean of daily shares: two days with
    // 2 of 8 and 2 of 2 preferred give 5 readings a day and a share of 0.4.
    const auto average = [&](int from, int to) {
        double count = 0, preferred = 0;
        for (int i = from; i < to; ++i) {
            count += habits[static_cast<std::size_t>(i)].readings;
            preferred += habits[static_cast<std::size_t>(i)].preferred;
        }
        return std::pair<double, double>{count / (to - from), count > 0 ? preferred / count : 0};
    };
    const auto [baseReadings, basePreference] = average(0, kLazeBaselineDays);
    for (int start = kLazeBaselineDays; start + kLazeStretch <= n; ++start) {
        const auto [stretchReadings, stretchPreference] = average(start, start + kLazeStretch);
        // Both changes must show in the same stretch: from 6 readings a day and a share of 0.20, a
        // stretch with 4 a day and 0.50 passes, one with 4 and 0.30 does not.
        if (baseReadings - stretchReadings < kLazeReadingsFall ||
            stretchPreference - basePreference < kLazePreferenceRise) {
            continue;
        }
        FactorCandidate candidate;
        candidate.kind = ConfoundingKind::LazeEffect;
        candidate.firstDay = valid.index[static_cast<std::size_t>(start)];
        candidate.endDay = valid.index.back() + 1;
        candidate.findings.candidature = "Laze effect candidate";
        candidate.findings.featureChecks = text::format(
            "From %s readings per day fall from %.1f to %.1f and readings ending in %s rise from %.0f%% to "
            "%.0f%%.",
            dateOf(days, candidate.firstDay).c_str(), baseReadings, stretchReadings,
            roundedToFive ? "0" : "00 or 50", 100 * basePreference, 100 * stretchPreference);
        out.push_back(std::move(candidate));
        return;
    }
}

}  // namespace

std::vector<FactorCandidate> detectFactorCandidates(const PefRecord& record, const DaySummaryList& days) {
    std::vector<FactorCandidate> candidates;
    const ValidDays valid = validDaysOf(days);
    if (static_cast<int>(valid.index.size()) < kMinimumDays) {
        return candidates;
    }
    findLearning(days, valid, candidates);
    findInfections(days, valid, candidates);
    findLaze(record, days, valid, candidates);
    // Each finder appends its own results, so the list is not yet in day order. Candidates that
    // start on the same day keep the order learning, infection, laze.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const FactorCandidate& a, const FactorCandidate& b) { return a.firstDay < b.firstDay; });
    return candidates;
}

// Finds the first held factor of the same kind that shares a day with the candidate. A factor from
// 5 to 5 is taken as 5 to 6, or it would cover no day at all. The result points into factors and
// must not be kept past a change to them.
const ConfoundingFactor* heldFactorOf(const FactorCandidate& candidate, const ConfoundingFactors& factors) {
    const auto held = std::find_if(factors.begin(), factors.end(), [&](const ConfoundingFactor& factor) {
        const int end = factor.endDay == factor.firstDay ? factor.firstDay + 1 : factor.endDay;
        return factor.factorKind == candidate.kind && factor.firstDay < candidate.endDay &&
               candidate.firstDay < end;
    });
    return held == factors.end() ? nullptr : &*held;
}

std::vector<std::pair<int, FactorFindings>> findingsOfHeldFactors(
    const std::vector<FactorCandidate>& candidates, const ConfoundingFactors& factors) {
    std::vector<std::pair<int, FactorFindings>> found;
    for (const FactorCandidate& candidate : candidates) {
        const ConfoundingFactor* held = heldFactorOf(candidate, factors);
        // Several candidates may meet the same long factor; the first in the list supplies its
        // findings and the later ones are passed over.
        if (held != nullptr && std::none_of(found.begin(), found.end(), [held](const auto& entry) {
                return entry.first == held->factorId;
            })) {
            found.emplace_back(held->factorId, candidate.findings);
        }
    }
    return found;
}

std::vector<std::pair<int, FactorFindings>> addFactorCandidates(
    const std::vector<FactorCandidate>& candidates, ConfoundingFactors& factors, SignificanceList& list) {
    std::vector<std::pair<int, FactorFindings>> added;
    for (const FactorCandidate& candidate : candidates) {
        // factors is searched anew for each candidate, so one added earlier in this loop also
        // blocks a later candidate of its kind that overlaps it.
        if (heldFactorOf(candidate, factors) != nullptr) {
            continue;
        }
        // A null result leaves the candidate out of the returned list.
        if (ConfoundingFactor* factor = addConfoundingFactor(factors, list, candidate.kind,
                                                             candidate.firstDay, candidate.endDay, false)) {
            added.emplace_back(factor->factorId, candidate.findings);
        }
    }
    return added;
}

}  // namespace vanto
