#pragma once
// The diaries the benchmarks run over: a day-by-day builder for a regular
// waking day of readings, and simulated record files written to a folder.

#include <cstdint>
#include <filesystem>
#include <string>

#include "records/EventTime.h"
#include "records/PefRecord.h"
#include "records/RecordFile.h"
#include "simulation/Simulator.h"

namespace vanto::bench {

// Appends the events of one day after another to `record`.
class DiaryBuilder {
public:
    DiaryBuilder(PefRecord& record, EventTime firstDay) : m_record(record), m_day(firstDay) {}

    void add(int minuteOfDay, EventKind kind, int value = 0) {
        RecordEvent event;
        event.time = m_day;
        event.time.hour = static_cast<std::int16_t>(minuteOfDay / 60);
        event.time.minute = static_cast<std::int16_t>(minuteOfDay % 60);
        event.kind = kind;
        event.value = static_cast<std::int16_t>(value);
        AppendEvent(m_record, event);
    }

    // Waking at 06:30, a reading every 40 minutes from 06:35 to 22:15 (the
    // n-th of the day `reading(n)` l/min, after the markers `before(minute)`
    // adds), bed at 22:45; then on to the next day.
    template <typename Before, typename Reading>
    void addWakingDay(Before before, Reading reading) {
        add(6 * 60 + 30, EventKind::WakeUp);
        int n = 0;
        for (int minute = 6 * 60 + 35; minute < 22 * 60 + 40; minute += 40) {
            before(minute);
            add(minute, EventKind::Reading, reading(n++));
        }
        add(22 * 60 + 45, EventKind::Bed);
        NextDay(m_day);
    }

private:
    PefRecord& m_record;
    EventTime m_day;
};

// The `index`-th simulated record of the series `series` (eight weeks, a work
// effect of 0, 8, 16 or 24% in turn), saved as DIRECTORY/INDEX+1.VDF.
inline SimulatedRecord saveSimulatedRecord(const std::filesystem::path& directory, std::uint64_t series,
                                           std::uint64_t index) {
    SimulationParameters p;
    p.seed = seriesSeed(series, index);
    p.effectPercent = static_cast<double>(index % 4) * 8;
    SimulatedRecord simulated = simulateRecord(p);
    simulated.record.filePath = (directory / (std::to_string(index + 1) + ".VDF")).string();
    SaveRecordFile(simulated.record, SaveMode::RecordPath);
    return simulated;
}

}  // namespace vanto::bench
