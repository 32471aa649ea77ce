/*
 * Builds a PEF record in memory together with its matching day table, without reading a file. One
 * pass over the letters appends each day's events to the record and fills that day's table row
 * from the same values, which keeps the two in step. The record's statistics are worked out last,
 * once all events are in.
 */
#include "ReportTestRecord.h"

#include <algorithm>

namespace vanto::test {

namespace {

DayType typeOf(char letter) {
    switch (letter) {
        case 'D':
            return DayType::Day;
        case 'A':
            return DayType::Afternoon;
        case 'N':
            return DayType::Night;
        case 'R':
            return DayType::Off;
        // B lands here, and so does an unknown letter.
        default:
            return DayType::Blank;
    }
}

// The day is not carried into April, so indexes run from 0 to 30. Up to nine readings stay within
// the day (7 + 2 * 8 = 23).
EventTime timeOn(int dayIndex, int hour) {
    EventTime time;
    time.year = 1994;
    time.month = 3;
    time.day = static_cast<std::int16_t>(dayIndex + 1);
    time.hour = static_cast<std::int16_t>(hour);
    return time;
}

}  // namespace

ReportTestRecord reportTestRecord(std::string_view letters, int work, int rest, int readingsPerDay) {
    ReportTestRecord made;
    PefRecord& record = *made.record;
    record.patientName = "Test Patient";
    record.patientIdentifier = "T1";
    record.predictedPef = 500;
    record.filePath = "/records/T1.VDF";
    for (std::size_t index = 0; index < letters.size(); ++index) {
        const int day = static_cast<int>(index);
        DaySummaryTableItem item;
        item.dayType = typeOf(letters[index]);
        item.span = timeOn(day, 7);
        // A blank day still gets a table row with its type and span, but adds no event to the
        // record.
        if (item.dayType != DayType::Blank) {
            RecordEvent wake;
            wake.time = timeOn(day, 7);
            wake.kind = EventKind::WakeUp;
            item.firstEvent = AppendEvent(record, wake);
            const int value = IsWorkDay(item.dayType) ? work : rest;
            long sum = 0;
            item.min = value;
            for (int reading = 0; reading < readingsPerDay; ++reading) {
                RecordEvent event;
                event.time = timeOn(day, 7 + 2 * reading);
                event.kind = EventKind::Reading;
                // A spread of 20 l/min a day: the first reading is the lowest.
                event.value = static_cast<std::int16_t>(value + (reading == 0 ? 0 : 20));
                item.lastEvent = AppendEvent(record, event);
                item.max = std::max(item.max, static_cast<std::int32_t>(event.value));
                item.min = std::min(item.min, static_cast<std::int32_t>(event.value));
                sum += event.value;
            }
            if (readingsPerDay == 0) {
                item.min = 0;
            }
            item.count = readingsPerDay;
            // Integer division drops the fraction: six readings at work 400 sum to 400 + 5 * 420 =
            // 2500, so the mean is 416.
            item.mean = readingsPerDay == 0 ? 0 : static_cast<std::int32_t>(sum / readingsPerDay);
        }
        made.table.push_back(item);
    }
    RecomputeStatistics(record);
    return made;
}

}  // namespace vanto::test
