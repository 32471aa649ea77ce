#include "report/ui/AnalysisCommand.h"

#include <QApplication>

#include "platform/Prompter.h"

namespace vanto {

namespace {

// The wait cursor for as long as the command runs, however it ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

AnalysisCommandResult runAnalysisCommand(RecordWindowAnalysis window, const AnalysisCommandSettings& settings,
                                         const ReportWindowServices& services, QObject* recordWindow) {
    AnalysisCommandResult result;
    if (settings.model == nullptr) {
        if (services.prompter) {
            services.prompter->message(kAnalysisFileMissingMessage, "", MessageIcon::Exclamation);
        }
        return result;
    }
    const WaitCursor waiting;
    RecordAnalysis analysed = analyseRecordWindow(window, settings);
    result.analysed = analysed.analysed;
    result.analysis = std::move(analysed.analysis);
    if (analysed.report) {
        result.report = openAnalysisReport(window.record, std::move(*analysed.report), services);
        result.report->closeWith(recordWindow);
    }
    return result;
}

}  // namespace vanto
