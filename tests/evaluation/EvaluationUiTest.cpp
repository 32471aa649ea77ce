// vgraph started with "2": the EVALUATION menu runs its commands through the
// evaluation windows and dialogs over an installation holding the fixture
// records; the Configurer's syntax check, the NNSETUP drags and the progress
// dialog's Cancel.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "VgraphWindows.h"
#include "evaluation/EvaluationList.h"
#include "evaluation/MeasurementRun.h"
#include "evaluation/ui/EvaluationMenu.h"
#include "evaluation/ui/EvaluationWindows.h"
#include "evaluation/ui/MeasurementConfigurerDialog.h"
#include "evaluation/ui/NeuralSetupDialog.h"
#include "frame/Commands.h"
#include "platform/Profile.h"
#include "shell/StartupLoaders.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StatusWindow.h"
#include "support/MdiWindows.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDirectory.h"

using namespace vanto;
namespace command = frame::command;

namespace {

// The frame of "vgraph 2" over an installation of the delivered
// configuration and the fixture tree.
struct EvaluationFrame {
    // The order of these steps matters: the files must be in the tree before the settings are read
    // and before the frame loads from it, and the menu can be looked up only after setUp has
    // handled the start request.
    EvaluationFrame() {
        for (const char* name : {"decision.dtf", "da1.vda", "dac.vda", "dacplus.vda", "range.dta"}) {
            std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/" + name, tree / name);
        }
        std::filesystem::copy(std::string(VANTO_FIXTURES_DIR) + "/evaluation/tree", tree / "D1",
                              std::filesystem::copy_options::recursive);
        // The profile names the temporary tree as the installation, so the commands read and write
        // there and leave the delivered data directory untouched.
        profile.writeString("vanto", "installed", tree.path());
        settings = shell::readStartUpSettings(profile, tree.path());
        frame = std::make_unique<shell::MainFrame>(settings, options, profile, prompter,
                                                   shell::FrameMode::Evaluation, shell::MenuSet::Evaluation);
        // Loading goes through the frame's own commands, so the flag can be set only once the
        // frame exists, although the frame was given the options when it was built.
        options.discriminantFileLoaded = frame->commands().loadDiscriminantAnalysisFile(tree / "da1.vda");
        frame->commands().decisionTable = shell::loadDecisionTableAtStartUp(settings.installed);
        vgraph::registerVgraphWindows(*frame);
        frame->resize(1200, 800);
        frame->show();
        frame->commands().setUp(shell::parseStartRequest({"2"}));
        // The lookup goes by object name and gives null when the menu is not there, which the
        // first test checks before it uses the pointer.
        menu = frame->findChild<evaluation::EvaluationMenu*>("EvaluationMenu");
    }
    template <typename Window>
    std::vector<Window*> windows() const {
        return testing::windowsIn<Window>(*frame->windowArea());
    }

    // Declaration order carries meaning here. The profile's path is built from the tree, so the
    // tree comes first; the frame is constructed with the settings, options, profile and prompter,
    // so it comes after them and is destroyed before them.
    testing::TempDirectory tree;
    Profile profile{tree / "vanto.ini"};
    shell::Settings settings;
    frame::GlobalOptions options;
    ScriptedPrompter prompter;
    std::unique_ptr<shell::MainFrame> frame;
    // Found among the frame's children and not owned here, so it is valid only as long as the
    // frame.
    evaluation::EvaluationMenu* menu = nullptr;
};

// Finds a control by its object name. Callers use the result at once, so the warning is what tells
// which control was missing from the dialog.
template <typename Widget>
Widget* child(QWidget* dialog, const char* name) {
    auto* found = dialog->findChild<Widget*>(name);
    if (!found) {
        qWarning("no control %s", name);
    }
    return found;
}

}  // namespace

