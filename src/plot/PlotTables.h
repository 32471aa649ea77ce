#pragma once
// The record plot window's view modes and its per-window tables: the display
// toggles (commands 300-322), the conversion commands (500-507) and the file
// commands, with the defaults each mode starts from.

#include <array>
#include <string_view>

#include "frame/Commands.h"

namespace vanto {

enum class ViewMode : int {
    Interpreted = 0,    // "Day interpreted": max/min/mean of interpreted days
    Solar = 2,          // "Solar days": max/min/mean of calendar days
    IntraDay = 4,       // "Intra-Day": five days against clock time
    Evaluation = 8,     // evaluation runs (no title)
    PrintPreview = 10,  // while a print preview is shown
    Search = 11,        // "Searching"
};

// "Day interpreted", "Solar days", "Intra-Day", "" (evaluation), "Searching".
std::string_view viewModeTitle(ViewMode mode);
inline bool isMaxMinMeanMode(ViewMode mode) {
    return mode == ViewMode::Interpreted || mode == ViewMode::Solar;
}

struct TableEntry {
    bool applicable = false;
    bool on = false;
    // Both: the view acts on the entry.
    bool active() const { return applicable && on; }
    friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

// Applicable and on bytes for a run of command numbers; commands outside the
// run are never applicable.
template <int First, int Last>
class CommandTable {
public:
    static constexpr int first = First;
    static constexpr int last = Last;
    static bool covers(int command) { return command >= First && command <= Last; }

    TableEntry entry(int command) const {
        return covers(command) ? m_entries[static_cast<std::size_t>(command - First)] : TableEntry{};
    }
    bool isApplicable(int command) const { return entry(command).applicable; }
    bool isOn(int command) const { return entry(command).on; }
    bool isActive(int command) const { return entry(command).active(); }
    void set(int command, TableEntry value) {
        if (covers(command)) {
            m_entries[static_cast<std::size_t>(command - First)] = value;
        }
    }
    void set(int command, bool applicable, bool on) { set(command, TableEntry{applicable, on}); }
    // Flips the on byte; false (nothing changed) when not applicable.
    bool flip(int command) {
        if (!isApplicable(command)) {
            return false;
        }
        m_entries[static_cast<std::size_t>(command - First)].on = !isOn(command);
        return true;
    }
    friend bool operator==(const CommandTable&, const CommandTable&) = default;

private:
    std::array<TableEntry, Last - First + 1> m_entries{};
};

using DisplayToggleTable = CommandTable<300, 322>;
using ConversionTable = CommandTable<500, 507>;

// Display toggle numbers the views read: the frame's command numbers.
namespace toggle = frame::command;

// The defaults of a mode (0, 2 or 4; other modes get the mode 0 column).
DisplayToggleTable defaultDisplayToggles(ViewMode mode);
// Mode 0: 500, 501, 503-507; mode 2: 500, 501 (the spreadsheet export of
// solar days), 502, 504, 506, 507; mode 4: none;
// modes 8 and 11 as mode 0. None is on.
ConversionTable defaultConversions(ViewMode mode);
// What creation sets before opening: 500, 504 and 506 applicable.
ConversionTable creationConversions();

struct FileCommand {
    int command = 0;
    bool enabled = false;
    friend bool operator==(const FileCommand&, const FileCommand&) = default;
};
// 103 Save, 104 Save As, 105 Print, 208, 402 Analysis Report, 403 Short
// Report, 107 Print Preview; in this order.
using FileCommandTable = std::array<FileCommand, 7>;
// All disabled.
FileCommandTable clearedFileCommands();
// Mode 0 enables all seven; mode 2 enables 105, 402, 403 and 107; mode 4
// enables 105 and 107; other modes none.
FileCommandTable defaultFileCommands(ViewMode mode);
bool isFileCommandEnabled(const FileCommandTable& table, int command);

}  // namespace vanto
