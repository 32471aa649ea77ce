// The record entry window in vgraph's frame, driven by keys and buttons: a
// week typed in and saved, the details dialog with its predicted PEF, the
// recovery of an autosave left behind, the pattern generator and the day
// interpretation mode.

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "../support/TestEvents.h"
#include "../support/VgraphFrame.h"
#include "interpretation/InterpretedDayStore.h"
#include "interpretation/RecordSheet.h"
#include "interpretation/ui/EntryDialogs.h"
#include "interpretation/ui/RecordEntryWindow.h"
#include "platform/Files.h"
#include "plot/ui/PlotWindow.h"
#include "records/RecordFile.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::entry;

namespace {

// The result of DayNumberOf is dereferenced at once, so pass only days that May has, 1 to 31.
DayNumber may(int day) {
    return *DayNumberOf(day, 5, 1994);
}

using vanto::test::eventLines;

// Runs `act` on the next modal dialog once it is shown.
void whenModal(std::function<void(QWidget*)> act) {
    // Call this before the step that opens the dialog: a modal dialog blocks its caller, so the
    // zero timer can only fire inside the dialog's own event loop. The callback is moved into the
    // timer's lambda because this function has returned long before it runs.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // One retry, 20 ms later, for a dialog that is slow to appear. The second lookup is
            // passed on as it comes, null included, so `act` has to check its argument.
            QTimer::singleShot(20, [act] { act(QApplication::activeModalWidget()); });
            return;
        }
        act(modal);
    });
}

// A frame whose New Record makes a record of HPX 7 starting on 2 May 1994.
struct EntryFrame {
    testing::VgraphFrame vgraph{true};
    EntryFrame() {
        // The hook fills in the record itself and returns true, so New Record goes straight to the
        // entry window and no test has to drive the details dialog on the way.
        vgraph.frame->commands().recordDetails = [](PefRecord& record) {
            record.patientIdentifier = "HPX 7";
            record.startDay = may(2);
            record.title = "HPX 7 : 02/05/1994 - 02/05/1994";
            return true;
        };
    }
    RecordEntryWindow* newRecord() {
        // The command runs to its end before the windows are listed, and the last one listed is
        // taken as the new one. Null means that no entry window opened, so callers check the
        // result before using it.
        vgraph.frame->runCommand(frame::command::NewRecord);
        std::vector<RecordEntryWindow*> windows = vgraph.windows<RecordEntryWindow>();
        return windows.empty() ? nullptr : windows.back();
    }
    std::string path(const std::string& name) { return vgraph.tree.path("VANTO/" + name); }
};

