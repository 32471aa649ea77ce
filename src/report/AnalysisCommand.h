#pragma once
// The analysis command (402, reaching the active record window as 506) on
// the discriminant path, over what a record window holds: the
// confounding-factor exclusions, periods, complexes and their scores, then,
// with "&Reporting on", the report of the record (the window shows it).

#include <optional>

#include "analysis/ConfoundingFactor.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/DiscriminantModel.h"
#include "analysis/SignificanceElement.h"
#include "evaluation/NetScoring.h"
#include "evaluation/NeuralInputConfiguration.h"
#include "formula/ScoreGroups.h"
#include "frame/GlobalOptions.h"
#include "report/AnalysisReport.h"
#include "summaries/DaySummary.h"

namespace vanto {

// What the record window holds; it owns all of it.
struct RecordWindowAnalysis {
    PefRecord& record;
    DaySummaryList& summaries;
    SignificanceList& significance;
    ConfoundingFactors& factors;
    ReportDaysUsed daysUsed = ReportDaysUsed::Interpreted;  // mode 0 or mode 2
};

struct AnalysisCommandSettings {
    const DiscriminantModel* model = nullptr;  // null: the file did not load
    const ScoreGroups* groups = nullptr;       // range.dta; null: none loaded
    int rangeCount = kDefaultScoreGroupCount;
    frame::GlobalOptions options;  // 410-414 and the print font
    // The net method (420 unchecked): the runtime (null when it did not load;
    // netRuntimeError says why) and the nets of the two complex kinds.
    const NetRuntime* netRuntime = nullptr;
    std::string netRuntimeError;
    NetFiles netFiles;
    // The net method leaving out the days of every factor, as
    // "vanto report --method net --exclude-cfs" asks; the window's command
    // applies no factor on that method.
    bool netExcludesAllFactors = false;
};

struct RecordAnalysis {
    bool analysed = false;  // false: no model, nothing was changed
    DiscriminantAnalysisResult analysis;
    std::optional<AnalysisReport> report;  // when reporting is on
    int unscored = 0;                      // complexes the nets could not score
    std::optional<std::string> message;    // why nothing was analysed, when the caller must say so
};

inline constexpr const char* kAnalysisFileMissingMessage =
    "The discriminatory analysis file (daX.vda) in the vanto root is missing or invalid";

// Scores the window's complexes and, with reporting on, makes the report.
// Without a model changes nothing; the caller shows kAnalysisFileMissingMessage.
RecordAnalysis analyseRecordWindow(RecordWindowAnalysis window, const AnalysisCommandSettings& settings);

// The net path with the input configuration the frame loaded: Blank days
// left out, no confounding factors applied, each complex scored by the net
// of its kind, and the report made whatever "&Reporting on" says. Without a
// model, or without the runtime (then `message` says so), changes nothing.
RecordAnalysis analyseRecordWindowByNet(RecordWindowAnalysis window,
                                        const NeuralInputConfiguration& configuration,
                                        const AnalysisCommandSettings& settings);

}  // namespace vanto
