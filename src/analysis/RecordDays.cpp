/*
 * Turns a record into a day list and its day summaries, either by dividing it into solar days or
 * by checking its markers and interpreting it with a decision table. Both ways meet in the
 * building of the summaries, and each failure returns early with a message while ok is still
 * false.
 */
#include "analysis/RecordDays.h"

#include "interpretation/MarkerCheck.h"
#include "interpretation/SolarDays.h"

namespace vanto {

RecordDays deriveRecordDays(PefRecord& record, const DecisionTable& table, bool solarDays,
                            const DiagnosticSink& diagnostics) {
    RecordDays result;
    if (solarDays) {
        DivideSolarDays(record, result.days);
    } else {
        if (!table.isLoaded()) {
            result.message = DecisionTableMessage(table, "\n");
            return result;
        }
        if (!CheckMarkerSequence(record)) {
            result.message = kMissingMarkersMessage + ("\n" + markerCheckFault(record));
            return result;
        }
        // A caller that gives no sink gets one that discards its messages, so the interpretation
        // always has something to call.
        const DiagnosticSink sink = diagnostics ? diagnostics : [](const std::string&) {};
        InterpretDays(record, result.days, table, sink);
    }
    DaySummaryBuild build =
        buildDaySummaries(result.days, record, solarDays ? DayListKind::Solar : DayListKind::Interpreted);
    if (!build.ok) {
        result.message = build.message;
        // The days derived so far stay in the result here, but summaries is empty.
        return result;
    }
    result.summaries = std::move(build.summaries);
    result.ok = true;
    return result;
}

}  // namespace vanto