// Qt Test runs the private slots as test cases. Each one builds its own frame or dialog over its
// own temporary directory, so no case depends on what another left behind.
class EvaluationUiTest : public QObject {
    Q_OBJECT

private slots:
    void theMenuLoadsAListAndMakesMeasurements() {
        EvaluationFrame f;
        QVERIFY(f.menu);
        for (int number : {command::EvaluationOpen, command::MakeMeasurements, command::ConfigureMeasurements,
                           command::SelectiveSearch, command::ConfigureNeuralNetData}) {
            QVERIFY2(f.frame->action(number), qPrintable(QString::number(number)));
        }
        // Before a list is loaded the run empties the files and does nothing else.
        f.tree.file("wrw.dat", "old");
        f.frame->runCommand(command::MakeMeasurements);
        QCOMPARE(f.tree.read("wrw.dat"), std::string());
        QVERIFY(f.tree.exists("used.dat"));
        QVERIFY(f.windows<evaluation::EvaluationWindow>().empty());
        // With no list loaded even the question is not asked: the prompter has recorded no call at
        // all.
        QCOMPARE(f.prompter.calls.size(), std::size_t{0});

        f.tree.file("list.vev", "12\r\n11\r\n13\r\n");
        // Answers must be queued before the command runs, because the command asks for them while
        // runCommand is still executing.
        f.prompter.expectOpenFile(f.tree / "list.vev");
        f.frame->runCommand(command::EvaluationOpen);
        QVERIFY(f.menu->commands().listLoaded());
        // The last recorded call is still the file dialog with its empty caption. An error message
        // would have come after it and left its own caption, as the bad list does at the end of
        // this test.
        QCOMPARE(f.prompter.calls.back().caption, std::string());

        // No to the question: empty files, no window.
        f.prompter.expectMessage(Answer::No);
        f.frame->runCommand(command::MakeMeasurements);
        QCOMPARE(f.prompter.messageTexts().back(), std::string(kMeasurementsQuestion));
        QVERIFY(f.windows<evaluation::EvaluationWindow>().empty());
        QCOMPARE(f.tree.read("used.dat"), std::string());

        f.prompter.expectMessage(Answer::Yes);
        f.frame->runCommand(command::MakeMeasurements);
        QCOMPARE(f.windows<evaluation::EvaluationWindow>().size(), std::size_t{1});
        QCOMPARE(f.windows<evaluation::EvaluationWindow>().front()->windowTitle(), QString("[Evaluation]"));
        const std::string used = f.tree.read("used.dat");
        // Each expected row is number, path and status. Record 13 is listed although it is
        // skipped, with the reason in place of "used".
        QVERIFY(used.find("12\t" + f.tree / "D1/12.vdf\tused\r\n") != std::string::npos);
        QVERIFY(used.find("13\t" + f.tree / "D1/D2/13.VDF\tno interpreted-day file\r\n") !=
                std::string::npos);
        // The leading CR LF ties the 12 to the start of a row after the header, so a 12 inside a
        // date or a value cannot satisfy the check.
        QVERIFY(f.tree.read("wrw.dat").find("\r\n12\t") != std::string::npos);
        QCOMPARE(f.frame->statusWindow()->text(), QString("Measurements completed"));
        // The list is used up by the run.
        QVERIFY(!f.menu->commands().listLoaded());

        // Two answers are queued because a corrupt list leads to two prompts: the file dialog,
        // then the message that needs an Ok.
        f.tree.file("bad.vev", "12\r\nx\r\n");
        f.prompter.expectOpenFile(f.tree / "bad.vev");
        f.prompter.expectMessage(Answer::Ok);
        f.frame->runCommand(command::EvaluationOpen);
        QCOMPARE(f.prompter.messageTexts().back(), std::string(kEvaluationCorruptedMessage));
        QCOMPARE(f.prompter.calls.back().caption, std::string(kEvaluationCorruptedCaption));
    }

    void theSelectiveSearchWritesThroughTheSearchWindow() {
        EvaluationFrame f;
        // The menu calls this hook with the dialog before its event loop starts. The edit can be
        // filled at once, but the click on button1 is posted with a zero timer so that it arrives
        // while the dialog is running. Using the dialog as the timer's context drops the click if
        // the dialog is gone by then.
        f.menu->beforeDialog = [&f](QWidget* dialog) {
            child<QLineEdit>(dialog, "edit131")->setText(QString::fromStdString(f.tree / "D1"));
            QTimer::singleShot(0, dialog, [dialog] { child<QPushButton>(dialog, "button1")->click(); });
        };
        f.prompter.expectMessage(Answer::Ok);     // "Ok to proceed with search ?"
        f.prompter.expectOpenFile(std::nullopt);  // no neural configuration
        f.frame->runCommand(command::SelectiveSearch);
        QCOMPARE(f.prompter.messageTexts().front(), std::string(kSearchProceedQuestion));
        const std::vector<evaluation::SearchWindow*> windows = f.windows<evaluation::SearchWindow>();
        QCOMPARE(windows.size(), std::size_t{1});
        QCOMPARE(windows.front()->windowTitle(), QString("Searching[Search]"));
        QCOMPARE(windows.front()->session().recordsTested(), 3);
        // Of the three records tested only 11 passes with the dialog's own settings. The list goes
        // to the installation directory, while the NN files go into the searched directory D1.
        QCOMPARE(f.tree.read("check.vef"), f.tree / "D1/11.VDF\r\n");
        QVERIFY(!f.tree.read("D1/NNRWR.XLS").empty());
    }

