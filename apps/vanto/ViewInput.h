#pragma once
// Loading the record a drawing subcommand shows, with the checks the frame
// makes before it opens a plot window on it.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "Cli.h"
#include "interpretation/DecisionTable.h"
#include "platform/Prompter.h"
#include "plot/PlotTables.h"
#include "plot/PlotWindowModel.h"
#include "records/PefRecord.h"

namespace vanto::cli {

// The view of --view (intraday, solar or interpreted); nullopt, with the
// reason on context.err, for another word.
std::optional<ViewMode> viewModeNamed(Context& context, const std::string& command, const std::string& name);

// Loads the record at `path` for a view in `mode`: false, with the reason on
// context.err, when it does not load, holds no events, or (for the
// interpreted view) the decision table is missing or the markers fail their
// check. On success the record has its caption and `table` is loaded for the
// interpreted view.
bool loadRecordForView(Context& context, const std::string& command, const std::string& path, ViewMode mode,
                       PefRecord& record, DecisionTable& table);

// The window's questions answered from the command line: a question about
// the saved interpretation gets `useSaved`, every message goes to standard
// error after "vanto COMMAND: ", no file dialog is ever chosen.
class ViewPrompter : public Prompter {
public:
    ViewPrompter(std::ostream& err, std::string command, bool useSaved = true)
        : m_err(err), m_command(std::move(command)), m_useSaved(useSaved) {}
    Answer message(const std::string& text, const std::string&, MessageIcon, MessageButtons buttons) override;
    void beep() override {}
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }

private:
    std::ostream& m_err;
    std::string m_command;
    bool m_useSaved;
};

// Opens the plot window's model as the frame would, its load report lines on
// context.err; false when it cannot open (the prompter has said why).
bool openViewWindow(Context& context, PlotWindowModel& window, Prompter& prompter,
                    const DecisionTable& table);

// A whole decimal number filling the text; nullopt for anything else.
std::optional<int> wholeNumber(std::string_view text);

}  // namespace vanto::cli
