// The print preview state of the record plot window, offscreen: entering it
// from the frame's request, the page label and page buttons at the first and
// last page, the P and D buttons changing the Intra-Day page count, the
// orientation switch, display toggles ignored, leaving it, and printing to a
// PDF file through the print dialog's place.

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <cstdio>

#include "frame/Commands.h"
#include "plot/IntraDayPage.h"
#include "plot/MaxMinMeanPage.h"
#include "plot/ui/PlotWindow.h"
#include "records/RecordFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDirectory.h"

using namespace vanto;
using namespace vanto::plot;

namespace {

// Owns what a plot window borrows. The prompter and the print options are passed by address, so a
// Frame has to outlive its windows; the tests declare it first, which destroys it last.
struct Frame {
    PefRecord record;
    ScriptedPrompter prompter;
    frame::GlobalOptions options;
    std::function<bool(QPrinter&)> choosePrinter;

    // QVERIFY returns from the function it stands in. A failed load marks the test as failed and
    // ends this constructor, but the test that built the Frame runs on.
    Frame() { QVERIFY(loadRecordFromPath(record, std::string(VANTO_DATA_DIR) + "/1.VDF").ok); }

    std::unique_ptr<PlotWindow> open(ViewMode mode) {
        PlotWindowServices services;
        services.prompter = &prompter;
        services.diagnostics = [](const std::string&) {};
        services.printOptions = &options;
        // The member is looked up when the window asks, not when it opens, so a test can replace
        // it between two prints. While it is empty the answer is false.
        services.choosePrinter = [this](QPrinter& printer) {
            return choosePrinter && choosePrinter(printer);
        };
        std::unique_ptr<PlotWindow> window = OpenPlotWindow(record, mode, std::move(services));
        if (window) {
            // The fixed size keeps the sampled pixels in place, and the window must be shown
            // because isVisible() is false for children of a hidden window.
            window->resize(1000, 700);
            window->show();
        }
        return window;
    }
};

// Finds the control by its Qt object name and gives null when there is none, so renaming a control
// in the window breaks these tests.
QLabel* label(PlotWindow& window, const char* name) {
    return window.findChild<QLabel*>(name);
}
QPushButton* button(PlotWindow& window, const char* name) {
    return window.findChild<QPushButton*>(name);
}

// The same request enters the preview and, sent again, leaves it. Tests call this in pairs and
// check active() to know which side they are on.
void preview(PlotWindow& window) {
    QCOMPARE(window.onBroadcast(frame::broadcast::PrintPreview, frame::BroadcastArg::withNumber(0)), 0L);
}

int pdfPages(const QString& path) {
    // sscanf leaves this untouched on lines that don't start with "Pages:", such as "Page size:",
    // so -1 remains when pdfinfo is missing or prints no count.
    int pages = -1;
    if (FILE* pipe = popen(("pdfinfo '" + path.toStdString() + "' 2>/dev/null").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            std::sscanf(line, "Pages: %d", &pages);
        }
        pclose(pipe);
    }
    return pages;
}

}  // namespace

