#pragma once
// The frame's state and command algorithms, apart from any window system:
// the active records, the tagged list, the record directory index, the
// enabled and checked state of every command, and what each command does.
// The Qt frame implements FrameHost (windows, dialogs, cursor) and forwards
// every menu command, accelerator and speed-bar click to execute().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DiscriminantModel.h"
#include "frame/ChildWindow.h"
#include "frame/CommandState.h"
#include "frame/Commands.h"
#include "frame/GlobalOptions.h"
#include "frame/WindowFactories.h"
#include "interpretation/DecisionTable.h"
#include "records/ActiveRecordList.h"
#include "records/FileManagement.h"
#include "records/RecordIndex.h"
#include "records/RecordSelection.h"
#include "records/TaggedList.h"
#include "shell/DatabaseLink.h"
#include "shell/Settings.h"
#include "shell/StartRequest.h"

namespace vanto {
class Profile;
class Prompter;
}  // namespace vanto

namespace vanto::shell {

// The frame contract's names, as the frame's own code uses them.
using frame::BroadcastArg;
using frame::ChildKind;
using frame::ChildWindow;
using frame::CommandHandlers;
using frame::CommandState;
using frame::GlobalOptions;
using frame::PlotMode;
using frame::PrintFont;
using frame::WindowFactories;
using frame::WindowResult;
namespace broadcast = frame::broadcast;
namespace command = frame::command;

// What the frame's commands need from the window system. The defaults stand
// for dialogs that this build does not have yet: they answer "cancelled".
// Child windows come from the registered WindowFactories instead.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // The child windows of the window area, in their stacking order.
    virtual std::vector<ChildWindow*> childWindows() = 0;
    virtual void setBusy(bool /*busy*/) {}
    virtual void setStatusText(const std::string& /*text*/) {}
    virtual void setSpeedButtonEnabled(int /*command*/, bool /*enabled*/) {}
    virtual void closeFrame() {}
    // Tile, Cascade, Arrange Icons, Close All, Iconize All, Restore All.
    virtual void arrangeWindows(int /*command*/) {}

    virtual SelectChoice runSelectDialog(const std::vector<std::string>& titles) = 0;
    virtual std::optional<std::string> runTaggedDialog(const TaggedList& list) = 0;
    virtual std::optional<std::string> runFileFindDialog() = 0;
    virtual void runSetupDialog() {}
    virtual void runAboutBox() {}
    virtual void runPrinterSetup() {}
    // The record details of a new hand-entered record; false: cancelled.
    virtual bool runRecordDetailsDialog(PefRecord& /*record*/) { return false; }
    // The meter choice of "Convert From..."; false: cancelled.
    virtual bool runMeterConvertDialog(PefRecord& /*record*/) { return false; }
    virtual void runDayPrintSetup() {}
    virtual void runMmmPrintSetup() {}
};

class FrameCommands {
public:
    FrameCommands(Settings& settings, GlobalOptions& options, Profile& profile, Prompter& prompter,
                  FrameHost& host);

    // Frame set-up once the window exists: the groups disabled, the
    // parameter acted on, the splash box, the directory index built and the
    // discriminant-analysis message.
    void setUp(const StartRequest& request, const std::function<void()>& showSplash = {});

    // Runs a command of a menu, an accelerator or the speed bar.
    void execute(int command);

    // Sends a code to every child window; the answers in child order.
    std::vector<long> broadcast(int code, const BroadcastArg& arg);
    // A child's request for code 26: sent on to every child.
    void rebroadcast(const BroadcastArg& arg) { broadcast(broadcast::Rebroadcast, arg); }

    // The host reports child windows as they open and close.
    void childWindowOpened(ChildKind kind);
    void childWindowClosed(ChildKind kind);

    // The patient-database link of a start with "1"; none otherwise. The
    // frame owns it; the commands start, notify, ask and end it.
    void setDatabaseLink(DatabaseLink* link) { m_databaseLink = link; }
    void notifyRecordSaved();
    bool databaseLinkConnected() const;
    void endDatabaseLink();

