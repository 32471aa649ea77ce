/*
 * Holds the fixed lists of command numbers that are switched together. Each list is built on the
 * first call of its function and lives until the program ends, so callers may keep the reference.
 */
#include "frame/Commands.h"

namespace vanto::frame::command {

const std::vector<int>& windowCommands() {
    static const std::vector<int> group{Tile, Cascade, ArrangeIcons, CloseAll};
    return group;
}

const std::vector<int>& recordCommands() {
    static const std::vector<int> group{209, 201, 202, 204, 205, 203, 211, 210};
    return group;
}

const std::vector<int>& conversionCommands() {
    static const std::vector<int> group{500, 501, 502, 503, 504, 505, 520};
    return group;
}

// A number listed twice, such as 211 or 314, is set twice when the list goes through
// CommandState::setEnabled, with the same end state but an extra listener call.
const std::vector<int>& viewCommands() {
    // Kept as listed: some numbers appear twice or have no menu item.
    static const std::vector<int> group{103, 104, 105, 209, 210, 211, 208, 201, 202, 204, 312, 313, 314, 205,
                                        206, 211, 402, 316, 317, 318, 307, 308, 309, 306, 305, 304, 303, 302,
                                        301, 300, 314, 313, 314, 203, 312, 315, 311, 310, 319, 320, 321, 322};
    return group;
}

const std::vector<int>& plotSpeedButtons() {
    static const std::vector<int> buttons{AnalysisReport, AdjustedPef, ShortReport,
                                          PrintPreview,   CopyPlot,    Print};
    return buttons;
}

}  // namespace vanto::frame::command