// Qt Test runs the private slots as separate tests. Each builds its own Frame, so changed options
// or queued answers don't reach the next one.
class PrintPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void maxMinMeanPagesAndTheirButtons() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Solar);
        QVERIFY(window);
        PlotPrintPreview& state = window->printPreview();
        QVERIFY(!label(*window, "previewPage")->isVisible());
        preview(*window);
        QVERIFY(state.active());
        // The printer's sheet, A4 without a printer: landscape holds 43 days, portrait 26.
        const int days = static_cast<int>(window->model().summaries().size());
        // With 2 cm margins and the 4 cm strip, portrait leaves (2100 - 800) div 50 = 26 columns
        // and landscape (2970 - 800) div 50 = 43.
        const int perPage = state.portrait() ? 26 : 43;
        // Rounds up: 50 days give (50 + 42) div 43 = 2 in landscape and (50 + 25) div 26 = 2 in
        // portrait.
        const int pages = (days + perPage - 1) / perPage;
        // The button checks below need a second page; with one page both buttons would be disabled
        // from the start.
        QVERIFY(pages > 1);
        QCOMPARE(state.pageCount(), pages);
        QCOMPARE(label(*window, "previewPage")->text(), QString("1:%1").arg(pages));
        QVERIFY(label(*window, "previewPage")->isVisible());
        QCOMPARE(button(*window, "previewOrientation")->text(), QString(state.portrait() ? "P" : "L"));
        QVERIFY(!button(*window, "previewPrevious")->isEnabled());
        QVERIFY(button(*window, "previewNext")->isEnabled());
        QVERIFY2(!button(*window, "previewMorePanels")->isVisible(), "P and D belong to Intra-Day pages");
        // The sheet is fitted to the window, so the day columns' scroll range has to be gone while
        // the preview is shown.
        QCOMPARE(window->horizontalScrollBar()->maximum(), 0);

        // One click moves one page. The label is compared after each, so a skipped or repeated
        // page shows at once.
        for (int page = 2; page <= pages; ++page) {
            QVERIFY(!button(*window, "previewNext")->isHidden());
            QTest::mouseClick(button(*window, "previewNext"), Qt::LeftButton);
            QCOMPARE(label(*window, "previewPage")->text(), QString("%1:%2").arg(page).arg(pages));
        }
        QVERIFY(!button(*window, "previewNext")->isEnabled());
        QVERIFY(button(*window, "previewPrevious")->isEnabled());
        for (int page = pages - 1; page >= 1; --page) {
            QTest::mouseClick(button(*window, "previewPrevious"), Qt::LeftButton);
        }
        QCOMPARE(state.currentPage(), 1);
        QVERIFY(!button(*window, "previewPrevious")->isEnabled());

        // The preview is painted: grey around a white sheet.
        const QImage image = window->viewport()->grab().toImage();
        // The lower left corner lies outside the sheet, while (60, 30) lies on it but clear of
        // anything printed. Both points depend on the 1000 by 700 window.
        QCOMPARE(image.pixelColor(5, image.height() - 5), QColor(192, 192, 192));
        QCOMPARE(image.pixelColor(60, 30), QColor(Qt::white));

        // Display toggles wait until the preview ends.
        const bool key = window->model().toggles().isOn(frame::command::Key);
        window->onBroadcast(frame::broadcast::ApplyCommand,
                            frame::BroadcastArg::withNumber(frame::command::Key));
        QCOMPARE(window->model().toggles().isOn(frame::command::Key), key);

        preview(*window);
        QVERIFY(!state.active());
        QVERIFY(!label(*window, "previewPage")->isVisible());
        QVERIFY(!button(*window, "previewNext")->isVisible());
    }

    void orientationSwitchReopensAtPageOne() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Solar);
        PlotPrintPreview& state = window->printPreview();
        preview(*window);
        // The first orientation comes from the printer and may differ between machines, so
        // everything below is compared with it instead of a fixed value.
        const bool portrait = state.portrait();
        // Leaves page one first; otherwise the check for page one after the switch would pass
        // without any reset.
        QTest::mouseClick(button(*window, "previewNext"), Qt::LeftButton);
        QTest::mouseClick(button(*window, "previewOrientation"), Qt::LeftButton);
        QVERIFY(state.active());
        QCOMPARE(state.portrait(), !portrait);
        QCOMPARE(button(*window, "previewOrientation")->text(), QString(portrait ? "L" : "P"));
        QCOMPARE(state.currentPage(), 1);
        const int days = static_cast<int>(window->model().summaries().size());
        const int perPage = state.portrait() ? 26 : 43;
        QCOMPARE(state.pageCount(), (days + perPage - 1) / perPage);
        // Printing after the preview takes the orientation last shown; the
        // frame's next request takes the printer's again.
        preview(*window);
        // The request before this line closed the preview, and the switched orientation outlives
        // it. The next request opens a new preview, which starts from the printer's orientation.
        QCOMPARE(state.portrait(), !portrait);
        preview(*window);
        QCOMPARE(state.portrait(), portrait);
    }

    void orientationTheDaysDoNotFitLeavesThePreview() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Solar);
        PlotPrintPreview& state = window->printPreview();
        // Kept from before the preview, to prove that leaving through the error path restores
        // scrolling just as a normal exit does.
        const int scrollRange = window->horizontalScrollBar()->maximum();
        preview(*window);
        // The failing switch must go from landscape to portrait, so a printer that starts in
        // portrait is switched once beforehand.
        if (state.portrait()) {
            QTest::mouseClick(button(*window, "previewOrientation"), Qt::LeftButton);
        }
        QVERIFY(state.active() && !state.portrait());
        // 2 cm a day between 8 cm margins: four days across A4 landscape, none down.
        frame.options.mmmPrint.leftMargin = 8;
        frame.options.mmmPrint.rightMargin = 8;
        frame.options.mmmPrint.widthPerDay = 200;
        // The answer is queued before the click, because the message comes up while the click is
        // being handled.
        frame.prompter.expectMessage(Answer::Ok);
        QTest::mouseClick(button(*window, "previewOrientation"), Qt::LeftButton);
        QCOMPARE(frame.prompter.messageTexts(), std::vector<std::string>{kPageTooNarrowMessage});
        QVERIFY(!state.active());
        for (const char* control : {"previewPrevious", "previewNext", "previewOrientation"}) {
            QVERIFY2(button(*window, control)->isHidden(), control);
        }
        QVERIFY(label(*window, "previewPage")->isHidden());
        QCOMPARE(window->horizontalScrollBar()->maximum(), scrollRange);

        // Settings made while a preview is shown that leave no page: an empty sheet is painted.
        frame.options.mmmPrint = {};
        preview(*window);
        QVERIFY(state.active());
        // No broadcast follows these changes, so it is the paint itself that meets the new
        // settings.
        frame.options.mmmPrint.leftMargin = 10;
        frame.options.mmmPrint.rightMargin = 10;
        frame.options.mmmPrint.widthPerDay = 200;
        const QImage image = window->viewport()->grab().toImage();
        QCOMPARE(image.pixelColor(5, image.height() - 5), QColor(192, 192, 192));
        QCOMPARE(image.pixelColor(60, 30), QColor(Qt::white));
    }

    void panelAndDayButtonsChangeTheIntraDayPages() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::IntraDay);
        PlotPrintPreview& state = window->printPreview();
        preview(*window);
        // Three panels of three days are the defaults, which the button steps below start from.
        QCOMPARE(label(*window, "previewPanels")->text(), QString("P:3"));
        QCOMPARE(label(*window, "previewDays")->text(), QString("D:3"));
        QVERIFY(button(*window, "previewMorePanels")->isVisible());
        QCOMPARE(state.pageCount(), IntraDayPageCount(frame.record, 3, 3));
        // Goes to page two so that the steps can show each change of the layout returning to page
        // one.
        QTest::mouseClick(button(*window, "previewNext"), Qt::LeftButton);

        // The steps run in order, each from the state the last one left. The final row presses
        // "fewer" at one panel and expects one again, which checks the lower limit.
        const struct {
            const char* button;
            int panels;
            int days;
        } steps[] = {
            {"previewMorePanels", 4, 3},  {"previewMoreDays", 4, 4},    {"previewFewerPanels", 3, 4},
            {"previewFewerPanels", 2, 4}, {"previewFewerPanels", 1, 4}, {"previewFewerPanels", 1, 4},
        };
        for (const auto& step : steps) {
            QTest::mouseClick(button(*window, step.button), Qt::LeftButton);
            QVERIFY(state.active());
            // The buttons write into the frame's own options through the pointer, so the choice is
            // there for later prints too.
            QCOMPARE(frame.options.dayPrint.panelsPerPage, step.panels);
            QCOMPARE(frame.options.dayPrint.daysPerPanel, step.days);
            QCOMPARE(state.currentPage(), 1);
            const int pages = IntraDayPageCount(frame.record, step.panels, step.days);
            QCOMPARE(state.pageCount(), pages);
            QCOMPARE(label(*window, "previewPage")->text(), QString("1:%1").arg(pages));
            QCOMPARE(label(*window, "previewPanels")->text(), QString("P:%1").arg(step.panels));
        }
        // Seven days a panel and five panels a page: the 52 days on two pages.
        frame.options.dayPrint = {5, 6, false, 18, 800};
        QTest::mouseClick(button(*window, "previewMoreDays"), Qt::LeftButton);
        QCOMPARE(state.pageCount(), 2);
        // Seven is the upper limit, so a further click leaves the days as they are.
        QTest::mouseClick(button(*window, "previewMoreDays"), Qt::LeftButton);
        QCOMPARE(frame.options.dayPrint.daysPerPanel, 7);
    }

    void onePageHasBothPageButtonsDisabled() {
        Frame frame;
        frame.options.dayPrint = {5, 7, false, 18, 800};
        frame.options.mmmPrint.widthPerDay = 50;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Solar);
        // All days on one page: the x axis not fixed.
        window->onBroadcast(frame::broadcast::ApplyCommand,
                            frame::BroadcastArg::withNumber(frame::command::FixedXAxis));
        preview(*window);
        QCOMPARE(window->printPreview().pageCount(), 1);
        QVERIFY(!button(*window, "previewPrevious")->isEnabled());
        QVERIFY(!button(*window, "previewNext")->isEnabled());
    }

    void printsThePagesThroughThePrintDialog() {
        vanto::testing::TempDirectory directory;
        Frame frame;
        const QString path = QString::fromStdString(directory / "printed.pdf");
        // Takes the place of the dialog: it sets up the printer as a user would and returns true
        // to go ahead. Landscape is set here so that 43 days fit a page and the solar print makes
        // two.
        frame.choosePrinter = [&path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        std::unique_ptr<PlotWindow> solar = frame.open(ViewMode::Solar);
        QCOMPARE(solar->onBroadcast(frame::broadcast::Print, frame::BroadcastArg::withNumber(0)), 0L);
        const int solarPages = pdfPages(path);
        if (solarPages == -1) {
            QSKIP("pdfinfo (poppler-utils) is not installed");
        }
        QCOMPARE(solarPages, 2);
        std::unique_ptr<PlotWindow> day = frame.open(ViewMode::IntraDay);
        // Prints over the solar PDF at the same path, so the count read next belongs to this run.
        QCOMPARE(day->onBroadcast(frame::broadcast::Print, frame::BroadcastArg::withNumber(0)), 0L);
        QCOMPARE(pdfPages(path), IntraDayPageCount(frame.record, 3, 3));
        // Neither print may have shown a message up to here.
        QVERIFY(frame.prompter.calls.empty());
        // The range the dialog chose.
        frame.choosePrinter = [&path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPrintRange(QPrinter::PageRange);
            // Both ends are included, so pages 2 to 4 make the three pages expected below.
            printer.setFromTo(2, 4);
            return true;
        };
        day->onBroadcast(frame::broadcast::Print, frame::BroadcastArg::withNumber(0));
        QCOMPARE(pdfPages(path), 3);

        // A sheet too narrow for one day column is refused with a message.
        frame.options.mmmPrint.leftMargin = 10;
        frame.options.mmmPrint.rightMargin = 10;
        frame.options.mmmPrint.widthPerDay = 200;
        frame.choosePrinter = [&path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            // A name of its own, so that the earlier PDF can't be mistaken for output of this run.
            printer.setOutputFileName(path + ".narrow.pdf");
            printer.setPageOrientation(QPageLayout::Portrait);
            return true;
        };
        frame.prompter.expectMessage(Answer::Ok);
        solar->onBroadcast(frame::broadcast::Print, frame::BroadcastArg::withNumber(0));
        QCOMPARE(frame.prompter.messageTexts(), std::vector<std::string>{kPageTooNarrowMessage});
        // The refusal has to come before painting starts on the printer, as that would create the
        // file.
        QVERIFY(!QFile::exists(path + ".narrow.pdf"));
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"
