// The "Enter Start Date" dialog: what its edits show, what "Ok" and "Cancel" give.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "shell/ui/EnterDateDialog.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::shell;

// Checks the start-date dialog in two ways: windows built directly and read without a modal loop,
// and full modal runs through EnterDateDialog. In a modal run, a zero-delay timer fires inside the
// dialog's own event loop, finds the active window and hands it to the test's lambda, which fills
// the edits and presses a button. The function's return value and the scripted prompter's record
// of calls then show what the dialog decided. The metatype declared here lets an optional date be
// a column of the "ok" data table.
Q_DECLARE_METATYPE(std::optional<vanto::CalendarDate>)

namespace {

// Looks the edit up by object name, at any depth below the dialog. The result is null when no such
// child exists, and the callers use it unchecked.
QLineEdit* field(QWidget& dialog, const char* id) {
    return dialog.findChild<QLineEdit*>(id);
}

// setText replaces the whole content without key events, so a test can put in an empty string or a
// letter directly.
void setFields(QWidget& dialog, const QString& day, const QString& month, const QString& year) {
    field(dialog, "id101")->setText(day);
    field(dialog, "id102")->setText(month);
    field(dialog, "id103")->setText(year);
}

// Runs the modal dialog over `owner`, letting `act` work the window once it is shown.
std::optional<CalendarDate> runModal(std::optional<CalendarDate> date, Prompter& prompter,
                                     std::function<void(EnterDateWindow&)> act) {
    QWidget owner;
    // The timer must be armed before EnterDateDialog is called, because that call blocks until the
    // window closes. Capturing by reference works for the same reason: the locals outlive the
    // modal loop. With `owner` as context, the callback is dropped if `owner` is destroyed before
    // it fires.
    QTimer::singleShot(0, &owner, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* window = qobject_cast<EnterDateWindow*>(modal);
        // The cast gives null for no window as well as for one of another type; the parent test
        // then proves that the dialog was attached to the caller's widget.
        if (!window || window->parentWidget() != &owner) {
            if (modal) {
                // Some other modal window would keep its loop running, so it is closed before the
                // failure is recorded.
                modal->close();
            }
            // QFAIL returns from this lambda, not from runModal, so the caller still receives
            // whatever the dialog call returns.
            QFAIL("the dialog is not shown modally over its owner");
        }
        // Simulated clicks and keys are handled before they return, so a dialog that accepted or
        // cancelled is already hidden at the check below.
        act(*window);
        // A dialog that stays open would block the test for good.
        if (window->isVisible()) {
            window->reject();
            QFAIL("the dialog is still open");
        }
    });
    return EnterDateDialog(&owner, date, prompter);
}

void click(QWidget& dialog, const char* id) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(id), Qt::LeftButton);
}

}  // namespace

class EnterDateDialogTest : public QObject {
    Q_OBJECT
private slots:
    void controls() {
        ScriptedPrompter prompter;
        EnterDateWindow dialog(std::nullopt, prompter);
        QCOMPARE(dialog.windowTitle(), QString("Enter Start Date"));
        QStringList labels;
        // The labels are compared in the order findChildren gives them, so an extra, missing or
        // reordered label fails the test.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            labels << label->text();
        }
        QCOMPARE(labels, QStringList({"Day", "Month", "Year"}));
        auto* ok = dialog.findChild<QPushButton*>("id1");
        auto* cancel = dialog.findChild<QPushButton*>("id2");
        // A failed QVERIFY leaves the test function here, before either pointer is dereferenced.
        QVERIFY(ok && cancel);
        QCOMPARE(ok->text(), QString("Ok"));
        QVERIFY(ok->isDefault());
        QCOMPARE(cancel->text(), QString("Cancel"));

        // Without a passed date the edits start at 1/1/1994; the second window below shows that a
        // passed date replaces all three values.
        QCOMPARE(field(dialog, "id101")->text(), QString("1"));
        QCOMPARE(field(dialog, "id102")->text(), QString("1"));
        QCOMPARE(field(dialog, "id103")->text(), QString("1994"));

