// The conversions of a two-year diary: writing and reading incremental
// hours, exporting it as a spreadsheet and reading that back, and the
// Mini-Wright correction.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchDiary.h"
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
    bench::DiaryBuilder diary(record, EventTime{1994, 1, 1, 0, 0, 0});
    for (int d = 0; d < 730; ++d) {
        diary.addWakingDay([](int) {}, [d](int n) { return 400 + (d * 7 + n * 13) % 120; });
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
        benchmark::DoNotOptimize(formatIncrementalHourFile(twoYears()));
    }
}
BENCHMARK(WriteIncrementalHours);

void ReadIncrementalHours(benchmark::State& state) {
    registerConversionFormats();
    const std::string text = formatIncrementalHourFile(twoYears());
    for (auto _ : state) {
        ReaderState reader;
        reader.startDate = CalendarDate{1, 1, 1994};
        benchmark::DoNotOptimize(readGenericContents(text, ReaderFormat::IncrementalHour, reader));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadIncrementalHours);

void ReadSpreadsheetExport(benchmark::State& state) {
    const std::string text = formatEventsCsv(twoYears());
    for (auto _ : state) {
        benchmark::DoNotOptimize(readSpreadsheet(text));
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
        benchmark::DoNotOptimize(correctRecordInMemory(copy));
    }
}
BENCHMARK(CorrectTwoYears);

}  // namespace
