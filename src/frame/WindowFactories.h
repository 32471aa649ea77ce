#pragma once
// The windows the frame opens but does not know: the program registers a
// factory for each kind (apps/vgraph), so the frame's library never includes
// a window library and window libraries never include each other.
// A kind without a factory opens nothing (NotAvailable).

#include <functional>
#include <map>

namespace vanto {
struct PefRecord;
}

namespace vanto::frame {

// How a plot window starts: the day plot or one of the max/min/mean views.
enum class PlotMode { DateAndTime, InterpretedMaxMinMean, SolarMaxMinMean };

// Why a record entry window opens: a new record whose details were just
// entered, a hand-entered record opened or chosen for editing, or the record
// recovered from the autosave of a run that stopped (it counts as changed).
enum class EntryStart { New, Opened, Recovered };

enum class WindowResult {
    Created,
    NotAvailable,  // no such window is registered: nothing is opened
    Failed,        // the window could not be created
};

struct WindowFactories {
    // A plot window of the record, put into the window area.
    std::function<WindowResult(PefRecord& record, PlotMode mode)> plot;
    // The hand-entry grid of a new, opened or edited record.
    std::function<WindowResult(PefRecord& record, EntryStart start)> recordEntry;
    // The window of an evaluation-menu command (runs, measurements, search).
    std::function<WindowResult(int command)> evaluation;
};

// Commands of libraries the frame does not know, by command number: the frame
// runs one when its own table has no case for the number.
using CommandHandlers = std::map<int, std::function<void()>>;

}  // namespace vanto::frame
