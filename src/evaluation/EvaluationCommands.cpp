/*
 * Carries out the evaluation menu's commands against an abstract host, which supplies the dialogs,
 * progress display, windows and broadcasts. Loading a list fills m_list and sets m_loaded; the
 * measurement run needs that flag, turns the numbers into steps and writes result files, while the
 * selective search works from m_criteria and ignores the list. The search computes nothing itself:
 * it opens a window over a shared session, broadcasts one record path after another and reads each
 * outcome back from the session. A measurement run or search that gets through to its end clears
 * the list, cancelled or not.
 */
#include "evaluation/EvaluationCommands.h"

#include "batch/OrderedRunner.h"
#include "evaluation/EvaluationList.h"
#include "evaluation/MeasurementRun.h"
#include "formula/MeasurementFormulas.h"
#include "frame/Commands.h"
#include "platform/Files.h"
#include "records/TaggedList.h"

namespace vanto {

namespace {

// When no existing file is found the joined path is returned as it is, so the caller gets a path
// either way and the loader that follows reports the failure.
std::string configurationPath(const std::string& installed, const char* name) {
    const std::string path = files::join(installed, name);
    return files::findExisting(path).value_or(path);
}

// Restores the cursor whatever way the command ends.
class BusyCursor {
public:
    explicit BusyCursor(EvaluationHost& host) : m_host(host) { m_host.setBusy(true); }
    ~BusyCursor() { m_host.setBusy(false); }
    // A copy would switch the busy state off a second time, while the first guard is still in
    // force.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    EvaluationHost& m_host;
};

std::string recordProgressText(std::size_t done, std::size_t total, const std::string& path) {
    return "Record " + std::to_string(done) + " of " + std::to_string(total) + " " + files::fileNameOf(path);
}

}  // namespace

EvaluationCommands::EvaluationCommands(EvaluationHost& host, const std::string& installed)
    : m_host(host), m_criteria(defaultSearchCriteria(installed)) {}

void EvaluationCommands::execute(int command) {
    switch (command) {
        case frame::command::EvaluationOpen:
            openEvaluationFile();
            break;
        case frame::command::MakeMeasurements:
            makeMeasurements();
            break;
        case frame::command::ConfigureMeasurements:
            configureMeasurements();
            break;
        case frame::command::SelectiveSearch:
            selectiveSearch();
            break;
        case frame::command::ConfigureNeuralNetData:
            m_host.runNeuralSetup();
            break;
        default:
            break;
    }
}

void EvaluationCommands::openEvaluationFile() {
    FileDialogRequest request;
    request.title = "File Open";
    request.filters = {{"Evaluation (*.VEV)", "*.vev"}};
    request.initialDirectory = m_host.environment().installed;
    request.initialName = "*.vev";
    request.mustExist = true;
    if (const std::optional<std::string> path = m_host.prompter().openFile(request)) {
        loadEvaluationFile(*path);
    }
}

void EvaluationCommands::loadEvaluationFile(const std::string& path) {
    // The qualifier is needed: inside this method the plain name finds the member itself, not the
    // free function that reads the file.
    const EvaluationListRead read = vanto::loadEvaluationFile(path);
    switch (read.status) {
        case EvaluationLoad::CannotOpen:
            // A failed load clears only the flag. The numbers of an earlier list stay in m_list,
            // so list() counts only while listLoaded() is true.
            m_loaded = false;
            m_host.prompter().message(kEvaluationOpenFailedMessage, kEvaluationOpenCaption,
                                      MessageIcon::Exclamation);
            return;
        case EvaluationLoad::Corrupted:
            m_loaded = false;
            m_host.prompter().message(kEvaluationCorruptedMessage, kEvaluationCorruptedCaption,
                                      MessageIcon::Exclamation);
            return;
        case EvaluationLoad::Loaded:
            m_list = read.numbers;
            m_loaded = true;
            return;
    }
}

void EvaluationCommands::makeMeasurements() {
    BusyCursor busy(m_host);
    const EvaluationEnvironment environment = m_host.environment();
    MeasurementFiles results(environment.installed);
    if (!results.open()) {
        m_host.prompter().message(kResultFilesMessage, "", MessageIcon::Exclamation);
        return;
    }
    // Every way out from here leaves the five files in place, empty unless
    // the run wrote into them.
    auto finish = [&] {
        // A failed commit is reported but not passed on, so the code after finish() runs the same
        // way in both cases.
        if (const WriteResult committed = results.commit(); !committed) {
            m_host.prompter().message("Unable to write " + committed.error, "", MessageIcon::Exclamation);
        }
    };
    if (!m_loaded) {
        finish();
        return;
    }
    // "No" and "Cancel" are treated alike. The list stays loaded, so the command can be given
    // again without opening the file anew.
    if (m_host.prompter().message(kMeasurementsQuestion, kMeasurementsCaption, MessageIcon::None,
                                  MessageButtons::YesNoCancel) != Answer::Yes) {
        finish();
        return;
    }
    MeasurementFormulasLoad formulas =
        loadMeasurementFormulas(configurationPath(environment.installed, "dac.vda"));
    ScoreGroupsLoad groups = loadScoreGroups(configurationPath(environment.installed, "range.dta"));
    if (!formulas || !groups) {
        m_host.prompter().message(kMeasurementFilesMessage, "", MessageIcon::None);
        finish();
        return;
    }
    m_host.setStatusText(kSearchingForFilesStatus);
    TaggedList scanned;
    scanned.build(false, environment.installed);
    m_host.setStatusText(kSearchCompletedStatus);
    m_host.openEvaluationWindow();

    MeasurementSettings settings;
    // The formulas are moved out of their load result, but the groups are only pointed at:
    // `groups` has to stay alive until runMeasurements() has returned.
    settings.formulas = std::move(formulas.formulas);
    settings.groups = &groups.groups;
    settings.rangeCount = groups.linesRead;
    settings.model = environment.model;
    settings.excludeBlankDays = environment.excludeBlankDays;
    // Yields one step per listed number, found or not, so the progress total equals the length of
    // the list: 12, 12, 7 makes three steps.
    const std::vector<EvaluationStep> steps = stepThroughList(m_list, scanned);
    results.writeHeaders(settings.formulas);
    m_host.beginProgress(kMeasurementsCaption, steps.size());
    const MeasurementRunResult run = runMeasurements(
        steps, settings, results, environment.jobs == 0 ? batch::availableCores() : environment.jobs,
        [&](std::size_t done, std::size_t total, const EvaluationStep& step) {
            // A number without a record file has an empty path and is shown by its number instead:
            // 17, as the third of ten, reads "Record 3 of 10 17".
            const std::string text =
                recordProgressText(done, total, step.path.empty() ? std::to_string(step.number) : step.path);
            m_host.setStatusText(text);
            // The answer goes back to the run, which is how a pressed Cancel reaches it.
            return m_host.updateProgress(done, total, text);
        });
    m_host.endProgress();
    finish();
    // The list is used up even by a cancelled run; another measurement needs a new load.
    m_list.clear();
    m_loaded = false;
    m_host.setStatusText(run.cancelled
                             ? std::string(kMeasurementsCompletedStatus) + " (stopped after record " +
                                   std::to_string(run.records) + " of " + std::to_string(steps.size()) + ")"
                             : std::string(kMeasurementsCompletedStatus));
}

void EvaluationCommands::configureMeasurements() {
    std::optional<MeasurementConfigurer> configurer =
        MeasurementConfigurer::load(m_host.environment().installed);
    if (!configurer) {
        m_host.prompter().message(kConfigurationFilesMessage, "", MessageIcon::Exclamation);
        return;
    }
    // The configurer is a local object handed over by reference, so the host must be finished with
    // it when this call returns.
    m_host.runMeasurementConfigurer(*configurer);
}

void EvaluationCommands::selectiveSearch() {
    const EvaluationEnvironment environment = m_host.environment();
    const std::string checkFile = files::join(environment.installed, kCheckFileName);
    // Comes before the dialog, so a cancelled search has already created the check file. If that
    // fails, the command ends without a message.
    if (!createEmptyFiles({checkFile})) {
        return;
    }
    // The dialog edits m_criteria in place, so the choices made here are still there for the next
    // search.
    if (!m_host.runSelectionDialog(m_criteria)) {
        return;
    }
    // A chosen directory that does not exist ends the command and also drops the choice, so the
    // next search does not start from it.
    if (m_criteria.specificDirectory && !files::isDirectory(m_criteria.directory)) {
        m_criteria.specificDirectory = false;
        return;
    }
    // Held on the heap because the session's services point into it: moving the unique_ptr into
    // m_searchGroups later leaves the object at the same address.
    auto groups = std::make_unique<ScoreGroupsLoad>(
        loadScoreGroups(configurationPath(environment.installed, "range.dta")));
    if (!*groups) {
        return;
    }
    if (m_host.prompter().message(kSearchProceedQuestion, kSearchProceedCaption, MessageIcon::Question,
                                  MessageButtons::OkCancel) != Answer::Ok) {
        return;
    }
    BusyCursor busy(m_host);
    m_host.setStatusText(kSearchingStatus);
    const SearchPlan plan = planSearch(m_criteria, environment.installed);
    if (!plan.subdirectories.empty()) {
        m_host.prompter().message(subdirectoryMessage(plan.subdirectories), kDirectoryCheckCaption,
                                  MessageIcon::Information);
    }
    // Stays empty when no configuration is needed, the file dialog is cancelled or the load fails.
    // The search goes on in each case, and the start broadcast then carries a null pointer.
    std::optional<NeuralInputConfiguration> configuration;
    if (searchNeedsConfiguration(m_criteria)) {
        FileDialogRequest request;
        request.title = "File Open";
        request.filters = {{"Neural configure(*.STM)", "*.stm"}, {"Any (*.*)", "*.*"}};
        request.initialDirectory = environment.installed;
        request.initialName = "*.stm";
        if (const std::optional<std::string> path = m_host.prompter().openFile(request)) {
            configuration = loadNeuralInputConfiguration(*path);
            if (!configuration) {
                m_host.prompter().message(kNeuralConfigurationLoadMessage, "", MessageIcon::Exclamation);
            }
        }
    }
    SearchServices services;
    services.decisionTable = environment.decisionTable;
    services.model = environment.model;
    services.groups = &groups->groups;
    services.rangeCount = groups->linesRead;
    services.net =
        NetAnalysisSettings{environment.runtime, environment.nets, &groups->groups, groups->linesRead};
    services.checkFile = checkFile;
    services.excludeBlankDays = environment.excludeBlankDays;
    // The pointers into the groups must be taken before this line, since the move leaves `groups`
    // null. Entries are kept as long as this object, because windows of earlier searches may still
    // use theirs.
    m_searchGroups.push_back(std::move(groups));
    auto session = std::make_shared<SearchSession>(m_criteria, services);
    // The earlier session is retired before its replacement is stored; shared ownership lets it
    // live on in a window that still holds it.
    if (m_session) {
        m_session->retire();
    }
    m_session = session;
    m_host.openSearchWindow(session);
    // The argument points into the local configuration, which lasts only until this method
    // returns.
    m_host.broadcast(frame::broadcast::SearchStart,
                     frame::BroadcastArg::withNeuralConfiguration(configuration ? &*configuration : nullptr));

    // Counted over all passes beforehand so that one progress bar spans them: passes of 40 and 25
    // records give a total of 65, and `done` runs on from 40 in the second.
    std::size_t total = 0;
    for (const SearchPass& pass : plan.passes) {
        total += searchRecordPaths(pass.directory).size();
    }
    m_host.beginProgress("Selective search", total);
    std::size_t done = 0;
    bool stopped = false;
    for (const SearchPass& pass : plan.passes) {
        if (stopped) {
            break;
        }
        // The pass's data files must be in place before its first record is broadcast. A failure
        // here gives up the remaining passes too, but still reaches the closing steps below.
        if (const WriteResult created = createEmptyFiles(searchDataFiles(pass.base)); !created) {
            m_host.prompter().message("Unable to write " + created.error, "", MessageIcon::Exclamation);
            break;
        }
        runSearchPass(pass, session, done, total, stopped);
    }
    m_host.endProgress();
    // The search does not read the evaluation list but drops it all the same, so measurements need
    // a new load afterwards.
    m_list.clear();
    m_loaded = false;
    m_host.setStatusText(std::to_string(session->recordsPassed()) + " of " +
                         std::to_string(session->recordsTested()) + " records passed the search");
}

// Sends the pass's output base first, then its records one at a time. `done` and `stopped` belong
// to the caller: the count continues across passes, and the flag keeps the next pass from
// starting.
void EvaluationCommands::runSearchPass(const SearchPass& pass, const std::shared_ptr<SearchSession>& session,
                                       std::size_t& done, std::size_t total, bool& stopped) {
    m_host.broadcast(frame::broadcast::SearchOutput, frame::BroadcastArg::withPath(pass.base));
    const int code = pass.withScores ? frame::broadcast::SearchConvert : frame::broadcast::SearchTest;
    for (const std::string& path : searchRecordPaths(pass.directory)) {
        m_host.setStatusText(files::fileNameOf(path));
        m_host.broadcast(code, frame::BroadcastArg::withPath(path));
        m_host.broadcast(frame::broadcast::ReleaseDerivedData, frame::BroadcastArg::withNumber(-1));
        // Counted before the checks below, so a record that ends the search is included.
        ++done;
        // The outcome is taken from the session, not from the broadcast's return value. It is
        // checked before Cancel, so a failed write is reported even if Cancel was pressed during
        // the same record.
        if (!session->lastResult().written) {
            m_host.prompter().message("Unable to write " + session->lastResult().written.error, "",
                                      MessageIcon::Exclamation);
            stopped = true;
            return;
        }
        if (!m_host.updateProgress(done, total, recordProgressText(done, total, path))) {
            stopped = true;
            return;
        }
    }
}

}  // namespace vanto
