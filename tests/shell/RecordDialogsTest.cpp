// The frame's record dialogs as the user works them: "Use Peak Flow Record",
// "Tagged Open" and "Quick File Find", found by their control numbers.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "shell/ui/RecordDialogs.h"
#include "support/TempDirectory.h"

using namespace vanto;
using namespace vanto::shell;

namespace {

template <typename Control>
Control* control(QWidget& dialog, const char* id) {
    // Gives null when the name is unknown or the control has another type. Callers use the result
    // directly, so both must match the dialog.
    return dialog.findChild<Control*>(id);
}

}  // namespace

class RecordDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void selectButtonsGiveTheirChoiceAndLine() {
        const struct {
            const char* button;
            int row;  // -1: no line chosen
            SelectChoice::Action action;
            QDialog::DialogCode result;
        } cases[] = {
            {"id1", 1, SelectChoice::Action::Ok, QDialog::Accepted},
            {"id2004", 2, SelectChoice::Action::Delete, QDialog::Accepted},
            {"id2005", -1, SelectChoice::Action::DeleteAll, QDialog::Accepted},
            {"id2", 1, SelectChoice::Action::Cancel, QDialog::Rejected},
        };
        // Each button ends its dialog, so every case starts with a new one and no line chosen.
        for (const auto& click : cases) {
            SelectDialog dialog({"first", "second", "third"});
            QCOMPARE(dialog.windowTitle(), QString("Use Peak Flow Record"));
            auto* list = control<QListWidget>(dialog, "id2002");
            QCOMPARE(list->count(), 3);
            // Ok and Delete wait for a line.
            QVERIFY(!control<QPushButton>(dialog, "id1")->isEnabled());
            QVERIFY(!control<QPushButton>(dialog, "id2004")->isEnabled());
            // Delete All is clicked without choosing a line, which shows that it does not wait for
            // one as Ok and Delete do.
            if (click.row >= 0) {
                list->setCurrentRow(click.row);
                QVERIFY(control<QPushButton>(dialog, "id1")->isEnabled());
            }
            QTest::mouseClick(control<QPushButton>(dialog, click.button), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(click.result));
            QVERIFY2(dialog.choice().action == click.action, click.button);
            // Without a chosen line the position is 0, the same as for the first line, so a caller
            // has to look at the action before using the position. Cancel still reports the line
            // that was chosen: 1 in its case.
            QCOMPARE(dialog.choice().position, std::size_t(click.row < 0 ? 0 : click.row));
        }
    }

    // The list is as tall as its lines, or as the buttons beside it: no empty
    // band under the last record; a long list shows a dozen lines and scrolls.
    void selectListFitsItsLines() {
        const struct {
            int records;
            int visibleLines;
        } cases[] = {{2, 2}, {8, 8}, {30, 12}};
        // The cases cover a short list, a middling one and one past the limit: 30 records must
        // give the height of 12 lines.
        for (const auto& c : cases) {
            std::vector<std::string> titles;
            for (int i = 0; i < c.records; ++i) {
                titles.push_back("record " + std::to_string(i));
            }
            SelectDialog dialog(titles);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* list = control<QListWidget>(dialog, "id2002");
            // The height of the visible lines plus the list's frame above and below. With lines of
            // 20 pixels and a frame of 1, eight records would need 8 * 20 + 2 = 162.
            const int lines = c.visibleLines * list->sizeHintForRow(0) + 2 * list->frameWidth();
            // Spans from Ok to Cancel, so the rectangle's height covers the column of buttons
            // between them too.
            const QRect buttons = control<QPushButton>(dialog, "id1")
                                      ->geometry()
                                      .united(control<QPushButton>(dialog, "id2")->geometry());
            // The taller side decides, so a list of few records is stretched to the height of the
            // buttons.
            QCOMPARE(list->height(), std::max(lines, buttons.height()));
            // The dialog ends just under the list.
            QVERIFY2(dialog.height() - list->geometry().bottom() < 2 * list->sizeHintForRow(0),
                     qPrintable(QString::number(c.records)));
        }
    }

    void selectDoubleClickChoosesTheLine() {
        SelectDialog dialog({"first", "second"});
        // The line's rectangle is only dependable once the dialog has been laid out and shown.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* list = control<QListWidget>(dialog, "id2002");
        const QRect line = list->visualItemRect(list->item(1));
        // Clicks go to the viewport, since visualItemRect() is given in its coordinates. The
        // single click comes first, as it does when a user double-clicks.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.choice().action == SelectChoice::Action::Ok);
        QCOMPARE(dialog.choice().position, std::size_t(1));
    }

    void taggedShowsTheFilesWithTheirCountsAndOpensTheChosenOne() {
        testing::TempDirectory tree;
        tree.directory("VANTO/D1");
        // One file lies in the installation directory and one a level below, with the ending in
        // capitals and in small letters; both must be found.
        for (const char* name : {"VANTO/1.VDF", "VANTO/D1/7.vdf"}) {
            std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/1.VDF", tree.path(name));
        }
        // The file is empty, so its presence beside 7.vdf is all that can make the second count 1.
        tree.file("VANTO/D1/7.DID", "");  // a saved interpretation beside the second
        TaggedList list;
        list.build(true, tree.path("VANTO"));
        QCOMPARE(list.entries().size(), std::size_t(2));

        TaggedDialog dialog(list);
        QCOMPARE(dialog.windowTitle(), QString("Tagged Open"));
        auto* lines = control<QTreeWidget>(dialog, "id101");
        QCOMPARE(lines->topLevelItemCount(), 2);
        QCOMPARE(control<QLineEdit>(dialog, "id107")->text(), QString("2"));
        QCOMPARE(control<QLineEdit>(dialog, "id108")->text(), QString("1"));
        QCOMPARE(control<QLineEdit>(dialog, "id109")->text(), QString("0"));
        // The first line is chosen from the start.
        QVERIFY(control<QPushButton>(dialog, "id1")->isEnabled());
        // Moves off the line chosen at the start, so the path below can only come from this
        // selection. Tree lines and entries() have to keep the same order for index 1 to mean the
        // same file in both.
        lines->setCurrentItem(lines->topLevelItem(1));
        QTest::mouseClick(control<QPushButton>(dialog, "id1"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPath(), list.entries()[1].path);

        TaggedDialog cancelled(list);
        QTest::mouseClick(control<QPushButton>(cancelled, "id2"), Qt::LeftButton);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        // The first line is already chosen when the dialog opens, so an empty path shows that
        // Cancel discards the selection.
        QVERIFY(cancelled.chosenPath().empty());
    }

    void taggedWithoutFilesOffersNothingToOpen() {
        // A list that was never built has no entries, so there is no first line to choose and Ok
        // stays greyed.
        TaggedList empty;
        TaggedDialog dialog(empty);
        QVERIFY(!control<QPushButton>(dialog, "id1")->isEnabled());
        QCOMPARE(control<QLineEdit>(dialog, "id107")->text(), QString("0"));
    }

    void quickFileFindGivesTheTypedName() {
        FileFindDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Quick File Find"));
        auto* name = control<QLineEdit>(dialog, "id101");
        QTest::keyClicks(name, "A12");
        QTest::mouseClick(control<QPushButton>(dialog, "id1"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.typedName(), std::string("A12"));
        // The typed name is kept to 79 characters.
        QTest::keyClicks(name, QString(100, 'x'));
        // The field still holds "A12" from before, so only 76 of the 100 typed characters fit: 3 +
        // 76 = 79.
        QCOMPARE(name->text().size(), 79);

        FileFindDialog cancelled;
        QTest::mouseClick(control<QPushButton>(cancelled, "id2"), Qt::LeftButton);
        // After Cancel the result is what tells the caller not to search.
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    }
};

// Supplies main() with a QApplication for the dialogs and runs the private slots; the moc include
// must stay, as Q_OBJECT is used in this .cpp file.
QTEST_MAIN(RecordDialogsTest)
#include "RecordDialogsTest.moc"
