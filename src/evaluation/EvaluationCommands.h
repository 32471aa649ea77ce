#pragma once
// The commands of the evaluation menu (50, 63, 64, 66, 67) apart from any
// window system: the evaluation list and its loaded flag, the search
// criteria, and the algorithms of loading a list, the measurement run and
// the selective search. The program's EvaluationHost shows the dialogs,
// the progress, the evaluation and search windows, and sends the search's
// broadcasts to the child windows.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "analysis/DiscriminantModel.h"
#include "evaluation/MeasurementConfigurer.h"
#include "evaluation/NetScoring.h"
#include "evaluation/SearchCriteria.h"
#include "evaluation/SelectiveSearch.h"
#include "frame/ChildWindow.h"
#include "interpretation/DecisionTable.h"
#include "platform/Prompter.h"

namespace vanto {

// What the frame holds that the runs read, at the moment a command runs.
struct EvaluationEnvironment {
    std::string installed;
    const DiscriminantModel* model = nullptr;
    const DecisionTable* decisionTable = nullptr;
    bool excludeBlankDays = false;
    const NetRuntime* runtime = nullptr;  // the net column of an evaluating search
    NetFiles nets;
    unsigned jobs = 1;  // threads of the measurement run; 0 every core the process may use
};

class EvaluationHost {
public:
    virtual ~EvaluationHost() = default;
    virtual Prompter& prompter() = 0;
    virtual EvaluationEnvironment environment() = 0;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void setBusy(bool busy) = 0;
    // The progress dialog with its Cancel button; update answers false once
    // Cancel was pressed.
    virtual void beginProgress(const std::string& caption, std::size_t total) = 0;
    virtual bool updateProgress(std::size_t done, std::size_t total, const std::string& text) = 0;
    virtual void endProgress() = 0;
    // The evaluation window (a plot window of mode 8, "[Evaluation]").
    virtual bool openEvaluationWindow() = 0;
    // The search window (mode 11, "Search") over the session; it acts on
    // the codes 52 to 55 and 21.
    virtual bool openSearchWindow(std::shared_ptr<SearchSession> session) = 0;
    virtual std::vector<long> broadcast(int code, const frame::BroadcastArg& arg) = 0;
    virtual void runMeasurementConfigurer(MeasurementConfigurer& configurer) = 0;
    virtual void runNeuralSetup() = 0;
    // SELECTION and its SELECTION_CONVERT; false when cancelled.
    virtual bool runSelectionDialog(SearchCriteria& criteria) = 0;
};

inline constexpr const char* kResultFilesMessage = "Unable to create the measurement result files";

class EvaluationCommands {
public:
    // The criteria start from their defaults with the installation directory.
    EvaluationCommands(EvaluationHost& host, const std::string& installed);

    // 50, 63, 64, 66, 67; other numbers do nothing.
    void execute(int command);

    void openEvaluationFile();                         // 50: the dialog, then the load
    void loadEvaluationFile(const std::string& path);  // the load and its messages
    void makeMeasurements();                           // 63
    void configureMeasurements();                      // 64
    void selectiveSearch();                            // 66

    bool listLoaded() const { return m_loaded; }
    const std::vector<std::int16_t>& list() const { return m_list; }
    SearchCriteria& criteria() { return m_criteria; }

private:
    void runSearchPass(const SearchPass& pass, const std::shared_ptr<SearchSession>& session,
                       std::size_t& done, std::size_t total, bool& stopped);

    EvaluationHost& m_host;
    std::vector<std::int16_t> m_list;
    bool m_loaded = false;
    SearchCriteria m_criteria;
    // range.dta of the last search; its windows' sessions point here.
    std::vector<std::unique_ptr<ScoreGroupsLoad>> m_searchGroups;
    std::shared_ptr<SearchSession> m_session;
};

}  // namespace vanto
