/*
 * Turns the frame's menu command numbers into work on records, child windows and dialogs. execute
 * is the hub: some commands are broadcast to the child windows, others go to the host, and record
 * commands pass through the shared record list and may end in openPlot or openRecordEntry. The
 * command table is the state they share: opening and closing windows switches commands on and off,
 * and several handlers read it back to decide whether they may run. Windows therefore have to
 * report through childWindowOpened and childWindowClosed, whose count of record windows decides
 * when the view commands go off. A record is kept from being plotted and edited at the same time
 * by asking the open windows first.
 */
#include "shell/FrameCommands.h"

#include <algorithm>

#include "frame/Commands.h"
#include "interpretation/EntryGrid.h"
#include "interpretation/MarkerCheck.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Prompter.h"
#include "platform/Text.h"
#include "records/RecordFile.h"
#include "shell/SpeedBarLayout.h"
#include "shell/StartupLoaders.h"

namespace vanto::shell {

using namespace command;

namespace {

// Shared by openPlot and openRecordEntry for a window that could not be created.
constexpr const char* kNoWindow = "Unable to create new window, try to close some other windows";
// This text and the next are the two halves of one rule: editRecord refuses a record that a plot
// shows, and openPlot refuses a record that an editor holds.
constexpr const char* kRecordShown = "Close the windows that show this record before editing it";
constexpr const char* kRecordBeingEdited = "This record is being edited: close its editor before plotting it";

}  // namespace

// The check marks are copied from the options here, so the options should hold their loaded values
// before construction. Afterwards toggleOption changes a flag and its mark together; code that
// sets a flag directly has to set the mark as well, as setUp does for Discriminant.
FrameCommands::FrameCommands(Settings& settings, GlobalOptions& options, Profile& profile, Prompter& prompter,
                             FrameHost& host)
    : m_settings(settings),
      m_options(options),
      m_profile(profile),
      m_prompter(prompter),
      m_host(host),
      m_lastRecordDirectory(settings.installed) {
    // Only the default check: plotCommand calls whatever is stored here and skips the check when
    // it is empty.
    markerCheck = [](PefRecord& record) { return CheckMarkerSequence(record); };
    m_commands.setChecked(ReportingOn, m_options.reportAnalysisResults);
    m_commands.setChecked(ExcludeBlankDays, m_options.excludeAllBlankDays);
    m_commands.setChecked(ExcludeConfoundingFactors, m_options.excludeAllConfoundingFactors);
    m_commands.setChecked(UseSynchronizedDays, m_options.useSynchronizedDays);
    m_commands.setChecked(ApplyQualityControl, m_options.applyQualityControl);
    m_commands.setChecked(Discriminant, m_options.discriminantMethod);
}

// A failed load drops the model that was there before, so a bad file never leaves an older model
// in use. The outcome is only returned; discriminantFileLoaded, which analysis() tests, is not
// touched here.
bool FrameCommands::loadDiscriminantAnalysisFile(const std::string& path) {
    DiscriminantModelLoad load = loadDiscriminantModel(path);
    if (!load.ok) {
        m_discriminantModel.reset();
        return false;
    }
    m_discriminantModel = std::move(load.model);
    return true;
}

FileManagementSettings FrameCommands::fileManagementSettings() const {
    return FileManagementSettings{m_settings.installed, m_settings.BaseSystem, m_settings.BaseLetter};
}

// Brings the commands to their starting state, carries out the start request and then reports on
// files. The questions about a recovered record come before the splash screen, and the message
// about the discriminant file comes last.
void FrameCommands::setUp(const StartRequest& request, const std::function<void()>& showSplash) {
    m_mode = request.mode;
    m_options.discriminantMethod = true;
    m_commands.setChecked(Discriminant, true);
    m_lastRecordDirectory = m_settings.installed;
    // These groups go off before the start action runs, because that action may open a window that
    // switches some of them on again. Done afterwards, this would disable commands for a window
    // already on screen.
    m_commands.setEnabled(viewCommands(), false);
    m_commands.setEnabled(windowCommands(), false);
    m_commands.setEnabled(conversionCommands(), false);

    switch (request.action) {
        case StartAction::OpenRecord:
            // A path that fails to load has been dealt with inside this call, so start-up goes on
            // either way, including the recovery offer below.
            openRecordFromCommandLine(request.recordPath);
            break;
        case StartAction::NewRecordWithDatabase:
            // The link starts before the record details are asked for: the
            // database program that started us waits for the connection, not
            // for the user to fill in the dialog.
            if (m_databaseLink) {
                m_databaseLink->StartDatabaseLink();
            }
            // The new record's autosave would overwrite one left behind, so
            // that is offered first; reopened, it is the record being entered
            // (one at a time), and "&New Record" follows once it is saved.
            if (!offerRecoveredRecord()) {
                newRecord();
            }
            break;
        case StartAction::EvaluationMenu:
        case StartAction::None:
            break;
    }
    // NewRecordWithDatabase has already made the offer in its own case, and EvaluationMenu makes
    // none. The result is not needed here, since no new record waits on the answer.
    if (request.action == StartAction::None || request.action == StartAction::OpenRecord) {
        offerRecoveredRecord();
    }
    if (request.showSplash && showSplash) {
        showSplash();
    }

    // The same index serves quickFileFind and fileManagement later, so this start-up run begins
    // with it empty.
    m_index.clear();
    m_suggestion =
        RunFileManagement(m_index, fileManagementSettings(), FileManagementRun::SuggestOnly, m_prompter)
            .suggestion;

    if (!m_options.discriminantFileLoaded) {
        m_prompter.message(discriminantStartUpMessage(m_settings.installed, m_settings.DAFileName), "",
                           MessageIcon::None);
    }
}

// Gives one answer for each child, in the order the host lists them, and an empty vector when no
// child is open. All children receive the same argument object by reference, and the call returns
// only after the last of them has handled it.
std::vector<long> FrameCommands::broadcast(int code, const BroadcastArg& arg) {
    std::vector<long> answers;
    for (ChildWindow* child : m_host.childWindows()) {
        answers.push_back(child->onBroadcast(code, arg));
    }
    return answers;
}

// Asks every child even after one has matched. With answers 0, 1, 0 and a wanted answer of 1 it is
// true; with no child windows it is false, so an unopened record counts as neither shown nor
// edited.
bool FrameCommands::anyChildAnswers(int code, PefRecord& record, long answer) {
    std::vector<long> answers = broadcast(code, BroadcastArg::withRecord(&record));
    return std::find(answers.begin(), answers.end(), answer) != answers.end();
}

// A window of kind Other is not counted, but it still makes the window commands available.
void FrameCommands::childWindowOpened(ChildKind kind) {
    if (kind != ChildKind::Other) {
        ++m_openRecordWindows;
    }
    m_commands.setEnabled(windowCommands(), true);
}

// With two record windows open, closing the first brings the count from 2 to 1 and leaves the view
// commands alone; closing the second brings it to 0 and switches them off together with the plot
// buttons. The test for more than zero keeps a close without a matching open from taking the count
// negative.
void FrameCommands::childWindowClosed(ChildKind kind) {
    if (kind != ChildKind::Other && m_openRecordWindows > 0) {
        --m_openRecordWindows;
    }
    // This stands before the early return below, because plots may still be open when the entry
    // window closes and entry must become possible again even then. It undoes what openRecordEntry
    // switched off, except that EditRecord stays off while there is no record to edit.
    if (kind == ChildKind::RecordEntryWindow) {
        // One record is entered at a time; its window has gone.
        m_commands.setEnabled(NewRecord, true);
        m_commands.setEnabled(NewRecordOpen, true);
        m_commands.setEnabled(EditRecord, !m_records.IsListEmpty());
    }
    if (m_openRecordWindows > 0) {
        return;
    }
    m_commands.setEnabled(viewCommands(), false);
    m_commands.setEnabled(windowCommands(), false);
    m_commands.setEnabled(conversionCommands(), false);
    if (!m_records.IsListEmpty()) {
        m_commands.setEnabled(recordCommands(), true);
    }
    for (int button : plotSpeedButtons()) {
        m_host.setSpeedButtonEnabled(button, false);
    }
}

void FrameCommands::enableRecordCommands() {
    m_commands.setEnabled(recordCommands(), true);
    // A disabled NewRecord is the sign that an entry window is open. Enabling the whole group must
    // not bring EditRecord back during that time, so it is switched off again here.
    if (!m_commands.isEnabled(NewRecord)) {
        m_commands.setEnabled(EditRecord, false);
    }
}

// The context holds the address of m_lastRecordDirectory and callbacks bound to this object, so it
// must not outlive it. Callers build one for each open and let it go at the end of the method.
OpenRecordContext FrameCommands::openContext() {
    return OpenRecordContext{m_records,
                             m_prompter,
                             &m_lastRecordDirectory,
                             [this] { enableRecordCommands(); },
                             [this](bool busy) { m_host.setBusy(busy); },
                             {}};
}

// The callbacks look at windows and commands when they are called, not when the context is built,
// so a window closed in between is seen as closed. The two record questions cast const away
// because the broadcast argument is made from a plain pointer.
SelectContext FrameCommands::selectContext() {
    return SelectContext{
        m_records,
        m_prompter,
        [this](const std::vector<std::string>& titles) { return m_host.runSelectDialog(titles); },
        [this](const PefRecord& record) {
            return anyChildAnswers(broadcast::EditsRecord, const_cast<PefRecord&>(record),
                                   broadcast::Editing);
        },
        [this](const PefRecord& record) {
            return anyChildAnswers(broadcast::ShowsRecord, const_cast<PefRecord&>(record), broadcast::Yes);
        },
        [this] { return m_openRecordWindows > 0; },
        [this] { m_commands.setEnabled(recordCommands(), false); }};
}

// Plots opened from the command line, from Quick File Find and from the plot commands all come
// through here, so the editing check covers each of them. editRecord makes the opposite check.
void FrameCommands::openPlot(PefRecord& record, PlotMode mode) {
    // A plot holds references to the record's readings, which the editor
    // may delete under it.
    if (anyChildAnswers(broadcast::EditsRecord, record, broadcast::Editing)) {
        m_prompter.message(kRecordBeingEdited, "Record being edited", MessageIcon::Exclamation);
        return;
    }
    m_commands.setEnabled(windowCommands(), true);
    // Without a plot factory nothing opens and nothing is reported; the message is for a factory
    // that was called and failed.
    if (m_windows.plot && m_windows.plot(record, mode) == WindowResult::Failed) {
        m_prompter.message(kNoWindow, "", MessageIcon::Exclamation);
    }
}

// Routes one command number. Some cases test the enabled state themselves or in their handler, so
// a command that arrives by a way other than the menu is still refused; the others act whenever
// they are called.
void FrameCommands::execute(int command) {
    // View toggles (313-315 have no menu item but plot windows know them).
    if (command >= ZeroYAxis && command <= DvOfPredictedPef) {
        // The test is a plain number range, so it relies on the view toggles being numbered
        // without a foreign command between them. A command numbered inside the range never
        // reaches the switch below.
        broadcast(broadcast::ApplyCommand, BroadcastArg::withNumber(command));
        return;
    }
    switch (command) {
        case DeleteInterpretedDay:
            broadcast(broadcast::DeleteInterpretedDay, BroadcastArg::withNumber(-1));
            break;
        case InsertInterpretedDay:
            broadcast(broadcast::InsertInterpretedDay, BroadcastArg::withNumber(-1));
            break;
        case SpareToggle:
            broadcast(broadcast::SpareToggle, BroadcastArg::withNumber(-1));
            break;
        case NewRecord:
            // The test stands here and not in newRecord(), which setUp calls directly. It keeps a
            // second entry window from being opened beside the first.
            if (m_commands.isEnabled(NewRecord)) {
                newRecord();
            }
            break;
        case NewRecordOpen:
            newRecordOpen();
            break;
        case HeaderOpen:
            headerOpen();
            break;
        case Open:
            openAnyRecord();
            break;
        case Save:
            broadcast(broadcast::Save, BroadcastArg::withNumber(-1));
            // Comes after the broadcast has returned, so the windows have handled the save before
            // the database program is told of it.
            notifyRecordSaved();
            break;
        case SaveAs:
            broadcast(broadcast::SaveAs, BroadcastArg::withNumber(-1));
            notifyRecordSaved();
            break;
        case Print:
            if (m_commands.isEnabled(Print)) {
                broadcast(broadcast::Print, BroadcastArg::withNumber(0));
            }
            break;
        case PrinterSetup:
            m_host.runPrinterSetup();
            break;
        case PrintPreview:
            if (m_commands.isEnabled(PrintPreview)) {
                broadcast(broadcast::PrintPreview, BroadcastArg::withNumber(0));
            }
            break;
        case Exit:
            exitQuestion();
            break;
        case QuickFileFind:
            quickFileFind();
            break;
        case FilesReport:
            fileManagement(FileManagementRun::Report);
            break;
        case RenameFiles:
            fileManagement(FileManagementRun::Rename);
            break;
        case SystemSetup:
            m_host.runSetupDialog();
            break;
        case DayPrintSetup:
            m_host.runDayPrintSetup();
            break;
        case MmmPrintSetup:
            m_host.runMmmPrintSetup();
            break;
        case CopyPlot:
            broadcast(broadcast::CopyPlot, BroadcastArg::withNumber(0));
            break;
        case PlotByDay:
        case InterpretedMaxMinMean:
        case SolarMaxMinMean:
            plotCommand(command);
            break;
        case EditRecord:
            editRecord();
            break;
        case OverlayInformation:
            break;
        case MarkConfoundingFactor:
        case IncrementalHour:
        case DataExport:
        case SolarMmmExport:
        case InterpretedMmmExport:
        case PrologExport:
            broadcast(broadcast::ApplyCommand, BroadcastArg::withNumber(command));
            break;
        case About:
            m_host.runAboutBox();
            break;
        case AnalysisReport:
            analysis();
            break;
        case ShortReport:
            if (m_commands.isEnabled(ShortReport)) {
                // The windows receive a number of their own for this report, not the menu's
                // number; analysis() does the same with AnalyseViaBroadcast.
                broadcast(broadcast::ApplyCommand, BroadcastArg::withNumber(ShortReportViaBroadcast));
            }
            break;
        case ReportingOn:
        case ExcludeBlankDays:
        case ExcludeConfoundingFactors:
        case UseSynchronizedDays:
        case ApplyQualityControl:
        case Discriminant:
            toggleOption(command);
            break;
        case AdjustedPef:
            adjustedPef();
            break;
        case ConvertFrom:
            convertFrom();
            break;
        case Tile:
        case Cascade:
        case ArrangeIcons:
        case CloseAll:
        case IconizeAll:
        case RestoreAll:
            m_host.arrangeWindows(command);
            break;
        case EvaluationOpen:
        case MakeMeasurements:
        case ConfigureMeasurements:
        case SelectiveSearch:
        case ConfigureNeuralNetData:
            if (m_windows.evaluation) {
                m_windows.evaluation(command);
            }
            break;
        default:
            // Help (600-602) and the commands of other libraries, when registered.
            if (auto handler = m_handlers.find(command); handler != m_handlers.end() && handler->second) {
                handler->second();
            }
            break;
    }
}

// Opens the record named at start and plots it at once. When one of the later checks turns the
// plot down, the record has already been loaded and is not deleted here.
void FrameCommands::openRecordFromCommandLine(const std::string& path) {
    OpenRecordContext context = openContext();
    OpenRecordResult opened = OpenRecordFile(false, kAnySource, path, context);
    if (!opened) {
        // A file that did not load has had its report; the memory message
        // would blame the wrong thing.
        if (opened.loaded) {
            m_prompter.message("Unable to allocate sufficient memory to load record", "Load Record",
                               MessageIcon::None);
        }
        return;
    }
    PefRecord& record = *opened.record;
    // Compared in upper case, so "a.vdf" and "A.VDF" are both accepted.
    const std::string extension = text::upper(files::extensionOf(record.filePath));
    if (extension != "VDF" && extension != "VD1" && extension != "IA") {
        m_prompter.message("Data file corrupted", "", MessageIcon::Exclamation);
        return;
    }
    // A returned text means the decision table cannot be used, and none means go on. The test
    // comes before the plot mode is chosen, so it stops the solar plot here too.
    if (std::optional<std::string> message = decisionTableMessage(decisionTable)) {
        m_prompter.message(*message, kDecisionTableCaption, MessageIcon::Exclamation);
        return;
    }
    record.title = recordCaption(record);
    // A .DID companion file beside the record selects the interpreted plot; without one the solar
    // plot is shown.
    openPlot(record,
             findCompanionFile(record, ".DID") ? PlotMode::InterpretedMaxMinMean : PlotMode::SolarMaxMinMean);
}

// The record is created in the list before its details are asked for, so a cancelled dialog has to
// delete it again. The record commands are enabled only after confirmation and so stay as they
// were on a cancel.
void FrameCommands::newRecord() {
    PefRecord* record = m_records.CreateRecord();
    if (!record) {
        m_prompter.message("Unable to allocate sufficient memory for record creation", "New Record",
                           MessageIcon::None);
        return;
    }
    record->filePath = files::join(m_settings.installed, "new.vdf");
    record->source = kSourceHandEntered;
    // A recordDetails callback, when set, takes the place of the host's dialog.
    const bool confirmed = recordDetails ? recordDetails(*record) : m_host.runRecordDetailsDialog(*record);
    if (!confirmed) {
        m_records.deleteRecord(record);
        return;
    }
    // Must come before openRecordEntry, which switches EditRecord off for as long as the entry
    // window is open; in the other order this could enable it again.
    m_commands.setEnabled(recordCommands(), true);
    openRecordEntry(*record, frame::EntryStart::New);
}

// True only when an entry window is open on the recovered record, which is how setUp knows not to
// start a new one. An answer other than Yes removes the autosave, while a file that cannot be read
// is left in place.
bool FrameCommands::offerRecoveredRecord() {
    const std::string& directory = m_settings.installed;
    if (!entry::autosaveExists(directory)) {
        return false;
    }
    if (m_prompter.message(entry::kRecoveryQuestion, entry::kRecoveryCaption, MessageIcon::Question,
                           MessageButtons::YesNo) != Answer::Yes) {
        entry::removeAutosave(directory);
        return false;
    }
    PefRecord* record = m_records.CreateRecord();
    if (!record) {
        return false;
    }
    if (!entry::loadAutosave(*record, directory)) {
        // Kept: what it holds may still be read by hand.
        m_records.deleteRecord(record);
        m_prompter.message("Unable to read the record in " + entry::autosavePath(directory), "",
                           MessageIcon::Exclamation);
        return false;
    }
    enableRecordCommands();
    // NotAvailable counts as a failure here as well as Failed: without a window the record would
    // stay in the list with nothing working on it. The autosave file is not removed on this path.
    if (openRecordEntry(*record, frame::EntryStart::Recovered) != WindowResult::Created) {
        m_records.deleteRecord(record);
        return false;
    }
    return true;
}

void FrameCommands::newRecordOpen() {
    OpenRecordContext context = openContext();
    OpenRecordResult opened = OpenRecordFile(true, kHandEnteredSources, {}, context);
    if (opened) {
        // A record without events stays in the list: the entry window works
        // on it, and a record a window holds is never freed under it.
        openRecordEntry(*opened.record, frame::EntryStart::Opened);
        return;
    }
    if (opened.cancelled()) {
        return;
    }
    // Unspecified and hand-entered are the two sources editRecord accepts as well, so they get no
    // complaint about the source.
    if (opened.source != kSourceUnspecified && opened.source != kSourceHandEntered) {
        m_prompter.message("Invalid source file for this option", "", MessageIcon::None);
    }
    // A hand-entered file that failed to load has been reported. Its entry
    // commands stay as they were: disabled, only an entry window's closing
    // would enable them again, and none is open.
}

// The tagged list is built on first use and kept, so the question and the wait come only while it
// is unbuilt. Later calls go straight to the dialog.
void FrameCommands::headerOpen() {
    if (!m_taggedList.built()) {
        Answer answer = m_prompter.message("Tagged list not built already, do you still wish to proceed ?",
                                           "Tagged Open", MessageIcon::Question, MessageButtons::YesNoCancel);
        if (answer != Answer::Yes) {
            return;
        }
        m_host.setBusy(true);
        m_taggedList.build(true, m_settings.installed);
        m_host.setBusy(false);
        if (m_taggedList.empty()) {
            m_prompter.message("No VANTO PEF records exist as yet.", "Tagged Open", MessageIcon::None);
            return;
        }
    }
    std::optional<std::string> path = m_host.runTaggedDialog(m_taggedList);
    if (path) {
        OpenRecordContext context = openContext();
        // The record is only loaded; no plot is opened for it, and the result needs no handling
        // here.
        OpenRecordFile(false, kAnySource, *path, context);
    }
}

// Loads a record into the list and stops there. Showing it is a separate command, which selects
// from that list.
void FrameCommands::openAnyRecord() {
    OpenRecordContext context = openContext();
    OpenRecordFile(true, kAnySource, {}, context);
}

// The typed name is looked up in the file index, not on the disk directly, so the search knows
// only what the index holds. A record with a .DID companion is plotted; any other is loaded and
// the user told so.
void FrameCommands::quickFileFind() {
    std::optional<std::string> typed = m_host.runFileFindDialog();
    if (!typed) {
        return;
    }
    std::optional<std::string> path = FindRecordFile(m_index, *typed);
    if (!path) {
        m_prompter.message("Unable to find file", "Quick File Find", MessageIcon::None);
        return;
    }
    OpenRecordContext context = openContext();
    OpenRecordResult opened = OpenRecordFile(false, kAnySource, *path, context);
    if (!opened) {
        return;
    }
    if (!findCompanionFile(*opened.record, ".DID")) {
        m_prompter.message("File found & loaded", "Quick File Find", MessageIcon::None);
        return;
    }
    openPlot(*opened.record, PlotMode::InterpretedMaxMinMean);
}

// Report and Rename share the question, the busy state and the index, and differ in which failure
// is reported. The suggestion is replaced after either run, whether it succeeded or not.
void FrameCommands::fileManagement(FileManagementRun run) {
    const char* caption = run == FileManagementRun::Report ? "Produce Files Report (vfiles.txt)"
                                                           : "Rename non-numeric files (renamed.txt)";
    Answer answer = m_prompter.message("This will take some time, do you still wish to proceed ?", caption,
                                       MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer != Answer::Yes) {
        return;
    }
    m_host.setBusy(true);
    FileManagementResult result = RunFileManagement(m_index, fileManagementSettings(), run, m_prompter);
    m_host.setBusy(false);
    m_suggestion = result.suggestion;
    if (run == FileManagementRun::Report && !result.reportWritten) {
        m_prompter.message("Unable to write " + files::join(m_settings.installed, "vfiles.txt"), caption,
                           MessageIcon::Exclamation);
    }
    if (run == FileManagementRun::Rename && !result.rename.ok) {
        m_prompter.message(result.rename.error, caption, MessageIcon::Exclamation);
    }
}

void FrameCommands::plotCommand(int command) {
    if (command == InterpretedMaxMinMean) {
        // Checked before the selection, so the user is not asked to choose a record for a plot
        // that cannot be made. The marker check has to wait until after it, since it needs the
        // chosen record.
        if (std::optional<std::string> message = decisionTableMessage(decisionTable)) {
            m_prompter.message(*message, kDecisionTableCaption, MessageIcon::Exclamation);
            return;
        }
    }
    SelectContext context = selectContext();
    PefRecord* record = SelectRecord(SelectPurpose::Plain, context);
    if (!record) {
        return;
    }
    if (command == InterpretedMaxMinMean) {
        if (markerCheck && !markerCheck(*record)) {
            m_prompter.message(
                "Data does not have the required markers for interpretation. Use the edit option which "
                "indicates the sections of data with the missing marker/s using ?? symbols",
                "", MessageIcon::Exclamation);
            return;
        }
        openPlot(*record, PlotMode::InterpretedMaxMinMean);
    } else {
        // Two commands reach this branch: PlotByDay gives the date and time plot, and
        // SolarMaxMinMean the solar one.
        openPlot(*record, command == PlotByDay ? PlotMode::DateAndTime : PlotMode::SolarMaxMinMean);
    }
}

void FrameCommands::editRecord() {
    // NewRecord is disabled while an entry window is open, so this allows one editor at a time.
    if (!m_commands.isEnabled(NewRecord)) {
        return;
    }
    SelectContext context = selectContext();
    PefRecord* record = SelectRecord(SelectPurpose::ForEditing, context);
    if (!record) {
        return;
    }
    // Records imported from a meter or another source are turned away; only unspecified and
    // hand-entered ones go to the entry window.
    if (record->source != kSourceUnspecified && record->source != kSourceHandEntered) {
        m_prompter.message("Invalid source for this edit", "Edit New Record", MessageIcon::None);
        return;
    }
    // Its plot windows hold references to the readings the editor may delete.
    if (anyChildAnswers(broadcast::ShowsRecord, *record, broadcast::Yes)) {
        m_prompter.message(kRecordShown, "Edit Record", MessageIcon::Exclamation);
        return;
    }
    openRecordEntry(*record, frame::EntryStart::Opened);
}

void FrameCommands::notifyRecordSaved() {
    if (m_databaseLink) {
        m_databaseLink->NotifyRecordSaved();
    }
}

// False when there is no link at all, so analysis() may use m_databaseLink once this has returned
// true.
bool FrameCommands::databaseLinkConnected() const {
    return m_databaseLink && m_databaseLink->connected();
}

void FrameCommands::endDatabaseLink() {
    if (m_databaseLink) {
        m_databaseLink->EndDatabaseLink();
    }
}

// Works in two steps: first, if reporting is on and the link is up, the shown patient's data is
// requested; then the open windows are told to analyse, by the discriminant method or with a
// neural net.
void FrameCommands::analysis() {
    if (m_options.discriminantFileLoaded && m_options.reportAnalysisResults && databaseLinkConnected()) {
        // The request is left out when the discriminant file is not loaded, because the analysis
        // stops below in that case and the user would wait for nothing.
        frame::RecordRequest shown;
        // The windows answer through the request object, not through the returned numbers: one
        // that shows a suitable record fills in shown.record, and it stays null when none does.
        broadcast(broadcast::MaxMinMeanRecord, BroadcastArg::withRecordRequest(shown));
        if (shown.record) {
            // Its outcome changes nothing of the analysis.
            m_databaseLink->FetchPatientData(shown.record->patientIdentifier);
        }
    }
    if (!m_options.discriminantFileLoaded) {
        m_prompter.message(
            "The discriminatory analysis file (daX.vda) in the vanto root is missing or invalid", "",
            MessageIcon::Exclamation);
        return;
    }
    if (!m_commands.isEnabled(AnalysisReport)) {
        return;
    }
    if (m_options.discriminantMethod) {
        broadcast(broadcast::ApplyCommand, BroadcastArg::withNumber(AnalyseViaBroadcast));
        return;
    }
    const std::string name = m_profile.readString(kProfileSection, "NNFileName", "nn1");
    // With no NNFileName in the profile the name is "nn1", which gives "nn1rwr.stm" in the
    // installed directory.
    const std::string path = files::join(m_settings.installed, name + "rwr.stm");
    // A missing loader gives null just as a failed load does, and both end in the same error.
    const std::shared_ptr<const NeuralInputConfiguration> net =
        loadNeuralConfiguration ? loadNeuralConfiguration(path) : nullptr;
    if (!net) {
        m_status = ErrorNeuralConfig;
        m_prompter.message("Error loading neural configuration file", "", MessageIcon::Exclamation);
        return;
    }
    // The configuration is freed when the broadcast is over.
    broadcast(broadcast::ScoreWithNet, BroadcastArg::withNeuralConfiguration(net.get()));
}

void FrameCommands::adjustedPef() {
    if (!m_commands.isEnabled(AdjustedPef)) {
        return;
    }
    Answer answer = m_prompter.message(
        "These corrections are only valid for PEF records recorded by Mini-Wright Meters !",
        "**** Warning ****", MessageIcon::Exclamation, MessageButtons::OkCancel);
    if (answer == Answer::Ok) {
        broadcast(broadcast::ApplyCommand, BroadcastArg::withNumber(AdjustedPef));
    }
}

// Leaves a successful import in the list without opening a window; the record commands are enabled
// so that it can be selected.
void FrameCommands::convertFrom() {
    PefRecord* record = m_records.CreateRecord();
    if (!record) {
        m_prompter.message(
            "Maximum no. of active PEFRs reached, try to delete records you don't need anymore", "Open",
            MessageIcon::None);
        return;
    }
    // The import starts from a record without events, whatever a newly created one holds.
    FreeEvents(*record);
    const bool converted =
        convertFromMeter ? convertFromMeter(*record) : m_host.runMeterConvertDialog(*record);
    if (!converted) {
        // A failed import leaves no empty "Untitled" record behind, which
        // would only show in the selection list and open nothing.
        m_records.deleteRecord(record);
        return;
    }
    enableRecordCommands();
}

void FrameCommands::toggleOption(int command) {
    // Points at the flag that belongs to the command, so flipping it and updating the check mark
    // are written once. A command without a flag returns before the pointer is used.
    bool* option = nullptr;
    switch (command) {
        case ReportingOn:
            option = &m_options.reportAnalysisResults;
            break;
        case ExcludeBlankDays:
            option = &m_options.excludeAllBlankDays;
            break;
        case ExcludeConfoundingFactors:
            option = &m_options.excludeAllConfoundingFactors;
            break;
        case UseSynchronizedDays:
            option = &m_options.useSynchronizedDays;
            break;
        case ApplyQualityControl:
            option = &m_options.applyQualityControl;
            break;
        case Discriminant:
            option = &m_options.discriminantMethod;
            break;
        default:
            return;
    }
    *option = !*option;
    m_commands.setChecked(command, *option);
}

// Has three outcomes: Created locks the other entry commands, Failed is reported here so callers
// need no message of their own, and NotAvailable passes silently. The record is never deleted
// here; a caller that does not want to keep it has to do so itself.
WindowResult FrameCommands::openRecordEntry(PefRecord& record, frame::EntryStart start) {
    const WindowResult result =
        m_windows.recordEntry ? m_windows.recordEntry(record, start) : WindowResult::NotAvailable;
    if (result == WindowResult::Created) {
        // While the window is open no other record is entered.
        m_commands.setEnabled(NewRecord, false);
        m_commands.setEnabled(EditRecord, false);
        m_commands.setEnabled(NewRecordOpen, false);
        m_commands.setEnabled(windowCommands(), true);
    } else if (result == WindowResult::Failed) {
        m_prompter.message(kNoWindow, "", MessageIcon::Exclamation);
    }
    return result;
}

// Only asks; closing is left to the caller. No and Cancel both mean stay.
bool FrameCommands::confirmExit() {
    return m_prompter.message("Are you sure ?", "Exit VANTO", MessageIcon::Question,
                              MessageButtons::YesNoCancel) == Answer::Yes;
}

void FrameCommands::exitQuestion() {
    if (confirmExit()) {
        m_host.closeFrame();
    }
}

}  // namespace vanto::shell
