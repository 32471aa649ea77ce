#pragma once
// The selective search: the record files of a directory are tested against
// the search criteria; those that pass are listed in check.vef and, on
// request, their work-rest complexes written to six data files for training
// and evaluating the nets (base + "RWR.XLS", "WRW.XLS", "RWR.TXT",
// "WRW.TXT", "RWR.STS", "WRW.STS").
//
// The frame plans the passes (planSearch) and creates the files; the search
// window holds a SearchSession that tests and writes each record it is sent.
//
// Decided here where the search leaves faults open:
//  - a record that fails a test (or cannot be loaded or divided into days)
//    gets no lines in any file, so the data files hold passed records only;
//  - days without readings take no part in a complex's variation;
//  - a complex whose baseline or net inputs the configuration cannot form
//    is skipped like one with a Blank day: nothing written, n not advanced;
//  - a write that fails is reported and ends the search instead of ending
//    the program.

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/DiscriminantModel.h"
#include "evaluation/NetAnalysis.h"
#include "evaluation/NeuralInputConfiguration.h"
#include "evaluation/SearchCriteria.h"
#include "formula/ScoreGroups.h"
#include "interpretation/DecisionTable.h"
#include "platform/AtomicFile.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

inline constexpr const char* kCheckFileName = "check.vef";
inline constexpr const char* kSearchProceedQuestion = "Ok to proceed with search ?";
inline constexpr const char* kSearchProceedCaption = "Continue";
inline constexpr const char* kSearchingStatus = "Searching for files, please wait ...";
inline constexpr const char* kDirectoryCheckCaption = "Directory check results";
inline constexpr const char* kSearchWindowName = "Search";

// The six data file endings, in creation order.
const std::vector<std::string>& searchDataFileEndings();
// base + ending for each of the six.
std::vector<std::string> searchDataFiles(const std::string& base);

// Creates (or empties) each file; the first that cannot be created fails.
WriteResult createEmptyFiles(const std::vector<std::string>& paths);
// Appends the text to the file (which must exist or be creatable).
WriteResult appendToFile(const std::string& path, const std::string& text);

// One directory run: the records below `directory`, written with `base`,
// with (code 55) or without (code 54) the scoring columns.
struct SearchPass {
    std::string directory;
    std::string base;
    bool withScores = false;
};

struct SearchPlan {
    std::vector<std::string> subdirectories;  // "LEARN", "TEST", "INTER" found below the specific directory
    std::vector<SearchPass> passes;
};

// The passes of a search: with "Specific Dir ->" and "Convert to ->" and
// any of LEARN, TEST, INTER below it, one pass per sub-directory X with base
// S/X/X; otherwise one pass over D (the specific directory, or the
// installation directory) with base D/NN. `outputDirectory`, when not
// empty, takes the data files instead: base outputDirectory/X or /NN.
SearchPlan planSearch(const SearchCriteria& criteria, const std::string& installed,
                      const std::string& outputDirectory = {});

// "Selected path contains sub-directories : +\LEARN+\TEST"...
std::string subdirectoryMessage(const std::vector<std::string>& found);

// Whether the search loads a neural input configuration first (radios
// 101 to 103 with "Convert to ->").
bool searchNeedsConfiguration(const SearchCriteria& criteria);

// The record files of a pass, in the tagged list's order.
std::vector<std::string> searchRecordPaths(const std::string& directory);

// What the search window needs besides the criteria.
struct SearchServices {
    const DecisionTable* decisionTable = nullptr;  // for records without a usable interpretation
    const DiscriminantModel* model = nullptr;      // the DA column; null: "DA" scores -1
    const ScoreGroups* groups = nullptr;           // range.dta
    int rangeCount = kDefaultScoreGroupCount;
    NetAnalysisSettings net;        // the NN column
    std::string checkFile;          // check.vef
    bool excludeBlankDays = false;  // "Exclude All blank days" (411) for the variation's complexes
};

struct SearchRecordResult {
    bool passed = false;
    std::string reason;        // why it failed, for the tool's log
    int complexesWritten = 0;  // lines in the XLS files
    WriteResult written{true, {}};
};

// The record part of a search window (mode 11).
class SearchSession {
public:
    SearchSession(SearchCriteria criteria, SearchServices services);

    // Code 52: the configuration (null: none) and its two baseline types.
    void start(const NeuralInputConfiguration* configuration);
    // Code 53.
    void setOutputBase(std::string base) { m_base = std::move(base); }
    const std::string& outputBase() const { return m_base; }
    // Codes 54 (without) and 55 (with scoring columns).
    SearchRecordResult testRecord(const std::string& path, bool withScores);
    // Code 21: nothing of the record is kept between records anyway.
    void release() {}
    // What the last record tested gave.
    const SearchRecordResult& lastResult() const { return m_last; }
    // The last record's path, for the window to show.
    const std::string& lastPath() const { return m_lastPath; }
    int recordsTested() const { return m_tested; }
    // A later search replaces this one: its window no longer acts.
    void retire() { m_retired = true; }
    bool retired() const { return m_retired; }
    int recordsPassed() const { return m_passed; }

    // The running complex number n of the next complex written.
    int nextComplexNumber() const { return m_complexNumber; }
    BaselineTypes baselineTypes() const { return m_baselines; }
    const SearchCriteria& criteria() const { return m_criteria; }

private:
    SearchRecordResult testAndWrite(const std::string& path, bool withScores);
    // Writes the complexes of the list into the six texts; the number written.
    int writeComplexes(PefRecord& record, const DaySummaryList& days, SignificanceList& significance,
                       bool withScores, std::vector<std::string>& out);

    SearchCriteria m_criteria;
    SearchServices m_services;
    NeuralInputConfiguration m_configuration;
    BaselineTypes m_baselines;
    std::string m_base;
    int m_complexNumber = 1;
    SearchRecordResult m_last;
    std::string m_lastPath;
    int m_tested = 0;
    int m_passed = 0;
    bool m_retired = false;
};

}  // namespace vanto
