/*
 * Builds the figures and sentences of the report's quality sections from a record, its day table
 * and its periods. assessDataQuality sets the order: the limits come first because the outlier
 * lists are tested against them, and the score comes last because it is put together from the
 * counts. The counting functions return plain structs, which the functions ending in Lines put
 * into words. Whole numbers come from roundHalfEven, and shares from percentOf, where an empty
 * total gives 0.
 */
#include "analysis/DataQuality.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "records/DateText.h"

namespace vanto {

namespace {

// Each share is rounded by itself, so a set of them need not add up to 100: three equal thirds
// give 33 + 33 + 33 = 99.
int percentOf(int count, int total) {
    return total == 0 ? 0 : static_cast<int>(roundHalfEven(static_cast<double>(count) / total * 100.0));
}

// A date is missing when year, month and day are all zero; the time of day plays no part.
bool hasDate(const EventTime& time) {
    return time.year != 0 || time.month != 0 || time.day != 0;
}

// The list is cut from its end, so the earliest entries in table order stay. Exactly 15 entries
// pass unchanged.
void finishList(std::vector<std::string>& list) {
    if (list.size() > kQualityListLimit) {
        list.resize(kQualityListLimit);
    }
    if (list.empty()) {
        list.emplace_back(kNoneFound);
    }
}

}  // namespace

std::string undatedDaysEntry(int count) {
    return std::to_string(count) + (count == 1 ? " day" : " days") + " without a date";
}

// Flooring keeps the fraction in 0 to 1 for negative values too: 12.5 gives 12, 37.5 gives 38, and
// -2.5 floors to -3, which is odd, and goes up to -2. The value must be finite and fit a long
// long, or the cast is undefined.
long long roundHalfEven(double value) {
    const double whole = std::floor(value);
    const double fraction = value - whole;
    long long result = static_cast<long long>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) {
        ++result;
    }
    return result;
}

// The zero limits are no real bounds: any positive reading would lie above them.
// qualityControlEntries therefore tests pefCount itself before it compares readings.
ConfidenceLimits confidenceLimits(const PefRecord& record) {
    ConfidenceLimits limits;
    if (record.pefCount <= 0) {
        return limits;
    }
    const double sd = recordStandardDeviation(record);
    limits.upper = record.pefMean + 2.58 * sd;
    limits.lower = record.pefMean - 2.58 * sd;
    return limits;
}

QualityControlLists qualityControlEntries(const DaySummaryTable& table, const PefRecord& record,
                                          const ConfidenceLimits& limits) {
    QualityControlLists lists;
    // Readings are compared with the rounded limits, and a reading on a limit is inside: an upper
    // limit of 512.4 lists 513, while 512.6 becomes 513 and does not.
    const long long upper = roundHalfEven(limits.upper);
    const long long lower = roundHalfEven(limits.lower);
    // A reading is not listed again when its date and time, as the list
    // shows them, are already there (days may share a reading).
    std::set<std::string> seenWork;
    // Work and rest keep separate sets, so a reading shared by a work day and a rest day can
    // appear once in each list.
    std::set<std::string> seenRest;
    const bool haveReadings = record.pefCount > 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DaySummaryTableItem& day = table[i];
        // This test stands before the day-type filter, so days that are neither work nor rest are
        // counted here as well.
        if (day.count < 5) {
            // A day without a start reading has no date; one borrowed from
            // its neighbours would name a day the summaries do not show.
            if (hasDate(day.span)) {
                lists.fewReadingDays.push_back(FormatDate(day.span, "/"));
            } else {
                ++lists.undatedFewReadingDays;
            }
        }
        const bool work = IsWorkDay(day.dayType);
        if (!haveReadings || (!work && !IsRestDay(day.dayType))) {
            continue;
        }
        std::vector<std::string>& list = work ? lists.workOutliers : lists.restOutliers;
        std::set<std::string>& seen = work ? seenWork : seenRest;
        for (const RecordEvent& event : dayEvents(record, day)) {
            if (!isReading(event.kind) || (event.value <= upper && event.value >= lower)) {
                continue;
            }
            const EventTime& t = event.time;
            std::string entry = FormatDate(t, "/") + " " + FormatClock(t.hour, t.minute);
            // insert copies the text into the set, so moving the entry into the list afterwards
            // leaves the key whole.
            if (seen.insert(entry).second) {
                list.push_back(std::move(entry));
            }
        }
    }
    return lists;
}

QualityControlLists qualityControlLists(const DaySummaryTable& table, const PefRecord& record,
                                        const ConfidenceLimits& limits) {
    QualityControlLists lists = qualityControlEntries(table, record, limits);
    if (lists.undatedFewReadingDays > 0) {
        // One place is kept free so that finishList does not cut off the closing line: 20 dated
        // and 3 undated days give 14 dates and "3 days without a date". The min keeps resize from
        // padding a short list with empty strings.
        lists.fewReadingDays.resize(std::min(lists.fewReadingDays.size(), kQualityListLimit - 1));
        lists.fewReadingDays.push_back(undatedDaysEntry(lists.undatedFewReadingDays));
    }
    finishList(lists.fewReadingDays);
    finishList(lists.workOutliers);
    finishList(lists.restOutliers);
    return lists;
}

std::array<int, 10> tensDigitCounts(const PefRecord& record) {
    std::array<int, 10> counts{};
    for (const RecordEvent& event : record.events) {
        if (!isReading(event.kind)) {
            continue;
        }
        const int value = event.value;
        // The index must stay within 0 to 9. A value of 347 gives 47 and then 4; adding 100 before
        // the second remainder does the same for a negative value, so -20 gives 80 and then 8.
        const int digit = ((value % 100 + 100) % 100) / 10;
        ++counts[static_cast<std::size_t>(digit)];
    }
    return counts;
}

