// vanto dayindex FILE [--qc|--no-qc] [--solar]: the day-index graph's
// numbers, and its data file.

#include <ostream>
#include <string>

#include "Cli.h"
#include "DaySummaryInput.h"
#include "RecordInput.h"
#include "platform/Text.h"
#include "summaries/DayIndex.h"
#include "summaries/GraphData.h"

namespace vanto::cli {

namespace {

// Averages a record's days by their place in a work or rest run and gives the same graph to two
// outputs: printSeries writes the rest rows and then the work rows to standard output, and
// writeDayIndexFile writes the data file. One quality-control setting goes to both. A point that
// isPointDrawn turns down keeps its row, with index and day count, but its two means are left
// empty, so a row has five columns either way.
template <typename Averages>
void printSeries(Context& context, const char* name, const Averages& averages, bool qualityControl) {
    for (const DayIndexAverage& average : averages) {
        const bool drawn = isPointDrawn(average.dayCount, qualityControl);
        context.out << name << '\t' << average.dayIndex << '\t' << average.dayCount << '\t'
                    << (drawn ? text::fixed(average.meanPef, 2) : "") << '\t'
                    << (drawn ? text::fixed(average.meanDv, 2) : "") << '\n';
    }
}

int runDayIndex(Context& context) {
    Arguments arguments(context.args);
    const bool solar = arguments.flag("--solar");
    const std::optional<bool> qualityControlOption = takeQualityControl(arguments);
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto dayindex: unknown option " << *unknown << '\n';
        return 1;
    }
    // The test asks whether a setting was obtained, not whether it is on: an optional that holds
    // false passes, and an empty one ends in the usage message. The dereference below relies on
    // this.
    if (arguments.positional().size() != 1 || !qualityControlOption) {
        context.err << "usage: vanto dayindex FILE [--qc|--no-qc] [--solar]\n";
        return 1;
    }
    const bool qualityControl = *qualityControlOption;
    const std::string& path = arguments.positional().front();
    DaySummaryInput input;
    // The readings are checked only after the load has succeeded, since input.record is filled by
    // it.
    if (!loadDaySummaries(context, path, solar ? DayListKind::Solar : DayListKind::Interpreted, input) ||
        !requirePefReadings(context, path, input.record)) {
        return 1;
    }
    const DayIndexGraph graph = computeDayIndex(buildDaySummaryTable(input.summaries), input.record);

    context.out << "# Average mean PEF and DV (% of day mean) by day index; quality control "
                << (qualityControl ? "on" : "off") << '\n';
    context.out << "series\tindex\tdays\tmean_pef\tmean_dv\n";
    printSeries(context, "rest", graph.rest, qualityControl);
    printSeries(context, "work", graph.work, qualityControl);
    // The exit status is that of the data file. The table has been printed by then, so it is there
    // even when the file cannot be written.
    return reportGraphDataFile(context, graphDataPath(path, kDayIndexFileExtension),
                               writeDayIndexFile(path, graph, qualityControl));
}

const Registration registration({
    "dayindex",
    "average PEF and diurnal variation by position in the work or rest run",
    "usage: vanto dayindex FILE [--qc|--no-qc] [--solar]\n"
    "\n"
    "Numbers each day within its run of work days or of rest days (blank days\n"
    "inside a run count as days of it) and prints, for rest days 1-5 and work\n"
    "days 1-7, the number of days and the average of their mean PEF and of\n"
    "their diurnal variation as a percentage of the day mean. Days without\n"
    "readings are left out. With quality control (the default) an average\n"
    "needs at least 2 days, with --no-qc 1. Days are interpreted days, or\n"
    "calendar days with --solar. Writes the .DAW data file beside the record.\n",
    runDayIndex,
});

}  // namespace

}  // namespace vanto::cli
