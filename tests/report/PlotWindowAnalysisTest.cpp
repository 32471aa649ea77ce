// The analysis command reaching the active record plot window (code 1 with
// 506): the window scores its complexes and opens the report window, a
// second analysis replaces that report, and the report closes with the
// plot window.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "../support/MdiWindows.h"
#include "frame/Commands.h"
#include "interpretation/DecisionTable.h"
#include "plot/ui/PlotWindow.h"
#include "records/RecordFile.h"
#include "report/ui/AnalysisCommand.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::plot;

namespace {

using testing::processDeletes;
using testing::windowsIn;

}  // namespace

// Drives the analysis command through a plot window in a bare MDI area, without a main frame.
// services() supplies the callbacks the window works with, add() puts a widget in the area, and
// analyse() sends the broadcast that starts the analysis. Reports opened through the callbacks
// land in the same area, where windowsIn() finds them. The tests share the record, the decision
// table and the discriminant model; initTestCase() must load the record and the model first,
// because the analysis callback dereferences m_model.
class PlotWindowAnalysisTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QMdiArea m_area;
    PefRecord m_record;
    ScriptedPrompter m_prompter;
    DecisionTable m_table = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    frame::CommandState m_commands;
    std::optional<DiscriminantModel> m_model;

    PlotWindowServices services() {
        PlotWindowServices services;
        services.prompter = &m_prompter;
        services.decisionTable = &m_table;
        services.commands = &m_commands;
        services.diagnostics = [](const std::string&) {};
        // The settings and report services are built anew at each call, so the model's address is
        // taken when an analysis runs, not when the plot window is opened.
        services.runAnalysis = [this](RecordWindowAnalysis window, QObject* recordWindow) {
            AnalysisCommandSettings settings;
            settings.model = &*m_model;
            ReportWindowServices reports;
            reports.prompter = &m_prompter;
            reports.commands = &m_commands;
            // Looks the windows up at the time of the call, so a second analysis sees the report
            // the first one added.
            reports.childWindows = [this] { return windowsIn<frame::ChildWindow>(m_area); };
            reports.addChildWindow = [this](QWidget* widget) { add(widget); };
            return runAnalysisCommand(window, settings, reports, recordWindow).analysed;
        };
        return services;
    }
    QMdiSubWindow* add(QWidget* widget) {
        QMdiSubWindow* window = m_area.addSubWindow(widget);
        // Closing the subwindow then deletes it together with the widget inside, which the
        // QPointer checks in the first test rely on.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    }
    static long analyse(PlotWindow& window) {
        return window.onBroadcast(frame::broadcast::ApplyCommand,
                                  frame::BroadcastArg::withNumber(frame::command::AnalyseViaBroadcast));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const std::string copy = m_dir.filePath("1.VDF").toStdString();
        std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/1.VDF", copy);
        QVERIFY(loadRecordFromPath(m_record, copy).ok);
        DiscriminantModelLoad load = loadDiscriminantModel(std::string(VANTO_DATA_DIR) + "/da1.vda");
        QVERIFY(load.ok);
        m_model = std::move(load.model);
        m_area.resize(1000, 800);
        m_area.show();
    }

    void analysisOpensTheReportAndASecondOneReplacesIt() {
        std::unique_ptr<PlotWindow> owned = OpenPlotWindow(m_record, ViewMode::Interpreted, services());
        QVERIFY(owned);
        // The subwindow made by add() takes ownership of the plot window, so the unique_ptr must
        // let go or the window would be deleted twice.
        PlotWindow* plot = owned.release();
        QMdiSubWindow* plotWindow = add(plot);

        QCOMPARE(analyse(*plot), 0L);
        auto reports = windowsIn<AnalysisReportWindow>(m_area);
        QCOMPARE(reports.size(), std::size_t(1));
        QCOMPARE(reports[0]->windowTitle(), QString("VANTO Analysis Report, work effect index = 4.00"));
        QCOMPARE(reports[0]->report().daysUsed, ReportDaysUsed::Interpreted);
        QVERIFY(std::any_of(plot->model().significance().begin(), plot->model().significance().end(),
                            [](const SignificanceElement& element) { return isComplex(element); }));

        // A QPointer turns null when its object is destroyed, so the check below proves deletion
        // and not just hiding.
        QPointer<AnalysisReportWindow> first(reports[0]);
        plot->activate();
        QCOMPARE(analyse(*plot), 0L);
        processDeletes();
        QVERIFY(first.isNull());
        reports = windowsIn<AnalysisReportWindow>(m_area);
        QCOMPARE(reports.size(), std::size_t(1));

        // The report goes with its record window.
        QPointer<AnalysisReportWindow> second(reports[0]);
        plotWindow->close();
        processDeletes();
        QVERIFY(second.isNull());
    }

    void solarWindowReportsSolarDays() {
        // This window is not put in the area, so the unique_ptr stays its owner and reset()
        // destroys it without a close. The report has to go in that case too.
        std::unique_ptr<PlotWindow> plot = OpenPlotWindow(m_record, ViewMode::Solar, services());
        QVERIFY(plot);
        QCOMPARE(analyse(*plot), 0L);
        const auto reports = windowsIn<AnalysisReportWindow>(m_area);
        QCOMPARE(reports.size(), std::size_t(1));
        QCOMPARE(reports[0]->report().daysUsed, ReportDaysUsed::Solar);
        plot.reset();
        processDeletes();
        QVERIFY(windowsIn<AnalysisReportWindow>(m_area).empty());
    }
};

QTEST_MAIN(PlotWindowAnalysisTest)
#include "PlotWindowAnalysisTest.moc"
