// One paint of the record plot window's views of a two-year record on a
// 1280 x 800 image, as a paint event makes it: the max/min/mean view of
// interpreted days (fixed 17-pixel days, scrolled to the middle, and every
// day fitted into the width) and an Intra-Day page.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "interpretation/DecisionTable.h"
#include "interpretation/MarkerCheck.h"
#include "platform/qt/QtCanvas.h"
#include "plot/PlotWindowModel.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace vanto;

// Used for both the image and the paint call, so that the view covers exactly the image.
constexpr Size kClient{1280, 800};

// Drawing text with QPainter needs a QGuiApplication, so each benchmark calls this before it opens
// a window. The statics are needed because Qt goes on referring to argc and argv after
// construction.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_plot";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static QGuiApplication application(argc, argv);
    }
}

// Appends one event at the end of the record, so callers have to add events in time order. Markers
// leave the value at 0.
void add(PefRecord& record, DayNumber day, int hour, int minute, EventKind kind, int value = 0) {
    const CalendarDate date = DateOfDayNumber(day);
    RecordEvent event;
    event.time = {static_cast<std::int16_t>(date.year), static_cast<std::int16_t>(date.month),
                  static_cast<std::int16_t>(date.day),  static_cast<std::int16_t>(hour),
                  static_cast<std::int16_t>(minute),    0};
    event.kind = kind;
    event.value = static_cast<std::int16_t>(value);
    AppendEvent(record, event);
}

// Two years of a day worker's diary: six readings a day, work on weekdays
// with the PEF falling through the working week.
PefRecord& twoYearRecord() {
    // Built once and shared by all windows as a mutable reference, so a change made through one
    // window would be seen by the next.
    static PefRecord record = [] {
        PefRecord made;
        made.predictedPef = 520;
        const DayNumber first = *DayNumberOf(1, 1, 2024);
        // 2024 is a leap year, so 366 + 365 = 731 days end on 31 December 2025.
        for (int day = 0; day < 731; ++day) {
            const DayNumber date = first + day;
            const int weekday = weekdayOf(date);
            const bool work = weekday >= Monday && weekday <= Friday;
            // The working week takes off 12 on Monday up to 60 on Friday, and the remainder adds 0
            // to 16. Day 0 is a Monday with level 468, so its readings are 468, 453, 443, 438, 458
            // and 463.
            const int level = 480 - (work ? (weekday - Monday + 1) * 12 : 0) + (day * 37) % 17;
            add(made, date, 6, 30, EventKind::WakeUp);
            add(made, date, 6, 40, EventKind::Reading, level);
            if (work) {
                add(made, date, 8, 0, EventKind::StartOfWork);
            }
            add(made, date, 10, 0, EventKind::Reading, level - 15);
            add(made, date, 13, 0, EventKind::Reading, level - 25 + day % 7);
            add(made, date, 16, 0, EventKind::Reading, level - 30);
            if (work) {
                add(made, date, 16, 30, EventKind::EndOfWork);
            }
            add(made, date, 19, 0, EventKind::Reading, level - 10);
            add(made, date, 22, 0, EventKind::Reading, level - 5);
            add(made, date, 22, 30, EventKind::Bed);
        }
        // Runs once, after the last event is in, so that the statistics cover the whole record.
        RecomputeStatistics(made);
        return made;
    }();
    return record;
}

// Returns null when the markers are rejected or the window does not open. The marker check applies
// to the interpreted view alone.
std::unique_ptr<PlotWindowModel> openWindow(ViewMode mode) {
    static const DecisionTable table = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    PefRecord& record = twoYearRecord();
    if (mode == ViewMode::Interpreted && !CheckMarkerSequence(record)) {
        return nullptr;
    }
    // The window is given the static record, which outlives it.
    auto window = std::make_unique<PlotWindowModel>(record, mode);
    // The prompter is gone when this function returns, so it can serve only the opening. The
    // callback discards the text it is given.
    ScriptedPrompter prompter;
    if (!window->open(prompter, table, [](const std::string&) {})) {
        return nullptr;
    }
    return window;
}

// Each pass sets up its own painter and canvas, and that cost is included. The image is not
// cleared in between, so a pass paints over the result of the last one.
void paintOnImage(benchmark::State& state, PlotWindowModel& window) {
    QImage image(kClient.width, kClient.height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        window.paint(canvas, kClient);
        // Forces the pixel writes to count as used, since nothing reads the image.
        benchmark::ClobberMemory();
    }
}

void maxMinMeanFixedDays(benchmark::State& state) {
    ensureApplication();
    std::unique_ptr<PlotWindowModel> window = openWindow(ViewMode::Interpreted);
    if (!window) {
        state.SkipWithError("the record did not interpret");
        return;
    }
    // The summaries are read from the opened window, so the position can only be worked out now:
    // 731 of them would give 365.
    window->setMaxMinMeanPosition(static_cast<int>(window->summaries().size()) / 2);
    state.counters["days"] = static_cast<double>(window->summaries().size());
    paintOnImage(state, *window);
}
BENCHMARK(maxMinMeanFixedDays)->Unit(benchmark::kMillisecond);

void maxMinMeanAllDaysFitted(benchmark::State& state) {
    ensureApplication();
    std::unique_ptr<PlotWindowModel> window = openWindow(ViewMode::Interpreted);
    if (!window) {
        state.SkipWithError("the record did not interpret");
        return;
    }
    // This is a toggle, so it is applied once to a freshly opened window; a second call would
    // switch back.
    window->applyCommand(toggle::FixedXAxis);
    paintOnImage(state, *window);
}
BENCHMARK(maxMinMeanAllDaysFitted)->Unit(benchmark::kMillisecond);

void intraDayPage(benchmark::State& state) {
    ensureApplication();
    std::unique_ptr<PlotWindowModel> window = openWindow(ViewMode::IntraDay);
    // Half the scroll maximum puts the page in the middle of the record.
    window->setFirstVisibleDay(window->intraDayScrollMaximum() / 2);
    paintOnImage(state, *window);
}
BENCHMARK(intraDayPage)->Unit(benchmark::kMillisecond);

}  // namespace
