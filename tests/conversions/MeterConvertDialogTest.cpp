// The METER_CONVERT dialog on Qt, offscreen: its list, "Ok" enabled by a
// choice, the choice by "Ok" and by a double click, and "Cancel".
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "conversions/ui/MeterConvertDialog.h"

using namespace vanto;
using namespace vanto::conversions;

class MeterConvertDialogTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheFormatsAndReturnsTheChoice() {
        MeterConvertDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Convert From Meter Data Format"));
        // Widgets are found by object name, so a changed id gives a null pointer, which the
        // QVERIFY below catches before use.
        auto* list = dialog.findChild<QListWidget*>("id101");
        auto* ok = dialog.findChild<QPushButton*>("id1");
        auto* cancel = dialog.findChild<QPushButton*>("id2");
        QVERIFY(list && ok && cancel);
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) {
            texts << list->item(row)->text();
        }
        QCOMPARE(texts,
                 QStringList({"DSS PEF (*.DAT)", "SU-MERG VM2 (*.DAT)", "Incremental Hour (*.IH)",
                              "Micro Medical (*.TXT)", "Canadian Data (*.TXT)", "Spreadsheet (*.CSV)"}));
        QVERIFY(!ok->isEnabled());
        QVERIFY(cancel->isDefault());
        // An entry that is current but not chosen leaves "Ok" disabled.
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QVERIFY(!ok->isEnabled());
        // Without a selection flag, setCurrentRow also selects the row, and that enables "Ok"; row
        // 3 is the Micro Medical entry of the list above.
        list->setCurrentRow(3);
        QVERIFY(ok->isEnabled());
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.chosen() == ImportFormat::MicroMedical);
    }

    void doubleClickChoosesAndCancelDoesNot() {
        MeterConvertDialog dialog;
        auto* list = dialog.findChild<QListWidget*>("id101");
        list->setCurrentRow(4);
        // The signal is emitted by hand, so no mouse position is needed; the row is made current
        // first, as a real double click would do.
        emit list->itemDoubleClicked(list->item(4));
        QVERIFY(dialog.chosen() == ImportFormat::CanadianData);

        // A row is selected before "Cancel", so the empty chosen() at the end shows that the
        // selection is dropped, not that there was none.
        MeterConvertDialog cancelled;
        cancelled.findChild<QListWidget*>("id101")->setCurrentRow(0);
        cancelled.findChild<QPushButton*>("id2")->click();
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        QVERIFY(!cancelled.chosen());
    }
};

// Creates the QApplication, which has to exist before a dialog is constructed.
QTEST_MAIN(MeterConvertDialogTest)
#include "MeterConvertDialogTest.moc"
