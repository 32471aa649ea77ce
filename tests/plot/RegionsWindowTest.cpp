// Significance regions in the plot window on Qt, offscreen: a drag across
// day columns making a region through the SIGN dialog, a single click, the
// right click that edits or deletes it, the dialog's states, the Details
// dialog of a day, the close query saving the .SDF that reopens with the
// same regions, and a factor marked by a Shift drag saved to the .CFF.

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <filesystem>

#include "analysis/FactorFile.h"
#include "analysis/SignificanceFile.h"
#include "interpretation/DecisionTable.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "plot/ui/PlotWindow.h"
#include "records/DayCommentFile.h"
#include "records/RecordFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDirectory.h"

using namespace vanto;
using namespace vanto::plot;

namespace {

// The example record copied into a directory of its own, so that saving
// writes beside the copy.
struct Frame {
    // Declared first because the constructor copies the record into it, and destroyed last, after
    // the members that were loaded from it.
    vanto::testing::TempDirectory directory;
    PefRecord record;
    ScriptedPrompter prompter;
    DecisionTable table = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    // What the dialogs were shown, and what they answer.
    std::vector<SignDialogContent> signShown;
    // The answer each sign dialog gives until a test changes it: Ok with a score of 40.
    SignAnswer signAnswer{SignChoice::Ok, 40};
    std::vector<DayDetails> detailsShown;
    // An empty optional here, or in the two factor answers below, means the dialog returns no
    // answer.
    std::optional<DayDetailsAnswer> detailsAnswer;
    std::vector<FactorDialogContent> factorShown;
    std::optional<FactorDialogAnswer> factorAnswer;
    std::optional<FactorKindAnswer> kindAnswer;

