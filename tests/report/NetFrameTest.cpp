// vgraph's frame with "Discriminant" (420) unchecked: "&Analysis Report"
// scores the complexes by the delivered nets through libnshell2.so, and
// opens the report even with "&Reporting on" off.

#include <QMdiArea>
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
    // The installation holds the configuration and those nets named.
    explicit Vgraph(std::vector<std::string> nets) : VgraphFrame(true) {
        for (const std::string& name : nets) {
            std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/" + name, tree.path("VANTO/" + name));
        }
    }

    AnalysisReportWindow* analyseByNet() {
        QTest::keyClick(frame.get(), Qt::Key_F5);
        frame->runCommand(command::Discriminant);
        frame->runCommand(command::ReportingOn);
        frame->runCommand(command::AnalysisReport);
        const auto reports = windows<AnalysisReportWindow>();
        return reports.size() == 1 ? reports.front() : nullptr;
    }
};

}  // namespace

class NetFrameTest : public QObject {
    Q_OBJECT
private slots:
    void scoresByTheDeliveredNets() {
        Vgraph vgraph({"nn1rwr.stm", "nn1rwr.def", "nn1wrw.def"});
        QVERIFY(vgraph.frameActive);
        AnalysisReportWindow* report = vgraph.analyseByNet();
        QVERIFY(!vgraph.options.discriminantMethod);
        QVERIFY(!vgraph.options.reportAnalysisResults);
        QVERIFY(report != nullptr);
        QCOMPARE(report->windowTitle(), QString("VANTO Analysis Report, work effect index = 4.00"));
        QCOMPARE(report->report().unscoredComplexes, 0);
        QVERIFY(vgraph.prompter.calls.empty());
        // The scores show in the plot window's significance list.
        plot::PlotWindow* interpreted = vgraph.windows<plot::PlotWindow>().back();
        int scored = 0;
        for (const SignificanceElement& element : interpreted->model().significance()) {
            scored += isComplex(element) && element.score >= 1 && element.score <= 4 ? 1 : 0;
        }
        QCOMPARE(scored, 12);
    }

    void complexesWithoutTheirNetAreUnscoredAndTheReportSaysSo() {
        Vgraph vgraph({"nn1rwr.stm", "nn1rwr.def"});
        AnalysisReportWindow* report = vgraph.analyseByNet();
        QVERIFY(report != nullptr);
        // The WRW complexes have no net; the RWR ones alone make the index.
        QVERIFY(report->report().unscoredComplexes > 0);
        QVERIFY(report->report().unscoredComplexes < 12);
        QVERIFY(vgraph.prompter.calls.empty());
    }

    void withoutConfigurationNothingIsAnalysed() {
        Vgraph vgraph({});
        vgraph.prompter.expectMessage(Answer::Ok);
        QVERIFY(vgraph.analyseByNet() == nullptr);
        QCOMPARE(vgraph.prompter.messageTexts(),
                 std::vector<std::string>{"Error loading neural configuration file"});
    }
};

QTEST_MAIN(NetFrameTest)
#include "NetFrameTest.moc"
