// The conversions of a two-year diary: writing and reading incremental
// hours, exporting it as a spreadsheet and reading that back, and the
// Mini-Wright correction.

#include <benchmark/benchmark.h>

#include <string>

#include "conversions/IncrementalHour.h"
#include "conversions/MeterFormats.h"
#include "conversions/MiniWright.h"
#include "conversions/SpreadsheetExport.h"
#include "conversions/SpreadsheetImport.h"

namespace {

using namespace vanto;

// Two years, a wake and bed marker and a reading about every 40 minutes of
// the waking day: about 19 000 events.
PefRecord makeTwoYearRecord() {
    PefRecord record;
    EventTime day{1994, 1, 1, 0, 0, 0};
    auto add = [&](int minuteOfDay, EventKind kind, int value) {
        RecordEvent event;
        event.time = day;
        event.time.hour = static_cast<std::int16_t>(minuteOfDay / 60);
        event.time.minute = static_cast<std::int16_t>(minuteOfDay % 60);
        event.kind = kind;
        event.value = static_cast<std::int16_t>(value);
        AppendEvent(record, event);
    };
    for (int d = 0; d < 730; ++d) {
        add(6 * 60 + 30, EventKind::WakeUp, 0);
        int reading = 0;
        for (int minute = 6 * 60 + 35; minute < 22 * 60 + 40; minute += 40) {
            add(minute, EventKind::Reading, 400 + (d * 7 + reading++ * 13) % 120);
        }
        add(22 * 60 + 45, EventKind::Bed, 0);
        NextDay(day);
    }
    RecomputeStatistics(record);
    return record;
}

const PefRecord& twoYears() {
    static const PefRecord record = makeTwoYearRecord();
    return record;
}

void WriteIncrementalHours(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatIncrementalHourFile(twoYears()));
    }
}
BENCHMARK(WriteIncrementalHours);

void ReadIncrementalHours(benchmark::State& state) {
    RegisterConversionFormats();
    const std::string text = FormatIncrementalHourFile(twoYears());
    for (auto _ : state) {
        ReaderState reader;
        reader.startDate = CalendarDate{1, 1, 1994};
        benchmark::DoNotOptimize(ReadGenericContents(text, ReaderFormat::IncrementalHour, reader));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadIncrementalHours);

void ReadSpreadsheetExport(benchmark::State& state) {
    const std::string text = FormatEventsCsv(twoYears());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadSpreadsheet(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadSpreadsheetExport);

void CorrectTwoYears(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PefRecord copy;
        for (const RecordEvent& event : twoYears().events) {
            AppendEvent(copy, event);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(CorrectRecordInMemory(copy));
    }
}
BENCHMARK(CorrectTwoYears);

}  // namespace
