#include "VgraphWindows.h"

#include <QDesktopServices>
#include <QUrl>

#include "conversions/ConvertFromCommand.h"
#include "conversions/MeterFormats.h"
#include "conversions/ui/MeterConvertDialog.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "plot/ui/PlotWindow.h"
#include "report/ui/AnalysisCommand.h"
#include "setup/DeliveredFiles.h"
#include "shell/ui/EnterDateDialog.h"
#include "shell/ui/MainFrame.h"

namespace vanto::vgraph {

namespace {

// Report windows report to the frame's prompter, menus and speed bar, and go
// into its window area.
ReportWindowServices reportServices(shell::MainFrame& mainFrame) {
    ReportWindowServices services;
    services.prompter = &mainFrame.prompter();
    services.commands = &mainFrame.commands().commands();
    services.setSpeedButtonEnabled = [&mainFrame](int command, bool enabled) {
        mainFrame.setSpeedButtonEnabled(command, enabled);
    };
    services.childWindows = [&mainFrame] { return mainFrame.childWindows(); };
    services.addChildWindow = [&mainFrame](QWidget* widget) { mainFrame.addChildWindow(widget); };
    return services;
}

frame::WindowResult openPlotWindow(shell::MainFrame& mainFrame, PefRecord& record, frame::PlotMode mode,
                                   const SeriesStyles& styles) {
    plot::PlotWindowServices services;
    services.prompter = &mainFrame.prompter();
    services.decisionTable = &mainFrame.commands().decisionTable;
    services.commands = &mainFrame.commands().commands();
    services.setSpeedButtonEnabled = [&mainFrame](int command, bool enabled) {
        mainFrame.setSpeedButtonEnabled(command, enabled);
    };
    services.seriesStyles = styles;
    // The analysis command: the model and options in force when it runs.
    services.runAnalysis = [&mainFrame](RecordWindowAnalysis window, QObject* recordWindow) {
        AnalysisCommandSettings settings;
        settings.model = mainFrame.commands().discriminantModel();
        settings.options = mainFrame.options();
        return runAnalysisCommand(window, settings, reportServices(mainFrame), recordWindow).analysed;
    };
    // A window whose opening failed has said why and closed itself.
    if (std::unique_ptr<plot::PlotWindow> window =
            plot::OpenPlotWindow(record, plot::ViewModeOf(mode), std::move(services))) {
        mainFrame.addChildWindow(window.release());
    }
    return frame::WindowResult::Created;
}

// The HTML manual: the installation's, else the packaged one, else the one
// this build made. A fragment picks the section.
void openManual(shell::MainFrame& mainFrame, const QString& fragment) {
    const std::string page = setup::findManual(
        {mainFrame.commands().settings().installed, setup::packagedDataDirectory(), VANTO_BUILD_DIR});
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(page));
    url.setFragment(fragment);
    if (page.empty() || !QDesktopServices::openUrl(url)) {
        mainFrame.prompter().beep();
        mainFrame.prompter().message(
            "Unable to open the manual " + (page.empty() ? std::string("manual/index.html") : page), "",
            MessageIcon::Exclamation);
    }
}

// "Convert From...": the format list, the file, "Enter Start Date" (today
// shown first) and the year of a DSS file, then the import.
bool convertFromMeter(shell::MainFrame& mainFrame, PefRecord& record) {
    const LocalDateTime now = systemClock().now();
    const CalendarDate today{now.day, now.month, now.year};
    auto askStartDate = [&mainFrame, today] {
        return shell::EnterDateDialog(&mainFrame, today, mainFrame.prompter());
    };
    return ConvertFromCommand(record, mainFrame.prompter(), mainFrame.commands().lastRecordDirectory(),
                              conversions::ConvertFromDialogs(&mainFrame, askStartDate), today);
}

}  // namespace

void registerVgraphWindows(shell::MainFrame& mainFrame) {
    // The meter formats read through the generic reader; opening an ".IH"
    // file as a record needs them too.
    RegisterConversionFormats();
    mainFrame.commands().convertFromMeter = [&mainFrame](PefRecord& record) {
        return convertFromMeter(mainFrame, record);
    };
    mainFrame.commands().registerCommand(frame::command::HelpContents,
                                         [&mainFrame] { openManual(mainFrame, {}); });
    mainFrame.commands().registerCommand(frame::command::HelpOnHelp,
                                         [&mainFrame] { openManual(mainFrame, "using-this-manual"); });
    // The plot keys' pens, brushes and scale: set once at start-up, the same
    // for every plot window.
    mainFrame.commands().windows().plot = [&mainFrame, styles = SeriesStyles{}](PefRecord& record,
                                                                                frame::PlotMode mode) {
        return openPlotWindow(mainFrame, record, mode, styles);
    };
}

}  // namespace vanto::vgraph
