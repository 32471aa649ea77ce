// The analysis command in a record window and the report window it opens:
// title, replacement of an earlier report, the picture, printing to PDF,
// the clipboard data and the menus of the active report.

#include <QDateTime>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "../support/MdiWindows.h"
#include "analysis/RecordDays.h"
#include "frame/Commands.h"
#include "graphics/RecordingCanvas.h"
#include "interpretation/DecisionTable.h"
#include "records/RecordFile.h"
#include "report/ReportGrid.h"
#include "report/ui/AnalysisCommand.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;

namespace {

// A record window's holdings for the example record, copied into `directory`
// so the graphs' data files land there.
struct ExampleWindow {
    PefRecord record;
    RecordDays days;
    // Starts empty and is filled by the analysis command, so the tests can tell from it whether an
    // analysis ran.
    SignificanceList significance;
    ConfoundingFactors factors;
    // Declared last, so it is destroyed first: whatever reacts to its destruction still finds the
    // record and the lists above alive.
    QObject window;  // stands for the record window

    explicit ExampleWindow(const QString& directory) {
        const std::string copy = (directory + "/1.VDF").toStdString();
        // The tests share one directory, and one test makes two examples in it; without
        // overwriting, the second copy would throw because 1.VDF already exists.
        std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/1.VDF", copy,
                                   std::filesystem::copy_options::overwrite_existing);
        loadRecordFromPath(record, copy);
        // The days are derived from the loaded record, so this has to follow the load.
        days = deriveRecordDays(record, loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf"),
                                false);
    }
    // The result refers to this object's own record and lists, which is how scores show up in
    // `significance` and why a report's record key equals `&record`. Keep the example alive while
    // the analysis runs.
    RecordWindowAnalysis analysis() { return {record, days.summaries, significance, factors}; }
};

using testing::processDeletes;
using testing::windowsIn;

}  // namespace