    void theConfigurerRefusesABadFormulaAndSavesAGoodOne() {
        EvaluationFrame f;
        // Starting both counts at -1 makes the comparison below fail if the hook never runs, since
        // -1 is not -1 + 1.
        int wrwBefore = -1;
        int wrwAfter = -1;
        f.menu->beforeDialog = [&](QWidget* dialog) {
            auto* list = child<QListWidget>(dialog, "list101");
            wrwBefore = list->count();
            // "maxs" is not a known word, so button104 must raise one message and add nothing. Its
            // Ok is queued before the click because the message comes up during it.
            child<QLineEdit>(dialog, "edit100")->setText("a maxs");
            f.prompter.expectMessage(Answer::Ok);
            child<QPushButton>(dialog, "button104")->click();
            // The same button with a valid formula adds a row. The count is taken after both
            // clicks, so a difference of exactly one shows that the refused formula was not added
            // either.
            child<QLineEdit>(dialog, "edit100")->setText("a max c max -");
            child<QPushButton>(dialog, "button104")->click();
            wrwAfter = list->count();
            // The new formula goes to the end of the list and becomes the selected row.
            QVERIFY(list->currentRow() == wrwAfter - 1);
            child<QPushButton>(dialog, "button103")->click();
            // Closing has to wait for the dialog's event loop, so this click is posted, whereas
            // the clicks above act directly on the controls.
            QTimer::singleShot(0, dialog, [dialog] { child<QPushButton>(dialog, "button2")->click(); });
        };
        f.frame->runCommand(command::ConfigureMeasurements);
        // The whole list of messages is compared, so a second message, for instance from the good
        // formula, would fail the test.
        QCOMPARE(f.prompter.messageTexts(), std::vector<std::string>{kInvalidFormulaMessage});
        QCOMPARE(wrwAfter, wrwBefore + 1);
        // The leading 0 is the formula's kind in the file, WRW, as it was added through the WRW
        // list.
        QVERIFY(f.tree.read("dac.vda").find("0\ta max c max -\r\n") != std::string::npos);

        // A damaged range.dta: the message instead of the dialog.
        f.tree.file("range.dta", "5\t1\r\n");
        // The earlier hook is still installed and would work on the dialog, so it is replaced by
        // one that fails the test if a dialog comes up at all.
        f.menu->beforeDialog = [](QWidget*) { QFAIL("no dialog expected"); };
        f.prompter.expectMessage(Answer::Ok);
        f.frame->runCommand(command::ConfigureMeasurements);
        QCOMPARE(f.prompter.messageTexts().back(), std::string(kConfigurationFilesMessage));
    }

    // The lists' edit and delete buttons stay disabled when the dialog comes
    // up: focus must not land on list 101 and select its first formula.
    void theConfigurerOpensWithNothingSelected() {
        EvaluationFrame f;
        std::optional<MeasurementConfigurer> configurer = MeasurementConfigurer::load(f.tree.path());
        QVERIFY(configurer);
        // The dialog is built directly and shown without going through the menu command, so the
        // test keeps control and can look at its first state.
        evaluation::MeasurementConfigurerDialog dialog(*configurer, f.tree.path(), f.prompter, f.frame.get());
        dialog.show();
        // Qt hands out the keyboard focus when a window becomes active. Checking before that would
        // pass even if the focus later selected a row, so the test waits for activation and then
        // lets the pending events run.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCoreApplication::processEvents();
        // An empty list could not have a selection anyway; the checks below mean something only
        // with formulas present.
        QVERIFY(child<QListWidget>(&dialog, "list101")->count() > 0);
        for (const char* name : {"button106", "button107", "button108", "button109"}) {
            QVERIFY2(!child<QPushButton>(&dialog, name)->isEnabled(), name);
        }
        // A current row of -1 is Qt's value for no current item.
        QCOMPARE(child<QListWidget>(&dialog, "list101")->currentRow(), -1);
        QVERIFY(child<QLineEdit>(&dialog, "edit100")->text().isEmpty());
    }

