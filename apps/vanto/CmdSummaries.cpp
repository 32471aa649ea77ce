// vanto summaries FILE [--solar]: the day summaries of a record as a
// tab-separated table.

#include <ostream>
#include <string>

#include "Cli.h"
#include "DaySummaryInput.h"
#include "platform/Text.h"
#include "records/DateText.h"

namespace vanto::cli {

namespace {

// Options are read first, then checked, then the record is loaded. The header is printed only
// after loading has succeeded, so a failed run leaves standard output empty.
int runSummaries(Context& context) {
    Arguments arguments(context.args);
    const bool solar = arguments.flag("--solar");
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto summaries: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().size() != 1) {
        context.err << "usage: vanto summaries FILE [--solar]\n";
        return 1;
    }
    DaySummaryInput input;
    // The kind decides what can fail: interpreted days need a loaded decision table and markers
    // that pass the check, solar days need neither. The reason has already been printed when this
    // returns false.
    if (!loadDaySummaries(context, arguments.positional().front(),
                          solar ? DayListKind::Solar : DayListKind::Interpreted, input)) {
        return 1;
    }
    const PefRecord& record = input.record;
    // The twelve names here must match the order of the fields written in the loop below.
    context.out << "index\tdate\ttype\tmax\tmin\tmean\tcount\tincluded\tdv_day_mean\tdv_record_mean\t"
                   "dv_predicted\twaking\n";
    for (std::size_t i = 0; i < input.summaries.size(); ++i) {
        const DaySummary& day = input.summaries[i];
        // A day may have no valid date. Its field is then left empty, but its tab is still
        // written, so the later columns stay in place.
        const bool dated = IsValidDate(day.span.day, day.span.month, day.span.year);
        // The variation is worked out against three different bases. The one against the predicted
        // PEF is left empty when the record holds 0 there, since 0 means that no value was given
        // and cannot serve as a base.
        context.out << i << '\t' << (dated ? FormatDate(day.span, "/") : "") << '\t'
                    << dayTypeName(day.dayType) << '\t' << day.max << '\t' << day.min << '\t' << day.mean
                    << '\t' << day.count << '\t' << (day.included ? 1 : 0) << '\t'
                    << text::fixed(diurnalVariation(DvMode::OfDayMean, day, record), 2) << '\t'
                    << text::fixed(diurnalVariation(DvMode::OfRecordMean, day, record), 2) << '\t'
                    << (record.predictedPef != 0
                            ? text::fixed(diurnalVariation(DvMode::OfPredictedPef, day, record), 2)
                            : "")
                    << '\t' << (day.wakingReading ? "W" : "") << '\n';
    }
    return 0;
}

// Ties the name to runSummaries; scripts may depend on the column order described here.
const Registration registration({
    "summaries",
    "daily max, min, mean and diurnal variation of a record",
    "usage: vanto summaries FILE [--solar]\n"
    "\n"
    "Divides the record into interpreted days (the decision table of the\n"
    "installation directory; the record's markers must pass the marker check)\n"
    "or, with --solar, into calendar days, and prints one tab-separated line\n"
    "per day after a header line: the day index (from 0), the date\n"
    "(DD/MM/YYYY, empty for a day without one), the day type, the maximum,\n"
    "minimum and mean PEF (the mean truncated), the number of readings, 1 when\n"
    "the day is included in analysis, the diurnal variation as a percentage of\n"
    "the day mean, of the record mean and of the predicted PEF (two decimals;\n"
    "the last empty when the record has no predicted PEF), and W when a waking\n"
    "reading of another day was substituted.\n",
    runSummaries,
});

}  // namespace

}  // namespace vanto::cli
