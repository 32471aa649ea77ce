#include "VgraphWindows.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include "conversions/ConvertFromCommand.h"
#include "conversions/MeterFormats.h"
#include "conversions/ui/MeterConvertDialog.h"
#include "evaluation/NetRuntime.h"
#include "evaluation/ui/EvaluationMenu.h"
#include "interpretation/ui/EntryDialogs.h"
#include "interpretation/ui/RecordEntryWindow.h"
#include "platform/Clock.h"
#include "platform/Files.h"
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

// The analysis settings in force when the command runs: the model, the
// options, and for the net method the runtime loaded at start-up and the
// nets named by NNFileName.
AnalysisCommandSettings analysisSettings(shell::MainFrame& mainFrame, const NetRuntimeLoad& netRuntime) {
    AnalysisCommandSettings settings;
    settings.model = mainFrame.commands().discriminantModel();
    settings.options = mainFrame.options();
    settings.netRuntime = netRuntime.runtime.get();
    settings.netRuntimeError = netRuntime.error;
    const shell::Settings& profile = mainFrame.commands().settings();
    // The nets of the installation, else the delivered ones.
    settings.netFiles = netFilesIn(
        files::directoryOf(shell::configurationFile(profile, profile.NNFileName.substr(0, 8) + "rwr.def")),
        profile.NNFileName);
    return settings;
}

frame::WindowResult openPlotWindow(shell::MainFrame& mainFrame, PefRecord& record, frame::PlotMode mode,
                                   const SeriesStyles& styles,
                                   const std::shared_ptr<const NetRuntimeLoad>& netRuntime) {
    plot::PlotWindowServices services;
    services.prompter = &mainFrame.prompter();
    services.decisionTable = &mainFrame.commands().decisionTable;
    services.commands = &mainFrame.commands().commands();
    services.setSpeedButtonEnabled = [&mainFrame](int command, bool enabled) {
        mainFrame.setSpeedButtonEnabled(command, enabled);
    };
    services.seriesStyles = styles;
    services.printOptions = &mainFrame.options();
    // The analysis command: the model and options in force when it runs.
    services.runAnalysis = [&mainFrame, netRuntime](RecordWindowAnalysis window, QObject* recordWindow) {
        return runAnalysisCommand(window, analysisSettings(mainFrame, *netRuntime), reportServices(mainFrame),
                                  recordWindow)
            .analysed;
    };
    services.runNetAnalysis = [&mainFrame, netRuntime](RecordWindowAnalysis window,
                                                       const NeuralInputConfiguration& configuration,
                                                       QObject* recordWindow) {
        return runNetAnalysisCommand(window, configuration, analysisSettings(mainFrame, *netRuntime),
                                     reportServices(mainFrame), recordWindow)
            .analysed;
    };
    // A window whose opening failed has said why and closed itself.
    if (std::unique_ptr<plot::PlotWindow> window =
            plot::OpenPlotWindow(record, plot::viewModeOf(mode), std::move(services))) {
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
    return convertFromCommand(record, mainFrame.prompter(), mainFrame.commands().lastRecordDirectory(),
                              conversions::convertFromDialogs(&mainFrame, askStartDate), today);
}

// The record entry window: the frame's prompter, menus and decision table;
// 19 rows on a screen narrower than 799 pixels.
frame::WindowResult openRecordEntryWindow(shell::MainFrame& mainFrame, PefRecord& record,
                                          frame::EntryStart start) {
    entry::RecordEntryServices services;
    services.prompter = &mainFrame.prompter();
    services.decisionTable = &mainFrame.commands().decisionTable;
    services.commands = &mainFrame.commands().commands();
    services.setSpeedButtonEnabled = [&mainFrame](int command, bool enabled) {
        mainFrame.setSpeedButtonEnabled(command, enabled);
    };
    services.installationDirectory = mainFrame.commands().settings().installed;
    services.hospitalPrefix = mainFrame.commands().settings().HospitalPrefix;
    const QScreen* screen = QGuiApplication::primaryScreen();
    services.rows =
        screen && screen->geometry().width() < entry::kWideScreenWidth ? entry::kShortGridRows : 24;
    services.askDate = [&mainFrame](std::optional<CalendarDate> shown) {
        return shell::EnterDateDialog(&mainFrame, shown, mainFrame.prompter());
    };
    auto window = std::make_unique<entry::RecordEntryWindow>(record, start, std::move(services));
    if (!window->open()) {
        return frame::WindowResult::Failed;
    }
    mainFrame.addChildWindow(window.release());
    return frame::WindowResult::Created;
}

// The evaluation menu's commands, with what the frame holds when each runs.
// The net runtime is loaded on the first search that scores by net.
void registerEvaluationMenu(shell::MainFrame& mainFrame) {
    evaluation::EvaluationMenuServices services;
    services.prompter = &mainFrame.prompter();
    services.environment = [&mainFrame, runtime = std::shared_ptr<const NetRuntime>(),
                            tried = false]() mutable {
        if (!tried) {
            tried = true;
            runtime = loadNetRuntime(netRuntimeCandidates(runningProgramDirectory())).runtime;
        }
        const shell::Settings& settings = mainFrame.commands().settings();
        EvaluationEnvironment environment;
        environment.installed = settings.installed;
        environment.model = mainFrame.commands().discriminantModel();
        environment.decisionTable = &mainFrame.commands().decisionTable;
        environment.excludeBlankDays = mainFrame.options().excludeAllBlankDays;
        environment.runtime = runtime.get();
        environment.nets = netFilesIn(settings.installed, settings.NNFileName);
        environment.jobs = 0;  // every core the program may use
        return environment;
    };
    services.setStatusText = [&mainFrame](const std::string& text) { mainFrame.setStatusText(text); };
    services.setBusy = [&mainFrame](bool busy) { mainFrame.setBusy(busy); };
    services.addChildWindow = [&mainFrame](QWidget* window) { mainFrame.addChildWindow(window); };
    services.broadcast = [&mainFrame](int code, const frame::BroadcastArg& arg) {
        return mainFrame.commands().broadcast(code, arg);
    };
    auto* menu = new evaluation::EvaluationMenu(&mainFrame, std::move(services),
                                                mainFrame.commands().settings().installed);
    mainFrame.commands().windows().evaluation = [menu](int command) {
        menu->commands().execute(command);
        return frame::WindowResult::Created;
    };
}

}  // namespace