std::array<int, 10> tensDigitFrequencies(const PefRecord& record) {
    const std::array<int, 10> counts = tensDigitCounts(record);
    int total = 0;
    for (int count : counts) {
        total += count;
    }
    std::array<int, 10> percentages{};
    for (std::size_t d = 0; d < counts.size(); ++d) {
        percentages[d] = percentOf(counts[d], total);
    }
    return percentages;
}

ReadingsPerDay readingsPerDay(const DaySummaryTable& table) {
    ReadingsPerDay counts;
    counts.total = static_cast<int>(table.size());
    for (const DaySummaryTableItem& day : table) {
        if (day.count >= 5) {
            ++counts.fivePlus;
        }
        if (day.count <= 4) {
            ++counts.fourOrFewer;
        }
    }
    counts.fivePlusPercent = percentOf(counts.fivePlus, counts.total);
    counts.fourOrFewerPercent = percentOf(counts.fourOrFewer, counts.total);
    return counts;
}

std::array<std::string, 2> readingsPerDayLines(const ReadingsPerDay& c) {
    const std::string total = std::to_string(c.total);
    return {std::to_string(c.fivePlus) + " of " + total + " (" + std::to_string(c.fivePlusPercent) +
                "%) of days had >=5 PEFs.",
            std::to_string(c.fourOrFewer) + " of " + total + " (" + std::to_string(c.fourOrFewerPercent) +
                "%) of days had <=4 PEFs."};
}

RecordLength recordLength(const WorkRestPeriods& periods, const DaySummaryTable& table) {
    RecordLength length;
    for (const WorkRestPeriod& period : periods) {
        const int days = periodLength(period);
        if (period.kind == PeriodKind::Rest) {
            // The rest counts overlap: a period of 12 days adds to both.
            length.restPeriodsOf2 += days > 1 ? 1 : 0;
            length.restPeriodsOf10 += days > 9 ? 1 : 0;
        } else if (period.kind == PeriodKind::Work) {
            length.workPeriodsOf4 += days > 3 ? 1 : 0;
        }
    }
    for (const DaySummaryTableItem& day : table) {
        length.blankDays += day.dayType == DayType::Blank ? 1 : 0;
    }
    length.blankPercent = percentOf(length.blankDays, static_cast<int>(table.size()));
    return length;
}

std::array<std::string, 4> recordLengthLines(const RecordLength& l) {
    return {"There were " + std::to_string(l.restPeriodsOf2) + " rest periods of >= 2 days.",
            "There were " + std::to_string(l.restPeriodsOf10) + " rest periods of >= 10 days.",
            "There were " + std::to_string(l.workPeriodsOf4) + " work periods of >= 4 days.",
            "There were " + std::to_string(l.blankDays) + " blank days (" + std::to_string(l.blankPercent) +
                "%)."};
}

// Example: 20 days, 15 of them with five readings, 2 blank, 2 long work periods, 3 rest periods
// and all readings on one tens digit give 18.75 + 16.07 + 20.83 + 0 = 55.65, so 56 percent. The
// early return also guards the divisions by days.
QualityScore overallQualityScore(const ReadingsPerDay& readings, const RecordLength& length,
                                 const std::array<int, 10>& tensDigitCounts) {
    QualityScore score;
    if (readings.total <= 0) {
        return score;
    }
    const double days = readings.total;
    score.readings = 25.0 * readings.fivePlus / days;
    score.length = 25.0 * std::min(1.0, days / 28.0) * (1.0 - length.blankDays / days);
    score.periods =
        12.5 * std::min(1.0, length.workPeriodsOf4 / 3.0) + 12.5 * std::min(1.0, length.restPeriodsOf2 / 3.0);
    int total = 0;
    for (int count : tensDigitCounts) {
        total += count;
    }
    if (total > 0) {
        double distance = 0;
        for (int count : tensDigitCounts) {
            distance += std::abs(static_cast<double>(count) / total - 0.1);
        }
        // Readings spread evenly over just five digits already score 0 here: ten differences of
        // 0.1 make a distance of 1.
        score.digits = 25.0 * std::max(0.0, 1.0 - distance);  // 1 - 2 x (half the sum)
    }
    score.percent = static_cast<int>(
        roundHalfEven(std::clamp(score.readings + score.length + score.periods + score.digits, 0.0, 100.0)));
    return score;
}

std::array<std::string, 2> overallQualityLines(int recordPercent) {
    return {"The record scored " + std::to_string(recordPercent) + "%",
            "The average score for PEF records used to develop & test VANTO analysis was " +
                std::to_string(kTrainingAverageQualityScore) + "%"};
}

DataQuality assessDataQuality(const PefRecord& record, const DaySummaryTable& table,
                              const WorkRestPeriods& periods) {
    DataQuality quality;
    quality.limits = confidenceLimits(record);
    quality.lists = qualityControlLists(table, record, quality.limits);
    quality.tensDigits = tensDigitFrequencies(record);
    quality.readings = readingsPerDay(table);
    quality.length = recordLength(periods, table);
    // The score takes the raw digit counts, since the percentages in tensDigits have lost
    // precision by rounding.
    quality.score = overallQualityScore(quality.readings, quality.length, tensDigitCounts(record));
    return quality;
}

}  // namespace vanto