    // The windows the program registered; a kind left empty opens nothing.
    WindowFactories& windows() { return m_windows; }
    // A command of a library the frame does not know; replaces an earlier
    // handler of the number. The frame's own commands cannot be replaced.
    void registerCommand(int command, std::function<void()> run) { m_handlers[command] = std::move(run); }

    CommandState& commands() { return m_commands; }
    const CommandState& commands() const { return m_commands; }
    const Settings& settings() const { return m_settings; }
    ActiveRecordList& records() { return m_records; }
    TaggedList& taggedList() { return m_taggedList; }
    RecordIndex& recordIndex() { return m_index; }
    const FileSuggestion& suggestion() const { return m_suggestion; }
    FrameMode mode() const { return m_mode; }
    int openRecordWindows() const { return m_openRecordWindows; }
    int status() const { return m_status; }
    // "Are you sure ?" before the program ends, by File > Exit or by closing
    // the frame window; true when the answer is Yes.
    bool confirmExit();

    std::string& lastRecordDirectory() { return m_lastRecordDirectory; }
    FileManagementSettings fileManagementSettings() const;

    // The day-interpretation decision table loaded at start-up; the commands
    // check its load state.
    DecisionTable decisionTable;
    // Loads the discriminant-analysis file (at start-up and from SETUP) in
    // place of the model held; false when it is missing or invalid, and the
    // old model is dropped then, so no analysis runs on a file the user has
    // replaced.
    bool loadDiscriminantAnalysisFile(const std::string& path);
    // The model of the last successful load, or null.
    const DiscriminantModel* discriminantModel() const {
        return m_discriminantModel ? &*m_discriminantModel : nullptr;
    }
    // The marker check of day interpretation; the interpretation library fills it.
    std::function<bool(PefRecord&)> markerCheck;
    // The import of "Convert From..." into the new record (meter format,
    // file, start date, reading, load report); the conversions windows fill
    // it. False: cancelled or not loaded. Without it the host's dialog runs.
    std::function<bool(PefRecord&)> convertFromMeter;
    // "Enter Record Details" of a new hand-entered record; the entry
    // windows fill it. False: cancelled. Without it the host's dialog runs.
    std::function<bool(PefRecord&)> recordDetails;
    // Loads the neural-net input configuration of an analysis; null: not available.
    std::function<std::shared_ptr<const NeuralInputConfiguration>(const std::string& path)>
        loadNeuralConfiguration;

private:
    void openRecordFromCommandLine(const std::string& path);
    void newRecord();
    void newRecordOpen();
    void headerOpen();
    void openAnyRecord();
    void quickFileFind();
    void fileManagement(FileManagementRun run);
    void plotCommand(int command);
    void editRecord();
    void analysis();
    void adjustedPef();
    void convertFrom();
    void toggleOption(int command);
    void exitQuestion();
    WindowResult openRecordEntry(PefRecord& record, frame::EntryStart start);
    // A record left in the autosave by a run that stopped: offered at start-up.
    // True when it was reopened in an entry window.
    bool offerRecoveredRecord();

    void enableRecordCommands();
    void openPlot(PefRecord& record, PlotMode mode);
    bool anyChildAnswers(int code, PefRecord& record, long answer);
    OpenRecordContext openContext();
    SelectContext selectContext();

    Settings& m_settings;
    GlobalOptions& m_options;
    Profile& m_profile;
    Prompter& m_prompter;
    FrameHost& m_host;

    std::optional<DiscriminantModel> m_discriminantModel;
    WindowFactories m_windows;
    CommandHandlers m_handlers;
    CommandState m_commands;
    ActiveRecordList m_records;
    TaggedList m_taggedList;
    RecordIndex m_index;
    FileSuggestion m_suggestion;
    FrameMode m_mode = FrameMode::Normal;
    std::string m_lastRecordDirectory;
    int m_openRecordWindows = 0;
    int m_status = 0;
    DatabaseLink* m_databaseLink = nullptr;
};

}  // namespace vanto::shell
