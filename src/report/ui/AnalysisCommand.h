#pragma once
// The analysis command as a record window runs it: the core analysis with
// the wait cursor, the message when no model is loaded, and, with
// "&Reporting on", the report window in place of any earlier report of the
// record, closing with the record window.

#include <QObject>

#include "report/AnalysisCommand.h"
#include "report/ui/AnalysisReportWindow.h"

namespace vanto {

struct AnalysisCommandResult {
    bool analysed = false;  // false: no model, the message was shown
    DiscriminantAnalysisResult analysis;
    AnalysisReportWindow* report = nullptr;  // the new report window, when reporting is on
};

// The report window closes with `recordWindow` (may be null). Without a model
// shows the message (through services.prompter) and changes nothing.
AnalysisCommandResult runAnalysisCommand(RecordWindowAnalysis window, const AnalysisCommandSettings& settings,
                                         const ReportWindowServices& services,
                                         QObject* recordWindow = nullptr);

// The net path (420 unchecked) with the configuration the frame loaded; the
// report window opens whatever "&Reporting on" says. Without a model, or
// without the net runtime, shows the message and changes nothing.
AnalysisCommandResult runNetAnalysisCommand(RecordWindowAnalysis window,
                                            const NeuralInputConfiguration& configuration,
                                            const AnalysisCommandSettings& settings,
                                            const ReportWindowServices& services,
                                            QObject* recordWindow = nullptr);

}  // namespace vanto
