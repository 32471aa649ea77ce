/*
 * Prepares a record for drawing and stands in for the window's dialogs. The record is loaded
 * first, then checked for events, and for the interpreted view also against the decision table and
 * its markers; the first failure ends the sequence with a message. The prompter then answers the
 * window's questions without waiting for a user.
 */
#include "ViewInput.h"

#include <charconv>
#include <ostream>

#include "RecordInput.h"
#include "interpretation/MarkerCheck.h"
#include "records/RecordFile.h"

namespace vanto::cli {

std::optional<ViewMode> viewModeNamed(Context& context, const std::string& command, const std::string& name) {
    if (name == "solar") {
        return ViewMode::Solar;
    }
    if (name == "interpreted") {
        return ViewMode::Interpreted;
    }
    if (name == "intraday") {
        return ViewMode::IntraDay;
    }
    context.err << "vanto " << command << ": unknown view " << name << " (intraday, solar or interpreted)\n";
    return std::nullopt;
}

bool loadRecordForView(Context& context, const std::string& command, const std::string& path, ViewMode mode,
                       PefRecord& record, DecisionTable& table) {
    if (!loadRecordForCommand(context, path, record)) {
        return false;
    }
    if (IsChainEmpty(record)) {
        context.err << "vanto " << command << ": " << path << " holds no events\n";
        return false;
    }
    // The other views skip this block and leave the caller's table as it was passed in.
    if (mode == ViewMode::Interpreted) {
        // What the frame checks before it opens an interpreted view.
        table = loadDecisionTableFile(context.configurationFile(kDecisionTableFileName));
        if (!table.isLoaded()) {
            context.err << DecisionTableMessage(table, "\n") << '\n';
            return false;
        }
        if (!CheckMarkerSequence(record)) {
            context.err << kMissingMarkersMessage << '\n' << markerCheckFault(record) << '\n';
            return false;
        }
    }
    record.title = recordCaption(record);
    return true;
}

Answer ViewPrompter::message(const std::string& text, const std::string&, MessageIcon,
                             MessageButtons buttons) {
    // Questions with a Yes button are answered silently, without printing their text; other button
    // sets print the text and get Ok.
    if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) {
        return m_useSaved ? Answer::Yes : Answer::No;
    }
    m_err << "vanto " << m_command << ": " << text << '\n';
    return Answer::Ok;
}

bool openViewWindow(Context& context, PlotWindowModel& window, Prompter& prompter,
                    const DecisionTable& table) {
    std::ostream& err = context.err;
    return window.open(prompter, table, [&err](const std::string& line) { err << line << '\n'; });
}

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end pointer rejects trailing characters: "12x" parses as 12 but stops at the
    // x, so it yields nullopt. A number too large for int sets the error code. "-5" is accepted,
    // while "+5" and " 5" are not, since from_chars skips neither a plus sign nor spaces.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace vanto::cli
