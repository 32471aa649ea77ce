// Day summaries of records from one month to two years: building the
// summaries (with the waking-reading substitution), the report table, the
// time-of-day bins and the day index. Each is run over several record
// lengths and fitted against the number of events; the cost must grow
// linearly (the fitted complexity should come out as O(N)).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "BenchDiary.h"
#include "interpretation/InterpretedDay.h"
#include "interpretation/SolarDays.h"
#include "summaries/DayIndex.h"
#include "summaries/DaySummary.h"
#include "summaries/TimeOfDay.h"

namespace {

using namespace vanto;

// A diary of `days` days: waking, a reading about every 40 minutes, work
// markers Monday to Friday, bed. About 29 events a day.
std::unique_ptr<PefRecord> makeRecord(int days) {
    auto record = std::make_unique<PefRecord>();
    record->predictedPef = 520;
    bench::DiaryBuilder diary(*record, EventTime{1994, 1, 3, 0, 0, 0});  // a Monday
    for (int d = 0; d < days; ++d) {
        const bool work = d % 7 < 5;
        const auto markers = [&diary, work](int minute) {
            if (work && minute == 8 * 60 + 35) {
                diary.add(8 * 60, EventKind::StartOfWork);
            } else if (work && minute == 16 * 60 + 35) {
                diary.add(16 * 60 + 30, EventKind::EndOfWork);
            }
        };
        diary.addWakingDay(markers, [d, work](int n) { return (work ? 400 : 460) + (d * 7 + n * 13) % 60; });
    }
    RecomputeStatistics(*record);
    return record;
}

struct Diary {
    std::unique_ptr<PefRecord> record;
    InterpretedDayList days;
    DaySummaryTable table;
};

// Solar days stand in for interpreted ones (same list type); every seventh
// day is marked for a substitute waking reading so the substitution runs too.
Diary& diary(int days) {
    static std::map<int, Diary> cache;
    auto found = cache.find(days);
    if (found != cache.end()) {
        return found->second;
    }
    Diary& made = cache[days];
    made.record = makeRecord(days);
    DivideSolarDays(*made.record, made.days);
    int i = 0;
    for (InterpretedDay& day : made.days) {
        day.firstReadingAsow = (i++ % 7 == 3) ? 1 : 0;
    }
    made.table =
        buildDaySummaryTable(buildDaySummaries(made.days, *made.record, DayListKind::Interpreted).summaries);
    return made;
}

void lengths(benchmark::internal::Benchmark* benchmark) {
    for (int days : {30, 91, 365, 730}) {
        benchmark->Arg(days);
    }
    benchmark->Complexity(benchmark::oN);
}

void BM_BuildDaySummaries(benchmark::State& state) {
    Diary& d = diary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DaySummaryBuild build = buildDaySummaries(d.days, *d.record, DayListKind::Interpreted);
        benchmark::DoNotOptimize(build.summaries.data());
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(d.record->events.size()));
    state.counters["events"] = static_cast<double>(d.record->events.size());
}
BENCHMARK(BM_BuildDaySummaries)->Apply(lengths);

void BM_BuildDaySummaryTable(benchmark::State& state) {
    Diary& d = diary(static_cast<int>(state.range(0)));
    DaySummaryList summaries = buildDaySummaries(d.days, *d.record, DayListKind::Interpreted).summaries;
    for (auto _ : state) {
        DaySummaryTable table = buildDaySummaryTable(summaries);
        benchmark::DoNotOptimize(table.data());
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(d.record->events.size()));
}
BENCHMARK(BM_BuildDaySummaryTable)->Apply(lengths);

void BM_TimeOfDay(benchmark::State& state, TimeBase base) {
    Diary& d = diary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TimeOfDayGraph graph = computeTimeOfDay(d.table, *d.record, DayType::Day, base);
        benchmark::DoNotOptimize(graph.largestMean);
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(d.record->events.size()));
}
BENCHMARK_CAPTURE(BM_TimeOfDay, clock, TimeBase::ClockTime)->Apply(lengths);
BENCHMARK_CAPTURE(BM_TimeOfDay, since_waking, TimeBase::SinceWaking)->Apply(lengths);

void BM_DayIndex(benchmark::State& state) {
    Diary& d = diary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DayIndexGraph graph = computeDayIndex(d.table, *d.record);
        benchmark::DoNotOptimize(graph.work[0].meanPef);
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(d.record->events.size()));
}
BENCHMARK(BM_DayIndex)->Apply(lengths);

}  // namespace
