// Day interpretation and solar division of generated records from one month
// to two years: a rota of day-shift weeks, afternoon weeks and night weeks
// with weekends off. The time per event should stay flat as the record
// grows: one walk over the events plus short searches.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretDays.h"
#include "interpretation/MarkerCheck.h"
#include "interpretation/SolarDays.h"

namespace {

using namespace vanto;

// Builds a record by a rota that repeats every three weeks. The first day, 3 January 1994, is a
// Monday, so day offsets can be turned into weekdays by remainder alone.
class RecordMaker {
public:
    explicit RecordMaker(int days) : m_first(*DayNumberOf(3, 1, 1994)) {
        for (int d = 0; d < days; ++d) {
            // Days 0 to 6 give week 0, days 7 to 13 week 1 and days 14 to 20 week 2; day 21 starts
            // again at 0.
            const int week = d / 7 % 3;
            // The weekend is tested first, so it looks the same in all three weeks.
            if (d % 7 >= 5) {
                add(d, 8, 0, EventKind::WakeUp);
                reading(d, 8, 10).reading(d, 12, 0).reading(d, 17, 0).reading(d, 21, 0);
                add(d, 23, 0, EventKind::Bed);
            } else if (week == 0) {
                add(d, 6, 30, EventKind::WakeUp);
                reading(d, 6, 40);
                add(d, 8, 0, EventKind::StartOfWork);
                reading(d, 10, 0).reading(d, 13, 0);
                add(d, 16, 0, EventKind::EndOfWork);
                reading(d, 17, 30).reading(d, 21, 30);
                add(d, 22, 30, EventKind::Bed);
            } else if (week == 1) {
                add(d, 8, 0, EventKind::WakeUp);
                reading(d, 8, 10).reading(d, 12, 0);
                add(d, 14, 0, EventKind::StartOfWork);
                reading(d, 17, 0).reading(d, 20, 0);
                add(d, 22, 0, EventKind::EndOfWork);
                reading(d, 22, 30);
                add(d, 23, 30, EventKind::Bed);
            } else {
                // The night shift runs past midnight, so its later events belong to day d + 1. Bed
                // at 7:00 still comes before the next waking, at 14:00 or at 8:00 on Saturday,
                // which keeps the events in time order. A record of 730 days ends in a night week,
                // so its last events fall one day later.
                add(d, 14, 0, EventKind::WakeUp);
                reading(d, 14, 10).reading(d, 18, 0);
                add(d, 22, 0, EventKind::StartOfWork);
                reading(d + 1, 2, 0);
                add(d + 1, 6, 0, EventKind::EndOfWork);
                reading(d + 1, 6, 30);
                add(d + 1, 7, 0, EventKind::Bed);
            }
        }
    }
    PefRecord& record() { return m_record; }

private:
    // Returns the maker itself so that the readings of a day can be chained.
    RecordMaker& reading(int d, int hour, int minute) {
        add(d, hour, minute, EventKind::Reading);
        return *this;
    }
    void add(int d, int hour, int minute, EventKind kind) {
        // Going through the day number carries d + 1 correctly over the end of a month or year.
        const CalendarDate date = DateOfDayNumber(m_first + d);
        RecordEvent event;
        event.time = EventTime{static_cast<std::int16_t>(date.year), static_cast<std::int16_t>(date.month),
                               static_cast<std::int16_t>(date.day),  static_cast<std::int16_t>(hour),
                               static_cast<std::int16_t>(minute),    0};
        event.kind = kind;
        // Values stay between 400 and 489 and are set on markers too. Day 14 at 22:00 gives 98 +
        // 22 = 120, remainder 30, so 430.
        event.value = static_cast<std::int16_t>(400 + (d * 7 + hour) % 90);
        AppendEvent(m_record, event);
    }

    DayNumber m_first;
    PefRecord m_record;
};

const DecisionTable& table() {
    static const DecisionTable loaded = LoadDecisionTable(VANTO_DATA_DIR);
    return loaded;
}

// Call this after the timed loop, when the iteration count is final. The inverted rate is seconds
// per event: 10 passes over 1000 events in 0.02 seconds give 2 microseconds.
void perEvent(benchmark::State& state, std::size_t events) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * events));
    state.counters["events"] = static_cast<double>(events);
    state.counters["per_event"] =
        benchmark::Counter(static_cast<double>(state.iterations() * events),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_InterpretDays(benchmark::State& state) {
    RecordMaker maker(static_cast<int>(state.range(0)));
    // The table is loaded by this first use, outside the timed loop. A missing table or a rejected
    // marker sequence stops the benchmark before it can time an interpretation that means nothing.
    if (!table().isLoaded() || !CheckMarkerSequence(maker.record())) {
        state.SkipWithError("the generated record does not interpret");
        return;
    }
    for (auto _ : state) {
        // The list starts empty in each pass, and freeing it is part of the measured time.
        InterpretedDayList days;
        InterpretDays(maker.record(), days, table());
        benchmark::DoNotOptimize(days.size());
    }
    perEvent(state, maker.record().events.size());
}

void BM_CheckMarkerSequence(benchmark::State& state) {
    RecordMaker maker(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckMarkerSequence(maker.record()));
    }
    perEvent(state, maker.record().events.size());
}

void BM_DivideSolarDays(benchmark::State& state) {
    RecordMaker maker(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        InterpretedDayList days;
        // Solar division takes only the record, so neither the decision table nor the marker check
        // is needed first.
        DivideSolarDays(maker.record(), days);
        benchmark::DoNotOptimize(days.size());
    }
    perEvent(state, maker.record().events.size());
}

// One month, a quarter, half a year, a year, two years.
BENCHMARK(BM_InterpretDays)->Arg(30)->Arg(91)->Arg(182)->Arg(365)->Arg(730);
BENCHMARK(BM_CheckMarkerSequence)->Arg(30)->Arg(730);
BENCHMARK(BM_DivideSolarDays)->Arg(30)->Arg(91)->Arg(182)->Arg(365)->Arg(730);

}  // namespace
