// vanto export ms FILE / vanto export mi FILE: the max/min/mean rest/work
// exports of commands 502 (solar days) and 503 (interpreted days); vanto
// export csv: the events or the day summaries for spreadsheets.

#include <ostream>
#include <string>

#include "Cli.h"
#include "DaySummaryInput.h"
#include "RecordInput.h"
#include "conversions/MaxMinMeanExport.h"
#include "conversions/SpreadsheetExport.h"

namespace vanto::cli {

namespace {

// Turns one record into export files. runExport writes the max/min/mean file beside the record for
// solar or interpreted days, and the lambdas of its two registrations fix which, so one function
// serves both commands. runCsvExport writes the events or the day summaries to the path given with
// -o. Both load first, then write, and print the target path on standard output only after the
// write has succeeded, so a caller can take that line as the name of a finished file.
int runExport(Context& context, MaxMinMeanExport kind, const char* name) {
    Arguments arguments(context.args);
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto export " << name << ": unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().size() != 1) {
        context.err << "usage: vanto export " << name << " FILE\n";
        return 1;
    }
    const std::string& path = arguments.positional().front();
    DaySummaryInput input;
    // The kind of export decides the days, so the list loaded here matches the extension and no
    // option can mix the two.
    const DayListKind days =
        kind == MaxMinMeanExport::SolarDays ? DayListKind::Solar : DayListKind::Interpreted;
    if (!loadDaySummaries(context, path, days, input)) {
        return 1;
    }
    // This path serves only the messages. The writer gets the record path and the kind instead, so
    // both have to form the name in the same way.
    const std::string target = maxMinMeanExportPath(path, kind);
    WriteResult written = writeMaxMinMeanExport(path, kind, input.summaries);
    if (!written.ok) {
        context.err << "Unable to write " << target << ": " << written.error << '\n';
        return 1;
    }
    context.out << target << '\n';
    return 0;
}

// Builds the whole text in memory and then writes it in one step, so a record that fails to load
// leaves an earlier output file as it was.
int runCsvExport(Context& context) {
    Arguments arguments(context.args);
    const bool days = arguments.flag("--days");
    const bool interpreted = arguments.flag("--interpreted");
    const auto output = arguments.option("-o");
    // --interpreted only qualifies --days, so on its own it is refused instead of being ignored.
    // The output path has no default either: without -o the command stops here.
    if (arguments.unknownOption() || arguments.positional().size() != 1 || !output ||
        (interpreted && !days)) {
        context.err << "usage: vanto export csv FILE [--days [--interpreted]] -o OUT.csv\n";
        return 1;
    }
    const std::string& path = arguments.positional().front();
    std::string text;
    if (days) {
        DaySummaryInput input;
        // Solar days are the default here and --interpreted switches away from them. The dayindex
        // and factors commands do it the other way round, with interpreted days as the default.
        if (!loadDaySummaries(context, path, interpreted ? DayListKind::Interpreted : DayListKind::Solar,
                              input)) {
            return 1;
        }
        text = formatDaySummariesCsv(input.summaries);
    } else {
        // Events are exported as they stand in the record, so no division into days is made on
        // this branch.
        PefRecord record;
        if (!loadRecordForCommand(context, path, record)) {
            return 1;
        }
        text = formatEventsCsv(record);
    }
    WriteResult written = writeFileAtomically(*output, text);
    if (!written.ok) {
        context.err << "Unable to write " << *output << ": " << written.error << '\n';
        return 1;
    }
    context.out << *output << '\n';
    return 0;
}

const Registration csvRegistration({
    "export csv",
    "the record's events, or its day summaries, as CSV for spreadsheets",
    "usage: vanto export csv FILE [--days [--interpreted]] -o OUT.csv\n"
    "\n"
    "Without --days: one row per event of the record (date yyyy-mm-dd, time,\n"
    "PEF, an x in the wake, bed, work start, work end or reliever column,\n"
    "reproducibility flag and value); vanto convert --from csv reads it back.\n"
    "With --days: one row per solar day (with --interpreted: per interpreted\n"
    "day) with the day index, date, day type, max, min, mean, readings and\n"
    "whether the day is included.\n",
    runCsvExport,
});

// Shared by the help of both max/min/mean commands. The leading newline makes the blank line after
// their own text, which ends in a newline itself.
const char* const kExportHelp =
    "\n"
    "Writes one line per rest or work day (days of type None and Blank are\n"
    "left out): the day's maximum, minimum and mean PEF and 0 for a rest day or\n"
    "1 for a work day, each right-aligned in five characters, separated by\n"
    "single blanks. The file lies beside the record with the record's name;\n"
    "a corrected record (an extension with a 1, such as .VD1) gets .MS1 or\n"
    ".MI1. An existing file is replaced. Prints the path written.\n";

// The first part has to be a std::string, because two character pointers cannot be added with +.
const Registration solarRegistration({
    "export ms",
    "max/min/mean rest/work export of the solar days (.MS)",
    std::string("usage: vanto export ms FILE\n\nExports the solar (calendar) days of the record to FILE's "
                ".MS file.\n") +
        kExportHelp,
    [](Context& context) { return runExport(context, MaxMinMeanExport::SolarDays, "ms"); },
});

const Registration interpretedRegistration({
    "export mi",
    "max/min/mean rest/work export of the interpreted days (.MI)",
    std::string(
        "usage: vanto export mi FILE\n\nExports the interpreted days of the record (the decision table of\n"
        "the installation directory) to FILE's .MI file.\n") +
        kExportHelp,
    [](Context& context) { return runExport(context, MaxMinMeanExport::InterpretedDays, "mi"); },
});

}  // namespace

}  // namespace vanto::cli
