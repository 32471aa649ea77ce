/*
 * Runs one session of the program, from the first checks to the clean-up after the event loop. It
 * ends early if the Qt in use is too old or another copy answers; otherwise it reads the settings,
 * finishes any interrupted renaming, builds the main frame and carries out the start request. The
 * order matters: the settings feed the later loading steps, and the frame must exist before its
 * commands load a file, the prompter gets its owner and the instance signals are connected.
 */
#include "shell/ui/VgraphApplication.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMessageBox>
#include <QVersionNumber>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "frame/GlobalOptions.h"
#include "platform/Profile.h"
#include "platform/qt/QtPrompter.h"
#include "records/FileManagement.h"
#include "shell/Settings.h"
#include "shell/StartRequest.h"
#include "shell/StartupLoaders.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/SingleInstance.h"

namespace vanto::shell {

namespace {

// The application error handler for a status code.
void reportStatus(int status, Prompter& prompter) {
    // A status that has no message is passed over silently.
    if (std::optional<std::string> message = errorHandlerMessage(status)) {
        prompter.message(*message, kApplicationErrorCaption, MessageIcon::None);
    }
}

}  // namespace

int runVgraph(int argc, char** argv, const std::function<void(MainFrame&)>& registerWindows,
              const std::vector<std::string>& delivered) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Graph");
    QApplication::setOrganizationName("VANTO");

    // qVersion() is the library loaded at run time, while the QT_VERSION macros come from the
    // headers of the build; with headers of 6.4, a loaded 6.4.2 passes.
    if (QVersionNumber::fromString(qVersion()) < QVersionNumber(QT_VERSION_MAJOR, QT_VERSION_MINOR)) {
        QMessageBox::critical(nullptr, QString(), "This application requires Qt 6.4 or later");
        return 0;
    }

    SingleInstance instance;
    if (instance.askRunningCopy()) {
        return 0;  // ErrorAlreadyRunning: the running copy comes forward
    }
    instance.listen();

    std::vector<std::string> parameters;
    for (int i = 1; i < argc; ++i) {
        parameters.emplace_back(argv[i]);
    }
    const StartRequest request = parseStartRequest(parameters);

    QtPrompter prompter;
    Profile profile(Profile::defaultPath());
    // Said before the start-up read writes its defaults back into the file.
    const std::optional<std::string> profileFault =
        profileProblem(profile, kProfileSection, Profile::pathNamedByEnvironment());
    // No window exists yet, so the fault goes to the error stream now and to the status line once
    // the frame is shown.
    if (profileFault) {
        std::cerr << *profileFault << '\n';
    }
    GlobalOptions options;
    Settings settings = readStartUpSettings(profile, defaultInstalledDirectory());
    settings.delivered = delivered;
    DecisionTable decisionTable = loadDecisionTableAtStartUp(settings);
    // A renaming cut short is finished (or undone) before any record is opened.
    const RenameRecovery renameRecovery = finishInterruptedRename(settings.installed);

    options.reportAnalysisResults = true;
    options.excludeAllBlankDays = false;
    options.excludeAllConfoundingFactors = false;
    options.databaseLinkUp = false;

    auto frame = std::make_unique<MainFrame>(settings, options, profile, prompter, request.mode,
                                             menuSetFor(request, settings));
    frame->commands().decisionTable = decisionTable;
    options.discriminantFileLoaded =
        frame->commands().loadDiscriminantAnalysisFile(discriminantFilePath(settings, settings.DAFileName));
    // An empty function is allowed and registers nothing; otherwise it receives the frame before
    // it is shown.
    if (registerWindows) {
        registerWindows(*frame);
    }
    prompter.setOwner(frame.get());
    QObject::connect(&instance, &SingleInstance::activationRequested, frame.get(),
                     &MainFrame::activateFromOtherInstance);
    QObject::connect(&instance, &SingleInstance::speedBarToggleRequested, frame.get(),
                     &MainFrame::toggleSpeedBar);
    frame->showMaximized();
    if (profileFault) {
        frame->setStatusText(*profileFault);
    }
    // Held back until the frame is shown, since the renaming was settled before there was a window
    // to own the message.
    if (!renameRecovery.message.empty()) {
        prompter.message(renameRecovery.message, "File Management", MessageIcon::Information);
    }

    if (request.action == StartAction::NewRecordWithDatabase) {
        frame->openDatabaseLink(QDBusConnection::sessionBus());
    }
    frame->commands().setUp(request, [&frame] { frame->showSplash(); });
    reportStatus(frame->commands().status(), prompter);

    // Blocks until the application quits. The settings, options, profile and prompter handed to
    // the frame are locals of this function and outlive it.
    const int result = QApplication::exec();
    // Clean-up: the frame frees the records, the tagged list and the index.
    frame.reset();
    return result;
}

}  // namespace vanto::shell
