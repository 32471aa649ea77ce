// vanto timebins FILE --shift day|afternoon|night [--waking] [--qc|--no-qc]
// [--solar]: the time-of-day graph's numbers, and its data file.

#include <cstdio>
#include <ostream>
#include <string>

#include "Cli.h"
#include "DaySummaryInput.h"
#include "RecordInput.h"
#include "platform/Text.h"
#include "records/DateText.h"
#include "summaries/GraphData.h"
#include "summaries/TimeOfDay.h"

namespace vanto::cli {

namespace {

// Writes one limit of a bin. Since waking, 120 minutes gives "2h". On the clock the last bin ends
// past midnight, at 1470 minutes, and the remainder by 1440 brings that back to 30, which is half
// past midnight.
std::string binLimit(TimeBase base, int minutes) {
    if (base == TimeBase::SinceWaking) {
        return std::to_string(minutes / 60) + "h";
    }
    minutes %= 24 * 60;
    return FormatClock(minutes / 60, minutes % 60);
}

// An empty text stands for a mean resting on too few readings. The count is printed beside it
// regardless, so the reader can see why the mean is absent.
std::string meanText(const TimeBin& bin, bool qualityControl) {
    return isPointDrawn(bin.binCount, qualityControl) ? text::fixed(bin.binMean, 2) : "";
}

int runTimeBins(Context& context) {
    Arguments arguments(context.args);
    const bool waking = arguments.flag("--waking");
    const bool solar = arguments.flag("--solar");
    // Has to run before unknownOption is asked, like the other option reads. An empty result means
    // that both switches were given, and it is refused with the usage below.
    const std::optional<bool> qualityControlOption = takeQualityControl(arguments);
    const std::optional<std::string> shiftName = arguments.option("--shift");
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto timebins: unknown option " << *unknown << '\n';
        return 1;
    }
    // None stands for both a missing and an unknown shift name: comparing an empty optional with a
    // text gives false, so without --shift no branch is taken.
    DayType shift = DayType::None;
    if (shiftName == "day") {
        shift = DayType::Day;
    } else if (shiftName == "afternoon") {
        shift = DayType::Afternoon;
    } else if (shiftName == "night") {
        shift = DayType::Night;
    }
    if (arguments.positional().size() != 1 || shift == DayType::None || !qualityControlOption) {
        context.err
            << "usage: vanto timebins FILE --shift day|afternoon|night [--waking] [--qc|--no-qc] [--solar]\n";
        return 1;
    }
    const bool qualityControl = *qualityControlOption;
    const std::string& path = arguments.positional().front();
    DaySummaryInput input;
    // The second test runs only after a successful load, so it sees a filled record. Both calls
    // write their own message.
    if (!loadDaySummaries(context, path, solar ? DayListKind::Solar : DayListKind::Interpreted, input) ||
        !requirePefReadings(context, path, input.record)) {
        return 1;
    }
    const TimeBase base = waking ? TimeBase::SinceWaking : TimeBase::ClockTime;
    // The graph holds two series, the rest days and the days of the chosen shift, over the same
    // time base.
    const TimeOfDayGraph graph =
        computeTimeOfDay(buildDaySummaryTable(input.summaries), input.record, shift, base);

    // Lines starting with # carry notes around the table, so a reader of the columns can skip
    // them.
    context.out << "# " << timeAxisCaption(base) << ", rest days and " << dayTypeName(shift)
                << " shift days; quality control " << (qualityControl ? "on" : "off") << '\n';
    context.out << "from\tto\trest_count\trest_mean\twork_count\twork_mean\n";
    // Both series share their bins, so the limits are taken from the rest series and hold for the
    // work series as well.
    for (int i = 0; i < kTimeBinCount; ++i) {
        const TimeBin& rest = graph.rest[static_cast<std::size_t>(i)];
        const TimeBin& work = graph.work[static_cast<std::size_t>(i)];
        context.out << binLimit(base, rest.startMinute) << '\t' << binLimit(base, rest.endMinute) << '\t'
                    << rest.binCount << '\t' << meanText(rest, qualityControl) << '\t' << work.binCount
                    << '\t' << meanText(work, qualityControl) << '\n';
    }
    // Without a mean in the graph there is no scale to report, and the line is left out.
    if (graph.hasMean) {
        context.out << "# PEF scale " << graph.scaleBottom << " to " << graph.scaleTop << " l/min\n";
    }
    // The data file is written while the arguments are evaluated, after the table has been
    // printed. If writing fails, the table is already out and the exit status is 1. It gets the
    // same quality control setting as the table.
    return reportGraphDataFile(context, graphDataPath(path, timeOfDayFileExtension(shift)),
                               writeTimeOfDayFile(path, graph, qualityControl));
}

// Ties the name to runTimeBins; the minimum counts given here are applied by isPointDrawn, not in
// this command.
const Registration registration({
    "timebins",
    "average PEF in two-hour bins of rest days and of one shift's work days",
    "usage: vanto timebins FILE --shift day|afternoon|night [--waking] [--qc|--no-qc] [--solar]\n"
    "\n"
    "Puts every PEF reading of the rest days and of the work days of the given\n"
    "shift into twelve two-hour bins and prints each bin's limits, its number\n"
    "of readings and its mean for both series. Bins follow the clock from\n"
    "00:30 (a reading on a limit belongs to the bin that starts there), or,\n"
    "with --waking, the hours since waking: each reading from the latest\n"
    "wake-up marker before it (the next morning's reading that ends a day from\n"
    "that morning's waking); a reading without a wake-up marker in the 24 hours\n"
    "before it is left out. With quality control (the default) a mean needs at\n"
    "least 2 readings, with --no-qc 1. Days are interpreted days, or calendar\n"
    "days with --solar. Writes the data file .DHD, .DHA or .DHN beside the\n"
    "record.\n",
    runTimeBins,
});

}  // namespace

}  // namespace vanto::cli
