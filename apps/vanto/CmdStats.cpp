// vanto stats FILE: the whole-record PEF statistics.

#include <cstdio>
#include <ostream>
#include <string>

#include "Cli.h"
#include "RecordInput.h"
#include "records/RecordFile.h"
#include "summaries/DaySummary.h"

namespace vanto::cli {

namespace {

int runStats(Context& context) {
    Arguments arguments(context.args);
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto stats: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().size() != 1) {
        context.err << "usage: vanto stats FILE\n";
        return 1;
    }
    const std::string& path = arguments.positional().front();
    PefRecord record;
    if (!loadRecordForCommand(context, path, record)) {
        return 1;
    }
    char deviation[32];
    std::snprintf(deviation, sizeof deviation, "%.2f", recordStandardDeviation(record));
    context.out << "count " << record.pefCount << '\n'
                << "sum " << record.pefSum << '\n'
                << "maximum " << record.pefMaximum << '\n'
                << "minimum " << record.pefMinimum << '\n'
                << "mean " << record.pefMean << '\n'
                << "standard deviation " << deviation << '\n';
    return 0;
}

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
