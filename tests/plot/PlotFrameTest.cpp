// vgraph's frame with its plot windows: the example record opened from the
// command line shows its max/min/mean view, F5, F6 and F7 open the
// interpreted, solar and Intra-Day views, a click on a day of the readings
// row zooms into it and a right click returns; the frame's menus follow the
// active window.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "../support/VgraphFrame.h"
#include "frame/Commands.h"
#include "plot/ui/PlotWindow.h"
#include "records/RecordFile.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/SpeedBar.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::shell;

namespace {

// The frame as vgraph starts it, with the plot windows' lookups.
struct Vgraph : testing::VgraphFrame {
    Vgraph() : VgraphFrame(false) {}
    std::vector<plot::PlotWindow*> plotWindows() const { return windows<plot::PlotWindow>(); }
    plot::PlotWindow* active() const {
        QMdiSubWindow* sub = frame->windowArea()->activeSubWindow();
        return sub ? qobject_cast<plot::PlotWindow*>(sub->widget()) : nullptr;
    }
    // An accelerator of the frame; true when it opened one more window.
    bool press(Qt::Key key) {
        const std::size_t before = plotWindows().size();
        QTest::keyClick(frame.get(), key);
        return plotWindows().size() == before + 1;
    }
};

}  // namespace

class PlotFrameTest : public QObject {
    Q_OBJECT
private slots:
    void printPreviewFromTheMenuAndTheSpeedBar() {
        Vgraph vgraph;
        QVERIFY(vgraph.press(Qt::Key_F7));
        plot::PlotWindow* day = vgraph.active();
        QVERIFY(day);
        QVERIFY(vgraph.frame->action(command::PrintPreview)->isEnabled());
        vgraph.frame->action(command::PrintPreview)->trigger();
        QVERIFY(day->printPreview().active());
        // The preview's P button changes the program's setting.
        QTest::mouseClick(day->findChild<QPushButton*>("previewFewerPanels"), Qt::LeftButton);
        QCOMPARE(vgraph.options.dayPrint.panelsPerPage, 2);
        SpeedButton* preview = vgraph.frame->speedBar()->button(command::PrintPreview);
        QVERIFY(preview && preview->isEnabled());
        QTest::mouseClick(preview, Qt::LeftButton);
        QVERIFY(!day->printPreview().active());
        QVERIFY(vgraph.prompter.calls.empty());
    }

    void exampleRecordThreeViewsZoomAndBack() {
        Vgraph vgraph;
        // The command line opens the record in its max/min/mean view: solar
        // days, as it has no saved interpretation.
        QCOMPARE(vgraph.plotWindows().size(), std::size_t(1));
        QVERIFY(vgraph.plotWindows()[0]->windowTitle().startsWith("Solar days[EXAMPLE 1"));
        QCOMPARE(vgraph.frame->commands().openRecordWindows(), 1);

        QVERIFY(vgraph.frameActive);
        QVERIFY(vgraph.press(Qt::Key_F5));
        QVERIFY(vgraph.press(Qt::Key_F6));
        QVERIFY(vgraph.press(Qt::Key_F7));
        const std::vector<plot::PlotWindow*> windows = vgraph.plotWindows();
        QCOMPARE(windows.size(), std::size_t(4));
        QCOMPARE(windows[1]->model().mode(), ViewMode::Interpreted);
        QCOMPARE(windows[2]->model().mode(), ViewMode::Solar);
        QCOMPARE(windows[3]->model().mode(), ViewMode::IntraDay);
        QVERIFY(vgraph.prompter.calls.empty());

        // The Intra-Day window is active: its menus and speed bar.
        QCOMPARE(vgraph.active(), windows[3]);
        QVERIFY(!vgraph.frame->action(command::NameOfDay)->isEnabled());
        QVERIFY(vgraph.frame->action(command::Print)->isEnabled());

        // The interpreted view: its toggles in the menu, a click on a day
        // of its readings row zooms, a right click returns.
        plot::PlotWindow& interpreted = *windows[1];
        vgraph.frame->windowArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(interpreted.parentWidget()));
        QCOMPARE(vgraph.active(), &interpreted);
        QVERIFY(vgraph.frame->action(command::NameOfDay)->isEnabled());
        QVERIFY(vgraph.frame->action(command::NameOfDay)->isChecked());
        interpreted.viewport()->grab();
        const MaxMinMeanLayout layout = *interpreted.model().lastLayout();
        const QPoint day(layout.leftStrip - layout.scrollOffset + 10 * layout.dayWidth + 3,
                         layout.totalHeight - layout.readingsRowLine + 5);
        QTest::mouseClick(interpreted.viewport(), Qt::LeftButton, {}, day);
        QCOMPARE(interpreted.model().mode(), ViewMode::IntraDay);
        QVERIFY(!vgraph.frame->action(command::NameOfDay)->isEnabled());
        QCOMPARE(interpreted.horizontalScrollBar()->value(), interpreted.model().firstVisibleDay());
        QTest::mouseClick(interpreted.viewport(), Qt::RightButton, {}, QPoint(400, 300));
        QCOMPARE(interpreted.model().mode(), ViewMode::Interpreted);
        QVERIFY(vgraph.frame->action(command::NameOfDay)->isEnabled());

        // A menu toggle reaches the active window only.
        vgraph.frame->runCommand(command::NameOfDay);
        QVERIFY(!interpreted.model().toggles().isOn(command::NameOfDay));
        QVERIFY(!vgraph.frame->action(command::NameOfDay)->isChecked());
        QVERIFY(windows[2]->model().toggles().isOn(command::NameOfDay));

        // Closing every window gives the frame back its empty state.
        vgraph.frame->windowArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(vgraph.frame->commands().openRecordWindows(), 0);
    }
};

QTEST_MAIN(PlotFrameTest)
#include "PlotFrameTest.moc"