        EnterDateWindow passed(CalendarDate{14, 10, 2005}, prompter);
        QCOMPARE(field(passed, "id101")->text(), QString("14"));
        QCOMPARE(field(passed, "id102")->text(), QString("10"));
        QCOMPARE(field(passed, "id103")->text(), QString("2005"));
    }

    void lengthLimits() {
        ScriptedPrompter prompter;
        EnterDateWindow dialog(std::nullopt, prompter);
        QCOMPARE(field(dialog, "id101")->maxLength(), 2);
        QCOMPARE(field(dialog, "id102")->maxLength(), 2);
        QCOMPARE(field(dialog, "id103")->maxLength(), 4);
        for (const char* id : {"id101", "id102", "id103"}) {
            // The initial text would use up the room: "1994" already fills the four places, and
            // "1" would leave space for one more digit. Once cleared, the edits keep "12", "12"
            // and "1234" of the six typed digits.
            field(dialog, id)->clear();
            QTest::keyClicks(field(dialog, id), "123456");
        }
        QCOMPARE(field(dialog, "id101")->text(), QString("12"));
        QCOMPARE(field(dialog, "id102")->text(), QString("12"));
        QCOMPARE(field(dialog, "id103")->text(), QString("1234"));
        // The edits cannot hold more than they show: "Ok" sees 12/12/1234.
        click(dialog, "id1");
        QCOMPARE(dialog.date(), std::optional(CalendarDate{12, 12, 1234}));
    }

    // Qt Test calls this before `ok` and then runs `ok` once for each row. The column names and
    // types must match the QFETCH lines there. An empty `expected` marks an entry that must be
    // refused.
    void ok_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<std::optional<CalendarDate>>("expected");
        QTest::newRow("initial") << "1"
                                 << "1"
                                 << "1994" << std::optional(CalendarDate{1, 1, 1994});
        // A two-digit year counts from 1900: 94 gives 1994.
        QTest::newRow("two-digit year") << "14"
                                        << "10"
                                        << "94" << std::optional(CalendarDate{14, 10, 1994});
        QTest::newRow("leap day 2000") << "29"
                                       << "2"
                                       << "2000" << std::optional(CalendarDate{29, 2, 2000});
        QTest::newRow("empty day") << ""
                                   << "1"
                                   << "1994" << std::optional<CalendarDate>();
        QTest::newRow("letters") << "1"
                                 << "x"
                                 << "1994" << std::optional<CalendarDate>();
        // "00" has to mean 1900 for this row to be refused. 1900 divides by 100 but not by 400, so
        // it has no 29 February, whereas 2000, in the row above, is a leap year.
        QTest::newRow("no 29 February 1900") << "29"
                                             << "2"
                                             << "00" << std::optional<CalendarDate>();
        QTest::newRow("month 13") << "1"
                                  << "13"
                                  << "1994" << std::optional<CalendarDate>();
        // 1 January 2100 is a real day, so this refusal comes from a limit on the year and not
        // from the calendar. The year 1234 is accepted in lengthLimits.
        QTest::newRow("year 2100") << "1"
                                   << "1"
                                   << "2100" << std::optional<CalendarDate>();
    }

    void ok() {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(std::optional<CalendarDate>, expected);
        ScriptedPrompter prompter;
        // The answer must be queued before the dialog runs, since the message appears while "Ok"
        // is still being handled. Valid rows queue nothing.
        if (!expected) {
            prompter.expectMessage(Answer::Ok);
        }
        const auto result = runModal(std::nullopt, prompter, [&](EnterDateWindow& window) {
            setFields(window, day, month, year);
            click(window, "id1");
        });
        QCOMPARE(result, expected);
        QVERIFY(prompter.allAnswersUsed());
        if (expected) {
            QCOMPARE(prompter.calls.size(), std::size_t(0));
        } else {
            // One message, then the dialog is gone: the entry is not asked again.
            QCOMPARE(prompter.calls.size(), std::size_t(1));
            QCOMPARE(prompter.calls[0].text, std::string("Invalid date"));
            QCOMPARE(prompter.calls[0].caption, std::string("Error"));
            QVERIFY(prompter.calls[0].icon == MessageIcon::Exclamation);
        }
    }

    // The date goes out through the edits' text and back through "Ok" without any typing, so this
    // covers the round trip.
    void okKeepsPassedDate() {
        ScriptedPrompter prompter;
        const auto result = runModal(CalendarDate{31, 12, 2003}, prompter,
                                     [](EnterDateWindow& window) { click(window, "id1"); });
        QCOMPARE(result, std::optional(CalendarDate{31, 12, 2003}));
    }

    // Cancelling gives an empty optional and not the date that was passed in, so a caller can tell
    // it from an unchanged "Ok".
    void cancel() {
        ScriptedPrompter prompter;
        const auto result = runModal(CalendarDate{31, 12, 2003}, prompter,
                                     [](EnterDateWindow& window) { click(window, "id2"); });
        QCOMPARE(result, std::optional<CalendarDate>());
        // Escape cancels too, even over fields that would not make a date.
        const auto escaped = runModal(std::nullopt, prompter, [](EnterDateWindow& window) {
            setFields(window, "", "", "");
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        QCOMPARE(escaped, std::optional<CalendarDate>());
        // No message in either run shows that cancelling skips the date check, even with three
        // empty edits.
        QVERIFY(prompter.calls.empty());
    }
};

// Creates the QApplication that the widgets need and runs the private slots. The moc include below
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(EnterDateDialogTest)
#include "EnterDateDialogTest.moc"
