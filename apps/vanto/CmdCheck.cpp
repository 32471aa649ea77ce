// vanto check FILE...: loads each record file and says what it holds, or
// why it does not load. With --markers: the marker check of the day
// interpretation alone.

#include <ostream>
#include <string>

#include "Cli.h"
#include "RecordInput.h"
#include "interpretation/MarkerCheck.h"
#include "records/DateText.h"
#include "records/RecordFile.h"

namespace vanto::cli {

namespace {

// The load report uses CR between its lines, as message boxes do.

int runCheck(Context& context) {
    Arguments arguments(context.args);
    const bool markers = arguments.flag("--markers");
    // Asked after flag("--markers"), which takes the known option out of consideration. An unknown
    // option ends the command before any file is loaded.
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto check: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().empty()) {
        context.err << "usage: vanto check [--markers] FILE...\n";
        return 1;
    }
    // Once set to 1 it stays 1: a bad file is skipped and the rest are still checked, so with
    // good, bad, good the command prints two results and returns 1.
    int status = 0;
    for (const std::string& path : arguments.positional()) {
        PefRecord record;
        if (!loadRecordForCommand(context, path, record)) {
            status = 1;
            continue;
        }
        if (markers) {
            // Suitable files are named on standard output, refusals and their flagged markers on
            // standard error. A refusal counts as a failure in the exit status just as a load
            // error does.
            if (CheckMarkerSequence(record)) {
                context.out << path << ": markers suitable for interpretation\n";
            } else {
                context.err << path << ": " << kMissingMarkersMessage << '\n';
                for (EventRef marker : flaggedMarkers(record)) {
                    context.err << FormatEventLine(*marker) << '\n';
                }
                status = 1;
            }
            continue;
        }
        context.out << path << ": " << record.events.size() << " events, " << record.pefCount << " readings";
        // Without events there is no first or last time to print, so the line ends after "0
        // events, 0 readings".
        if (!record.events.empty()) {
            context.out << ", first " << FormatDate(record.firstEvent.time, "/") << ", last "
                        << FormatDate(record.lastEvent.time, "/");
        }
        context.out << '\n';
    }
    return status;
}

// Registers runCheck under its name when this object is constructed. The output lines quoted in
// the help are built in runCheck, so the two must be changed together.
const Registration registration({
    "check",
    "load record files and report their contents or load errors",
    "usage: vanto check [--markers] FILE...\n"
    "\n"
    "Loads each record file (.VDF, .VD1) as the viewer does. For a good file it prints\n"
    "  FILE: N events, M readings, first DD/MM/YYYY, last DD/MM/YYYY\n"
    "For a file that does not load it prints the load report on standard error.\n"
    "The exit status is 1 when any file failed to load.\n"
    "\n"
    "  --markers   run the marker check of the day interpretation instead: prints\n"
    "              \"FILE: markers suitable for interpretation\", or on standard error\n"
    "              the refusal and the flagged markers as record-file lines (exit 1)\n",
    runCheck,
});

}  // namespace

}  // namespace vanto::cli
