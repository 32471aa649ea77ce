// Screenshots for the user manual and the installer's documentation, taken
// from the real windows on Qt's offscreen platform:
//   manual_screenshots OUTPUT_DIR DATA_DIR
// writes setup-dialog.png, setup-status.png, setup-success.png,
// vgraph-interpreted.png, vgraph-intraday.png, entry-week.png,
// entry-interpretation.png and entry-details.png.

#include <unistd.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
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
#include "interpretation/InterpretedDay.h"
#include "interpretation/RecordSheet.h"
#include "interpretation/ui/EntryDialogs.h"
#include "interpretation/ui/RecordEntryWindow.h"
#include "platform/Profile.h"
#include "platform/qt/QtCanvas.h"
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

// Renders the widget as it stands, so callers set its size and contents and let pending events run
// beforehand. The image format follows the suffix of the path, here .png, and the directory has to
// exist already.
bool save(QWidget& widget, const std::string& path) {
    const bool saved = widget.grab().save(QString::fromStdString(path));
    std::cout << (saved ? "wrote " : "could not write ") << path << std::endl;
    return saved;
}

// Grabs the message boxes the next prompter calls show, one after the
// other, and closes each.
void grabModals(std::vector<std::string> paths) {
    // The timer has no parent and outlives this function, so it deletes itself once the last path
    // is used. It has to be running before the prompter is called, because a modal box blocks its
    // caller and only the box's own event loop lets the timer fire.
    auto* timer = new QTimer;
    timer->setInterval(100);
    // The list is captured by value because the caller's copy is gone by the time the timer fires.
    // The lambda is mutable so that `next` keeps its count from one tick to the next. A tick that
    // finds no modal widget uses up no path, so a box may take longer than 100 ms to appear.
    QObject::connect(timer, &QTimer::timeout, [timer, paths, next = std::size_t(0)]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        // Needs at least one path. With two paths, the first box takes index 0 and the second
        // index 1, after which `next` is 2 and the timer stops. If fewer boxes appear than there
        // are paths, the timer keeps waiting and takes the next modal widget, whatever it is.
        save(*modal, paths[next++]);
        modal->close();
        if (next == paths.size()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Builds a small distribution in the scratch directory and takes a real installation through its
// steps, photographing each stage. The dialogs are shown rather than executed, so control stays
// here and the installation is driven by direct calls.
void installerShots(const std::string& output, const std::string& data, const fs::path& scratch) {
    fs::create_directories(scratch / "dist");
    std::string list;
    for (const char* name : {"1.VDF", "decision.dtf", "da1.vda", "range.dta"}) {
        fs::copy_file(fs::path(data) / name, scratch / "dist" / name, fs::copy_options::overwrite_existing);
        // One name per line, each ended by CR LF, so the list begins "1.VDF\r\ndecision.dtf\r\n".
        list += std::string(name) + "\r\n";
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the installation is set up.
    std::ofstream(scratch / "dist/FILES.LST") << list;

    // Each path given here lies under the scratch directory, including the home and the two menu
    // directories, which keeps the run off the user's own ones.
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
    // One file is copied first so that currentSource() and currentTarget() have something to name.
    // The remaining files are copied by the loop after the shot.
    installation.copyNext();  // the status dialog shows the file being copied
    // The labels are reached by object name and set through the generic "text" property, so their
    // class need not be known here. The result of findChild is used unchecked, so CopyDialog must
    // keep children named id101 and id102.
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
    // Armed before finish(), whose message boxes would otherwise wait for a click that nobody
    // makes. The order of the paths is the order in which the boxes appear.
    grabModals({output + "/setup-success.png", output + "/setup-menu.png"});
    installation.finish({});
}

// A week of a paper diary typed into a new record, the example record's
// interpreted days in the editor, and the record details with a calculated
// predicted PEF.
void entryShots(shell::MainFrame& frame, const std::string& output) {
    // Stands in for the modal details dialog and confirms at once, so it must be in place before
    // NewRecord is executed. 2 May 1994 is a Monday, which makes row 0 of the grid a Monday and
    // rows 5 and 6 the weekend.
    frame.commands().recordDetails = [](PefRecord& record) {
        record.patientIdentifier = "HPX 123/4646";
        record.patientName = "A Patient";
        record.predictedPef = 560;
        record.startDay = *DayNumberOf(2, 5, 1994);
        record.title = "HPX 123/4646 : 02/05/1994 - 02/05/1994";
        return true;
    };
    frame.commands().execute(frame::command::NewRecord);
    QApplication::processEvents();
    QMdiSubWindow* sub = frame.windowArea()->activeSubWindow();
    // The cast gives null when the active window is of another kind. Returning then also skips the
    // interpretation and details shots further down.
    auto* window = sub ? qobject_cast<entry::RecordEntryWindow*>(sub->widget()) : nullptr;
    if (!window) {
        std::cout << "no entry window" << std::endl;
        return;
    }
    // What the diary says: up at 7, readings at 8, 1 pm and 8 pm, work 9 to 5
    // on weekdays, bed at 11; tens of l/min typed as on the paper ("45").
    entry::EntryGrid& grid = window->grid();
    const char* values[7][3] = {{"45", "470", "440"}, {"44", "460", "430"}, {"43", "420", "410"},
                                {"42", "400", "395"}, {"41", "390", "380"}, {"48", "500", "480"},
                                {"49", "505", "490"}};
    for (int day = 0; day < 7; ++day) {
        // A column is the hour less one: 7 in the morning is column 6, 1 pm is 13 - 1 = 12, and 11
        // at night is 23 - 1 = 22. The markers are '/' for getting up, '*' for going to bed, and
        // '-' and '+' for the start and end of work.
        grid.markerKey(day, 6, '/');
        grid.setCellText(day, 7, values[day][0]);
        grid.setCellText(day, 12, values[day][1]);
        grid.setCellText(day, 19, values[day][2]);
        grid.markerKey(day, 22, '*');
        if (day < 5) {
            grid.markerKey(day, 8, '-');
            grid.markerKey(day, 16, '+');
        }
    }
    // Has to come before the sheet is drawn, since that reads window->record() and not the grid.
    window->commitAll();
    {
        // The record sheet of that week, as the printer gets it (A4 at 100 dpi).
        QImage sheet(827, 1169, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so the paper has to be painted white first. Its
        // size comes from 210 mm / 25.4 * 100 = 827 and 297 mm / 25.4 * 100 = 1169.
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        QtCanvas canvas(painter);
        entry::drawRecordSheet(canvas, window->record(), *DayNumberOf(2, 5, 1994), Size{827, 1169});
        // Painting is finished before the image is saved. The canvas draws through this painter,
        // so nothing may be drawn on it afterwards.
        painter.end();
        const std::string path = output + "/entry-sheet.png";
        std::cout << (sheet.save(QString::fromStdString(path)) ? "wrote " : "could not write ") << path
                  << std::endl;
    }
    sub->showMaximized();
    // Puts the focus in Wednesday's 1 pm cell, the one holding "420".
    window->cellEdit(2, 12)->setFocus();
    QApplication::processEvents();
    save(frame, output + "/entry-week.png");
    grid.setModified(false);  // closes without the save question
    frame.windowArea()->closeAllSubWindows();
    // processEvents() does not deliver deferred deletions when no event loop is running, so they
    // are sent explicitly. `sub` and `window` must not be used after this until they are assigned
    // again below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frame.commands().execute(frame::command::EditRecord);
    QApplication::processEvents();
    sub = frame.windowArea()->activeSubWindow();
    window = sub ? qobject_cast<entry::RecordEntryWindow*>(sub->widget()) : nullptr;
    if (window) {
        sub->showMaximized();
        // The clicks run the handlers directly, in this order: interpret first, then one week and
        // two days forward to the day shown in the shot.
        window->button(entry::control::Interpret)->click();
        window->button(entry::control::NextWeek)->click();
        window->button(entry::control::NextDay)->click();
        window->button(entry::control::NextDay)->click();
        QApplication::processEvents();
        save(frame, output + "/entry-interpretation.png");
    }

    PefRecord record;
    entry::RecordDetailsFields fields =
        entry::initialRecordDetails(record, true, "HPX", CalendarDate{2, 5, 1994});
    fields.identifier = "HPX 123/4646";
    fields.name = "A Patient";
    QtPrompter detailsPrompter;
    entry::RecordDetailsDialog details(record, true, fields, detailsPrompter);
    // The parent is an object on the stack. That works because `calculation` is declared later and
    // so destroyed first, taking itself off the parent's list of children before the parent would
    // delete them.
    entry::PredictedPefDialog calculation(&details);
    calculation.femaleButton()->setChecked(true);
    calculation.ageBox()->setValue(42);
    calculation.heightBox()->setValue(164);
    // Returns the value for the inputs set above instead of running the dialog modally. It must be
    // assigned before the button is clicked, and it refers to `calculation`, which therefore has
    // to exist for as long as the hook may be called.
    details.runCalculation = [&calculation](QWidget*) { return calculation.value(); };
    details.calculateButton()->click();
    details.show();
    calculation.show();
    calculation.move(details.x() + 40, details.y() + details.height() + 20);
    QApplication::processEvents();
    save(details, output + "/entry-details.png");
    save(calculation, output + "/entry-predicted-pef.png");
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
    // The frame is constructed with the prompter, so the owner can only be set once both exist.
    prompter.setOwner(&frame);
    options.discriminantFileLoaded =
        frame.commands().loadDiscriminantAnalysisFile((installed / "da1.vda").string());
    // The decision table and the window registration come before setUp(), which opens the record
    // named in the start request.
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
    frame.commands().execute(frame::command::PrintPreview);
    QApplication::processEvents();
    save(frame, output + "/vgraph-interpreted-preview.png");
    // Executed a second time to leave the preview before the next plot is opened. The intraday
    // plot below follows the same pattern.
    frame.commands().execute(frame::command::PrintPreview);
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
    frame.commands().execute(frame::command::PrintPreview);
    QApplication::processEvents();
    save(frame, output + "/vgraph-intraday-preview.png");
    frame.commands().execute(frame::command::PrintPreview);
    // entryShots() works on whichever sub-window is active, so the plots are closed first. The
    // select answer set above stays in force there.
    frame.windowArea()->closeAllSubWindows();
    entryShots(frame, output);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: manual_screenshots OUTPUT_DIR DATA_DIR\n";
        return 1;
    }
    // Qt picks its platform plugin while QApplication is being constructed, so this has to be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string output = argv[1];
    const std::string data = argv[2];
    fs::create_directories(output);
    // The process id keeps simultaneous runs apart. Anything left under the same name by an
    // earlier process is removed before use.
    const fs::path scratch = fs::temp_directory_path() / ("vanto-shots-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    // Set before any shot is taken, so that code reading VANTO_INI is pointed at a file in the
    // scratch directory.
    qputenv("VANTO_INI", QByteArray::fromStdString((scratch / "vanto.ini").string()));
    installerShots(output, data, scratch / "setup");
    vgraphShots(output, data, scratch / "vgraph");
    fs::remove_all(scratch);
    return 0;
}
