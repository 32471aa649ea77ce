// vanto interpret FILE [--solar] [--saved]: the interpreted days of a record
// in the layout of its .DID file.

#include <ostream>
#include <string>

#include "Cli.h"
#include "RecordInput.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretDays.h"
#include "interpretation/InterpretedDayStore.h"
#include "interpretation/MarkerCheck.h"
#include "interpretation/SolarDays.h"
#include "records/RecordFile.h"

namespace vanto::cli {

namespace {

// The closing message of a max/min/mean view left without days.
constexpr const char* kNoDaysMessage = "Unable to interpret file, check event markers via edit record option";

// The days come by one of three routes: divided by date, read back from the saved file, or
// interpreted afresh. Each ends in formatDays() on context.out and status 0, while errors and
// diagnostics go to context.err. The first two routes return early, and a failed read of the saved
// days falls through to the third.
int runInterpret(Context& context) {
    Arguments arguments(context.args);
    const bool solar = arguments.flag("--solar");
    const bool saved = arguments.flag("--saved");
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto interpret: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().size() != 1) {
        context.err << "usage: vanto interpret FILE [--solar] [--saved]\n";
        return 1;
    }
    if (solar && saved) {
        context.err << "vanto interpret: --solar and --saved exclude each other\n";
        return 1;
    }
    const std::string& path = arguments.positional().front();
    PefRecord record;
    if (!loadRecordForCommand(context, path, record)) {
        return 1;
    }

    InterpretedDayList days;
    // Solar days need neither the decision table nor the marker check, so this branch returns
    // before both and works for a record that would fail them. An empty list is no error here: it
    // is formatted like any other and the status is 0.
    if (solar) {
        DivideSolarDays(record, days);
        context.out << formatDays(days, record);
        return 0;
    }
    if (saved) {
        const LoadDaysResult loaded = loadDaysSayingWhy(days, record);
        if (loaded) {
            context.out << formatDays(days, record);
            return 0;
        }
        // There is no return after these messages. Control leaves the block and interprets the
        // record, so the command can still end with status 0 although something was printed on
        // context.err.
        context.err << kInterpretationFileCorruptedMessage << '\n';
        if (!loaded.fault.empty()) {
            context.err << loaded.fault << '\n';
        }
    }

    // Loaded this late so that the solar route and a successful read of the saved days do not
    // depend on the file being present.
    const DecisionTable table = loadDecisionTableFile(context.configurationFile(kDecisionTableFileName));
    if (!table.isLoaded()) {
        context.err << DecisionTableMessage(table, "\n") << '\n';
        return 1;
    }
    // The check has to pass before InterpretDays() sees the record. When it fails, the general
    // message, the particular fault and one line per flagged marker are printed, and no day is
    // written.
    if (!CheckMarkerSequence(record)) {
        context.err << kMissingMarkersMessage << '\n' << markerCheckFault(record) << '\n';
        for (EventRef marker : flaggedMarkers(record)) {
            context.err << FormatEventLine(*marker) << '\n';
        }
        return 1;
    }
    // The callback sends each diagnostic line to context.err, which leaves context.out with
    // nothing but the day lines, ready to be redirected to a file.
    InterpretDays(record, days, table, [&](const std::string& line) { context.err << line << '\n'; });
    if (days.empty()) {
        context.err << kNoDaysMessage << '\n';
        return 1;
    }
    context.out << formatDays(days, record);
    return 0;
}

// A namespace-scope object whose constructor receives the command's name, summary, help text and
// handler, so nothing in this file has to call it. A new option needs a change both in this text
// and in runInterpret().
const Registration registration({
    "interpret",
    "interpret a record's days (or divide it into solar days) and print them",
    "usage: vanto interpret FILE [--solar] [--saved]\n"
    "\n"
    "Checks the markers of the record file and interprets its days as the viewer\n"
    "does, then prints them exactly as the record's .DID file holds them (CR LF\n"
    "line ends), one line per day:\n"
    "  day month year start-event end-event type\n"
    "Events are counted from 0 in the record file. A missing start or end reading\n"
    "is -1; an interpreted blank day prints 0 0. With --solar a day runs from the\n"
    "first to the last event of its date, markers included, so a blank day of\n"
    "markers only prints the numbers of its first and last markers (0 0 for a date\n"
    "without events). Types are 1 None, 2 Blank, 3 Off, 4 Day, 5 Night, 6 Afternoon.\n"
    "\n"
    "  --solar   print the solar days instead: one per calendar date, from the first\n"
    "            to the last event of that date\n"
    "  --saved   print the record's saved interpretation (its .DID file); when it\n"
    "            cannot be read, say so and interpret instead\n"
    "\n"
    "The decision table is decision.dtf of the installation directory (--installed\n"
    "DIR), else the one delivered with the sources. When it does not load, or the\n"
    "marker check fails, the message is printed on standard error (for the marker\n"
    "check followed by the flagged markers as record-file lines) and the exit\n"
    "status is 1. The interpretation's diagnostic lines go to standard error.\n",
    runInterpret,
});

}  // namespace

}  // namespace vanto::cli
