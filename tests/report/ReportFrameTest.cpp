// vgraph's frame: F5 on the example record, then "&Analysis Report" (402)
// opens the report window in the window area; the active report greys 402
// and a second analysis from the plot window replaces the report.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <filesystem>

#include "../support/VgraphFrame.h"
#include "frame/Commands.h"
#include "plot/ui/PlotWindow.h"
#include "report/ui/AnalysisReportWindow.h"
#include "shell/ui/MainFrame.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::shell;

namespace {

struct Vgraph : testing::VgraphFrame {
    Vgraph() : VgraphFrame(true) {}
};

}  // namespace

class ReportFrameTest : public QObject {
    Q_OBJECT
private slots:
    void analysisReportFromTheInterpretedView() {
        Vgraph vgraph;
        QVERIFY(vgraph.options.discriminantFileLoaded);
        QVERIFY(vgraph.frameActive);
        QTest::keyClick(vgraph.frame.get(), Qt::Key_F5);
        const auto plots = vgraph.windows<plot::PlotWindow>();
        QCOMPARE(plots.size(), std::size_t(2));
        plot::PlotWindow* interpreted = plots.back();
        QCOMPARE(interpreted->model().mode(), vanto::ViewMode::Interpreted);
        QVERIFY(vgraph.frame->action(command::AnalysisReport)->isEnabled());

        vgraph.frame->runCommand(command::AnalysisReport);
        auto reports = vgraph.windows<AnalysisReportWindow>();
        QCOMPARE(reports.size(), std::size_t(1));
        QCOMPARE(reports[0]->windowTitle(), QString("VANTO Analysis Report, work effect index = 4.00"));
        QCOMPARE(reports[0]->pageCount(), 5);
        QVERIFY(vgraph.prompter.calls.empty());
        // The active report: print on, analysis and preview greyed.
        QCOMPARE(vgraph.frame->windowArea()->activeSubWindow()->widget(), reports[0]);
        QVERIFY(vgraph.frame->action(command::Print)->isEnabled());
        QVERIFY(!vgraph.frame->action(command::AnalysisReport)->isEnabled());
        QVERIFY(!vgraph.frame->action(command::PrintPreview)->isEnabled());

        // Back in the plot window, a second analysis replaces the report.
        QPointer<AnalysisReportWindow> first(reports[0]);
        vgraph.frame->windowArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(interpreted->parentWidget()));
        QVERIFY(vgraph.frame->action(command::AnalysisReport)->isEnabled());
        vgraph.frame->runCommand(command::AnalysisReport);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        reports = vgraph.windows<AnalysisReportWindow>();
        QCOMPARE(reports.size(), std::size_t(1));

        vgraph.frame->windowArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(vgraph.frame->commands().openRecordWindows(), 0);
    }

    // This program does not find libnshell2.so (its tests with the runtime are
    // NetFrameTest): the analysis by net says so and changes nothing.
    void analysisByNetWithoutTheRuntime() {
        Vgraph vgraph;
        std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/nn1rwr.stm",
                                   vgraph.tree.path("VANTO/nn1rwr.stm"));
        QTest::keyClick(vgraph.frame.get(), Qt::Key_F5);
        vgraph.frame->runCommand(command::Discriminant);
        vgraph.prompter.expectMessage(Answer::Ok);
        vgraph.frame->runCommand(command::AnalysisReport);
        QVERIFY(vgraph.windows<AnalysisReportWindow>().empty());
        const std::vector<std::string> messages = vgraph.prompter.messageTexts();
        QCOMPARE(messages.size(), std::size_t(1));
        QVERIFY(
            messages[0].starts_with("The neural-net runtime libnshell2.so could not be loaded: neural-net "
                                    "scoring is unavailable."));
        // Everything else works: the discriminant again.
        vgraph.frame->runCommand(command::Discriminant);
        vgraph.frame->runCommand(command::AnalysisReport);
        QCOMPARE(vgraph.windows<AnalysisReportWindow>().size(), std::size_t(1));
    }
};

QTEST_MAIN(ReportFrameTest)
#include "ReportFrameTest.moc"
