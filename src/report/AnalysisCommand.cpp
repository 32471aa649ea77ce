/*
 * Runs the analysis of one record window, by discriminant model or by neural nets, and packs the
 * outcome for the caller. Both paths first test what they need and return an unfilled result if it
 * is absent; then they score the window's lists and store the outcome. The report is made last,
 * because reportOf reads the periods, the index and the days taken from that stored outcome.
 */
#include "report/AnalysisCommand.h"

#include "evaluation/NetAnalysis.h"

namespace vanto {

namespace {

// The window holds references, so passing it by value copies no record data. The day table is
// built here from the summaries as they stand after the analysis, so this must not be called
// before the scoring.
AnalysisReport reportOf(RecordWindowAnalysis window, const frame::GlobalOptions& options,
                        const DiscriminantAnalysisResult& analysis) {
    AnalysisReportOptions reportOptions;
    reportOptions.daysUsed = window.daysUsed;
    reportOptions.synchronizedDays = options.useSynchronizedDays;
    reportOptions.qualityControl = options.applyQualityControl;
    reportOptions.fontFace = options.mmmPrint.font.face;
    reportOptions.factors = &window.factors;
    reportOptions.complexes = analysis.complexes;
    reportOptions.daysInAnalysis = analysis.daysInAnalysis;
    return makeAnalysisReport(window.record, buildDaySummaryTable(window.summaries), analysis.periods,
                              analysis.workEffectIndex, reportOptions);
}

}  // namespace

RecordAnalysis analyseRecordWindowByNet(RecordWindowAnalysis window,
                                        const NeuralInputConfiguration& configuration,
                                        const AnalysisCommandSettings& settings) {
    RecordAnalysis result;
    // This test comes first, so with both model and runtime absent the result carries no message.
    if (settings.model == nullptr) {
        return result;
    }
    if (settings.netRuntime == nullptr) {
        result.message = netRuntimeMissingMessage(settings.netRuntimeError);
        return result;
    }
    NetAnalysisSettings net;
    net.runtime = settings.netRuntime;
    net.nets = settings.netFiles;
    net.groups = settings.groups;
    net.rangeCount = settings.rangeCount;
    net.excludeAllFactors = settings.netExcludesAllFactors;
    NetAnalysisResult scored =
        runNetAnalysis({window.summaries, window.significance, window.factors}, configuration, net);
    result.analysed = true;
    result.unscored = scored.unscored;
    result.analysis.periods = std::move(scored.periods);
    result.analysis.complexes = scored.complexes;
    result.analysis.workEffectIndex = scored.workEffectIndex;
    result.analysis.daysInAnalysis = std::move(scored.daysInAnalysis);
    result.report = reportOf(window, settings.options, result.analysis);
    // The report options have no field for this count, so it is set once the report exists.
    result.report->unscoredComplexes = scored.unscored;
    return result;
}

RecordAnalysis analyseRecordWindow(RecordWindowAnalysis window, const AnalysisCommandSettings& settings) {
    RecordAnalysis result;
    if (settings.model == nullptr) {
        return result;
    }
    const frame::GlobalOptions& options = settings.options;
    const AnalysisOptions analysisOptions{options.excludeAllBlankDays, options.excludeAllConfoundingFactors};
    // Used when no groups are loaded. It is const like the loaded set, so the conditional below
    // yields a reference and copies neither.
    const ScoreGroups noGroups;
    result.analysis = runDiscriminantAnalysis(
        {window.summaries, window.significance, window.factors}, *settings.model, analysisOptions,
        settings.groups ? *settings.groups : noGroups, settings.rangeCount);
    result.analysed = true;
    if (options.reportAnalysisResults) {
        result.report = reportOf(window, options, result.analysis);
    }
    return result;
}

}  // namespace vanto
