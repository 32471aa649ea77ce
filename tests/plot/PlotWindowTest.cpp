// The record plot window on Qt, offscreen: opening each view of the example
// record, toggles flipping check marks and redrawing, the conversion
// commands, the zoom from a readings-row day and the right click back,
// activation greying and enabling menu items and speed-bar buttons, the
// record queries and the copy.

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>
#include <map>
#include <sstream>

#include "conversions/MiniWright.h"
#include "frame/Commands.h"
#include "interpretation/DecisionTable.h"
#include "platform/Files.h"
#include "plot/ui/PlotWindow.h"
#include "records/RecordFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDirectory.h"
#include "vanto/Cli.h"

using namespace vanto;
using namespace vanto::plot;

namespace {

// What a frame gives a plot window, recorded.
struct Frame {
    // Windows opened from one Frame share this record, so a correction made through a window can
    // be read back here.
    PefRecord record;
    ScriptedPrompter prompter;
    DecisionTable table = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    // Shared by the windows of one Frame: greying and check marks read here are those set by
    // whichever window updated them last.
    frame::CommandState commands;
    // Holds the last state reported for a command. Reading a command that was never reported
    // inserts it and gives false.
    std::map<int, bool> speedButtons;

    // A failed load marks the test as failed, but QVERIFY returns from this constructor only, so
    // the body of the test still runs.
    Frame() { QVERIFY(loadRecordFromPath(record, std::string(VANTO_DATA_DIR) + "/1.VDF").ok); }

    // The pointers and the captured this refer to members of this Frame, so it must outlive its
    // windows and stay at one address. The tests declare it first, which makes it the last local
    // to be destroyed.
    PlotWindowServices services() {
        PlotWindowServices services;
        services.prompter = &prompter;
        services.decisionTable = &table;
        services.commands = &commands;
        services.setSpeedButtonEnabled = [this](int command, bool enabled) {
            speedButtons[command] = enabled;
        };
        services.diagnostics = [](const std::string&) {};
        return services;
    }
    // The fixed size keeps layouts and click positions the same from run to run. A null window is
    // handed back as it is, for the caller to check.
    std::unique_ptr<PlotWindow> open(ViewMode mode) {
        std::unique_ptr<PlotWindow> window = OpenPlotWindow(record, mode, services());
        if (window) {
            window->resize(1000, 700);
        }
        return window;
    }
};

// Paints the window now and returns what it shows.
QImage shown(PlotWindow& window) {
    // The grab renders at once, without waiting for the event loop and even if the window was
    // never shown. Taking the viewport leaves out the scroll bars and the frame.
    return window.viewport()->grab().toImage();
}

}  // namespace

