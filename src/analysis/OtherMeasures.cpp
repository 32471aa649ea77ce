/*
 * Compares rest days with work days in several simple ways and puts the results into words. The
 * entry point first blanks the days left out of the analysis, then passes that one table to the
 * ABC, work-rest and slope calculations, while rounding reads the record directly. The ABC
 * calculation goes back to the record's events for each day and sorts readings by time since
 * waking, whereas the work-rest and slope figures use the day means already in the table. Figures
 * that cannot be computed keep their defaults and are marked unavailable, so the flag must be
 * checked before a value is used. The text functions at the end do so and write n/a instead.
 */
#include "analysis/OtherMeasures.h"

#include <cmath>
#include <optional>

#include "platform/Text.h"

namespace vanto {

namespace {

// With None every work day counts. With a shift given, the type must match and also be a work day,
// so passing a type that is not work selects nothing.
bool countsAsWork(DayType type, DayType shift) {
    return shift == DayType::None ? IsWorkDay(type) : type == shift && IsWorkDay(type);
}

// One day's readings per bin since waking.
struct DayBins {
    // Sums stay whole numbers and are divided only later, so the same figures serve both the day's
    // own mean and the mean over all readings.
    std::array<long long, kTimeBinCount> sum{};
    std::array<int, kTimeBinCount> count{};
    bool any = false;
};

DayBins binDay(const PefRecord& record, const DaySummaryTableItem& day) {
    DayBins bins;
    const DayEventRange events = dayEvents(record, day);
    if (events.empty()) {
        return bins;
    }
    // As the synchronized time-of-day graph times them: from the latest
    // wake-up marker at or before each reading.
    std::optional<ConstEventRef> waking = wakingBefore(record, events.begin());
    for (ConstEventRef event = events.begin(); event != events.end(); ++event) {
        if (event->kind == EventKind::WakeUp) {
            // A marker inside the day restarts the clock for the readings after it. Readings with
            // no marker before them have no time since waking and are left out.
            waking = event;
        } else if (isReading(event->kind) && waking) {
            // A reading for which timeBinOf gives no bin is dropped, so a day can have readings
            // and still end with `any` false.
            if (const std::optional<int> bin =
                    timeBinOf(TimeBase::SinceWaking, event->time, (*waking)->time)) {
                const auto b = static_cast<std::size_t>(*bin);
                bins.sum[b] += event->value;
                ++bins.count[b];
                bins.any = true;
            }
        }
    }
    return bins;
}

void addDay(std::array<AbcBin, kTimeBinCount>& bins, const DayBins& day, bool rest,
            std::array<long long, kTimeBinCount>& sums) {
    for (std::size_t b = 0; b < bins.size(); ++b) {
        if (day.count[b] == 0) {
            continue;
        }
        // Each day adds one to `days` and one entry to `dayMeans`, however many readings it has.
        // Readings of 400 and 410 in a bin add 1 day, 2 readings, 810 to the sum and a day mean of
        // 405.
        AbcSide& side = rest ? bins[b].rest : bins[b].work;
        ++side.days;
        side.readings += day.count[b];
        sums[b] += day.sum[b];
        side.dayMeans.push_back(static_cast<double>(day.sum[b]) / day.count[b]);
    }
}

std::string dayCount(int days, const char* kind) {
    return std::to_string(days) + " " + kind + (days == 1 ? " day" : " days");
}

// The calendar day of a table day: its span, else its first event.
std::optional<DayNumber> dayNumberOf(const DaySummaryTableItem& day) {
    if (std::optional<DayNumber> number = DayNumberOf(day.span)) {
        return number;
    }
    if (day.firstEvent) {
        return DayNumberOf((*day.firstEvent)->time);
    }
    return std::nullopt;
}

Trend trendOver(const DaySummaryTable& table, std::size_t first, std::size_t last) {
    std::vector<double> x;
    std::vector<double> y;
    // `last` is inclusive, unlike the usual end index.
    for (std::size_t i = first; i <= last && i < table.size(); ++i) {
        const DaySummaryTableItem& day = table[i];
        if (day.count == 0) {
            continue;
        }
        // Missed days keep their place on the calendar; without a date the
        // table position stands in.
        const std::optional<DayNumber> number = dayNumberOf(day);
        x.push_back(number ? static_cast<double>(*number) : static_cast<double>(i));
        y.push_back(day.mean);
    }
    Trend trend = leastSquaresTrend(x, y);
    trend.days = static_cast<int>(x.size());
    return trend;
}

// The table with the days the analysis left out emptied.
DaySummaryTable analysedDays(const DaySummaryTable& table, const std::vector<bool>& daysInAnalysis) {
    DaySummaryTable days = table;
    // Positions beyond the end of the vector stay as they are, which is how an empty vector keeps
    // every day.
    for (std::size_t i = 0; i < days.size() && i < daysInAnalysis.size(); ++i) {
        if (!daysInAnalysis[i]) {
            DaySummaryTableItem& day = days[i];
            // Clearing the type is what keeps the day out of the ABC score, which reads events
            // from the record and never looks at `count`. The zero count keeps it out of the
            // trends and the work-rest means. The day keeps its row, so table positions still
            // match the original.
            day.dayType = DayType::None;
            day.count = 0;
            day.max = day.min = day.mean = 0;
        }
    }
    return days;
}

}  // namespace

AbcScore computeAbc(const PefRecord& record, const DaySummaryTable& table, DayType shift) {
    AbcScore abc;
    abc.shift = shift;
    std::array<long long, kTimeBinCount> restSums{};
    std::array<long long, kTimeBinCount> workSums{};
    for (std::size_t b = 0; b < abc.bins.size(); ++b) {
        abc.bins[b].startHour = 2 * static_cast<int>(b);
    }
    for (const DaySummaryTableItem& day : table) {
        const bool rest = day.dayType == DayType::Off;
        // Days that are neither rest nor selected work are passed over, so a score for one shift
        // compares that shift alone with all the rest days.
        if (!rest && !countsAsWork(day.dayType, shift)) {
            continue;
        }
        const DayBins bins = binDay(record, day);
        if (!bins.any) {
            continue;
        }
        // The day counts once towards the totals even if the bins its readings fall in turn out to
        // be unused.
        ++(rest ? abc.restDays : abc.workDays);
        addDay(abc.bins, bins, rest, rest ? restSums : workSums);
    }
    double sum = 0;
    for (std::size_t b = 0; b < abc.bins.size(); ++b) {
        AbcBin& bin = abc.bins[b];
        if (bin.rest.readings > 0) {
            // This mean weighs each reading equally, while the t-test weighs each day equally. One
            // reading of 400 on one day and two averaging 430 on another give 420 here, but day
            // means that average 415.
            bin.rest.mean = static_cast<double>(restSums[b]) / bin.rest.readings;
        }
        if (bin.work.readings > 0) {
            bin.work.mean = static_cast<double>(workSums[b]) / bin.work.readings;
        }
        // Both sides need enough days. A bin failing this keeps its means and counts but adds
        // nothing to the score, and its difference stays 0.
        bin.used = bin.rest.days >= kAbcMinimumBinDays && bin.work.days >= kAbcMinimumBinDays;
        if (!bin.used) {
            continue;
        }
        ++abc.usedBins;
        bin.difference = bin.rest.mean - bin.work.mean;
        // The area of a bin is its difference times its width of 2 hours.
        sum += bin.difference * 2.0;
        bin.test = welchTest(bin.rest.dayMeans, bin.work.dayMeans);
        // The sign is checked as well as p, so a bin where work days read clearly higher than rest
        // days is not counted as significant.
        bin.significant = bin.test.valid && bin.test.p < kTimePointSignificance && bin.difference > 0;
        abc.significantBins += bin.significant ? 1 : 0;
    }
    std::vector<std::string> missing;
    if (abc.workDays < kAbcMinimumWorkDays) {
        missing.push_back(dayCount(abc.workDays, "work") + ", " + std::to_string(kAbcMinimumWorkDays) +
                          " needed");
    }
    if (abc.restDays < kAbcMinimumRestDays) {
        missing.push_back(dayCount(abc.restDays, "rest") + ", " + std::to_string(kAbcMinimumRestDays) +
                          " needed");
    }
    // The lack of usable bins is given as a reason only when there are enough days of both kinds;
    // otherwise the day shortage already explains it.
    if (missing.empty() && abc.usedBins == 0) {
        missing.push_back("no 2-hour bin has readings on " + std::to_string(kAbcMinimumBinDays) +
                          " rest and " + std::to_string(kAbcMinimumBinDays) + " work days");
    }
    for (std::size_t i = 0; i < missing.size(); ++i) {
        abc.reason += (i == 0 ? "" : "; ") + missing[i];
    }
    abc.available = missing.empty();
    if (abc.available) {
        // An empty `missing` guarantees at least one used bin, so the division is sound.
        // Differences of 20 and 10 in two bins give an area of 60 over 4 hours, a score of 15,
        // which is just positive.
        abc.score = sum / (2.0 * abc.usedBins);
        abc.positive = abc.score >= kAbcPositiveScore;
        // Both conditions must hold: 3 significant bins out of 6 pass, 3 out of 7 fail because 3
        // is under 3.5, and 2 out of 2 fail on the minimum number.
        abc.timePointsPositive = abc.significantBins >= kTimePointMinimumSignificant &&
                                 abc.significantBins >= kTimePointMinimumShare * abc.usedBins;
    }
    return abc;
}

WorkRestTable computeWorkRestTable(const DaySummaryTable& table, int predictedPef) {
    WorkRestTable result;
    double restSum = 0;
    double workSum = 0;
    for (const DaySummaryTableItem& day : table) {
        if (day.count == 0) {
            continue;
        }
        if (IsRestDay(day.dayType)) {
            ++result.restDays;
            // Each day weighs the same regardless of its number of readings, since its mean is
            // added once.
            restSum += day.mean;
        } else if (IsWorkDay(day.dayType)) {
            ++result.workDays;
            workSum += day.mean;
        }
    }
    if (result.restDays > 0) {
        result.restMean = restSum / result.restDays;
    }
    if (result.workDays > 0) {
        result.workMean = workSum / result.workDays;
    }
    result.available = result.restDays > 0 && result.workDays > 0;
    // With one kind of day absent its mean is still 0, so a difference taken from it would be
    // meaningless; the fields below keep their defaults.
    if (!result.available) {
        return result;
    }
    result.difference = result.restMean - result.workMean;
    result.hasPredicted = predictedPef > 0;
    if (result.hasPredicted) {
        result.percentPredicted = result.difference / predictedPef * 100.0;
    }
    // Either limit is enough. A difference of 14 with a predicted value of 400 is 3.5 %, so it is
    // indicative although it does not exceed 15 l/min.
    result.indicative = result.difference > kIndicativeDifference ||
                        (result.hasPredicted && result.percentPredicted > kIndicativePercentPredicted);
    return result;
}

Trend leastSquaresTrend(const std::vector<double>& x, const std::vector<double>& y) {
    Trend trend;
    // Surplus values in the longer vector are ignored.
    const std::size_t n = std::min(x.size(), y.size());
    trend.days = static_cast<int>(n);
    if (n < 2) {
        return trend;
    }
    double mx = 0;
    double my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    // Centring on the means first keeps the sums small, which matters because x can be large
    // calendar day numbers.
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxx = 0;
    double sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // All x are equal, so no slope exists and dividing would be by zero.
    if (sxx <= 0) {
        return trend;
    }
    trend.available = true;
    // For x of 1, 2, 4 and y of 400, 402, 406 the slope is 2: the gap in x counts as two days, not
    // one step.
    trend.slope = sxy / sxx;
    return trend;
}

SlopeFigures computeSlopes(const DaySummaryTable& table) {
    SlopeFigures figures;
    // The size is unsigned, so subtracting 1 from an empty table's size would wrap round to a huge
    // index.
    if (!table.empty()) {
        figures.record = trendOver(table, 0, table.size() - 1);
    }
    // The absolute value makes a steep fall count like a steep rise; a slope of exactly 2 does not
    // raise the caution.
    figures.caution = figures.record.available && std::fabs(figures.record.slope) > kSlopeCaution;
    for (std::size_t i = 0; i < table.size();) {
        const DayType type = table[i].dayType;
        // Days of neither kind belong to no run and also end the one before them.
        if (!IsWorkDay(type) && !IsRestDay(type)) {
            ++i;
            continue;
        }
        const bool work = IsWorkDay(type);
        std::size_t end = i;
        // Only the class is compared, so work days of different shifts share a run. `end` stays on
        // the last day that belongs, and the outer loop resumes just after it.
        while (end + 1 < table.size() &&
               (work ? IsWorkDay(table[end + 1].dayType) : IsRestDay(table[end + 1].dayType))) {
            ++end;
        }
        RunTrend run;
        run.work = work;
        run.firstDay = static_cast<int>(i);
        run.lastDay = static_cast<int>(end);
        run.trend = trendOver(table, i, end);
        figures.runs.push_back(run);
        i = end + 1;
    }
    return figures;
}

RoundingFigures computeRounding(const PefRecord& record) {
    RoundingFigures figures;
    for (const RecordEvent& event : record.events) {
        if (!isReading(event.kind)) {
            continue;
        }
        ++figures.readings;
        const int units = std::abs(static_cast<int>(event.value)) % 10;
        figures.endingIn0 += units == 0 ? 1 : 0;
        figures.endingIn5 += units == 5 ? 1 : 0;
    }
    // Without readings both percentages stay 0, so no warning is raised.
    if (figures.readings > 0) {
        figures.percent0 = 100.0 * figures.endingIn0 / figures.readings;
        figures.percent5 = 100.0 * figures.endingIn5 / figures.readings;
    }
    figures.warning = figures.percent0 > kRoundingWarningPercent;
    return figures;
}

OtherMeasures computeOtherMeasures(const PefRecord& record, const DaySummaryTable& allDays,
                                   const std::vector<bool>& daysInAnalysis) {
    const DaySummaryTable table = analysedDays(allDays, daysInAnalysis);
    OtherMeasures measures;
    measures.abc = computeAbc(record, table, DayType::None);
    std::vector<DayType> shifts;
    for (DayType shift : {DayType::Day, DayType::Afternoon, DayType::Night}) {
        for (const DaySummaryTableItem& day : table) {
            if (day.dayType == shift) {
                shifts.push_back(shift);
                break;
            }
        }
    }
    // With a single shift present its score would repeat the overall one, so the list stays empty.
    if (shifts.size() > 1) {
        for (DayType shift : shifts) {
            measures.abcByShift.push_back(computeAbc(record, table, shift));
        }
    }
    measures.workRest = computeWorkRestTable(table, record.predictedPef);
    measures.slope = computeSlopes(table);
    measures.rounding = computeRounding(record);
    return measures;
}

std::string abcScoreText(const AbcScore& abc) {
    if (!abc.available) {
        return "n/a (" + abc.reason + ")";
    }
    return text::fixed(abc.score, 1) + " l/min/h";
}

std::string agreementStatement(double workEffectIndex, const AbcScore& abc, int complexes) {
    // The reason an ABC score is n/a stands on its own line: repeated here it
    // would run this one line off the page.
    if (complexes == 0) {
        return abc.available
                   ? std::string(
                         "There is no work effect index (no work-rest complexes): the ABC "
                         "score stands alone (") +
                         (abc.positive ? "positive" : "negative") + ")"
                   : "There is no work effect index (no work-rest complexes) and the ABC score is n/a";
    }
    // The index must exceed its cut-off, so exactly 2.5 is negative, while an ABC score exactly at
    // its own limit is positive.
    const bool index = workEffectIndex > kWorkEffectIndexPositive;
    if (!abc.available) {
        return std::string("The ABC score is n/a: the work effect index stands alone (") +
               (index ? "positive" : "negative") + ")";
    }
    if (index == abc.positive) {
        return std::string("The work effect index and the ABC score agree: both ") +
               (index ? "positive" : "negative");
    }
    return std::string("The work effect index and the ABC score disagree: the index is ") +
           (index ? "positive" : "negative") + ", the ABC score " + (abc.positive ? "positive" : "negative");
}

std::string timePointCriterionText() {
    return "positive when at least " + std::to_string(kTimePointMinimumSignificant) + " time points, and " +
           std::to_string(static_cast<int>(std::lround(kTimePointMinimumShare * 100))) +
           " % of those used, show rest above work at p < 0.05 (Welch t-test of the day means)";
}

std::vector<std::string> otherMeasuresLines(const OtherMeasures& measures) {
    std::vector<std::string> lines;
    lines.push_back("ABC score = " + abcScoreText(measures.abc));
    // The counts are shown even when the score is n/a, since bins are evaluated before
    // availability is decided.
    lines.push_back("time points significant = " + std::to_string(measures.abc.significantBins) + " of " +
                    std::to_string(measures.abc.usedBins));
    const WorkRestTable& workRest = measures.workRest;
    if (!workRest.available) {
        lines.emplace_back("work-rest difference = n/a (no work or no rest days with readings)");
    } else {
        lines.push_back("work-rest difference = " + text::fixed(workRest.difference, 0) + " l/min (" +
                        (workRest.hasPredicted ? text::fixed(workRest.percentPredicted, 1) + " % predicted"
                                               : std::string("no predicted PEF")) +
                        ")");
    }
    lines.push_back("slope = " + (measures.slope.record.available
                                      ? text::fixed(measures.slope.record.slope, 2) + " l/min/day"
                                      : std::string("n/a (fewer than 2 days with readings)")));
    lines.push_back("readings ending in 0 = " + text::fixed(measures.rounding.percent0, 0) + " %");
    return lines;
}

}  // namespace vanto
