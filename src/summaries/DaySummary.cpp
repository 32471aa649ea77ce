/*
 * Reduces each day of an interpreted or solar day list to its highest, lowest and mean PEF, and
 * derives diurnal variation and the record's standard deviation. buildDaySummaries first lets
 * substituteWakingReadings fill in missing waking readings of interpreted days, then walks each
 * day's events through dayEvents and appends one summary per day. buildDaySummaryTable and
 * daySummariesOfTable copy between the two list forms in the same order, so a position means the
 * same day in both.
 */
#include "summaries/DaySummary.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vanto {

// Position in the chain decides whether the pair can be walked: a first event at 10 and a last at
// 7 give just event 10, since a loop from 10 would not meet its end at 8. An equal first and last
// pass the check and give one event.
DayEventRange dayEvents(const PefRecord& record, std::optional<ConstEventRef> first,
                        std::optional<ConstEventRef> last) {
    if (!first && !last) {
        return {record.events.end(), record.events.end()};
    }
    if (!first || !last || record.events.indexOf(*last) < record.events.indexOf(*first)) {
        const ConstEventRef only = first ? *first : *last;
        return {only, std::next(only)};
    }
    return {*first, std::next(*last)};
}

DayEventRange dayEvents(const PefRecord& record, const DaySummary& summary) {
    return dayEvents(record, summary.firstEvent, summary.lastEvent);
}

DayEventRange dayEvents(const PefRecord& record, const DaySummaryTableItem& item) {
    return dayEvents(record, item.firstEvent, item.lastEvent);
}

bool needsWakingSubstitute(const InterpretedDay& day) {
    return day.firstReadingAsow != 0;
}

// Marked days never act as donors, so a substitute is not handed on from day to day. With
// same-type days 0 and 3 unmarked and 1 and 2 marked, day 1 takes the last event of day 0 (1 step
// against 2) and day 2 that of day 3.
void substituteWakingReadings(InterpretedDayList& days) {
    // The list is doubly linked; work on a vector of its elements so the two
    // searches can step by position. The nearest donor of each day type is
    // carried along in one pass each way, so the cost stays linear.
    std::vector<InterpretedDay*> order;
    for (InterpretedDay& day : days) {
        order.push_back(&day);
        // Cleared on each day first, so a second run leaves no substitute from an earlier one.
        day.substituteWakingReading.reset();
    }
    constexpr std::size_t kTypes = 256;  // every value a day type byte can hold
    const std::size_t size = order.size();
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> backward(size, kNone);
    std::vector<std::size_t> forward(size, kNone);
    std::vector<std::size_t> nearest(kTypes, kNone);
    for (std::size_t d = 0; d < size; ++d) {
        const auto type = static_cast<std::uint8_t>(order[d]->dayType);
        if (needsWakingSubstitute(*order[d])) {
            backward[d] = nearest[type];
        } else {
            nearest[type] = d;
        }
    }
    // Without this reset the second pass would start with donors from the first, which may lie
    // before d, and forward[d] - d would then wrap around in unsigned arithmetic.
    nearest.assign(kTypes, kNone);
    for (std::size_t d = size; d-- > 0;) {
        const auto type = static_cast<std::uint8_t>(order[d]->dayType);
        if (needsWakingSubstitute(*order[d])) {
            forward[d] = nearest[type];
        } else {
            nearest[type] = d;
        }
    }
    for (std::size_t d = 0; d < size; ++d) {
        if (!needsWakingSubstitute(*order[d])) {
            continue;
        }
        std::size_t chosen = kNone;
        if (backward[d] != kNone && forward[d] != kNone) {
            // Equal distance (equal step counts) goes to the earlier day.
            chosen = (d - backward[d]) <= (forward[d] - d) ? backward[d] : forward[d];
        } else {
            chosen = backward[d] != kNone ? backward[d] : forward[d];
        }
        if (chosen != kNone) {
            order[d]->substituteWakingReading = order[chosen]->end;
        }
    }
}

// Takes the day list by non-const reference because the substitution writes into it. A substitute
// of 400 with own readings 380 and 421 gives count 3, sum 1201, mean 400, max 421 and min 380.
DaySummaryBuild buildDaySummaries(InterpretedDayList& days, const PefRecord& record, DayListKind kind) {
    DaySummaryBuild build;
    if (kind == DayListKind::Interpreted) {
        substituteWakingReadings(days);
    }
    if (days.empty()) {
        build.message = std::string(kUnableToInterpretMessage);
        return build;
    }
    build.ok = true;
    build.summaries.reserve(days.size());
    for (const InterpretedDay& day : days) {
        DaySummary summary;
        summary.firstReadingOnWaking = day.firstReadingAsow != 0;
        summary.firstEvent = day.start;
        summary.lastEvent = day.end;
        summary.dayType = day.dayType;
        summary.span = day.dateTime;
        std::int64_t sum = 0;
        // A donor's last event may be a marker rather than a reading, and then nothing is
        // substituted. The kind test keeps solar days from using a substitute set in the list.
        if (kind == DayListKind::Interpreted && day.substituteWakingReading &&
            isReading((*day.substituteWakingReading)->kind)) {
            const std::int32_t value = (*day.substituteWakingReading)->value;
            summary.wakingReading = day.substituteWakingReading;
            summary.count = 1;
            sum = value;
            summary.max = value;
            summary.min = value;
        }
        // A blank day keeps its event refs in the summary, but its own readings are not counted.
        if (day.dayType != DayType::Blank) {
            for (const RecordEvent& event : dayEvents(record, day.start, day.end)) {
                if (!isReading(event.kind)) {
                    continue;
                }
                ++summary.count;
                // Two separate tests, because a first reading such as 400 has to replace both
                // starting values, 0 and 1999.
                if (event.value > summary.max) {
                    summary.max = event.value;
                }
                if (event.value < summary.min) {
                    summary.min = event.value;
                }
                sum += event.value;
            }
        }
        if (summary.count != 0) {
            summary.mean = static_cast<std::int32_t>(sum / summary.count);
        } else {
            // Left at 1999, a day without readings would show a difference of -1999 against the
            // record mean or the predicted PEF.
            summary.min = 0;
        }
        build.summaries.push_back(summary);
    }
    return build;
}