    void theNeuralSetupDragsMakeAnInputItem() {
        // The dialog needs no frame, only a directory to write to and a prompter.
        ScriptedPrompter prompter;
        testing::TempDirectory installed;
        evaluation::NeuralSetupDialog dialog(installed.path(), prompter);
        dialog.show();
        child<QRadioButton>(&dialog, "radio109")->click();  // Max
        child<QRadioButton>(&dialog, "radio114")->click();  // period 2, W
        auto* number = child<QLineEdit>(&dialog, "edit119");
        // Setting the text is followed by a real Return key press, which makes the dialog take
        // over the number 5 as its day count. The focus is set first, as a user would have it.
        number->setText("5");
        number->setFocus();
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(dialog.setup().dayCount(), 5);
        QVERIFY(dialog.isVisible());  // Enter in "Number" lays out, it does not close

        QWidget* drawings = dialog.drawings();
        // Day boxes of 61 pixels from x = 4; the W strip of five from x = 126.
        auto upper = [](int box) { return QPoint(4 + (box - 1) * 61 + 30, 44); };
        // The strip starts at 126 = 4 + 2 * 61, directly below day box 3, so strip(1) is also at x
        // = 156 and strip(5) at 126 + 4 * 61 + 30 = 400. Changing the box width or the margin in
        // the drawing means changing both functions.
        auto strip = [](int box) { return QPoint(126 + (box - 1) * 61 + 30, 144); };
        // Two drags make one item: the first, over the upper boxes, picks inputs 3 to 7; the
        // second, over the strip, picks days 1 to 5 of the W period. Press, move and release are
        // sent separately because the selection grows with the mouse.
        QTest::mousePress(drawings, Qt::LeftButton, {}, upper(3));
        QTest::mouseMove(drawings, upper(7));
        QTest::mouseRelease(drawings, Qt::LeftButton, {}, upper(7));
        QTest::mousePress(drawings, Qt::LeftButton, {}, strip(1));
        QTest::mouseMove(drawings, strip(5));
        QTest::mouseRelease(drawings, Qt::LeftButton, {}, strip(5));
        auto* descriptions = child<QComboBox>(&dialog, "combo121");
        // Row 0 of the combo box describes the current selection. Button120 adds it as an item of
        // its own in row 1, while row 0 stays as it was.
        QCOMPARE(descriptions->itemText(0), QString("input(3..7) : W[5]1..5(Max)"));
        child<QPushButton>(&dialog, "button120")->click();
        QCOMPARE(descriptions->count(), 2);
        QCOMPARE(descriptions->itemText(1), QString("input(3..7) : W[5]1..5(Max)"));

        // Button127 writes the added items as text into the installation directory: one line,
        // although the combo box shows two rows, so row 0 is not written.
        child<QPushButton>(&dialog, "button127")->click();
        QCOMPARE(installed.read("nnconfig.txt"), std::string("input(3..7) : W[5]1..5(Max)\r\n"));
        prompter.expectSaveFile(installed / "w.stm");
        child<QPushButton>(&dialog, "button124")->click();
        // Reading the saved file back with the loader shows that it is a usable configuration, not
        // merely that a file was written.
        QVERIFY(loadNeuralInputConfiguration(installed / "w.stm"));

        // Enter anywhere but in the length and Number edits closes as Ok does.
        auto* max = child<QRadioButton>(&dialog, "radio109");
        max->setFocus();
        QTest::keyClick(max, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        // A rejected dialog would be hidden too, so the result is checked as well to tell Ok from
        // Cancel.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void theProgressDialogsCancelStopsTheRun() {
        EvaluationFrame f;
        // The progress functions are called directly, without a measurement run, so the moment of
        // the click lies exactly between two updates.
        f.menu->beginProgress("Measurements", 3);
        QProgressDialog* progress = f.menu->progressDialog();
        QVERIFY(progress);
        // The return value tells the run whether to go on: true here, false once Cancel has been
        // clicked.
        QVERIFY(f.menu->updateProgress(1, 3, "Record 1 of 3 11.VDF"));
        QCOMPARE(progress->labelText(), QString("Record 1 of 3 11.VDF"));
        // The progress dialog's Cancel is its push button, so a lookup by type finds it without an
        // object name.
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!f.menu->updateProgress(2, 3, "Record 2 of 3 12.vdf"));
        f.menu->endProgress();
        // Ending the progress must also clear the pointer, so that a later run starts with a new
        // dialog and without the old cancelled state.
        QVERIFY(!f.menu->progressDialog());
    }
};

// Supplies main with the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(EvaluationUiTest)
#include "EvaluationUiTest.moc"
