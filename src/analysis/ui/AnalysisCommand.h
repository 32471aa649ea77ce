#pragma once
// The analysis command (402, reaching the active record window as 506) on
// the discriminant path, as a record window runs it over what it holds: the
// confounding-factor exclusions, periods, complexes and their scores, then,
// with "&Reporting on", the report window in place of any earlier report of
// the record, then the factor elements.

#include <QObject>

#include "analysis/ConfoundingFactor.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/DiscriminantModel.h"
#include "analysis/SignificanceElement.h"
#include "formula/ScoreGroups.h"
#include "report/AnalysisReport.h"
#include "report/ui/AnalysisReportWindow.h"
#include "shell/GlobalOptions.h"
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
    shell::GlobalOptions options;  // 410-414 and the print font
};

struct AnalysisCommandResult {
    bool analysed = false;  // false: no model, the message was shown
    DiscriminantAnalysisResult analysis;
    AnalysisReportWindow* report = nullptr;  // the new report window, when reporting is on
};

inline constexpr const char* kAnalysisFileMissingMessage =
    "The discriminatory analysis file (daX.vda) in the vanto root is missing or invalid";

// Runs the command with the wait cursor. The report window closes with
// `recordWindow` (may be null). Without a model shows the message (through
// services.prompter) and changes nothing.
AnalysisCommandResult runAnalysisCommand(RecordWindowAnalysis window, const AnalysisCommandSettings& settings,
                                         const ReportWindowServices& services,
                                         QObject* recordWindow = nullptr);

}  // namespace vanto
