// Screenshots for the user manual and the installer's documentation, taken
// from the real windows on Qt's offscreen platform:
//   manual_screenshots OUTPUT_DIR DATA_DIR
// writes setup-dialog.png, setup-status.png, setup-success.png,
// vgraph-interpreted.png and vgraph-intraday.png.

#include <unistd.h>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "VgraphWindows.h"
#include "frame/Commands.h"
#include "platform/Profile.h"
#include "platform/qt/QtPrompter.h"
#include "setup/Installation.h"
#include "setup/SetupTexts.h"
#include "setup/ui/SetupDialogs.h"
#include "shell/Settings.h"
#include "shell/StartRequest.h"
#include "shell/StartupLoaders.h"
#include "shell/ui/MainFrame.h"

namespace fs = std::filesystem;
using namespace vanto;

namespace {

bool save(QWidget& widget, const std::string& path) {
    const bool saved = widget.grab().save(QString::fromStdString(path));
    std::cout << (saved ? "wrote " : "could not write ") << path << std::endl;
    return saved;
}

// Grabs the message boxes the next prompter calls show, one after the
// other, and closes each.
void grabModals(std::vector<std::string> paths) {
    auto* timer = new QTimer;
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [timer, paths, next = std::size_t(0)]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        save(*modal, paths[next++]);
        modal->close();
        if (next == paths.size()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void installerShots(const std::string& output, const std::string& data, const fs::path& scratch) {
    fs::create_directories(scratch / "dist");
    std::string list;
    for (const char* name : {"1.VDF", "decision.dtf", "da1.vda", "range.dta"}) {
        fs::copy_file(fs::path(data) / name, scratch / "dist" / name, fs::copy_options::overwrite_existing);
        list += std::string(name) + "\r\n";
    }
    std::ofstream(scratch / "dist/FILES.LST") << list;

    setup::InstallEnvironment environment;
    environment.sourceDirectory = (scratch / "dist").string();
    environment.workingDirectory = scratch.string();
    environment.home = scratch.string();
    environment.profilePath = (scratch / "vanto.ini").string();
    environment.menu = {(scratch / "data").string(), (scratch / "config").string()};
    QtPrompter prompter;
    setup::Installation installation(environment, prompter);
    installation.setUp();

    setup::SetupDialog dialog(installation, QString::fromStdString((scratch / "VANTO").string()), {});
    dialog.adjustSize();
    dialog.show();
    save(dialog, output + "/setup-dialog.png");
    dialog.hide();

    installation.begin((scratch / "VANTO").string());
    installation.openList();
    setup::CopyDialog status(installation);
    installation.copyNext();  // the status dialog shows the file being copied
    status.findChild<QWidget*>("id101")->setProperty("text",
                                                     QString::fromStdString(installation.currentSource()));
    status.findChild<QWidget*>("id102")->setProperty("text",
                                                     QString::fromStdString(installation.currentTarget()));
    status.adjustSize();
    status.show();
    save(status, output + "/setup-status.png");
    status.hide();
    while (installation.copyNext()) {
    }
    grabModals({output + "/setup-success.png", output + "/setup-menu.png"});
    installation.finish({});
}

void vgraphShots(const std::string& output, const std::string& data, const fs::path& scratch) {
    const fs::path installed = scratch / "VANTO";
    fs::create_directories(installed);
    for (const char* name : {"1.VDF", "decision.dtf", "da1.vda", "range.dta"}) {
        fs::copy_file(fs::path(data) / name, installed / name, fs::copy_options::overwrite_existing);
    }
    Profile profile((scratch / "vgraph.ini").string());
    profile.writeString("vanto", "installed", installed.string());
    shell::Settings settings = shell::readStartUpSettings(profile, installed.string());
    frame::GlobalOptions options;
    QtPrompter prompter;
    shell::MainFrame frame(settings, options, profile, prompter, shell::FrameMode::Normal,
                           shell::MenuSet::Main);
    prompter.setOwner(&frame);
    options.discriminantFileLoaded =
        frame.commands().loadDiscriminantAnalysisFile((installed / "da1.vda").string());
    frame.commands().decisionTable = shell::loadDecisionTableAtStartUp(settings.installed);
    vgraph::registerVgraphWindows(frame);
    frame.resize(1100, 720);
    frame.show();
    frame.commands().setUp(shell::parseStartRequest({(installed / "1.VDF").string()}));
    QApplication::processEvents();
    if (QMdiSubWindow* window = frame.windowArea()->activeSubWindow()) {
        window->showMaximized();
    }
    QApplication::processEvents();
    save(frame, output + "/vgraph-interpreted.png");
    // Plot by Day asks which record; the one open is the answer.
    frame.dialogs.select = [](const std::vector<std::string>&) {
        return SelectChoice{SelectChoice::Action::Ok, 0};
    };
    frame.commands().execute(frame::command::PlotByDay);
    QApplication::processEvents();
    if (QMdiSubWindow* window = frame.windowArea()->activeSubWindow()) {
        window->showMaximized();
    }
    QApplication::processEvents();
    save(frame, output + "/vgraph-intraday.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: manual_screenshots OUTPUT_DIR DATA_DIR\n";
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string output = argv[1];
    const std::string data = argv[2];
    fs::create_directories(output);
    const fs::path scratch = fs::temp_directory_path() / ("vanto-shots-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    qputenv("VANTO_INI", QByteArray::fromStdString((scratch / "vanto.ini").string()));
    installerShots(output, data, scratch / "setup");
    vgraphShots(output, data, scratch / "vgraph");
    fs::remove_all(scratch);
    return 0;
}