    Frame() {
        vanto::testing::writeBytes(directory / "1.VDF",
                                   vanto::testing::readBytes(std::string(VANTO_DATA_DIR) + "/1.VDF"));
        QVERIFY(loadRecordFromPath(record, directory / "1.VDF").ok);
    }
    // Opening may ask questions of its own, about attached scores or a damaged comments file, so a
    // test has to queue those answers before calling this.
    std::unique_ptr<PlotWindow> open(ViewMode mode) {
        PlotWindowServices services;
        services.prompter = &prompter;
        services.decisionTable = &table;
        services.diagnostics = [](const std::string&) {};
        std::unique_ptr<PlotWindow> window = OpenPlotWindow(record, mode, services);
        // Returned before the dialogs are installed, as there is no window to take them; the tests
        // check for null themselves.
        if (!window) {
            return window;
        }
        RegionDialogs dialogs;
        // Records what was shown, then gives the answer set at that moment, so a test can change
        // it between clicks. The lambda holds this Frame's address, so the Frame must stay in
        // place while the window lives.
        dialogs.sign = [this](const SignDialogContent& content) {
            signShown.push_back(content);
            return signAnswer;
        };
        dialogs.details = [this](const DayDetails& details) {
            detailsShown.push_back(details);
            return detailsAnswer;
        };
        dialogs.factor = [this](const FactorDialogContent& content) {
            factorShown.push_back(content);
            return factorAnswer;
        };
        dialogs.factorKind = [this](const QString&) { return kindAnswer; };
        window->setRegionDialogs(std::move(dialogs));
        window->resize(1000, 700);
        window->viewport()->grab();  // a paint lays out the view for the mouse
        return window;
    }
};

// The centre of 1-based day column k, in the plot area.
QPoint column(const PlotWindow& window, int k) {
    // The layout comes from the last paint. After a resize or a scroll the window has to be
    // painted again before this point is right.
    const MaxMinMeanLayout& layout = *window.model().lastLayout();
    // With a strip of 100, columns 20 wide and no scrolling, column 3 gives 100 + 40 + 10 = 150.
    // Scrolling moves the point left by the offset.
    return {layout.leftStrip - layout.scrollOffset + layout.dayWidth * (k - 1) + layout.dayWidth / 2,
            layout.totalHeight - layout.plotHeight / 2};
}

void drag(PlotWindow& window, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(window.viewport(), Qt::LeftButton, modifiers, from);
    // Built by hand because QTest::mouseMove takes neither a held button nor modifiers, and the
    // window must see the left button down, with Shift where a factor is marked.
    QMouseEvent move(QEvent::MouseMove, to, window.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    // sendEvent delivers at once, so the move is handled before the release that ends the drag.
    QCoreApplication::sendEvent(window.viewport(), &move);
    QTest::mouseRelease(window.viewport(), Qt::LeftButton, modifiers, to);
}

// A point inside the band of an element, as the last paint stored it.
QPoint inside(const SignificanceElement& element, const PlotWindow& window) {
    // The stored rectangle is in unscrolled coordinates, so the horizontal offset is taken off to
    // get a point in the viewport. The y value needs no such change.
    const int offset = window.model().lastLayout()->scrollOffset;
    return {(element.screenRect.left + element.screenRect.right) / 2 - offset,
            (element.screenRect.top + element.screenRect.bottom) / 2};
}

// Regions and confounding factors share one list in the model, so the factors are filtered out.
// The result is a copy, which stays valid when the model changes or the window is destroyed.
std::vector<SignificanceElement> regionsOf(PlotWindow& window) {
    std::vector<SignificanceElement> regions;
    for (const SignificanceElement& element : window.model().significance()) {
        if (!isConfoundingFactorElement(element)) {
            regions.push_back(element);
        }
    }
    return regions;
}

}  // namespace

class RegionsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void dragAndSingleClickMakeRegionsThroughTheSignDialog() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        QVERIFY(window);
        // Dragged from right to left on purpose: the region must come out with its start before
        // its end.
        drag(*window, column(*window, 5), column(*window, 3));
        QCOMPARE(frame.signShown.size(), std::size_t{1});
        // A new region opens the dialog at 0 with nothing to delete yet; the 40 comes from the
        // answer.
        QCOMPARE(frame.signShown[0].score, 0);
        QVERIFY(!frame.signShown[0].deleteEnabled);
        QVERIFY(!frame.signShown[0].analysed);
        QCOMPARE(QString::fromStdString(frame.signShown[0].text), QString("  0 %"));
        auto regions = regionsOf(*window);
        QCOMPARE(regions.size(), std::size_t{1});
        // Columns count from 1, stored days from 0, and the end day is one past the last. Columns
        // 3 to 5 are days 2, 3 and 4, stored as 2 and 5.
        QCOMPARE(regions[0].startDay, std::int16_t{2});
        QCOMPARE(regions[0].endDay, std::int16_t{5});
        QCOMPARE(regions[0].score, std::int16_t{40});
        QVERIFY(window->model().significanceChanged());