void registerVgraphWindows(shell::MainFrame& mainFrame) {
    registerEvaluationMenu(mainFrame);
    // The meter formats read through the generic reader; opening an ".IH"
    // file as a record needs them too.
    registerConversionFormats();
    mainFrame.commands().convertFromMeter = [&mainFrame](PefRecord& record) {
        return convertFromMeter(mainFrame, record);
    };
    mainFrame.commands().registerCommand(frame::command::HelpContents,
                                         [&mainFrame] { openManual(mainFrame, {}); });
    mainFrame.commands().registerCommand(frame::command::HelpOnHelp,
                                         [&mainFrame] { openManual(mainFrame, "using-this-manual"); });
    // The net runtime is loaded by name once, at start-up; without it the
    // analysis by net says so and everything else works.
    auto netRuntime = std::make_shared<const NetRuntimeLoad>(
        loadNetRuntime(netRuntimeCandidates(runningProgramDirectory())));
    mainFrame.commands().loadNeuralConfiguration = [](const std::string& path) {
        std::optional<NeuralInputConfiguration> configuration =
            loadNeuralInputConfiguration(files::findExisting(path).value_or(path));
        return configuration ? std::make_shared<const NeuralInputConfiguration>(std::move(*configuration))
                             : nullptr;
    };
    mainFrame.commands().windows().recordEntry = [&mainFrame](PefRecord& record, frame::EntryStart start) {
        return openRecordEntryWindow(mainFrame, record, start);
    };
    mainFrame.commands().recordDetails = [&mainFrame](PefRecord& record) {
        const LocalDateTime now = systemClock().now();
        return entry::RunRecordDetailsDialog(record, true, mainFrame.commands().settings().HospitalPrefix,
                                             CalendarDate{now.day, now.month, now.year}, mainFrame.prompter(),
                                             &mainFrame);
    };
    // The plot keys' pens, brushes and scale: set once at start-up, the same
    // for every plot window.
    mainFrame.commands().windows().plot = [&mainFrame, styles = SeriesStyles{}, netRuntime](
                                              PefRecord& record, frame::PlotMode mode) {
        return openPlotWindow(mainFrame, record, mode, styles, netRuntime);
    };
}

}  // namespace vanto::vgraph
