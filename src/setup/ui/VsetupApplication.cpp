/*
 * Chooses between the two ways to install. Arguments are parsed first: an error prints the usage,
 * a target leads to the unattended run, and no arguments lead to the dialogs. Both ways build
 * their environment with the same function and start the installed program through startProgram,
 * detached from this process.
 */
#include "setup/ui/VsetupApplication.h"

#include <QApplication>
#include <QProcess>
#include <QVersionNumber>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/qt/QtPrompter.h"
#include "setup/Installation.h"
#include "setup/SetupTexts.h"
#include "setup/Unattended.h"
#include "setup/ui/SetupDialogs.h"

namespace vanto::setup {

namespace {

// vgraph runs on after the installer ends, in the installation directory,
// so the example record's relative name is found there.
void startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory) {
    // Arguments are passed as a list and not through a shell, so blanks in them need no quoting.
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    QProcess::startDetached(QString::fromStdString(program), list, QString::fromStdString(workingDirectory));
}

bool qtTooOld() {
    // Compares the Qt library loaded at run time with the major and minor version compiled
    // against: built with 6.4, a loaded 6.3.1 is too old and 6.4.2 is not.
    return QVersionNumber::fromString(qVersion()) < QVersionNumber(QT_VERSION_MAJOR, QT_VERSION_MINOR);
}

}  // namespace

int runVsetup(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    std::optional<UnattendedOptions> unattended = parseUnattendedArguments(arguments, error);
    // Tested before the options, since nullopt alone also means that the dialogs are wanted.
    if (!error.empty()) {
        std::cerr << "vsetup: " << error << "\nusage: vsetup [--target DIR [--source DIR] [--start]]\n";
        return 1;
    }
    if (unattended) {
        const InstallEnvironment environment = environmentOfThisProcess(unattended->source);
        return runUnattended(*unattended, environment, std::cerr, unattended->start ? startProgram : nullptr);
    }

    // Created only past the unattended branch, which therefore needs no display.
    QApplication application(argc, argv);
    QApplication::setApplicationName("VANTO-Graph setup");
    QtPrompter prompter;
    if (qtTooOld()) {
        prompter.message(kVersionMessage, kSetupCaption, MessageIcon::Stop);
        prompter.message(kIncompleteMessage, kSetupCaption, MessageIcon::Exclamation);
        return 0;
    }
    Installation installation(environmentOfThisProcess(std::nullopt), prompter);
    const char* home = std::getenv("HOME");
    // An unset or empty HOME proposes VANTO under the working directory instead.
    const QString defaultDirectory =
        QString::fromStdString(files::join(home != nullptr && *home != '\0' ? home : ".", "VANTO"));
    SetupDialog dialog(installation, defaultDirectory, startProgram);
    installation.setUp();
    dialog.exec();
    // Leaving without an installation counts as success; 1 means that it ran but is incomplete.
    return dialog.ran() && installation.complete() ? 0 : (dialog.ran() ? 1 : 0);
}

}  // namespace vanto::setup
