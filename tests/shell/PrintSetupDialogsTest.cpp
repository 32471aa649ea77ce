// The two print set-up dialogs: their defaults, what Ok stores, a value
// outside its range refused with the range named and the dialog left open,
// Cancel, and "Set font...".

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "shell/ui/PrintSetupDialogs.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::shell;

namespace {

// Fields are found by object name. An unknown name gives null, which the callers dereference
// without a check, so the names must match the dialog's.
QLineEdit* edit(QWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(name);
}

// Sends a mouse click instead of calling accept(), so the button's own connection and the checks
// behind Ok are part of the test.
void click(QWidget& dialog, const char* name) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(name), Qt::LeftButton);
}

}  // namespace

class PrintSetupDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void maxMinMeanDefaultsAndOk() {
        ScriptedPrompter prompter;
        MmmPrintSetupDialog dialog(frame::MmmPrintSettings{}, prompter);
        QCOMPARE(dialog.windowTitle(), QString("Max, Min, Mean Print Setup"));
        for (const char* margin : {"left", "right", "top", "bottom"}) {
            QCOMPARE(edit(dialog, margin)->text(), QString("2"));
            // Two characters are enough for the largest margin, 10, but still allow 11 to 99, so
            // the range has to be checked on Ok as well.
            QCOMPARE(edit(dialog, margin)->maxLength(), 2);
        }
        QCOMPARE(edit(dialog, "litresPerCm")->text(), QString("20"));
        QVERIFY(dialog.findChild<QRadioButton*>("width50")->isChecked());
        for (const auto& [text, on] : {std::pair{"Boxed", true}, std::pair{"Centre y-axis", true},
                                       std::pair{"Fit on y-axis", false}, std::pair{"Fixed Font", false}}) {
            // The boxes are searched by their label. Without this flag a changed label would match
            // nothing and the loop would pass without comparing.
            bool found = false;
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
                if (box->text() == text) {
                    QCOMPARE(box->isChecked(), on);
                    found = true;
                }
            }
            QVERIFY2(found, text);
        }
        dialog.show();
        edit(dialog, "top")->setText("5");
        edit(dialog, "litresPerCm")->setText("50");
        // The radio button's choice is stored as a number: "width200" ends up as widthPerDay 200.
        QTest::mouseClick(dialog.findChild<QRadioButton*>("width200"), Qt::LeftButton);
        click(dialog, "ok");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.settings().topMargin, 5);
        // This field was not touched, so Ok must hand back the default along with the changed
        // values.
        QCOMPARE(dialog.settings().leftMargin, 2);
        QCOMPARE(dialog.settings().litresPerCm, 50);
        QCOMPARE(dialog.settings().widthPerDay, 200);
        // Values inside their ranges are accepted without any message.
        QVERIFY(prompter.calls.empty());
    }

    void buttonsReadOkAndCancel() {
        ScriptedPrompter prompter;
        MmmPrintSetupDialog maxMinMean(frame::MmmPrintSettings{}, prompter);
        DayPrintSetupDialog day(frame::DayPrintSettings{}, prompter);
        // The casts give both pointers one type; a braced list of two different dialog types could
        // not be looped over.
        for (QDialog* dialog : {static_cast<QDialog*>(&maxMinMean), static_cast<QDialog*>(&day)}) {
            QCOMPARE(dialog->findChild<QPushButton*>("ok")->text(), QString("Ok"));
            QCOMPARE(dialog->findChild<QPushButton*>("cancel")->text(), QString("Cancel"));
        }
    }

    void valuesOutsideTheirRangeKeepTheDialogOpen() {
        const struct {
            const char* name;
            const char* text;
            const char* message;
        } cases[] = {
            {"left", "11", "Left: please enter a whole number from 0 to 10."},
            {"bottom", "x", "Bottom: please enter a whole number from 0 to 10."},
            {"litresPerCm", "9", "Litres / 1 cm Ratio: please enter a whole number from 10 to 100."},
            {"litresPerCm", "101", "Litres / 1 cm Ratio: please enter a whole number from 10 to 100."},
        };
        // The numbers lie just outside their ranges (11 above 10, 9 below 10, 101 above 100) and
        // "x" is no number at all; both kinds of mistake get the same wording. Each case has its
        // own dialog, so only one field is wrong at a time.
        for (const auto& c : cases) {
            ScriptedPrompter prompter;
            prompter.expectMessage(Answer::Ok);
            MmmPrintSetupDialog dialog(frame::MmmPrintSettings{}, prompter);
            dialog.show();
            // The focus is checked further down, so the dialog has to be on the screen before the
            // click.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            edit(dialog, c.name)->setText(c.text);
            click(dialog, "ok");
            QVERIFY2(dialog.isVisible(), c.name);
            QCOMPARE(prompter.messageTexts(), std::vector<std::string>{c.message});
            QCOMPARE(prompter.calls.front().caption, std::string("Max, Min, Mean Print Setup"));
            // The focus goes to the refused field, so the user can correct it right after the
            // message.
            QVERIFY(edit(dialog, c.name)->hasFocus());
            // A refused Ok stores nothing: even after "11" was typed for the left margin,
            // settings() still holds 2.
            QCOMPARE(dialog.settings().leftMargin, 2);
            dialog.reject();
        }
    }

    void setFontOpensTheChooserOnTheCurrentFont() {
        ScriptedPrompter prompter;
        frame::PrintFont seen;
        // The last argument replaces the platform's font chooser, which would wait for a user. It
        // notes the font it was opened on and returns a copy with only the face changed.
        MmmPrintSetupDialog dialog(frame::MmmPrintSettings{}, prompter, nullptr,
                                   [&seen](const frame::PrintFont& font) {
                                       seen = font;
                                       frame::PrintFont chosen = font;
                                       chosen.face = "DejaVu Serif";
                                       return std::optional<frame::PrintFont>(chosen);
                                   });
        dialog.show();
        click(dialog, "setFont");
        QCOMPARE(seen.face, std::string("Times New Roman"));
        QCOMPARE(seen.height, 10);
        // The chosen font is read from settings() after Ok, like the other values of the dialog.
        click(dialog, "ok");
        QCOMPARE(dialog.settings().font.face, std::string("DejaVu Serif"));

        // The platform chooser's answer: a larger size keeps the face's proportions.
        QFont larger("DejaVu Serif", 20);
        larger.setBold(true);
        // Size 20 becomes height 20, and the width follows in proportion at 14, seven tenths of
        // it. Bold becomes weight 700.
        const frame::PrintFont chosen = printFontOf(larger, frame::PrintFont{});
        QCOMPARE(chosen.face, std::string("DejaVu Serif"));
        QCOMPARE(chosen.height, 20);
        QCOMPARE(chosen.width, 14);
        QCOMPARE(chosen.weight, 700);
    }

    void dayPlotDefaultsRangesAndOk() {
        ScriptedPrompter prompter;
        DayPrintSetupDialog dialog(frame::DayPrintSettings{}, prompter);
        QCOMPARE(dialog.windowTitle(), QString("Day Plot Print Configure"));
        QCOMPARE(edit(dialog, "panels")->text(), QString("3"));
        QCOMPARE(edit(dialog, "days")->text(), QString("3"));
        QVERIFY(dialog.findChild<QRadioButton*>("proportional")->isChecked());
        // The text size counts only with the fixed choice, so the field stays greyed while
        // "proportional" is selected.
        QVERIFY(!edit(dialog, "textSize")->isEnabled());
        auto* limit = dialog.findChild<QComboBox*>("yAxisLimit");
        QCOMPARE(limit->currentText(), QString("800"));
        QCOMPARE(limit->count(), 4);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Two answers for the two refused clicks on Ok below, one for the panels and one for the
        // text size.
        prompter.expectMessages({Answer::Ok, Answer::Ok});
        edit(dialog, "panels")->setText("6");
        click(dialog, "ok");
        QVERIFY(dialog.isVisible());
        // 5 is the top of the range and is accepted, so the next refusal is about the text size
        // alone.
        edit(dialog, "panels")->setText("5");
        QTest::mouseClick(dialog.findChild<QRadioButton*>("fixed"), Qt::LeftButton);
        QVERIFY(edit(dialog, "textSize")->isEnabled());
        edit(dialog, "textSize")->setText("73");
        click(dialog, "ok");
        QVERIFY(dialog.isVisible());
        // The prompter collects messages over both attempts, so this also shows that the panels
        // were not complained about a second time.
        QCOMPARE(prompter.messageTexts(),
                 (std::vector<std::string>{"No. of Panels Per Page: please enter a whole number from 1 to 5.",
                                           "Text Size: please enter a whole number from 8 to 72."}));
        edit(dialog, "textSize")->setText("24");
        // Index 3 is the last of the four limits and stands for 500, as the stored yAxisLimit
        // shows below.
        limit->setCurrentIndex(3);
        click(dialog, "ok");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.settings().panelsPerPage, 5);
        QCOMPARE(dialog.settings().daysPerPanel, 3);
        QVERIFY(dialog.settings().fixedTextSize);
        QCOMPARE(dialog.settings().textSize, 24);
        QCOMPARE(dialog.settings().yAxisLimit, 500);
    }
};

// Supplies main() with a QApplication; the moc include after it is needed because the test class
// with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(PrintSetupDialogsTest)
#include "PrintSetupDialogsTest.moc"