// Closes every subwindow, whatever its kind. A closed window may still wait for its deferred
// deletion, which normally needs a turn of the event loop; sending those events here destroys it
// now. Without that, an Edit Record command straight afterwards could still find the plot and
// refuse.
void closePlots(testing::VgraphFrame& vgraph) {
    vgraph.frame->windowArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and each one builds its own frame or
// dialog, so no state passes between them. Within a test the prompter's answers are queued before
// the action that asks, because the question is put and answered while that action is still
// running.
class EntryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aWeekTypedByKeysIsSavedAndReadsBack() {
        EntryFrame f;
        RecordEntryWindow* window = f.newRecord();
        QVERIFY(window);
        QCOMPARE(window->grid().firstDate(), may(2));
        // New Record stays disabled while an entry window is open; the end of this test checks
        // that closing the window enables it again.
        QVERIFY(!f.vgraph.frame->commands().commands().isEnabled(frame::command::NewRecord));
        // The box starts out checked, which is why the 45 typed below ends up as 450. The 420
        // typed later is kept as 420, so a full three-figure reading is not multiplied.
        QVERIFY(window->timesTenBox()->isChecked());

        // Only the keyboard: "/" wake-up at 7 am, 45 (x 10) at 8 am, "-" start
        // of work at 9 am, "+" end of work at 5 pm, 420 at 8 pm, "*" bed at 11 pm;
        // Tab moves down the hours and on to the next date.
        QLineEdit* first = window->cellEdit(0, 0);
        // Focus is set by hand only this once. From here on each key goes to whichever widget has
        // the focus, so a wrong step in the tab order would put the later values in the wrong
        // cells.
        first->setFocus();
        for (int day = 0; day < 7; ++day) {
            // Rows count from 1 here, so that a row is its hour of the day, while cellEdit and
            // markerBox count from 0: the reading typed at row 8 is found in cellEdit(0, 7).
            for (int row = 1; row <= 24; ++row) {
                QWidget* cell = QApplication::focusWidget();
                QVERIFY(cell);
                switch (row) {
                    case 7:
                        QTest::keyClick(cell, Qt::Key_Slash, Qt::KeypadModifier);
                        break;
                    case 8:
                        QTest::keyClicks(cell, "45");
                        break;
                    case 9:
                        // 2 May 1994 is a Monday, so days 0 to 4 are the working week and the
                        // weekend gets no work markers. This gives the five pairs counted after
                        // the reload.
                        if (day < 5) {
                            QTest::keyClick(cell, Qt::Key_Minus, Qt::KeypadModifier);
                        }
                        break;
                    case 17:
                        if (day < 5) {
                            QTest::keyClick(cell, Qt::Key_Plus, Qt::KeypadModifier);
                        }
                        break;
                    case 20:
                        QTest::keyClicks(cell, "420");
                        break;
                    case 23:
                        QTest::keyClick(cell, Qt::Key_Asterisk, Qt::KeypadModifier);
                        break;
                }
                // Odd rows leave by Tab and even rows by Return, so both keys are shown to move
                // on. Row 24 is even, so it is Return that crosses from one date to the next.
                QTest::keyClick(cell, row % 2 ? Qt::Key_Tab : Qt::Key_Return);
            }
        }
        // Past the week's last cell: the next week, its first cell.
        QCOMPARE(window->grid().firstDate(), may(9));
        QCOMPARE(QApplication::focusWidget(), window->cellEdit(0, 0));
        // Two readings a day for seven days make 14; the markers are not counted as readings.
        QCOMPARE(window->record().pefCount, 14);
        // Nothing has been saved yet, so the autosave holds the only copy on disk. The save
        // further down has to remove it, or the next start would offer to recover a record that is
        // already safe in its file.
        QVERIFY(files::exists(autosavePath(f.vgraph.settings.installed)));

        // Typing past the last cell moved the grid on to 9 May, so it has to go back a week before
        // column 0 means 2 May again.
        QTest::mouseClick(window->button(control::PreviousWeek), Qt::LeftButton);
        QCOMPARE(window->cellEdit(0, 7)->text(), QString("450"));
        QCOMPARE(window->markerBox(0, 6)->text(), QString("w"));
        QCOMPARE(window->markerBox(6, 22)->text(), QString("b"));

        const std::string saved = f.path("HPX7.VDF");
        // The record has no file yet, so Save asks for a name. The answer must be waiting before
        // the command runs.
        f.vgraph.prompter.expectSaveFile(saved);
        f.vgraph.frame->runCommand(frame::command::Save);
        QVERIFY(!window->grid().modified());
        QVERIFY(!files::exists(autosavePath(f.vgraph.settings.installed)));

        PefRecord reloaded;
        QVERIFY(loadRecordFromPath(reloaded, saved));
        // Each of the 7 days has a wake-up, two readings and a bedtime, 28 events, and the 5
        // working days add a start and an end of work, 10 more: 38 in all.
        QCOMPARE(reloaded.events.size(), std::size_t{7 * 4 + 5 * 2});
        QCOMPARE(eventLines(reloaded), eventLines(window->record()));
        const std::vector<std::string> lines = eventLines(reloaded);
        // Readings are stored on the hour, markers a minute to one side of it. Waking at 7 becomes
        // 06:59 and starting work at 9 becomes 08:59, while the end of work at 5 pm becomes 17:01
        // and bed at 11 pm becomes 23:01. The lines run in order of time, so the 08:00 reading
        // comes before the 08:59 marker.
        QCOMPARE(lines[0], std::string("02 05 1994 06 59 00 01"));
        QCOMPARE(lines[1], std::string("02 05 1994 08 00 00 05 450"));
        QCOMPARE(lines[2], std::string("02 05 1994 08 59 00 00"));
        QCOMPARE(lines[3], std::string("02 05 1994 17 01 00 03"));
        QCOMPARE(lines[4], std::string("02 05 1994 20 00 00 05 420"));
        QCOMPARE(lines[5], std::string("02 05 1994 23 01 00 02"));
        QCOMPARE(reloaded.patientIdentifier, std::string("HPX 7"));
        QCOMPARE(reloaded.source, std::int16_t{kSourceHandEntered});

        // Unchanged since the save: the window closes without asking, and
        // the frame may start another record.
        window->parentWidget()->close();
        // The window may go only once the event loop has run, hence the retrying form of the
        // check, here and for the command below.
        QTRY_VERIFY(f.vgraph.windows<RecordEntryWindow>().empty());
        QTRY_VERIFY(f.vgraph.frame->commands().commands().isEnabled(frame::command::NewRecord));
    }

    void anOutOfRangeValueIsAskedAbout() {
        EntryFrame f;
        RecordEntryWindow* window = f.newRecord();
        QVERIFY(window);
        // With the box off, 950 is taken as typed.
        window->timesTenBox()->setChecked(false);
        window->cellEdit(0, 7)->setFocus();
        QTest::keyClicks(window->cellEdit(0, 7), "950");
        // The question comes when Tab leaves the cell, not while the digits are typed, so the
        // answer is queued just before that key.
        f.vgraph.prompter.expectMessage(Answer::No);
        QTest::keyClick(window->cellEdit(0, 7), Qt::Key_Tab);
        // Answering No drops the reading altogether: the cell is emptied and no event reaches the
        // record.
        QCOMPARE(window->cellEdit(0, 7)->text(), QString());
        QVERIFY(window->record().events.empty());
        QCOMPARE(f.vgraph.prompter.calls.back().caption, std::string("Reading out of range"));
    }

    // Alt+F takes the focus to the menu bar: the reading left in the cell is
    // asked about then, and the menu bar goes on to take the next keys.
    void aReadingAskedAboutAsTheMenuBarTakesTheFocus() {
        EntryFrame f;
        RecordEntryWindow* window = f.newRecord();
        QVERIFY(window);
        window->cellEdit(0, 1)->setFocus();
        QTest::keyClicks(window->cellEdit(0, 1), "2");
        f.vgraph.prompter.expectMessage(Answer::No);
        // The scripted prompter shows nothing itself, so a real message box is run while the
        // question is pending. It takes the focus away and gives it back in the middle of the menu
        // bar's own focus change. The timer closes it after 50 ms, as exec() would otherwise wait
        // for a user.
        f.vgraph.prompter.whileMessageShown = [] {
            QMessageBox box;
            QTimer::singleShot(50, &box, &QMessageBox::reject);
            box.exec();
        };
        QTest::keyClick(f.vgraph.frame.get(), Qt::Key_F, Qt::AltModifier);
        // The question may arrive only after the event loop has run, so the count is waited for.
        // It must be exactly one: the loss of focus may not ask twice.
        QTRY_COMPARE(f.vgraph.prompter.calls.size(), std::size_t{1});
        QCOMPARE(f.vgraph.prompter.calls.back().caption, std::string("Reading out of range"));
        for (Qt::Key key : {Qt::Key_R, Qt::Key_E, Qt::Key_F, Qt::Key_Escape, Qt::Key_Escape}) {
            // The focus is looked up afresh for each key, since the key before may have moved it.
            // With no focus widget the key goes to the frame.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : f.vgraph.frame.get(), key);
        }
        // Neither the refused 2 nor the letters sent afterwards may have left an event in the
        // record.
        QVERIFY(window->record().events.empty());
    }

    void recordDetailsWithACalculatedPredictedPef() {
        PefRecord record;
        ScriptedPrompter prompter;
        // The dialog is never shown or run. The test sets its fields and calls accept() directly,
        // which is when the values are written to `record`.
        RecordDetailsDialog dialog(record, true, initialRecordDetails(record, true, "HPX", {14, 10, 1993}),
                                   prompter);
        QCOMPARE(dialog.windowTitle(), QString("Enter Record Details"));
        QCOMPARE(dialog.field(101)->text(), QString("HPX"));
        QCOMPARE(dialog.field(102)->text(), QString("0"));
        QCOMPARE(dialog.field(103)->text(), QString("14/10/1993"));
        QCOMPARE(dialog.field(104)->text(), QString("Unknown"));
        QString shown;
        // This stands in for running the calculation modally: the inner dialog is built, filled in
        // and read without exec(). Its label is copied to `shown` because the dialog is gone when
        // the lambda returns.
        dialog.runCalculation = [&shown](QWidget* parent) {
            PredictedPefDialog calculation(parent);
            calculation.femaleButton()->setChecked(true);
            calculation.ageBox()->setValue(30);
            calculation.heightBox()->setValue(165);
            shown = calculation.resultLabel()->text();
            return calculation.value();
        };
        dialog.field(101)->setText("HPX 123/4646");
        // The click calls the hook above and puts the value it returns, 424, into the predicted
        // PEF field.
        QTest::mouseClick(dialog.calculateButton(), Qt::LeftButton);
        QCOMPARE(dialog.field(102)->text(), QString("424"));
        QCOMPARE(shown, QString("424 l/min"));
        // 430 differs from the calculated 424, so the check on the record below shows that the
        // field's text is what gets stored, not the last calculation.
        dialog.field(102)->setText("430");  // it stays editable
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(record.predictedPef, std::int16_t{430});
        QCOMPARE(record.patientIdentifier, std::string("HPX 123/4646"));
        QCOMPARE(record.startDay, *DayNumberOf(14, 10, 1993));
        QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(), QString("Ok"));
    }

    void theInterpretedDayDialogShowsTheDayAndTakesItsType() {
        PefRecord record;
        // A value of 0 is this table's sign for a marker: the entry at 12:00 becomes an end of
        // work between the readings 451 and 454.
        for (const auto& [hour, value] : {std::pair{7, 451}, std::pair{12, 0}, std::pair{22, 454}}) {
            RecordEvent event;
            event.time = EventTime{1994, 5, 3, static_cast<std::int16_t>(hour), 0, 0};
            event.kind = value ? EventKind::Reading : EventKind::EndOfWork;
            event.value = static_cast<std::int16_t>(value);
            AppendEvent(record, event);
        }
        InterpretedDay day;
        day.start = record.events.begin();
        // The end of a day is its last event itself, not one past it, hence std::prev. Passing
        // events.end() would give the dialog no event from which to show 22:00.
        day.end = std::prev(record.events.end());
        day.dayType = DayType::Day;
        InterpretedDayDialog dialog(record, day);
        QCOMPARE(dialog.windowTitle(), QString("Interpreted Day Details"));
        // Only the two readings enter the figures, so the count is 2 although the day has three
        // events. The mean of 451 and 454 is 452.5, the highest is 454 and the lowest 451.
        const std::pair<int, const char*> texts[] = {{101, "Tuesday 3rd of May 1994 07:00"},
                                                     {102, "Tuesday 3rd of May 1994 22:00"},
                                                     {103, "N/A"},
                                                     {109, "2"},
                                                     {110, "452"},  // 452.5: the half to the even neighbour
                                                     {111, "454"},
                                                     {112, "451"}};
        for (const auto& [control, text] : texts) {
            QCOMPARE(dialog.text(control)->text(), QString(text));
        }
        QVERIFY(dialog.typeButton(DayType::Day)->isChecked());
        QCOMPARE(dialog.typeButton(DayType::Off)->text(), QString("rest day"));
        dialog.typeButton(DayType::Off)->setChecked(true);
        QCOMPARE(dialog.chosenType(), DayType::Off);
        QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(), QString("Ok"));
    }

    void anAutosaveLeftBehindIsOfferedAtStartUp() {
        // A run that stopped while a record was being entered.
        PefRecord left;
        left.patientIdentifier = "HPX 9";
        left.source = kSourceHandEntered;
        for (int day = 2; day <= 4; ++day) {
            RecordEvent reading;
            reading.time = EventTime{1994, 5, static_cast<std::int16_t>(day), 8, 0, 0};
            reading.kind = EventKind::Reading;
            // The readings are 402, 403 and 404 on 2, 3 and 4 May, so each value tells its date:
            // column 2 of the recovered grid must show 404.
            reading.value = static_cast<std::int16_t>(400 + day);
            AppendEvent(left, reading);
        }
        // The frame looks for an autosave while it starts, before the constructor of VgraphFrame
        // returns. Both the file and the answer must therefore be in place by then, which is why
        // this runs from the start-up hook and reaches the prompter through the frame. The cast to
        // a reference throws if the prompter is of another type.
        auto leaveAutosave = [&left](shell::MainFrame& frame, Answer answer) {
            QVERIFY(writeAutosave(left, frame.commands().settings().installed));
            dynamic_cast<ScriptedPrompter&>(frame.prompter()).expectMessage(answer);
        };
        {
            testing::VgraphFrame vgraph(true, std::nullopt,
                                        [&](shell::MainFrame& frame) { leaveAutosave(frame, Answer::Yes); });
            QCOMPARE(vgraph.prompter.calls.front().text,
                     std::string("A record being entered was not saved when VANTO last stopped. Open it?"));
            std::vector<RecordEntryWindow*> windows = vgraph.windows<RecordEntryWindow>();
            QCOMPARE(windows.size(), std::size_t{1});
            QCOMPARE(eventLines(windows[0]->record()), eventLines(left));
            QCOMPARE(windows[0]->record().patientIdentifier, std::string("HPX 9"));
            QCOMPARE(windows[0]->grid().firstDate(), may(2));
            QCOMPARE(windows[0]->cellEdit(2, 7)->text(), QString("404"));
            // Recovered means unsaved: closing asks; letting it go removes the autosave.
            vgraph.prompter.expectMessage(Answer::No);
            windows[0]->parentWidget()->close();
            QCOMPARE(vgraph.prompter.messageTexts().back(),
                     std::string("You have made changes to this record, do you wish to save them ?"));
            QVERIFY(!autosaveExists(vgraph.settings.installed));
        }
        {
            // Declining at start-up opens no window and also deletes the autosave, so the same
            // question does not return at the next start.
            testing::VgraphFrame vgraph(true, std::nullopt,
                                        [&](shell::MainFrame& frame) { leaveAutosave(frame, Answer::No); });
            QVERIFY(vgraph.windows<RecordEntryWindow>().empty());
            QVERIFY(!autosaveExists(vgraph.settings.installed));
        }
        // Started for a new record ("1"): the question comes before the new
        // record, whose autosave would overwrite the one left behind.
        for (Answer answer : {Answer::Yes, Answer::No}) {
            testing::VgraphFrame vgraph(true, std::vector<std::string>{"1"},
                                        [&](shell::MainFrame& frame) { leaveAutosave(frame, answer); });
            QVERIFY(!vgraph.prompter.calls.empty());
            QCOMPARE(vgraph.prompter.calls.front().text, std::string(kRecoveryQuestion));
            std::vector<RecordEntryWindow*> windows = vgraph.windows<RecordEntryWindow>();
            // There is one window whichever the answer: with Yes the recovered record takes the
            // place of the new one asked for.
            QCOMPARE(windows.size(), std::size_t{1});
            if (answer == Answer::Yes) {
                QCOMPARE(eventLines(windows[0]->record()), eventLines(left));
                // Recovery does not save the record, so its autosave has to stay until it is saved
                // or let go.
                QVERIFY(autosaveExists(vgraph.settings.installed));
            } else {
                QVERIFY(windows[0]->record().events.empty());  // the new record
                QVERIFY(!autosaveExists(vgraph.settings.installed));
            }
        }
    }

    void thePatternGeneratorFillsAFourOnFourOffRotation() {
        EntryFrame f;
        RecordEntryWindow* window = f.newRecord();
        QVERIFY(window);
        // This has to be arranged before the click below, which returns only when the dialog has
        // closed. A QVERIFY that fails in the lambda leaves just the lambda, not the test.
        whenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<EventPatternDialog*>(modal);
            QVERIFY(dialog);
            dialog->rotationButton()->setChecked(true);
            dialog->daysOnBox()->setValue(4);
            dialog->daysOffBox()->setValue(4);
            // The start date is left alone and is the record's own, 2 May. Up to and including 17
            // May that makes 16 days, two full turns of four on and four off.
            dialog->toEdit()->setText("17/5/1994");
            dialog->workTime(0)->setValue(6);  // wake 6 am, work 7 am to 3 pm, bed 10 pm
            dialog->workTime(1)->setValue(7);
            dialog->workTime(2)->setValue(15);
            dialog->workTime(3)->setValue(22);
            dialog->restTime(0)->setValue(9);
            dialog->restTime(1)->setValue(23);
            dialog->accept();
        });
        QTest::mouseClick(window->button(control::Pattern), Qt::LeftButton);
        // 2-5 and 10-13 May work days with four markers, the others rest days with two.
        QCOMPARE(window->record().events.size(), std::size_t{8 * 4 + 8 * 2});
        // Row index 6 is 7 am, the start of work. The wake-up at 6 am lies one row above it.
        QCOMPARE(window->markerBox(0, 6)->text(), QString("s"));
        QCOMPARE(window->markerBox(4, 8)->text(), QString("w"));  // 6 May, a rest day: up at 9
        QVERIFY(window->grid().modified());
        QVERIFY(autosaveExists(f.vgraph.settings.installed));
        // Generated markers are unsaved changes like typed ones, so closing asks; No lets them go.
        f.vgraph.prompter.expectMessage(Answer::No);
        window->parentWidget()->close();
    }

    void markersOutOfSequenceKeepTheGridAndShowCapitals() {
        EntryFrame f;
        RecordEntryWindow* window = f.newRecord();
        QVERIFY(window);
        // Woke, then finished work without having started: the check flags both.
        window->grid().markerKey(1, 6, '/');
        window->grid().setCellText(1, 7, "450");
        window->grid().markerKey(1, 16, '+');
        window->grid().setCellText(1, 19, "430");
        // The values are committed to the record before the grid moves to other dates, so that
        // Interpret finds them there and not only in cells no longer on show.
        window->commitAll();
        window->grid().moveDates(7);  // the next week is shown when Interpret is pressed
        f.vgraph.prompter.expectMessage(Answer::Ok);
        QTest::mouseClick(window->button(control::Interpret), Qt::LeftButton);
        QCOMPARE(f.vgraph.prompter.messageTexts().back(),
                 std::string("Check capitalised markers e.g W or E, which indicate missing markers between"));
        QCOMPARE(f.vgraph.prompter.calls.back().caption, std::string("Unable to interpret"));
        QVERIFY(!window->interpreting());
        QCOMPARE(window->button(control::Interpret)->text(), QString("Interpret"));
        // The grid had been moved on to 9 May. The refusal brings it back with the flagged date in
        // the first column, so the markers entered in column 1 are now looked up in column 0.
        QCOMPARE(window->grid().firstDate(), may(3));  // the first flagged marker's date
        QCOMPARE(window->markerBox(0, 6)->text(), QString("W"));
        QCOMPARE(window->markerBox(0, 16)->text(), QString("E"));
        // Marked as unmodified so that the close below asks nothing, as no answer is queued for
        // it.
        window->grid().setModified(false);
        window->parentWidget()->close();
    }

    void theRecordSheetPrintsAPagePerWeek() {
        testing::VgraphFrame vgraph(true);
        // The frame starts with the example record plotted, and a plotted record cannot be edited,
        // so the plot has to go first.
        closePlots(vgraph);
        vgraph.frame->runCommand(frame::command::EditRecord);
        RecordEntryWindow* window = vgraph.windows<RecordEntryWindow>().at(0);
        QVERIFY(vgraph.frame->commands().commands().isEnabled(frame::command::Print));
        const std::string path = vgraph.tree.path("sheet.pdf");
        // Printing to a PDF file needs no printer on the machine that runs the test.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        QVERIFY(window->printOn(printer));
        // If the file is missing, the empty text makes the check below fail in the ordinary way.
        const std::string pdf = files::readFile(path).value_or("");
        QVERIFY(pdf.rfind("%PDF", 0) == 0);
        // The example runs from 7 March to 2 May 1994: nine weeks.
        QCOMPARE(recordSheetWeeks(window->record(), 0).size(), std::size_t{9});
    }

    void aRecordIsEitherPlottedOrEdited() {
        // Plot windows keep references to the readings the editor may delete.
        testing::VgraphFrame vgraph(true);
        QCOMPARE(vgraph.windows<plot::PlotWindow>().size(), std::size_t{1});
        vgraph.prompter.expectMessage(Answer::Ok);
        vgraph.frame->runCommand(frame::command::EditRecord);
        QVERIFY(vgraph.windows<RecordEntryWindow>().empty());
        QCOMPARE(vgraph.prompter.messageTexts().back(),
                 std::string("Close the windows that show this record before editing it"));
        closePlots(vgraph);
        vgraph.frame->runCommand(frame::command::EditRecord);
        QCOMPARE(vgraph.windows<RecordEntryWindow>().size(), std::size_t{1});
        // The rule holds the other way round too: with the editor open, a plot command is refused
        // with a message and opens nothing.
        vgraph.prompter.expectMessage(Answer::Ok);
        vgraph.frame->runCommand(frame::command::PlotByDay);
        QVERIFY(vgraph.windows<plot::PlotWindow>().empty());
        QCOMPARE(vgraph.prompter.messageTexts().back(),
                 std::string("This record is being edited: close its editor before plotting it"));
    }

    void aHandEnteredFileThatFailsToLoadLeavesTheEntryCommandsEnabled() {
        EntryFrame f;
        const std::string bad = f.path("BAD.VDF");
        // The event line has day 32 and month 13, so the load fails on its date. The header is the
        // same as that of the meter file below except for one number, 1 here and 4 there.
        f.vgraph.tree.file(
            "VANTO/BAD.VDF",
            "02 05 1994 08 05 1994 HPX 1           532 1 Unknown\r\n32 13 1994 07 00 00 05 450\r\n");
        f.vgraph.prompter.expectOpenFile(bad);
        f.vgraph.prompter.expectMessage(Answer::Ok);  // the load errors
        f.vgraph.frame->runCommand(frame::command::NewRecordOpen);
        QVERIFY(f.vgraph.windows<RecordEntryWindow>().empty());
        // This is a reference to the frame's own state, so it shows what the failed load left
        // behind. A command still disabled here would leave the user unable to enter any record.
        const frame::CommandState& commands = f.vgraph.frame->commands().commands();
        for (int command :
             {frame::command::NewRecord, frame::command::NewRecordOpen, frame::command::EditRecord}) {
            QVERIFY2(commands.isEnabled(command), std::to_string(command).c_str());
        }
        // A record of a meter is not for this command.
        f.vgraph.tree.file(
            "VANTO/METER.VDF",
            "02 05 1994 08 05 1994 HPX 1           532 4 Unknown\r\n02 05 1994 07 00 00 05 450\r\n");
        f.vgraph.prompter.expectOpenFile(f.path("METER.VDF"));
        f.vgraph.prompter.expectMessage(Answer::Ok);
        f.vgraph.frame->runCommand(frame::command::NewRecordOpen);
        QCOMPARE(f.vgraph.prompter.messageTexts().back(), std::string("Invalid source file for this option"));
        QVERIFY(f.vgraph.windows<RecordEntryWindow>().empty());
        // So a record can still be entered.
        QVERIFY(f.newRecord());
    }

    void theDayInterpretationModeEditsAndSavesTheDays() {
        testing::VgraphFrame vgraph(true);
        closePlots(vgraph);
        vgraph.frame->runCommand(frame::command::EditRecord);
        std::vector<RecordEntryWindow*> windows = vgraph.windows<RecordEntryWindow>();
        QCOMPARE(windows.size(), std::size_t{1});
        RecordEntryWindow* window = windows[0];
        QPushButton* interpret = window->button(control::Interpret);
        QVERIFY(interpret->isEnabled());
        QTest::mouseClick(interpret, Qt::LeftButton);
        QVERIFY(window->interpreting());
        QCOMPARE(interpret->text(), QString("Restore"));
        QVERIFY(window->interpretationView()->isVisible());
        QVERIFY(!window->cellEdit(0, 0)->isVisible());
        QVERIFY(!recordInterpretedDays(window->record()).empty());

        // Moving an end or inserting a day works on the selected day, so one is selected first.
        QTest::mouseClick(window->button(control::NextDay), Qt::LeftButton);
        QVERIFY(window->selectedDay());
        // The selection leads to a day and the day's end to an event. That event is copied out
        // here, so that the comparisons below are with the end as it was before the moves.
        const EventRef end = *(*window->selectedDay())->end;
        QTest::mouseClick(window->button(control::MoveEnd), Qt::LeftButton);  // outward: one reading later
        QVERIFY(*(*window->selectedDay())->end != end);
        // The same button moves the end either way, depending on the direction set. "><" means
        // inward, so one more press must undo the first move exactly.
        QTest::mouseClick(window->button(control::Direction), Qt::LeftButton);
        QCOMPARE(window->button(control::Direction)->text(), QString("><"));
        QTest::mouseClick(window->button(control::MoveEnd), Qt::LeftButton);  // inward: back again
        QCOMPARE(*(*window->selectedDay())->end, end);
        // Counted after the two moves, which shift an end but add no day. This is the number that
        // a fresh interpretation must give again further down.
        const std::size_t days = recordInterpretedDays(window->record()).size();
        QTest::mouseClick(window->button(control::InsertDay), Qt::LeftButton);
        QCOMPARE(recordInterpretedDays(window->record()).size(), days + 1);
        // The inserted day becomes the selected one and starts as a rest day.
        QCOMPARE((*window->selectedDay())->dayType, DayType::Off);
        // The frame's commands 320 and 319 insert and delete in the same way.
        vgraph.frame->runCommand(frame::command::InsertInterpretedDay);
        QCOMPARE(recordInterpretedDays(window->record()).size(), days + 2);
        vgraph.frame->runCommand(frame::command::DeleteInterpretedDay);
        QCOMPARE(recordInterpretedDays(window->record()).size(), days + 1);

        // "Restore" and "Interpret" again: interpreted from scratch, the edits gone.
        QTest::mouseClick(interpret, Qt::LeftButton);
        QVERIFY(!window->interpreting());
        QCOMPARE(interpret->text(), QString("Interpret"));
        QVERIFY(window->cellEdit(0, 0)->isVisible());
        QVERIFY(recordInterpretedDays(window->record()).empty());
        QTest::mouseClick(interpret, Qt::LeftButton);
        QCOMPARE(recordInterpretedDays(window->record()).size(), days);
        // The days were made anew, so a day is selected again before inserting. The extra day
        // makes the list differ from a fresh interpretation, which lets the line count at the end
        // tell the edited days from recomputed ones.
        QTest::mouseClick(window->button(control::NextDay), Qt::LeftButton);
        QTest::mouseClick(window->button(control::InsertDay), Qt::LeftButton);
        QCOMPARE(recordInterpretedDays(window->record()).size(), days + 1);

        // Closing in this mode: the record question first, then the days are saved.
        vgraph.prompter.expectMessage(Answer::No);
        window->parentWidget()->close();
        QTRY_VERIFY(vgraph.windows<RecordEntryWindow>().empty());
        // The record is still in the frame's list after its editor has closed, and its days file
        // is found through it by the extension.
        std::optional<std::string> did =
            findCompanionFile(*vgraph.frame->commands().records().RecordAt(0), ".DID");
        QVERIFY(did);
        const std::string contents = files::readFile(*did).value_or("");
        // The file has one line for each day, so the inserted day must be among them. The cast
        // gives both sides of the comparison the same type.
        QCOMPARE(std::count(contents.begin(), contents.end(), '\n'), static_cast<long>(days + 1));
    }

    void daysOfARecordNeverSavedAreNotKeptWhenItIsLetGo() {
        // The example record, recovered: unsaved, named "new".
        testing::VgraphFrame vgraph(true, std::vector<std::string>{}, [](shell::MainFrame& frame) {
            PefRecord example;
            // The example is loaded only to be written out as an autosave. What the frame opens is
            // the recovered copy, which has no file of its own.
            QVERIFY(loadRecordFromPath(example, std::string(VANTO_DATA_DIR) + "/1.VDF"));
            QVERIFY(writeAutosave(example, frame.commands().settings().installed));
            dynamic_cast<ScriptedPrompter&>(frame.prompter()).expectMessage(Answer::Yes);
        });
        std::vector<RecordEntryWindow*> windows = vgraph.windows<RecordEntryWindow>();
        QCOMPARE(windows.size(), std::size_t{1});
        RecordEntryWindow* window = windows[0];
        QTest::mouseClick(window->button(control::Interpret), Qt::LeftButton);
        QVERIFY(window->interpreting());
        QTest::mouseClick(window->button(control::NextDay), Qt::LeftButton);
        // The edit gives the window days that it could write, so the missing file at the end is
        // not just due to having nothing to save.
        QTest::mouseClick(window->button(control::InsertDay), Qt::LeftButton);
        vgraph.prompter.expectMessage(Answer::No);
        window->parentWidget()->close();
        QTRY_VERIFY(vgraph.windows<RecordEntryWindow>().empty());
        // With No the record itself is let go, so a days file would belong to nothing. In the test
        // above the same answer kept the days, because that record was already on disk.
        QVERIFY(!files::exists(vgraph.tree.path("VANTO/new.DID")));
    }
};

// Makes a main() with the QApplication that the widgets need. The .moc include after it brings in
// the meta-object code, which is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_MAIN(EntryWindowTest)
#include "EntryWindowTest.moc"
