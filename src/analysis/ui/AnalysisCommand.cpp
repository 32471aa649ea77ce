/*
 * Runs the discriminant analysis over what a record window holds and, when reporting is on, opens
 * a report of the result. The analysis comes first because the report needs its periods and its
 * work effect index. Without a model a message is shown instead and the window's data stay
 * untouched.
 */
#include "analysis/ui/AnalysisCommand.h"

#include <QApplication>

#include "platform/Prompter.h"

namespace vanto {

namespace {

// The wait cursor for as long as the command runs, however it ends.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each one set must be restored exactly once; a copy
    // of this object would restore one too many.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

AnalysisCommandResult runAnalysisCommand(RecordWindowAnalysis window, const AnalysisCommandSettings& settings,
                                         const ReportWindowServices& services, QObject* recordWindow) {
    AnalysisCommandResult result;
    // This comes before the wait cursor is set, so the message appears under the normal cursor,
    // and before the model is dereferenced below.
    if (settings.model == nullptr) {
        if (services.prompter) {
            services.prompter->message(kAnalysisFileMissingMessage, "", MessageIcon::Exclamation);
        }
        return result;
    }
    const WaitCursor waiting;
    const shell::GlobalOptions& options = settings.options;
    const AnalysisOptions analysisOptions{options.excludeAllBlankDays, options.excludeAllConfoundingFactors};
    // An empty set stands in when no groups were loaded, as the analysis takes a reference.
    const ScoreGroups noGroups;
    result.analysis = runDiscriminantAnalysis(
        {window.summaries, window.significance, window.factors}, *settings.model, analysisOptions,
        settings.groups ? *settings.groups : noGroups, settings.rangeCount);
    result.analysed = true;
    if (options.reportAnalysisResults) {
        AnalysisReportOptions reportOptions;
        reportOptions.daysUsed = window.daysUsed;
        reportOptions.synchronizedDays = options.useSynchronizedDays;
        reportOptions.qualityControl = options.applyQualityControl;
        reportOptions.fontFace = options.printFont.face;
        // The summary table is built after the analysis has had the same summaries, so the report
        // shows them as the analysis left them.
        AnalysisReport report =
            makeAnalysisReport(window.record, buildDaySummaryTable(window.summaries), result.analysis.periods,
                               result.analysis.workEffectIndex, reportOptions);
        result.report = openAnalysisReport(window.record, std::move(report), services);
        result.report->closeWith(recordWindow);
    }
    return result;
}

}  // namespace vanto