DaySummaryTable buildDaySummaryTable(const DaySummaryList& summaries) {
    DaySummaryTable table;
    table.reserve(std::max<std::size_t>(93, summaries.size()));
    for (const DaySummary& summary : summaries) {
        DaySummaryTableItem item;
        item.max = summary.max;
        item.min = summary.min;
        item.mean = summary.mean;
        item.count = summary.count;
        item.dayType = summary.dayType;
        item.span = summary.span;
        item.firstEvent = summary.firstEvent;
        item.lastEvent = summary.lastEvent;
        item.wakingReading = summary.wakingReading;
        table.push_back(item);
    }
    return table;
}

// The inclusion mark does not survive the round trip: a day excluded before comes back with
// included set to true.
DaySummaryList daySummariesOfTable(const DaySummaryTable& table) {
    DaySummaryList days;
    days.reserve(table.size());
    for (const DaySummaryTableItem& item : table) {
        DaySummary day;
        day.max = item.max;
        day.min = item.min;
        day.mean = item.mean;
        day.count = item.count;
        day.dayType = item.dayType;
        day.span = item.span;
        day.firstEvent = item.firstEvent;
        day.lastEvent = item.lastEvent;
        day.wakingReading = item.wakingReading;
        days.push_back(day);
    }
    return days;
}

// With max 450, min 380 and a day mean of 400, OfDayMean gives 70 / 400 * 100 = 17.5. The
// difference is taken in 64 bits so that it cannot overflow.
double diurnalVariation(DvMode mode, std::int32_t max, std::int32_t min, std::int32_t dayMean,
                        std::int32_t recordMean, std::int32_t predictedPef) {
    std::int32_t divisor = 0;
    switch (mode) {
        case DvMode::OfDayMean:
            divisor = dayMean;
            break;
        case DvMode::OfRecordMean:
            divisor = recordMean;
            break;
        case DvMode::OfPredictedPef:
            divisor = predictedPef;
            break;
    }
    if (divisor == 0) {
        return 0.0;
    }
    const std::int64_t difference = static_cast<std::int64_t>(max) - min;
    return static_cast<double>(static_cast<long double>(difference) / divisor * 100.0L);
}

double diurnalVariation(DvMode mode, const DaySummary& summary, const PefRecord& record) {
    return diurnalVariation(mode, summary.max, summary.min, summary.mean, record.pefMean,
                            record.predictedPef);
}

double diurnalVariation(DvMode mode, const DaySummaryTableItem& item, const PefRecord& record) {
    return diurnalVariation(mode, item.max, item.min, item.mean, record.pefMean, record.predictedPef);
}

std::string_view dvModeStatusText(DvMode mode) {
    switch (mode) {
        case DvMode::OfDayMean:
            return "View or hide diurnal variation as calculated by ((max - min) / mean(for day)) * 100";
        case DvMode::OfRecordMean:
            return "View or hide diurnal variation as calculated by ((max - min) / mean(for whole PEF "
                   "record)) "
                   "* 100";
        case DvMode::OfPredictedPef:
            return "View or hide dirurnal variation as calculated by ((max - min) / predicted PEF) * 100";
    }
    return {};
}

// Counts each reading of the record once, whatever its day and without substitutes. Readings 400
// and 401 have the truncated mean 400, so the result is sqrt(1 / 2), about 0.71, not the 0.5 an
// exact mean would give.
double recordStandardDeviation(const PefRecord& record) {
    std::int64_t count = 0;
    std::int64_t sum = 0;
    for (const RecordEvent& event : record.events) {
        if (isReading(event.kind)) {
            ++count;
            sum += event.value;
        }
    }
    if (count == 0) {
        return 0.0;
    }
    const std::int64_t mean = sum / count;
    long double squares = 0.0L;
    for (const RecordEvent& event : record.events) {
        if (isReading(event.kind)) {
            const long double deviation = static_cast<long double>(event.value - mean);
            squares += deviation * deviation;
        }
    }
    return static_cast<double>(std::sqrt(squares / static_cast<long double>(count)));
}

}  // namespace vanto
