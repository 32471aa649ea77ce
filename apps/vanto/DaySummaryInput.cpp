/*
 * Takes a record file through to day summaries for the commands that print or plot them, and
 * handles the start and end they have in common. Loading fills one DaySummaryInput in order:
 * record, days, summaries. Each step needs the one before it, and a failure stops there with its
 * message printed, leaving the input partly filled. Callers must therefore test the result before
 * using it.
 */
#include "DaySummaryInput.h"

#include <ostream>

#include "RecordInput.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretDays.h"
#include "interpretation/MarkerCheck.h"
#include "interpretation/SolarDays.h"
#include "records/RecordFile.h"

namespace vanto::cli {

bool loadDaySummaries(Context& context, const std::string& path, DayListKind kind, DaySummaryInput& input) {
    input.kind = kind;
    if (!loadRecordForCommand(context, path, input.record)) {
        return false;
    }
    if (kind == DayListKind::Solar) {
        DivideSolarDays(input.record, input.days);
    } else {
        const DecisionTable table = loadDecisionTableFile(context.configurationFile(kDecisionTableFileName));
        if (!table.isLoaded()) {
            context.err << DecisionTableMessage(table, "\n") << '\n';
            return false;
        }
        // Checked before interpreting, because InterpretDays works from these markers.
        if (!CheckMarkerSequence(input.record)) {
            context.err << kMissingMarkersMessage << '\n' << markerCheckFault(input.record) << '\n';
            return false;
        }
        std::ostream& err = context.err;
        // Messages from the interpretation go to the error stream, so they do not mix with a table
        // on standard output.
        InterpretDays(input.record, input.days, table,
                      [&err](const std::string& line) { err << line << '\n'; });
    }
    DaySummaryBuild build = buildDaySummaries(input.days, input.record, kind);
    if (!build.ok) {
        context.err << build.message << '\n';
        return false;
    }
    input.summaries = std::move(build.summaries);
    return true;
}

// Both switches are read before they are compared, so neither is left over as an unknown option.
std::optional<bool> takeQualityControl(Arguments& arguments) {
    const bool off = arguments.flag("--no-qc");
    const bool on = arguments.flag("--qc");
    if (off && on) {
        return std::nullopt;
    }
    return !off;
}

int reportGraphDataFile(Context& context, const std::string& target, const WriteResult& written) {
    if (!written.ok) {
        context.err << "Unable to write " << target << ": " << written.error << '\n';
        return 1;
    }
    context.out << "# wrote " << target << '\n';
    return 0;
}

}  // namespace vanto::cli