// The slots share one MDI area, command state, prompter and directory. QtTest runs initTestCase
// once before the tests and cleanup after each of them, so windows do not carry over from test to
// test, while files in the directory do.
class ReportWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Loaded once and then left in place, because settings() hands out a pointer into it.
    std::optional<DiscriminantModel> m_model;
    QMdiArea m_area;
    frame::CommandState m_commands;
    ScriptedPrompter m_prompter;

    // Gives the command real windows in the test's area but a scripted prompter. The callbacks
    // capture `this`, so they are valid only as long as the test object.
    ReportWindowServices services() {
        ReportWindowServices services;
        services.prompter = &m_prompter;
        services.commands = &m_commands;
        // The area is searched anew at each call, so windows opened or deleted in between are
        // taken into account.
        services.childWindows = [this] { return windowsIn<frame::ChildWindow>(m_area); };
        services.addChildWindow = [this](QWidget* widget) {
            QMdiSubWindow* window = m_area.addSubWindow(widget);
            // Closing the subwindow then deletes it along with the report inside, which is what
            // lets the tests watch a report vanish through a QPointer.
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        };
        return services;
    }
    AnalysisCommandSettings settings() {
        AnalysisCommandSettings settings;
        // Null when no model is loaded, the case missingModelShowsTheMessageAndChangesNothing sets
        // up by hand.
        settings.model = m_model ? &*m_model : nullptr;
        return settings;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        DiscriminantModelLoad load = loadDiscriminantModel(std::string(VANTO_DATA_DIR) + "/da1.vda");
        QVERIFY(load.ok);
        m_model = std::move(load.model);
        m_area.resize(1000, 800);
        m_area.show();
    }

    void cleanup() {
        m_area.closeAllSubWindows();
        // Deletion on close is deferred to the event loop. Running it here lets the next test
        // count its report windows from zero.
        processDeletes();
    }

    void reportOpensWithTheIndexInItsTitle() {
        ExampleWindow example(m_dir.path());
        const AnalysisCommandResult result = runAnalysisCommand(example.analysis(), settings(), services());
        QVERIFY(result.analysed);
        QVERIFY(result.report != nullptr);
        QCOMPARE(result.report->windowTitle(), QString("VANTO Analysis Report, work effect index = 4.00"));
        QCOMPARE(result.report->pageCount(), 5);
        QCOMPARE(windowsIn<AnalysisReportWindow>(m_area).size(), std::size_t(1));
        // The complexes are scored in the window's significance list.
        QVERIFY(std::any_of(example.significance.begin(), example.significance.end(),
                            [](const SignificanceElement& element) { return element.score > 0; }));
        // While the report is active, print is on and the record commands are greyed.
        QVERIFY(m_commands.isEnabled(frame::command::Print));
        for (int command : {frame::command::PrintPreview, frame::command::AnalysisReport,
                            frame::command::ShortReport, frame::command::AdjustedPef}) {
            // The message carries the command number, since the loop would otherwise not show
            // which command failed.
            QVERIFY2(!m_commands.isEnabled(command), qPrintable(QString::number(command)));
        }
    }

    // Both examples load the same file path, so the reports can be told apart only by the record
    // object they belong to. The first two runs leave two reports; the third removes one and adds
    // one, so the count is two again.
    void secondAnalysisReplacesTheFirstReportOfTheRecordOnly() {
        ExampleWindow example(m_dir.path());
        ExampleWindow other(m_dir.path());
        AnalysisReportWindow* first = runAnalysisCommand(example.analysis(), settings(), services()).report;
        runAnalysisCommand(other.analysis(), settings(), services());
        // The plain pointer would dangle once the report is deleted; the QPointer turns null
        // instead. It has to be set before the run that replaces the report.
        QPointer<AnalysisReportWindow> watched(first);
        AnalysisCommandSettings blanksOut = settings();
        // Different options must not keep the old report open beside the new one.
        blanksOut.options.excludeAllBlankDays = true;
        AnalysisReportWindow* second = runAnalysisCommand(example.analysis(), blanksOut, services()).report;
        processDeletes();
        QVERIFY(watched.isNull());
        const auto reports = windowsIn<AnalysisReportWindow>(m_area);
        QCOMPARE(reports.size(), std::size_t(2));
        QVERIFY(std::find(reports.begin(), reports.end(), second) != reports.end());
        QCOMPARE(second->recordKey(), &example.record);
    }

    void reportingOffAnalysesWithoutAReport() {
        ExampleWindow example(m_dir.path());
        AnalysisCommandSettings quiet = settings();
        quiet.options.reportAnalysisResults = false;
        const AnalysisCommandResult result = runAnalysisCommand(example.analysis(), quiet, services());
        QVERIFY(result.analysed);
        QVERIFY(result.report == nullptr);
        QVERIFY(windowsIn<AnalysisReportWindow>(m_area).empty());
    }

    void missingModelShowsTheMessageAndChangesNothing() {
        ExampleWindow example(m_dir.path());
        AnalysisCommandSettings none = settings();
        none.model = nullptr;
        // The expected message and its answer are queued before the command runs, because the
        // prompter is asked during the call.
        m_prompter.expectMessage(Answer::Ok);
        const AnalysisCommandResult result = runAnalysisCommand(example.analysis(), none, services());
        QVERIFY(!result.analysed);
        QCOMPARE(m_prompter.messageTexts().back(), std::string(kAnalysisFileMissingMessage));
        QCOMPARE(m_prompter.calls.back().icon, MessageIcon::Exclamation);
        // An empty list shows that the command gave up before scoring anything.
        QVERIFY(example.significance.empty());
        QVERIFY(windowsIn<AnalysisReportWindow>(m_area).empty());
    }

    void firstPaintDrawsEveryPageAndWritesTheGraphFiles() {
        ExampleWindow example(m_dir.path());
        AnalysisReportWindow* report = runAnalysisCommand(example.analysis(), settings(), services()).report;
        QVERIFY(report->picture() == nullptr);
        // The picture is made on first paint, and grab() forces a paint at once without waiting
        // for the event loop.
        report->grab();
        QVERIFY(report->picture() != nullptr);
        const auto titles = report->picture()->findTextsContaining("PEF record report");
        // The heading appears once on each page, so five hits mean all five pages were drawn.
        QCOMPARE(titles.size(), std::size_t(5));
        QVERIFY(report->picture()->findText("Analysis & data quality section") != nullptr);
        QVERIFY(report->picture()->findText("Other measures") != nullptr);
        QVERIFY(QFile::exists(m_dir.filePath("1.DHD")));
        QVERIFY(QFile::exists(m_dir.filePath("1.DAW")));
    }

    // Maximised in a wide frame the report shows its pages side by side, so it
    // fills the window instead of one page beside an empty band; back to one
    // column when the window is narrow again. The graph files are written once.
    void maximisedReportShowsPagesSideBySide() {
        ExampleWindow example(m_dir.path());
        AnalysisReportWindow* report = runAnalysisCommand(example.analysis(), settings(), services()).report;
        report->grab();
        QCOMPARE(report->pageColumns(), 1);
        const QFileInfo graphFile(m_dir.filePath("1.DHD"));
        // Taken after the first paint has written the file, to compare with the time after the
        // second paint.
        const QDateTime written = graphFile.lastModified();
        m_area.resize(2400, 900);
        report->parentWidget()->showMaximized();
        // Resizing and maximising take effect through events, so the column count is polled rather
        // than read once.
        QTRY_VERIFY(report->pageColumns() >= 2);
        report->grab();
        const auto titles = report->picture()->findTextsContaining("PEF record report");
        QCOMPARE(titles.size(), std::size_t(5));
        const int sheetWidth = screenPageGeometry().sheet.width;
        // A heading further right than one sheet's width can only stand in a second or later
        // column.
        QVERIFY(std::any_of(titles.begin(), titles.end(), [&](const DrawEntry* title) {
            return title->devicePoints().front().x > sheetWidth;
        }));
        // The pages reach across most of the window.
        const int columns = report->pageColumns();
        // For a viewport 2400 wide, two columns pass only if a sheet is wider than 600.
        QVERIFY(columns * sheetWidth > report->viewport()->width() / 2);
        // A new QFileInfo is needed, because the earlier one may hold cached file details.
        QCOMPARE(QFileInfo(m_dir.filePath("1.DHD")).lastModified(), written);
        report->parentWidget()->showNormal();
        report->parentWidget()->resize(700, 600);
        QTRY_COMPARE(report->pageColumns(), 1);
        // Puts back the size from initTestCase, which cleanup does not restore for later tests.
        m_area.resize(1000, 800);
    }

    void printsOnePagePerSheetToPdf() {
        ExampleWindow example(m_dir.path());
        ReportWindowServices withPdf = services();
        const QString pdf = m_dir.filePath("printed.pdf");
        // Takes the place of a print dialog: it directs the printer to a file and returns true to
        // go ahead. The path is captured by value, so the callback does not depend on this
        // function's locals.
        withPdf.choosePrinter = [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        };
        AnalysisReportWindow* report = runAnalysisCommand(example.analysis(), settings(), withPdf).report;
        // Zero means the report handled the broadcast; the inactive case below returns NotMe
        // instead.
        QCOMPARE(report->onBroadcast(frame::broadcast::Print, frame::BroadcastArg::withNumber(0)), 0L);
        QProcess info;
        info.start("pdfinfo", {pdf});
        // pdfinfo must be installed and on the path. The wait gives false if it cannot start or
        // takes over 30 seconds.
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        // The newline after the 5 keeps a count such as 50 from matching.
        QVERIFY2(text.contains(QRegularExpression("Pages:\\s+5\\n")), qPrintable(text));
        // An inactive report leaves printing to the active window.
        report->deactivate();
        QCOMPARE(report->onBroadcast(frame::broadcast::Print, frame::BroadcastArg::withNumber(0)),
                 frame::broadcast::NotMe);
    }

    void copiesSvgAndPngOfThePages() {
        ExampleWindow example(m_dir.path());
        AnalysisReportWindow* report = runAnalysisCommand(example.analysis(), settings(), services()).report;
        const std::unique_ptr<QMimeData> data = report->pictureMimeData();
        // The search works on the raw SVG, so it also shows that text is stored as text and not as
        // outlines.
        QVERIFY(data->data("image/svg+xml").contains("VANTO work effect index"));
        QVERIFY(!data->data("image/png").isEmpty());
    }

    // The fourth argument ties the report to the window object; the other tests leave it out. The
    // example is held by pointer so it can be destroyed in mid-test.
    void closingTheRecordWindowClosesItsReport() {
        auto example = std::make_unique<ExampleWindow>(m_dir.path());
        QPointer<AnalysisReportWindow> report =
            runAnalysisCommand(example->analysis(), settings(), services(), &example->window).report;
        example.reset();
        processDeletes();
        QVERIFY(report.isNull());
    }
};

// Supplies main() with the application object that widgets need. The moc include is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
