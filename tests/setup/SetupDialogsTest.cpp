// The installer's dialogs: Continue only with a directory, Continue running
// the installation, and Cancel in the status dialog stopping the copy.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "setup/Installation.h"
#include "setup/SetupTexts.h"
#include "setup/ui/SetupDialogs.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDirectory.h"

using namespace vanto;
using namespace vanto::setup;
using vanto::testing::TempDirectory;

namespace {

// The tests place the dialogs over an Installation that works in a temporary root, described by
// environmentIn, and drive them with keys, clicks and timers. Results are read from the widgets,
// the installation and the files on disk. SetupDialog goes through the whole run from its Continue
// button, whereas the CopyDialog tests call begin and openList themselves before they open it. A
// ScriptedPrompter answers the messages, so none of them waits for a user.
InstallEnvironment environmentIn(const TempDirectory& root) {
    InstallEnvironment environment;
    environment.sourceDirectory = root / "dist";
    environment.workingDirectory = root.path();
    environment.home = root.path();
    environment.profilePath = root / "vanto.ini";
    environment.menu = {root / "data", root / "config"};
    return environment;
}

}  // namespace

class SetupDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void continueNeedsADirectory() {
        TempDirectory root;
        ScriptedPrompter prompter;
        Installation installation(environmentIn(root), prompter);
        SetupDialog dialog(installation, "/home/x/VANTO", {});
        QCOMPARE(dialog.windowTitle(), QString(kDialogCaption));
        // Widgets are found by object name. findChild gives null for an unknown one, and QVERIFY
        // then leaves the test before the pointers are used.
        auto* field = dialog.findChild<QLineEdit*>("id103");
        auto* next = dialog.findChild<QPushButton*>("id1");
        QVERIFY(field && next && dialog.findChild<QPushButton*>("id2"));
        QCOMPARE(field->text(), QString("/home/x/VANTO"));
        QVERIFY(next->isEnabled());
        field->clear();
        QVERIFY(!next->isEnabled());
        // One character is enough: the button follows whether the field is empty, and the
        // directory is judged only on Continue.
        QTest::keyClicks(field, "/");
        QVERIFY(next->isEnabled());
    }

    void continueInstallsOrStays() {
        TempDirectory root;
        root.file("dist/1.VDF", "record");
        root.file("dist/FILES.LST", "1.VDF\n");
        ScriptedPrompter prompter;
        Installation installation(environmentIn(root), prompter);
        std::string started;
        // The callback writes to started by reference, so that string has to be declared before
        // the dialog and outlive it.
        SetupDialog dialog(installation, "",
                           [&](const std::string& program, const std::vector<std::string>&,
                               const std::string&) { started = program; });
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>("id103");
        field->setText(QString::fromStdString(root / "no/such/parent"));
        // Queued before the click, because mouseClick returns only after the button's handler has
        // run and shown its message.
        prompter.expectMessage(Answer::Ok);
        QTest::mouseClick(dialog.findChild<QPushButton*>("id1"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompter.messageTexts().back(), std::string(kInvalidDirectoryMessage));

        field->setText(QString::fromStdString(root / "inst"));
        // Two answers, for the success message and the one about the menu entry.
        prompter.expectMessages({Answer::Ok, Answer::Ok});
        QTest::mouseClick(dialog.findChild<QPushButton*>("id1"), Qt::LeftButton);
        QVERIFY(dialog.ran());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(root.exists("inst/1.VDF"));
        // No vgraph was delivered and no fallback program is set, so the path in the new folder is
        // passed on as it is.
        QCOMPARE(started, root / "inst/vgraph");
        QVERIFY(prompter.allAnswersUsed());
    }

    // The first file may take seconds (a program): the status dialog is drawn,
    // with that file's paths, before its copy begins.
    void statusIsDrawnBeforeTheFirstCopy() {
        TempDirectory root;
        root.file("dist/big.dta", std::string(300000, 'x'));
        root.file("dist/FILES.LST", "big.dta\n");
        root.directory("inst");
        ScriptedPrompter prompter;
        Installation installation(environmentIn(root), prompter);
        QVERIFY(installation.begin(root / "inst"));
        QVERIFY(installation.openList());
        CopyDialog status(installation);
        // Counts the paint events of the dialog itself, not of its labels. Returning false lets
        // each event go on to the dialog, which would otherwise not be drawn.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                paints += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } counter;
        status.installEventFilter(&counter);
        // Below zero means not asked yet. The stop check is called again and again during a copy,
        // and only the first call tells what was drawn before it.
        int paintsAtCopy = -1;
        QString sourceAtCopy;
        // The stop check serves as a probe inside the copy; it returns false so that the copy runs
        // to its end.
        installation.setStopCheck([&] {
            if (paintsAtCopy < 0) {
                paintsAtCopy = counter.paints;
                sourceAtCopy = status.findChild<QLabel*>("id101")->text();
            }
            return false;
        });
        // Returns when the dialog closes after the last file, so the values are complete below.
        status.exec();
        QVERIFY(installation.complete());
        QVERIFY(paintsAtCopy >= 2);  // the empty dialog, then with the file's paths
        QVERIFY(sourceAtCopy.endsWith("big.dta"));
    }

    void cancelStopsTheCopy() {
        TempDirectory root;
        std::string list;
        // Enough files for the click to arrive while most of the list is still waiting.
        for (int i = 0; i < 200; ++i) {
            root.file("dist/" + std::to_string(i) + ".dta", "x");
            list += std::to_string(i) + ".dta\n";
        }
        root.file("dist/FILES.LST", list);
        root.directory("inst");
        ScriptedPrompter prompter;
        Installation installation(environmentIn(root), prompter);
        QVERIFY(installation.begin(root / "inst"));
        QVERIFY(installation.openList());
        CopyDialog status(installation);
        QCOMPARE(status.windowTitle(), QString(kStatusCaption));
        auto* cancel = status.findChild<QPushButton*>("id2");
        QCOMPARE(cancel->text(), QString("Cancel "));
        // Clicked in an idle turn once the first file has been copied.
        QTimer clicker;
        // A timer of 0 fires whenever the event loop is free, so the click gets through only if
        // the dialog returns to the loop between files.
        clicker.setInterval(0);
        connect(&clicker, &QTimer::timeout, cancel, [&] {
            if (installation.attempted() >= 1) {
                // Stopped before the click so that Cancel is pressed just once.
                clicker.stop();
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        clicker.start();
        status.exec();
        QVERIFY(installation.stopped());
        // At least one file was tried before the click, and fewer than the 200 in the list
        // afterwards.
        QVERIFY(installation.attempted() >= 1 && installation.attempted() < 200);
        QVERIFY(!installation.complete());
        QVERIFY(status.findChild<QLabel*>("id101")->text().endsWith(".dta"));
        // id101 shows the source and id102 the target, which must lie in the chosen folder.
        QVERIFY(
            status.findChild<QLabel*>("id102")->text().startsWith(QString::fromStdString(root / "inst/")));
    }
};

// Creates the application object that widgets need before any test runs. The moc file is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(SetupDialogsTest)
#include "SetupDialogsTest.moc"
