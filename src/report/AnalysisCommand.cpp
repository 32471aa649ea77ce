#include "report/AnalysisCommand.h"

namespace vanto {

RecordAnalysis analyseRecordWindow(RecordWindowAnalysis window, const AnalysisCommandSettings& settings) {
    RecordAnalysis result;
    if (settings.model == nullptr) {
        return result;
    }
    const frame::GlobalOptions& options = settings.options;
    const AnalysisOptions analysisOptions{options.excludeAllBlankDays, options.excludeAllConfoundingFactors};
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
        result.report =
            makeAnalysisReport(window.record, buildDaySummaryTable(window.summaries), result.analysis.periods,
                               result.analysis.workEffectIndex, reportOptions);
    }
    return result;
}

}  // namespace vanto