// QTest runs each private slot as a separate test. Each one builds its own Frame, so toggles,
// prompts and corrections do not carry over from one to the next.
class PlotWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensEachViewOfTheExampleRecord() {
        Frame frame;
        const QString caption = QString::fromStdString(recordCaption(frame.record));
        const struct {
            ViewMode mode;
            QString title;
            QColor background;
        } views[] = {{ViewMode::IntraDay, "Intra-Day[" + caption + "]", QColor(255, 255, 128)},
                     {ViewMode::Solar, "Solar days[" + caption + "]", Qt::white},
                     {ViewMode::Interpreted, "Day interpreted[" + caption + "]", Qt::white}};
        for (const auto& view : views) {
            std::unique_ptr<PlotWindow> window = frame.open(view.mode);
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), view.title);
            const QImage image = shown(*window);
            // The sample lies two pixels from the left edge at half height, so the views must
            // leave that spot free of drawing.
            QCOMPARE(image.pixelColor(2, image.height() / 2), view.background);
            QVERIFY(window->paintCount() > 0);
        }
        // The Intra-Day scroll runs from the first date to the page ending on
        // the last, five days a page.
        std::unique_ptr<PlotWindow> day = frame.open(ViewMode::IntraDay);
        // A span of 10 gives a maximum of 6.
        QCOMPARE(day->horizontalScrollBar()->maximum(), recordDateSpan(frame.record) - 4);
        QCOMPARE(day->horizontalScrollBar()->pageStep(), 5);
        // The bar clamps to its range, so 3 is reached only if the record's span is at least 7.
        day->horizontalScrollBar()->setValue(3);
        QCOMPARE(day->model().firstVisibleDay(), 3);
        // Fixed 17-pixel days scroll by one day a unit.
        std::unique_ptr<PlotWindow> solar = frame.open(ViewMode::Solar);
        shown(*solar);
        // The expected range is worked out from the viewport's present width, so it holds only for
        // the size the window has at this point.
        const MaxMinMeanScroll scroll = solar->model().maxMinMeanScroll(solar->viewport()->width());
        QCOMPARE(scroll.unit, 17);
        QCOMPARE(solar->horizontalScrollBar()->maximum(), scroll.maximum);
    }

    void togglesFlipCheckMarksAndRedraw() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        // These two checks pin the starting state: the toggle below is expected to turn NameOfDay
        // off, which means something only if it starts on.
        QVERIFY(frame.commands.isChecked(frame::command::NameOfDay));
        QVERIFY(!frame.commands.isChecked(frame::command::Key));
        const QImage before = shown(*window);
        const int paints = window->paintCount();

        // A handled command answers 0 and a refused one NotMe. The literal is a long because
        // QCOMPARE wants both sides of the same type.
        QCOMPARE(window->onBroadcast(frame::broadcast::ApplyCommand,
                                     frame::BroadcastArg::withNumber(frame::command::NameOfDay)),
                 0L);
        QVERIFY(!frame.commands.isChecked(frame::command::NameOfDay));
        QVERIFY(!window->model().toggles().isOn(frame::command::NameOfDay));
        const QImage after = shown(*window);
        QVERIFY(window->paintCount() > paints);
        // The grab paints by itself and so raises the paint count; the differing pixels are what
        // show that the toggle reached the drawing.
        QVERIFY(before != after);  // the day letters are gone

        // Not applicable here: nothing flips.
        QCOMPARE(window->onBroadcast(frame::broadcast::ApplyCommand,
                                     frame::BroadcastArg::withNumber(frame::command::WorkMarkers)),
                 frame::broadcast::NotMe);
        // An inactive window leaves the request to the active one.
        window->deactivate();
        window->onBroadcast(frame::broadcast::ApplyCommand,
                            frame::BroadcastArg::withNumber(frame::command::NameOfDay));
        // The first request turned the toggle from on to off. Had the inactive window taken the
        // second one, it would be on again.
        QVERIFY(!window->model().toggles().isOn(frame::command::NameOfDay));
    }

    void readingsRowClickZoomsAndRightClickReturns() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Solar);
        window->show();
        shown(*window);
        // Scrolled away from zero so that the return from the zoom has a position to restore. The
        // paint that follows brings the layout up to date with the new offset.
        window->horizontalScrollBar()->setValue(2);
        shown(*window);
        // Copied by value, since the clicks below change the view while the same point is still
        // needed.
        const MaxMinMeanLayout layout = *window->model().lastLayout();
        // The fourth visible column: day 2 + 3 = 5 of the record.
        const QPoint day(layout.leftStrip - layout.scrollOffset + (2 + 3) * layout.dayWidth + 4,
                         layout.totalHeight - layout.readingsRowLine + 4);
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, day);
        QCOMPARE(window->model().mode(), ViewMode::IntraDay);
        QVERIFY(window->model().zoomed());
        // The clicked day 5 lands in the middle of the five-day page, which shows days 3 to 7.
        QCOMPARE(window->model().firstVisibleDay(), 3);
        QCOMPARE(window->horizontalScrollBar()->value(), 3);
        QCOMPARE(window->horizontalScrollBar()->maximum(), window->model().intraDayScrollMaximum());
        // The zoom stays in the same window, yet menus and buttons must follow the view now shown,
        // as they do on activation.
        QVERIFY(!frame.commands.isEnabled(frame::command::NameOfDay));
        QVERIFY(!frame.commands.isEnabled(frame::command::Readings));
        QVERIFY(frame.commands.isEnabled(frame::command::Splicing));
        QVERIFY(frame.commands.isChecked(frame::command::Splicing));
        QCOMPARE(frame.speedButtons[frame::command::CopyPlot], false);
        // Still the max/min/mean window's white background, now with a day's readings.
        QCOMPARE(shown(*window).pixelColor(2, 2), QColor(Qt::white));

        // A left click does nothing in the Intra-Day view; a right click returns.
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, day);
        QVERIFY(window->model().zoomed());
        QTest::mouseClick(window->viewport(), Qt::RightButton, {}, QPoint(50, 50));
        QCOMPARE(window->model().mode(), ViewMode::Solar);
        QVERIFY(!window->model().zoomed());
        // The position from before the zoom comes back, not the 3 that the bar held in the
        // Intra-Day view.
        QCOMPARE(window->horizontalScrollBar()->value(), 2);
        QCOMPARE(window->model().maxMinMeanPosition(), 2);
        QVERIFY(frame.commands.isEnabled(frame::command::NameOfDay));
        QVERIFY(frame.commands.isChecked(frame::command::Readings));
        QVERIFY(!frame.commands.isChecked(frame::command::Splicing));
        QCOMPARE(frame.speedButtons[frame::command::CopyPlot], true);

        // A click outside the readings row does not zoom.
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, QPoint(day.x(), 20));
        QVERIFY(!window->model().zoomed());
    }

    void activationGreysAndEnablesMenusAndSpeedButtons() {
        Frame frame;
        QMdiArea area;
        area.resize(1200, 800);
        area.show();
        std::unique_ptr<PlotWindow> solar = frame.open(ViewMode::Solar);
        std::unique_ptr<PlotWindow> day = frame.open(ViewMode::IntraDay);
        PlotWindow* solarWindow = solar.get();
        PlotWindow* dayWindow = day.get();
        // The sub-window takes ownership of the released plot window, which is why the raw
        // pointers were saved above. The area is declared after the Frame and so is destroyed,
        // with both windows, before it.
        QMdiSubWindow* solarSub = area.addSubWindow(solar.release());
        QMdiSubWindow* daySub = area.addSubWindow(day.release());
        solarSub->show();
        daySub->show();

        // Activation goes through the area here, not through activate(), so this also covers the
        // window's response to a change of the active sub-window.
        area.setActiveSubWindow(daySub);
        QVERIFY(dayWindow->isActiveWindowOfArea());
        QVERIFY(!solarWindow->isActiveWindowOfArea());
        QVERIFY(!frame.commands.isEnabled(frame::command::ZeroYAxis));
        QVERIFY(frame.commands.isEnabled(frame::command::FirstDisplayToggle));
        QVERIFY(frame.commands.isEnabled(frame::command::Print));
        QVERIFY(!frame.commands.isEnabled(frame::command::AnalysisReport));
        QVERIFY(!frame.commands.isEnabled(frame::command::SolarMmmExport));
        QCOMPARE(frame.speedButtons[frame::command::CopyPlot], false);
        QCOMPARE(frame.speedButtons[frame::command::PrintPreview], true);
        QCOMPARE(frame.speedButtons[frame::command::AdjustedPef], false);
        // Only the active window takes a toggle.
        QCOMPARE(solarWindow->onBroadcast(frame::broadcast::ApplyCommand,
                                          frame::BroadcastArg::withNumber(frame::command::DvOfRecordMean)),
                 frame::broadcast::NotMe);

        area.setActiveSubWindow(solarSub);
        QVERIFY(solarWindow->isActiveWindowOfArea());
        QVERIFY(!dayWindow->isActiveWindowOfArea());
        QVERIFY(frame.commands.isEnabled(frame::command::ZeroYAxis));
        // Still checked: the request refused above, while this window was inactive, did not flip
        // it.
        QVERIFY(frame.commands.isChecked(frame::command::DvOfRecordMean));
        QVERIFY(!frame.commands.isEnabled(frame::command::Comments));
        QVERIFY(frame.commands.isEnabled(frame::command::SolarMmmExport));
        QVERIFY(!frame.commands.isEnabled(frame::command::InterpretedMmmExport));
        QVERIFY(!frame.commands.isEnabled(frame::command::Save));
        QVERIFY(frame.commands.isEnabled(frame::command::AnalysisReport));
        QCOMPARE(frame.speedButtons[frame::command::CopyPlot], true);
        QCOMPARE(frame.speedButtons[frame::command::AdjustedPef], true);
    }

    void recordQueriesAndTheCopy() {
        Frame frame;
        std::unique_ptr<PlotWindow> solar = frame.open(ViewMode::Solar);
        std::unique_ptr<PlotWindow> interpreted = frame.open(ViewMode::Interpreted);
        PefRecord other;
        // Sends a query with the record's address as the argument; the answer is Yes or NotMe.
        const auto ask = [](PlotWindow& window, int code, PefRecord& record) {
            return window.onBroadcast(code, frame::BroadcastArg::withRecord(&record));
        };
        // ShowsRecord asks about the record alone, while the Solar and Interpreted forms also
        // require the window to be in that view.
        QCOMPARE(ask(*solar, frame::broadcast::ShowsRecord, frame.record), frame::broadcast::Yes);
        QCOMPARE(ask(*solar, frame::broadcast::ShowsRecord, other), frame::broadcast::NotMe);
        QCOMPARE(ask(*solar, frame::broadcast::ShowsRecordSolar, frame.record), frame::broadcast::Yes);
        QCOMPARE(ask(*interpreted, frame::broadcast::ShowsRecordSolar, frame.record),
                 frame::broadcast::NotMe);
        QCOMPARE(ask(*interpreted, frame::broadcast::ShowsRecordInterpreted, frame.record),
                 frame::broadcast::Yes);
        QCOMPARE(ask(*solar, frame::broadcast::ShowsRecordInterpreted, frame.record),
                 frame::broadcast::NotMe);
        // Queries are answered by inactive windows too.
        solar->deactivate();
        QCOMPARE(ask(*solar, frame::broadcast::ShowsRecord, frame.record), frame::broadcast::Yes);

        // The copy: SVG and PNG of the page-sized picture.
        const std::unique_ptr<QMimeData> data = interpreted->pictureMimeData();
        QVERIFY(data->hasFormat("image/svg+xml"));
        QVERIFY(data->hasFormat("image/png"));
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        // The picture has its own page size, independent of the 1000 by 700 window.
        QCOMPARE(picture.size(), QSize(1240, 1754));
        QCOMPARE(interpreted->onBroadcast(frame::broadcast::CopyPlot, frame::BroadcastArg::withNumber(0)),
                 0L);
        // The clipboard may offer no data on some platforms, so its content is checked only when
        // there is some.
        if (const QMimeData* pasted = QGuiApplication::clipboard()->mimeData()) {
            QVERIFY(pasted->hasFormat("image/png"));
        }
        QVERIFY(frame.prompter.calls.empty());
    }

    void conversionCommandsWriteBesideTheRecord() {
        Frame frame;
        testing::TempDirectory directory;
        // Redirected and saved before the window opens, so that the exports land in the temporary
        // directory and not among the example data.
        frame.record.filePath = directory / "1.VDF";
        QVERIFY(SaveRecordFile(frame.record, SaveMode::RecordPath));
        std::unique_ptr<PlotWindow> solar = frame.open(ViewMode::Solar);
        QVERIFY(solar);
        // ApplyCommand is taken only by the active window, and there is no area here to activate
        // this one.
        solar->activate();
        const auto apply = [&solar](int command) {
            return solar->onBroadcast(frame::broadcast::ApplyCommand,
                                      frame::BroadcastArg::withNumber(command));
        };
        // The interpreted export is not for a solar-day window.
        QCOMPARE(apply(frame::command::InterpretedMmmExport), frame::broadcast::NotMe);
        QVERIFY(!files::exists(directory / "1.MI"));
        // The files are checked after all three commands have run: three commands leave four
        // files.
        for (int command :
             {frame::command::SolarMmmExport, frame::command::IncrementalHour, frame::command::DataExport}) {
            QCOMPARE(apply(command), 0L);
        }
        for (const char* name : {"1.MS", "1.IH", "1.CSV", "1-days.CSV"}) {
            QVERIFY2(files::exists(directory / name), name);
        }
        QVERIFY(frame.prompter.calls.empty());

        // The correction in memory rebuilds the window's days from the new values.
        const int highestBefore = frame.record.pefMaximum;
        // The two answers serve both AdjustedPef calls below, and the last check of this test
        // confirms that none is left over.
        frame.prompter.expectMessages({Answer::Yes, Answer::Ok});
        QCOMPARE(apply(frame::command::AdjustedPef), 0L);
        QCOMPARE(int(frame.record.source), int(kSourceCorrected));
        QCOMPARE(frame.record.pefMaximum, rendalCorrection(highestBefore));
        int highestDay = 0;
        for (const DaySummary& day : solar->model().summaries()) {
            highestDay = std::max(highestDay, int(day.max));
        }
        // The highest daily maximum must equal the record's new maximum; summaries left from
        // before the correction would still give the old one.
        QCOMPARE(highestDay, frame.record.pefMaximum);
        // A second correction is turned down with a message, but the command still counts as
        // handled and answers 0.
        QCOMPARE(apply(frame::command::AdjustedPef), 0L);
        QCOMPARE(QString::fromStdString(frame.prompter.calls.back().text),
                 QString("This record has already been corrected"));
        QVERIFY(frame.prompter.allAnswersUsed());
    }

    void splicingModeAsksAndShowsItsCheckMark() {
        Frame frame;
        std::unique_ptr<PlotWindow> solar = frame.open(ViewMode::Solar);
        QVERIFY(solar);
        solar->activate();
        const auto splice = [&solar] {
            return solar->onBroadcast(frame::broadcast::ApplyCommand,
                                      frame::BroadcastArg::withNumber(frame::command::Splicing));
        };
        // Answering No leaves the mode and the check mark off, though the command itself was
        // handled.
        frame.prompter.expectMessage(Answer::No);
        QCOMPARE(splice(), 0L);
        QVERIFY(!solar->model().splicing());
        QVERIFY(!frame.commands.isChecked(frame::command::Splicing));
        frame.prompter.expectMessage(Answer::Yes);
        QCOMPARE(splice(), 0L);
        QVERIFY(solar->model().splicing());
        QVERIFY(frame.commands.isChecked(frame::command::Splicing));
        QCOMPARE(QString::fromStdString(frame.prompter.calls.back().text),
                 QString("Switching to splicing mode, Ok to proceed ?"));
        // Nothing marked: switched off without a question.
        const std::size_t asked = frame.prompter.calls.size();
        QCOMPARE(splice(), 0L);
        QVERIFY(!solar->model().splicing());
        QVERIFY(!frame.commands.isChecked(frame::command::Splicing));
        QCOMPARE(frame.prompter.calls.size(), asked);
    }

    void renderCommandDrawsWhatTheWindowShows() {
        Frame frame;
        const struct {
            ViewMode mode;
            const char* view;
        } views[] = {{ViewMode::Solar, "solar"},
                     {ViewMode::Interpreted, "interpreted"},
                     {ViewMode::IntraDay, "intraday"}};
        for (const auto& view : views) {
            std::unique_ptr<PlotWindow> window = frame.open(view.mode);
            window->show();
            // Both pictures are brought to one pixel format, so that the comparison below depends
            // on the colours and not on how a PNG happens to load.
            const QImage shownImage = shown(*window).convertToFormat(QImage::Format_RGB32);
            const QString path = QDir::temp().filePath(QString("vanto-render-%1.png").arg(view.view));
            // Taken from the grabbed viewport, which can be smaller than the window, so that the
            // command draws on the same area.
            const std::string size =
                std::to_string(shownImage.width()) + "x" + std::to_string(shownImage.height());
            std::ostringstream out;
            std::ostringstream err;
            QCOMPARE(cli::run({"render", std::string(VANTO_DATA_DIR) + "/1.VDF", "--view", view.view,
                               "--size", size, "-o", path.toStdString()},
                              out, err),
                     0);
            const QImage rendered = QImage(path).convertToFormat(QImage::Format_RGB32);
            // The image is already in memory. Removing the file before the comparisons keeps a
            // failed one, which returns at once, from leaving it behind.
            QFile::remove(path);
            // Sizes are compared first, so a wrong size is reported as such and not as differing
            // pixels.
            QCOMPARE(rendered.size(), shownImage.size());
            QVERIFY2(rendered == shownImage, view.view);
        }
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(PlotWindowTest)
#include "PlotWindowTest.moc"
