/*
 * Supplies the starting state of a plot window's commands for each view mode. Display toggles come
 * from one table with a column per mode, while conversions and file commands are built by
 * switching on the mode. Each function returns a fresh table by value, so a window can change its
 * own without affecting another.
 */
#include "plot/PlotTables.h"

namespace vanto {

namespace {

// One row of the defaults: the entry of modes 0, 2 and 4.
struct ToggleDefault {
    int command;
    TableEntry interpreted;
    // This column also serves the modes that have none of their own.
    TableEntry solar;
    TableEntry intraDay;
};

// An entry that is applicable but off can be switched on by the user; one that is not applicable
// cannot be flipped at all.
constexpr TableEntry kOn{true, true};
constexpr TableEntry kOff{true, false};
constexpr TableEntry kNone{false, false};

// Each row names its own command, so the lookup does not depend on row order. The rows cover 300
// to 322 once each, which is why defaultDisplayToggles leaves no entry unset.
constexpr std::array<ToggleDefault, 23> kToggleDefaults = {{
    {300, kOn, kOn, kOn},     {301, kOn, kOn, kNone},     {302, kOn, kOn, kNone},
    {303, kOff, kOff, kOff},  {304, kOn, kOn, kNone},     {305, kOn, kOn, kNone},
    {306, kOn, kNone, kNone}, {307, kOn, kOn, kNone},     {308, kOn, kOn, kNone},
    {309, kOff, kOn, kNone},  {310, kOn, kOn, kNone},     {311, kOn, kOn, kNone},
    {312, kNone, kOff, kOn},  {313, kNone, kNone, kOn},   {314, kNone, kNone, kNone},
    {315, kNone, kNone, kOn}, {316, kOn, kOn, kNone},     {317, kOff, kOn, kNone},
    {318, kOff, kOn, kNone},  {319, kNone, kNone, kNone}, {320, kNone, kNone, kNone},
    {321, kOn, kOn, kNone},   {322, kOn, kOn, kNone},
}};

namespace command = frame::command;

// The order here becomes the order of the file command table, since clearedFileCommands pairs the
// two by index; both must keep seven entries.
constexpr std::array<int, 7> kFileCommands = {
    command::Save,           command::SaveAs,      command::Print,       208,
    command::AnalysisReport, command::ShortReport, command::PrintPreview};

}  // namespace

std::string_view viewModeTitle(ViewMode mode) {
    switch (mode) {
        case ViewMode::Interpreted:
            return "Day interpreted";
        case ViewMode::Solar:
            return "Solar days";
        case ViewMode::IntraDay:
            return "Intra-Day";
        case ViewMode::Search:
            return "Searching";
        case ViewMode::Evaluation:
        case ViewMode::PrintPreview:
            break;
    }
    return "";
}

DisplayToggleTable defaultDisplayToggles(ViewMode mode) {
    DisplayToggleTable table;
    for (const ToggleDefault& row : kToggleDefaults) {
        switch (mode) {
            case ViewMode::Solar:
                table.set(row.command, row.solar);
                break;
            case ViewMode::IntraDay:
                table.set(row.command, row.intraDay);
                break;
            default:
                table.set(row.command, row.interpreted);
                break;
        }
    }
    return table;
}

ConversionTable defaultConversions(ViewMode mode) {
    ConversionTable table;
    // Marks commands as applicable with the on byte clear; commands not listed keep the table's
    // initial state, neither applicable nor on.
    auto applicable = [&table](std::initializer_list<int> commands) {
        for (int command : commands) {
            table.set(command, true, false);
        }
    };
    switch (mode) {
        case ViewMode::Solar:
            applicable({command::IncrementalHour, command::DataExport, command::SolarMmmExport,
                        command::AdjustedPef, command::AnalyseViaBroadcast,
                        command::ShortReportViaBroadcast});
            break;
        case ViewMode::IntraDay:
            break;
        default:
            applicable({command::IncrementalHour, command::DataExport, command::InterpretedMmmExport,
                        command::AdjustedPef, command::PrologExport, command::AnalyseViaBroadcast,
                        command::ShortReportViaBroadcast});
            break;
    }
    return table;
}

// A smaller set than a mode's defaults, in force only between a window's creation and its opening,
// when defaultConversions replaces it.
ConversionTable creationConversions() {
    ConversionTable table;
    for (int command : {command::IncrementalHour, command::AdjustedPef, command::AnalyseViaBroadcast}) {
        table.set(command, true, false);
    }
    return table;
}

FileCommandTable clearedFileCommands() {
    FileCommandTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {kFileCommands[i], false};
    }
    return table;
}

FileCommandTable defaultFileCommands(ViewMode mode) {
    // Starting from the cleared table means that a mode without a case below leaves every command
    // disabled.
    FileCommandTable table = clearedFileCommands();
    for (FileCommand& entry : table) {
        switch (mode) {
            case ViewMode::Interpreted:
                entry.enabled = true;
                break;
            case ViewMode::Solar:
                // Saving is left out here: Save, Save As and 208 stay disabled for solar days.
                entry.enabled = entry.command == command::Print || entry.command == command::AnalysisReport ||
                                entry.command == command::ShortReport ||
                                entry.command == command::PrintPreview;
                break;
            case ViewMode::IntraDay:
                entry.enabled = entry.command == command::Print || entry.command == command::PrintPreview;
                break;
            default:
                break;
        }
    }
    return table;
}

// File command numbers do not form a run, so the table is searched; a command it does not hold
// counts as disabled.
bool isFileCommandEnabled(const FileCommandTable& table, int command) {
    for (const FileCommand& entry : table) {
        if (entry.command == command) {
            return entry.enabled;
        }
    }
    return false;
}

}  // namespace vanto
