// Loading and saving a two-year record file, beside merely reading the same
// file's lines with std::getline (the yardstick for the loader).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "BenchDiary.h"
#include "platform/AtomicFile.h"
#include "records/RecordFile.h"

namespace {

using namespace vanto;

// Two years of a diary with markers and a reading about every 40 minutes of
// the waking day: about 21 000 events.
PefRecord makeTwoYearRecord() {
    PefRecord record;
    record.patientIdentifier = "BENCH 1";
    record.patientName = "Benchmark Patient";
    record.predictedPef = 520;
    record.source = 1;
    bench::DiaryBuilder diary(record, EventTime{1994, 1, 1, 0, 0, 0});
    for (int d = 0; d < 730; ++d) {
        // The callback compares for equality with 8:35, 16:35 and 19:15, which lie whole multiples
        // of 40 minutes apart. Each marker is stamped a little earlier than the minute that
        // triggers it, such as 16:30 at 16:35. If the diary's minutes were shifted, the markers
        // would silently be left out.
        const auto markers = [&diary](int minute) {
            if (minute == 8 * 60 + 35) {
                diary.add(8 * 60, EventKind::StartOfWork);
            } else if (minute == 16 * 60 + 35) {
                diary.add(16 * 60 + 30, EventKind::EndOfWork);
            } else if (minute == 19 * 60 + 15) {
                diary.add(19 * 60 + 10, EventKind::ReliefInhaler);
            }
        };
        // Values lie between 400 and 519: day 10, reading 5 gives 70 + 65 = 135, remainder 15, so
        // 415.
        diary.addWakingDay(markers, [d](int n) { return 400 + (d * 7 + n * 13) % 120; });
    }
    RecomputeStatistics(record);
    return record;
}

// The file is written on the first call only; later calls return the same path. Benchmarks call
// this before their timed loop, so the writing is not measured.
const std::string& benchFile() {
    static const std::string path = [] {
        // The process number keeps two runs at the same time from sharing a file.
        std::string file = "/tmp/vanto_bench_records_" + std::to_string(::getpid()) + ".VDF";
        PefRecord record = makeTwoYearRecord();
        // The save mode takes its target from the record, so the path must be set before saving.
        record.filePath = file;
        SaveRecordFile(record, SaveMode::RecordPath);
        std::atexit([] { std::remove(benchFile().c_str()); });
        return file;
    }();
    return path;
}

void BM_GetlineLines(benchmark::State& state) {
    const std::string& path = benchFile();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        // One string serves all lines of a pass, so its buffer is reused and the lines are counted
        // without being kept.
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_GetlineLines)->Unit(benchmark::kMillisecond);

void BM_LoadRecordFile(benchmark::State& state) {
    const std::string& path = benchFile();
    // Declared outside the loop because each pass frees its record, while the count is reported at
    // the end.
    std::size_t events = 0;
    for (auto _ : state) {
        auto record = std::make_unique<PefRecord>();
        LoadResult result = loadRecordFromPath(*record, path);
        if (!result.ok) {
            // After a failed load the loop is left at once, and the count keeps the value of the
            // last good pass, or 0.
            state.SkipWithError("load failed");
            break;
        }
        events = record->events.size();
        benchmark::DoNotOptimize(record->pefSum);
        // Freeing the record is not part of loading it.
        state.PauseTiming();
        record.reset();
        state.ResumeTiming();
    }
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_LoadRecordFile)->Unit(benchmark::kMillisecond);

void BM_FormatRecordFile(benchmark::State& state) {
    // The record is built once before the loop, so only turning it into text is timed, without any
    // file access.
    PefRecord record = makeTwoYearRecord();
    for (auto _ : state) {
        std::string text = formatRecordFile(record, record.source);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FormatRecordFile)->Unit(benchmark::kMillisecond);

// Includes the flush to disk of the atomic write.
void BM_SaveRecordFile(benchmark::State& state) {
    PefRecord record = makeTwoYearRecord();
    // A separate file, so that saving does not touch the one the loading benchmarks read.
    record.filePath = "/tmp/vanto_bench_save_" + std::to_string(::getpid()) + ".VDF";
    for (auto _ : state) {
        // The first pass creates the file and the later ones replace it.
        SaveResult saved = SaveRecordFile(record, SaveMode::RecordPath);
        benchmark::DoNotOptimize(saved.ok);
    }
    std::remove(record.filePath.c_str());
}
BENCHMARK(BM_SaveRecordFile)->Unit(benchmark::kMillisecond);

}  // namespace
