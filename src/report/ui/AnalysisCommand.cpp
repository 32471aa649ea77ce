/*
 * Runs an analysis for a record window, with or without the net, and opens a report window when
 * the analysis yields a report. Both commands stop in refuse when there is no model, then analyse
 * under the wait cursor and hand the outcome to finish. The net path can also end with a message
 * of its own, and then returns an empty result.
 */
#include "report/ui/AnalysisCommand.h"

#include <QApplication>

#include "platform/Prompter.h"

namespace vanto {

namespace {

// The wait cursor for as long as the command runs, however it ends.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy of this
    // object would restore twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

AnalysisCommandResult finish(RecordWindowAnalysis window, RecordAnalysis analysed,
                             const ReportWindowServices& services, QObject* recordWindow) {
    AnalysisCommandResult result;
    result.analysed = analysed.analysed;
    result.analysis = std::move(analysed.analysis);
    if (analysed.report) {
        // The window deletes itself when closed, so the pointer in the result holds only until
        // then.
        result.report = openAnalysisReport(window.record, std::move(*analysed.report), services);
        result.report->closeWith(recordWindow);
    }
    return result;
}

// True means the command must stop, also when there is no prompter to show the message.
bool refuse(const AnalysisCommandSettings& settings, const ReportWindowServices& services) {
    if (settings.model != nullptr) {
        return false;
    }
    if (services.prompter) {
        services.prompter->message(kAnalysisFileMissingMessage, "", MessageIcon::Exclamation);
    }
    return true;
}

}  // namespace

AnalysisCommandResult runNetAnalysisCommand(RecordWindowAnalysis window,
                                            const NeuralInputConfiguration& configuration,
                                            const AnalysisCommandSettings& settings,
                                            const ReportWindowServices& services, QObject* recordWindow) {
    if (refuse(settings, services)) {
        return {};
    }
    RecordAnalysis analysed;
    {
        // The block ends the wait cursor before the message below can appear.
        const WaitCursor waiting;
        analysed = analyseRecordWindowByNet(window, configuration, settings);
    }
    if (analysed.message) {
        if (services.prompter) {
            services.prompter->message(*analysed.message, "", MessageIcon::Exclamation);
        }
        return {};
    }
    return finish(window, std::move(analysed), services, recordWindow);
}

AnalysisCommandResult runAnalysisCommand(RecordWindowAnalysis window, const AnalysisCommandSettings& settings,
                                         const ReportWindowServices& services, QObject* recordWindow) {
    if (refuse(settings, services)) {
        return {};
    }
    const WaitCursor waiting;
    return finish(window, analyseRecordWindow(window, settings), services, recordWindow);
}

}  // namespace vanto
