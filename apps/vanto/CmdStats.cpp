// vanto stats FILE: the whole-record PEF statistics.

#include <ostream>
#include <string>

#include "Cli.h"
#include "RecordInput.h"
#include "platform/Text.h"
#include "records/RecordFile.h"
#include "summaries/DaySummary.h"

namespace vanto::cli {

namespace {

// Prints in two parts: count and sum for any record that loads, the other figures only when there
// is at least one reading.
int runStats(Context& context) {
    PefRecord record;
    if (!loadRecordArgument(context, "stats", record)) {
        return 1;
    }
    // Formatted as text first, so the two decimals apply to this figure alone and the stream's own
    // number format stays untouched.
    const std::string deviation = text::format("%.2f", recordStandardDeviation(record));
    context.out << "count " << record.pefCount << '\n' << "sum " << record.pefSum << '\n';
    if (record.pefCount == 0) {
        // The record keeps 1999 as its minimum when it has no reading; that is no PEF.
        context.err << context.args.front() << ": the record has no PEF readings\n";
        // An empty record counts as a valid answer, so the status is 0; the note goes to the error
        // stream and standard output holds just the two lines.
        return 0;
    }
    context.out << "maximum " << record.pefMaximum << '\n'
                << "minimum " << record.pefMinimum << '\n'
                << "mean " << record.pefMean << '\n'
                << "standard deviation " << deviation << '\n';
    return 0;
}

// The output lines are name and value pairs described in this text, so keep both in step.
const Registration registration({
    "stats",
    "whole-record PEF statistics",
    "usage: vanto stats FILE\n"
    "\n"
    "Prints the record's number of readings, their sum, maximum, minimum and\n"
    "mean (whole l/min, the mean truncated) and the standard deviation of the\n"
    "readings about that mean, with two decimals, one per line.\n",
    runStats,
});

}  // namespace

}  // namespace vanto::cli
