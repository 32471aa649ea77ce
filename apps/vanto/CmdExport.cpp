// vanto export ms FILE / vanto export mi FILE: the max/min/mean rest/work
// exports of commands 502 (solar days) and 503 (interpreted days).

#include <ostream>
#include <string>

#include "Cli.h"
#include "DaySummaryInput.h"
#include "conversions/MaxMinMeanExport.h"

namespace vanto::cli {

namespace {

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
    const DayListKind days =
        kind == MaxMinMeanExport::SolarDays ? DayListKind::Solar : DayListKind::Interpreted;
    if (!LoadDaySummaries(context, path, days, input)) {
        return 1;
    }
    const std::string target = MaxMinMeanExportPath(path, kind);
    WriteResult written = WriteMaxMinMeanExport(path, kind, input.summaries);
    if (!written.ok) {
        context.err << "Unable to write " << target << ": " << written.error << '\n';
        return 1;
    }
    context.out << target << '\n';
    return 0;
}

const char* const kExportHelp =
    "\n"
    "Writes one line per rest or work day (days of type None and Blank are\n"
    "left out): the day's maximum, minimum and mean PEF and 0 for a rest day or\n"
    "1 for a work day, each right-aligned in five characters, separated by\n"
    "single blanks. The file lies beside the record with the record's name;\n"
    "a corrected record (an extension with a 1, such as .VD1) gets .MS1 or\n"
    ".MI1. An existing file is replaced. Prints the path written.\n";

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