        // A click without a move makes a region of one day: column 9 is stored as 8 to 9.
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, column(*window, 9));
        regions = regionsOf(*window);
        QCOMPARE(regions.size(), std::size_t{2});
        QCOMPARE(regions[1].startDay, std::int16_t{8});
        QCOMPARE(regions[1].endDay, std::int16_t{9});

        // Cancel adds nothing.
        frame.signAnswer = {SignChoice::Cancel, 70};
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, column(*window, 20));
        QCOMPARE(regionsOf(*window).size(), std::size_t{2});
    }

    void rightClickEditsAndDeletesAndAnalysedRegionsOnlyShowTheirValues() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        QVERIFY(window);
        drag(*window, column(*window, 3), column(*window, 6));
        // The right click finds a region by its screen rectangle, which painting fills in, so the
        // new region has to be painted first.
        window->viewport()->grab();
        // A copy, used from here on just for its rectangle. Changing the score doesn't move the
        // band, so the same point serves for the later clicks.
        const SignificanceElement made = regionsOf(*window).front();

        frame.signAnswer = {SignChoice::Ok, 85};
        QTest::mouseClick(window->viewport(), Qt::RightButton, {}, inside(made, *window));
        // The dialog is shown the old score of 40, and the 85 it answers is stored afterwards.
        QCOMPARE(frame.signShown.back().score, 40);
        QVERIFY(frame.signShown.back().deleteEnabled);
        QCOMPARE(QString::fromStdString(frame.signShown.back().text), QString(" 40 %"));
        QCOMPARE(regionsOf(*window).front().score, std::int16_t{85});

        // Analysed complexes: the four values, neither a new score nor deleting.
        window->model().setAnalysisDetail();
        // Sets one of the four values and leaves the other three at zero, so the text shows 2.5
        // first and then three zeros in exponent form.
        window->model().significance().front().groupDetail[0] = {1, 2.5};
        // The scripted dialog answers Delete although its button is disabled, which proves that
        // the window itself turns the answer down.
        frame.signAnswer = {SignChoice::Delete, 10};
        QTest::mouseClick(window->viewport(), Qt::RightButton, {}, inside(made, *window));
        QVERIFY(frame.signShown.back().analysed);
        QVERIFY(!frame.signShown.back().deleteEnabled);
        QCOMPARE(QString::fromStdString(frame.signShown.back().text),
                 QString("2.500000e+00 0.000000e+00 0.000000e+00 0.000000e+00"));
        QCOMPARE(regionsOf(*window).size(), std::size_t{1});
        QCOMPARE(regionsOf(*window).front().score, std::int16_t{85});

        // The Delete answer is still set. With the analysis detail off, the same click now removes
        // the region.
        window->model().setAnalysisDetail(false);
        QTest::mouseClick(window->viewport(), Qt::RightButton, {}, inside(made, *window));
        QVERIFY(regionsOf(*window).empty());
        // A right click on no region opens nothing.
        const std::size_t shown = frame.signShown.size();
        QTest::mouseClick(window->viewport(), Qt::RightButton, {}, column(*window, 30));
        QCOMPARE(frame.signShown.size(), shown);
    }

    void signDialogStates() {
        // The dialogs in this test are built directly and not run, so their controls can be
        // checked without a window or an event loop.
        SignDialogContent fresh{0, false, false, "  0 %"};
        SignDialog dialog(fresh);
        QCOMPARE(dialog.scrollBar()->minimum(), 0);
        QCOMPARE(dialog.scrollBar()->maximum(), 100);
        QVERIFY(dialog.scrollBar()->isEnabled());
        QVERIFY(!dialog.deleteButton()->isEnabled());
        dialog.scrollBar()->setValue(55);
        // The number is padded to three places, so 55 gets one leading space and 0 gets two.
        QCOMPARE(dialog.textLine()->text(), QString(" 55 %"));
        QVERIFY(dialog.textLine()->alignment() & Qt::AlignRight);

        SignDialog existing(SignDialogContent{30, true, false, " 30 %"});
        QVERIFY(existing.deleteButton()->isEnabled());
        QCOMPARE(existing.scrollBar()->value(), 30);

        SignDialog analysed(SignDialogContent{2, false, true, "1.0e+00 0 0 0"});
        QVERIFY(!analysed.scrollBar()->isEnabled());
        QVERIFY(!analysed.deleteButton()->isEnabled());
        // Disabling a scroll bar stops the user but not setValue(), so this checks that the text
        // with the analysed values isn't overwritten by a percentage.
        analysed.scrollBar()->setValue(90);
        QCOMPARE(analysed.textLine()->text(), QString("1.0e+00 0 0 0"));
    }

    void commentsRowOpensTheDetailsOfTheDay() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        QVERIFY(window);
        const MaxMinMeanLayout& layout = *window->model().lastLayout();
        QVERIFY(layout.commentsRowShown);
        // Layout heights are measured up from the bottom and widget positions down from the top,
        // hence the subtraction. The 5 puts the click just below the row's upper line.
        const QPoint day(column(*window, 4).x(), layout.totalHeight - layout.commentsRowLine + 5);
        // The answer carries the comment and whether the day is included, so this one click should
        // change both.
        frame.detailsAnswer = DayDetailsAnswer{"felt unwell", false};
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, day);
        QCOMPARE(frame.detailsShown.size(), std::size_t{1});
        // Column 4 is day index 3, and the comment below is looked up under that same index.
        const DaySummary& summary = window->model().summaries()[3];
        // The value is padded to five places: 480 would be shown with two leading spaces.
        QCOMPARE(frame.detailsShown[0].highest, text::format("%5d", summary.max));
        QCOMPARE(QString::fromStdString(frame.detailsShown[0].shiftType),
                 QString::fromStdString(std::string(dayTypeName(summary.dayType))));
        QVERIFY(!window->model().summaries()[3].included);
        const DayComment* comment = FindDayComment(frame.record, 3);
        QVERIFY(comment);
        QCOMPARE(QString::fromStdString(comment->text), QString("felt unwell"));

        // Built from the very content the window passed on, so the test also covers the step from
        // that content to the dialog's fields.
        CommentDialog dialog(frame.detailsShown[0]);
        QCOMPARE(dialog.valueOf(114), QString::fromStdString(frame.detailsShown[0].highest));
        QCOMPARE(dialog.windowTitle(), QString("Details"));
    }

    void closeQuerySavesTheRegionsAndFactorsThatReopen() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        QVERIFY(window);
        drag(*window, column(*window, 5), column(*window, 3));
        // A different score from the first region, so that a mix-up of the two would show after
        // reopening.
        frame.signAnswer = {SignChoice::Ok, 65};
        drag(*window, column(*window, 12), column(*window, 16));
        // The second value asks for the factor to be left out of the analysis, and is looked for
        // in the file further down.
        frame.kindAnswer = FactorKindAnswer{ConfoundingKind::RespiratoryTractInfection, true};
        // Shift turns the drag into a factor, which asks for its kind instead of a score. Columns
        // 20 to 23 become first day 19 and end day 23.
        drag(*window, column(*window, 20), column(*window, 23), Qt::ShiftModifier);
        QCOMPARE(window->model().factors().size() >= 1, true);

        // Cancel keeps the window; Yes saves and closes.
        frame.prompter.expectMessage(Answer::Cancel);
        // Cancel has to leave the changes pending, otherwise the second query would have nothing
        // to ask.
        QVERIFY(!window->queryClose());
        frame.prompter.expectMessage(Answer::Yes);
        QVERIFY(window->queryClose());
        QCOMPARE(QString::fromStdString(frame.prompter.calls.back().text),
                 QString("You have altered this records details, do you wish to save these changes ?"));
        QCOMPARE(QString::fromStdString(frame.prompter.calls.back().caption), QString("Significance Scores"));
        // Copied before the window is destroyed, to be compared with what the reopened one reads.
        const std::vector<SignificanceElement> saved = regionsOf(*window);
        window.reset();

        const auto sdf =
            files::readFile(significanceFilePath(frame.record, SignificanceFileKind::Significance));
        QVERIFY(sdf);
        // Reads the file on its own, so an error in saving can be told from an error in reopening.
        const FactorFileRead factors = loadFactorFile(frame.record);
        QCOMPARE(factors.status, FactorLoad::Loaded);
        QCOMPARE(factors.factors.size(), std::size_t{1});
        QCOMPARE(factors.factors[0].firstDay, std::int16_t{19});
        QCOMPARE(factors.factors[0].endDay, std::int16_t{23});
        QVERIFY(factors.factors[0].excludeInAnalysis);

        frame.prompter.expectMessage(Answer::Yes);  // "Use attached significance scores ?"
        std::unique_ptr<PlotWindow> reopened = frame.open(ViewMode::Interpreted);
        QVERIFY(reopened);
        QCOMPARE(QString::fromStdString(frame.prompter.calls.back().text),
                 QString("Use attached significance scores ?"));
        const std::vector<SignificanceElement> again = regionsOf(*reopened);
        QCOMPARE(again.size(), saved.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            QCOMPARE(again[i].startDay, saved[i].startDay);
            QCOMPARE(again[i].endDay, saved[i].endDay);
            QCOMPARE(again[i].score, saved[i].score);
            // The element type is compared as well, so a region can't come back as another kind of
            // element with the same days.
            QCOMPARE(again[i].elementType, saved[i].elementType);
        }
        // Loading regions and factors must not count as a change, or closing an untouched window
        // would ask to save.
        QVERIFY(!reopened->model().needsCloseQuery());

        // The factor reopens from its file and its dialog can discard it.
        auto factor = std::find_if(
            reopened->model().significance().begin(), reopened->model().significance().end(),
            [](const SignificanceElement& e) { return e.startDay == 19 && isConfoundingFactorElement(e); });
        QVERIFY(factor != reopened->model().significance().end());
        reopened->viewport()->grab();
        frame.factorAnswer = FactorDialogAnswer{true, true};
        // The point is worked out before the click is sent. The iterator points into the model's
        // list and isn't used once the click has removed the factor.
        QTest::mouseClick(reopened->viewport(), Qt::RightButton, {}, inside(*factor, *reopened));
        QCOMPARE(frame.factorShown.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(frame.factorShown[0].typeText),
                 QString("Respiratory tract infection"));
        QCOMPARE(QString::fromStdString(frame.factorShown[0].candidature), QString("Uncalculated"));
        QVERIFY(frame.factorShown[0].excludeInAnalysis);
        QVERIFY(std::none_of(reopened->model().factors().begin(), reopened->model().factors().end(),
                             [](const ConfoundingFactor& f) { return f.firstDay == 19; }));
        // Discarding a factor is a change to save, just like adding one.
        QVERIFY(reopened->model().needsCloseQuery());
    }

    void commentsAreSavedWithTheRecordDetailsAndReadWithTheWindow() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        QVERIFY(window);
        const MaxMinMeanLayout& layout = *window->model().lastLayout();
        // A plain point, so it stays usable after this window is gone. The reopened windows have
        // the same size and therefore the same row and column there.
        const QPoint day(column(*window, 4).x(), layout.totalHeight - layout.commentsRowLine + 5);
        // Ok with the comment as it was changes nothing worth asking about.
        frame.detailsAnswer = DayDetailsAnswer{"", true};
        // The day had no comment and stays included, so the answer equals the present state.
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, day);
        QVERIFY(!window->model().needsCloseQuery());
        frame.detailsAnswer = DayDetailsAnswer{"felt unwell", true};
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, day);
        QVERIFY(window->model().needsCloseQuery());
        frame.prompter.expectMessage(Answer::Yes);
        QVERIFY(window->queryClose());
        window.reset();
        const std::string vcf = frame.directory / "1.VCF";
        // One line for each comment: the day counted from 0, a space, the text, and CR LF. Column
        // 4 is therefore written as 3.
        QCOMPARE(QString::fromStdString(files::readFile(vcf).value_or("")), QString("3 felt unwell\r\n"));

        // The record read afresh: the window reads its comments.
        FreeDayComments(frame.record);
        std::unique_ptr<PlotWindow> reopened = frame.open(ViewMode::Interpreted);
        QVERIFY(reopened);
        // With no answer the dialog just shows the day and changes nothing.
        frame.detailsAnswer.reset();
        QTest::mouseClick(reopened->viewport(), Qt::LeftButton, {}, day);
        QCOMPARE(QString::fromStdString(frame.detailsShown.back().comment), QString("felt unwell"));
        reopened.reset();

        // A damaged file: what could be read is shown, and the whole file is
        // kept aside before the next save writes over it.
        FreeDayComments(frame.record);
        // The second line has no day number. Reading stops there, so the well-formed third line is
        // not taken in either and one comment remains.
        vanto::testing::writeBytes(vcf, "3 felt unwell\r\nnot a comment\r\n9 lost?\r\n");
        frame.prompter.expectMessage(Answer::Ok);
        std::unique_ptr<PlotWindow> damaged = frame.open(ViewMode::Interpreted);
        QVERIFY(damaged);
        // rfind with position 0 tests for a beginning, so the rest of the message is left open.
        QVERIFY(frame.prompter.messageTexts().back().rfind("Comments file corrupted\r", 0) == 0);
        QCOMPARE(frame.record.dayComments.size(), std::size_t{1});
        // Meant for the close query two steps below; the click in between asks nothing.
        frame.prompter.expectMessage(Answer::Yes);
        frame.detailsAnswer = DayDetailsAnswer{"better", true};
        QTest::mouseClick(damaged->viewport(), Qt::LeftButton, {}, day);
        QVERIFY(damaged->queryClose());
        QCOMPARE(QString::fromStdString(files::readFile(vcf).value_or("")), QString("3 better\r\n"));
        // The copy holds the file byte for byte, including the lines that couldn't be read, so
        // nothing is lost by the save.
        QCOMPARE(QString::fromStdString(files::readFile(vcf + ".damaged").value_or("")),
                 QString("3 felt unwell\r\nnot a comment\r\n9 lost?\r\n"));
        QVERIFY(frame.prompter.allAnswersUsed());
    }

    void deletingTheLastRegionEmptiesTheSavedFile() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        QVERIFY(window);
        drag(*window, column(*window, 3), column(*window, 6));
        frame.prompter.expectMessage(Answer::Yes);
        QVERIFY(window->queryClose());
        window.reset();
        const std::string sdf = significanceFilePath(frame.record, SignificanceFileKind::Significance);
        // Shows that there was something in the file first, so that the empty file further down is
        // the work of the deletion.
        QVERIFY(!files::readFile(sdf).value_or("").empty());

        frame.prompter.expectMessage(Answer::Yes);  // "Use attached significance scores ?"
        std::unique_ptr<PlotWindow> reopened = frame.open(ViewMode::Interpreted);
        QVERIFY(reopened);
        QCOMPARE(regionsOf(*reopened).size(), std::size_t{1});
        frame.signAnswer = {SignChoice::Delete, 0};
        QTest::mouseClick(reopened->viewport(), Qt::RightButton, {},
                          inside(regionsOf(*reopened)[0], *reopened));
        QVERIFY(regionsOf(*reopened).empty());
        frame.prompter.expectMessage(Answer::Yes);
        QVERIFY(reopened->queryClose());
        reopened.reset();
        // The fallback text tells a missing file from an empty one: the file must still be there,
        // with nothing in it.
        QCOMPARE(QString::fromStdString(files::readFile(sdf).value_or("missing")), QString());

        // An empty file still counts as attached scores, so opening asks again. The check that all
        // answers were used would fail if it didn't.
        frame.prompter.expectMessage(Answer::Yes);
        std::unique_ptr<PlotWindow> again = frame.open(ViewMode::Interpreted);
        QVERIFY(again);
        QVERIFY(regionsOf(*again).empty());
        QVERIFY(frame.prompter.allAnswersUsed());
    }

    void closingTheSubWindowAsksFirst() {
        Frame frame;
        QMdiArea area;
        std::unique_ptr<PlotWindow> owned = frame.open(ViewMode::Interpreted);
        QVERIFY(owned);
        // The MDI subwindow takes over ownership, so the unique_ptr has to let go or the window
        // would be deleted twice. The area is declared after the Frame and is destroyed, with the
        // window, before it.
        PlotWindow* window = owned.release();
        QMdiSubWindow* sub = area.addSubWindow(window);
        // QMdiArea sets this attribute on subwindows it creates. It is switched off so that the
        // objects still exist after a successful close.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        area.show();
        // The subwindow gives the plot a new size, so it is painted again before a column's
        // position is asked for.
        window->viewport()->grab();
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, column(*window, 4));
        QVERIFY(window->model().needsCloseQuery());
        frame.prompter.expectMessage(Answer::Cancel);
        // close() returns false when the close event is refused, which is how the Cancel answer
        // reaches the subwindow.
        QVERIFY(!sub->close());
        frame.prompter.expectMessage(Answer::No);
        QVERIFY(sub->close());
        // No closes the window and throws the region away, so no file may have been written.
        QVERIFY(!files::exists(significanceFilePath(frame.record, SignificanceFileKind::Significance)));
        QVERIFY(frame.prompter.allAnswersUsed());
    }

    void aFailedSaveKeepsTheWindowOpen() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        QVERIFY(window);
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, column(*window, 4));
        // A directory where the significance file would go: the write fails.
        std::filesystem::create_directory(
            significanceFilePath(frame.record, SignificanceFileKind::Significance));
        // Two answers in order: Yes to saving, then Ok to the message that the save failed.
        frame.prompter.expectMessages({Answer::Yes, Answer::Ok});
        QVERIFY(!window->queryClose());
        QVERIFY(frame.prompter.messageTexts().back().rfind("Unable to save", 0) == 0);
        // The region still counts as unsaved, so the user can put the cause right and close again.
        QVERIFY(window->model().needsCloseQuery());
        QCOMPARE(regionsOf(*window).size(), std::size_t{1});
    }

    void dragPastTheRightEdgeScrollsDayByDay() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Interpreted);
        QVERIFY(window);
        // Narrow enough that the days no longer fit, which gives the scroll bar a range. The paint
        // that follows brings the layout up to date.
        window->resize(500, 700);
        window->viewport()->grab();
        QScrollBar* bar = window->horizontalScrollBar();
        // The wait below needs the bar to reach 3, so the range must go further than that.
        QVERIFY(bar->maximum() > 3);
        QCOMPARE(bar->value(), 0);
        const QPoint start = column(*window, 2);
        QTest::mousePress(window->viewport(), Qt::LeftButton, {}, start);
        // Beyond the viewport's right edge by 20 pixels. A single move is sent, and the scrolling
        // must carry on while the pointer rests there.
        const QPoint beyond(window->viewport()->width() + 20, start.y());
        QMouseEvent move(QEvent::MouseMove, beyond, window->viewport()->mapToGlobal(beyond), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(window->viewport(), &move);
        // Runs the event loop while it waits, without which no scrolling would happen. It ends as
        // soon as three steps are done, or fails after three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 3, 3000);
        QTest::mouseRelease(window->viewport(), Qt::LeftButton, {}, beyond);
        const int scrolled = bar->value();
        QTest::qWait(300);
        QCOMPARE(bar->value(), scrolled);  // the scrolling stops with the button
        const std::vector<SignificanceElement> regions = regionsOf(*window);
        QCOMPARE(regions.size(), std::size_t{1});
        // The press was on column 2, before any scrolling. The start must stay with that day and
        // not with the place on the screen.
        QCOMPARE(regions[0].startDay, std::int16_t{1});
        // It ends on the last column shown at the right edge.
        const MaxMinMeanLayout& layout = *window->model().lastLayout();
        // The column counts from 1 and the end day is one past the last day, so the two numbers
        // are equal without any correction.
        QCOMPARE(int{regions[0].endDay}, dragColumnAt(layout, beyond.x(), window->viewport()->width()));
        QVERIFY(regions[0].endDay > 10);
    }

    void splicingRegionsRefuseOverlaps() {
        Frame frame;
        std::unique_ptr<PlotWindow> window = frame.open(ViewMode::Solar);
        QVERIFY(window);
        window->model().setSplicing(true);
        // With splicing on, a drag marks a stretch without asking for a score. Columns 3 to 5
        // become the pair 2 and 5.
        drag(*window, column(*window, 3), column(*window, 5));
        drag(*window, column(*window, 6), column(*window, 8));  // touches the end day only
        frame.prompter.expectMessage(Answer::Ok);
        // Columns 4 to 7 would be 3 to 7, which cuts into both stretches, so it is refused with a
        // message and the list stays at two.
        drag(*window, column(*window, 4), column(*window, 7));
        QCOMPARE(QString::fromStdString(frame.prompter.calls.back().text),
                 QString("Splice region overlaps with an existing region"));
        // The first stretch ends at 5 and the second begins there. As an end day isn't part of its
        // stretch, they touch without overlapping.
        QCOMPARE(window->model().spliceStretches(), (std::vector<std::pair<int, int>>{{2, 5}, {5, 8}}));
        QVERIFY(frame.signShown.empty());
        // Splice stretches aren't part of what is saved on closing, so they must not raise the
        // question.
        QVERIFY(!window->model().needsCloseQuery());
    }
};

QTEST_MAIN(RegionsWindowTest)
#include "RegionsWindowTest.moc"
