// The printed pages on RecordingCanvas: how many max/min/mean pages the days
// need, where a page's columns, scale and key land, and the Intra-Day pages'
// panels.

#include <gtest/gtest.h>

#include "PlotTestRecord.h"
#include "plot/IntraDayPage.h"
#include "plot/MaxMinMeanPage.h"

using namespace vanto;
using namespace vanto::test;

namespace {

constexpr Size kA4Landscape{2970, 2100};

DaySummaryList days(int count) {
    DaySummaryList list;
    for (int day = 0; day < count; ++day) {
        list.push_back(summary(day, day % 7 < 5 ? DayType::Day : DayType::Off, 500 + day, 400, 450, 4));
    }
    return list;
}

struct PageFixture {
    DaySummaryList summaries;
    PefRecord record;
    MaxMinMeanPageInput input;

    explicit PageFixture(int dayCount) : summaries(days(dayCount)) {
        record.predictedPef = 480;
        input.summaries = &summaries;
        input.record = &record;
        input.statistics.highest = 561;
        input.statistics.lowest = 390;
    }
};

}  // namespace

TEST(MaxMinMeanPageTest, PagesAreExactlyWhatTheDaysNeed) {
    frame::MmmPrintSettings settings;
    const struct {
        int days;
        int width;
        int widthPerDay;
        bool fixed;
        int daysPerPage;
        int pages;
    } cases[] = {
        {30, 2970, 50, true, 43, 1},  // (2970 - 200 - 200 - 400) div 50
        {43, 2970, 50, true, 43, 1},  // an exact multiple: no empty last page
        {86, 2970, 50, true, 43, 2}, {87, 2970, 50, true, 43, 3},    {0, 2970, 50, true, 43, 1},
        {30, 2100, 200, true, 6, 5}, {300, 2970, 50, false, 300, 1},  // x axis not fixed: all days on one
                                                                      // page
    };
    for (const auto& c : cases) {
        settings.widthPerDay = c.widthPerDay;
        const MaxMinMeanPageCount count = mmmPageCount(c.days, c.width, settings, c.fixed);
        ASSERT_TRUE(count) << c.days;
        EXPECT_EQ(count.daysPerPage, c.daysPerPage) << c.days;
        EXPECT_EQ(count.pages, c.pages) << c.days;
    }
    // A sheet narrower than the margins, the left strip and one column.
    settings.widthPerDay = 200;
    const MaxMinMeanPageCount narrow = mmmPageCount(30, 950, settings, true);
    EXPECT_FALSE(narrow);
    EXPECT_EQ(narrow.error, kPageTooNarrowMessage);
}

TEST(MaxMinMeanPageTest, PageTwoStartsAfterTheDaysOfPageOne) {
    PageFixture fixture(50);
    const MaxMinMeanPageLayout first = mmmPageLayout(fixture.input, kA4Landscape, 1);
    const MaxMinMeanPageLayout second = mmmPageLayout(fixture.input, kA4Landscape, 2);
    EXPECT_EQ(first.firstDay, 0);
    EXPECT_EQ(first.dayCount, 43);
    EXPECT_EQ(second.firstDay, 43);
    EXPECT_EQ(second.dayCount, 7);
    EXPECT_EQ(first.plotLeft, 600);  // left margin and the 4 cm strip
    EXPECT_EQ(first.columnLeft(1), 650);
    // Characters of (50 - 20) div 2, 1.4 times as high.
    EXPECT_EQ(first.characterWidth, 15);
    EXPECT_EQ(first.characterHeight, 21);

    RecordingCanvas canvas;
    drawMaxMinMeanPage(canvas, {2970, 2100}, kA4Landscape, fixture.input, 2, 2);
    // Dates of page two begin with the 44th day, 19 April, in the first column.
    const DrawEntry* date = canvas.findText("19");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->points[0].x, 600 + 25);
    EXPECT_NE(canvas.findText("Pg:2,2;1,1 Pr:480"), nullptr);
    EXPECT_EQ(canvas.findText("7"), nullptr) << "no day of page one";
}

TEST(MaxMinMeanPageTest, ScaleFromTheRecordAndTheLitresPerCentimetre) {
    PageFixture fixture(10);
    fixture.input.options.zeroYAxisOff = false;
    fixture.input.settings.centreYAxis = false;
    MaxMinMeanPageLayout layout = mmmPageLayout(fixture.input, kA4Landscape, 1);
    EXPECT_EQ(layout.scale.top, 580);             // 20 x (561 div 20 + 1)
    EXPECT_EQ(layout.scale.bottom, 360);          // 20 x (390 div 20 - 1)
    EXPECT_DOUBLE_EQ(layout.unitsPerLitre, 5.0);  // 1 cm per 20 l/min
    EXPECT_EQ(layout.y(580) - layout.y(360), 1100);

    fixture.input.statistics.lowest = 15;  // below one step: the scale starts at 0
    EXPECT_EQ(mmmPageLayout(fixture.input, kA4Landscape, 1).scale.bottom, 0);

    fixture.input.statistics.lowest = 390;
    fixture.input.settings.fitOnYAxis = true;
    layout = mmmPageLayout(fixture.input, kA4Landscape, 1);
    EXPECT_LE(layout.plotTop + kPageStripHeight, 2100 - 200) << "plot and strip stay inside the top margin";

    RecordingCanvas canvas;
    drawMaxMinMeanPage(canvas, {2970, 2100}, kA4Landscape, fixture.input, 1, 1);
    EXPECT_NE(canvas.findText("PEF (l/m)"), nullptr);
    // The strip then reaches the top margin: the header's lines start under its caption.
    const int line = layout.characterHeight;
    const DrawEntry* variation = canvas.findText("variation");
    ASSERT_NE(variation, nullptr);
    for (const char* text : {"*Interpreted", "Pg:1,1;1,1 Pr:480"}) {
        const DrawEntry* header = canvas.findText(text);
        ASSERT_NE(header, nullptr) << text;
        EXPECT_LE(header->points[0].y, variation->points[0].y - line) << text;
    }
    fixture.input.settings.fitOnYAxis = false;
    canvas.clearEntries();
    drawMaxMinMeanPage(canvas, {2970, 2100}, kA4Landscape, fixture.input, 1, 1);
    EXPECT_NE(canvas.findText("PEF (1cm = 20 l/m)"), nullptr);
}

TEST(MaxMinMeanPageTest, KeyInTheLeftStripAndDetailsOnPaperOnly) {
    PageFixture fixture(10);
    RecordingCanvas paper;
    drawMaxMinMeanPage(paper, {2970, 2100}, kA4Landscape, fixture.input, 1, 1);
    for (const char* text : {"VANTO key :-", "Rest day", "Day", "Afternoon", "Night", "*Interpreted"}) {
        const DrawEntry* entry = paper.findText(text);
        ASSERT_NE(entry, nullptr) << text;
        EXPECT_LT(entry->points[0].x, 600) << text << " lies left of the plot";
    }
    // The key's lines stand inside its box (y up: a line's text runs down from its point).
    const MaxMinMeanPageLayout layout = mmmPageLayout(fixture.input, kA4Landscape, 1);
    for (const char* text : {"VANTO key :-", "Rest day", "Day", "Afternoon", "Night"}) {
        const DrawEntry* entry = paper.findText(text);
        EXPECT_LE(entry->points[0].y, layout.key.top) << text;
        EXPECT_GE(entry->points[0].y - layout.characterHeight, layout.key.bottom) << text;
    }
    RecordingCanvas preview;
    drawMaxMinMeanPreview(preview, {1000, 700}, kA4Landscape, fixture.input, 1, 1);
    EXPECT_NE(preview.findText("VANTO key :-"), nullptr);
    EXPECT_EQ(preview.findText("*Interpreted"), nullptr);

    fixture.input.key = false;
    paper.clearEntries();
    drawMaxMinMeanPage(paper, {2970, 2100}, kA4Landscape, fixture.input, 1, 1);
    EXPECT_EQ(paper.findText("VANTO key :-"), nullptr);
}

TEST(MaxMinMeanPageTest, BoxedFrameKeepsClearOfTheRowsAndTheValues) {
    PageFixture fixture(10);
    RecordingCanvas canvas;
    drawMaxMinMeanPage(canvas, {2970, 2100}, kA4Landscape, fixture.input, 1, 1);
    const MaxMinMeanPageLayout layout = mmmPageLayout(fixture.input, kA4Landscape, 1);
    const DrawEntry* frame = nullptr;
    for (const DrawEntry* rectangle : canvas.entriesOfKind(DrawKind::Rectangle)) {
        if (rectangle->state.pen.width == 3) {
            frame = rectangle;
        }
    }
    ASSERT_NE(frame, nullptr);
    const int frameLeft = frame->points[0].x;
    const int frameBottom = frame->points[1].y;  // y up
    EXPECT_EQ(frameLeft, layout.plotLeft - 25);
    EXPECT_EQ(frameBottom, layout.plotBottom - 25);
    // The rows under the plot start under the frame's line (a line's text runs down from its point).
    EXPECT_LT(layout.dayNameLine, frameBottom - 1);
    EXPECT_LT(layout.dateLine, layout.dayNameLine);
    // The value labels and the strip's levels end left of it.
    for (const char* text : {"380", "480", "560", "50%", "20%"}) {
        const DrawEntry* label = canvas.findText(text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->align.horizontal, HorizontalAlign::Right) << text;
        EXPECT_LT(label->points[0].x, frameLeft - 1) << text;
    }
}

TEST(IntraDayPageTest, PageCountFromPanelsOfDays) {
    PefRecord record;
    // First event 5 March 14:00 (day -2 of the base), last 25 March 09:00:
    // 21 days from midnight, seven panels of three days.
    addEvents(record, {{-2, 14, 0, EventKind::Reading, 400}, {18, 9, 0, EventKind::Reading, 410}});
    EXPECT_EQ(intraDayPanelCount(record, 3), 7);
    EXPECT_EQ(IntraDayPageCount(record, 3, 3), 3);
    EXPECT_EQ(IntraDayPageCount(record, 1, 3), 7);
    EXPECT_EQ(IntraDayPageCount(record, 5, 7), 1);
    EXPECT_EQ(IntraDayPageCount(PefRecord{}, 3, 3), 0);

    // The printout walks the range it is given, one page a call.
    IntraDayPageInput input;
    input.record = &record;
    IntraDayPrintout printout(input);
    EXPECT_EQ(printout.pageCount(), 3);
    printout.beginDocument(2, 3);
    RecordingCanvas canvas;
    int printed = 0;
    while (printout.hasNextPage()) {
        canvas.clearEntries();
        printout.printPage(canvas, {2970, 2100}, {2970, 2100});
        ++printed;
        if (printed == 1) {
            EXPECT_EQ(canvas.findTextsContaining("-Mar-94").front()->text, "Mon 14-Mar-94");
        }
    }
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(printout.currentPage(), 4);
}

TEST(IntraDayPageTest, PanelsFollowFromTheFirstEventsMidnight) {
    PefRecord record;
    record.predictedPef = 400;
    addEvents(record, {{-2, 14, 0, EventKind::Reading, 400},
                       {-1, 7, 0, EventKind::StartOfWork},
                       {-1, 15, 0, EventKind::EndOfWork},
                       {10, 8, 0, EventKind::Reading, 900},
                       {18, 9, 0, EventKind::Reading, 410}});
    IntraDayPageInput input;
    input.record = &record;
    const Size portrait{2100, 2970};
    RecordingCanvas canvas;
    DrawIntraDayPage(canvas, portrait, portrait, false, 1, input);
    const std::vector<std::string> texts = canvas.texts();
    std::vector<std::string> dates;
    for (const std::string& text : texts) {
        if (text.find("-Mar-94") != std::string::npos) {
            dates.push_back(text);
        }
    }
    ASSERT_EQ(dates.size(), 9u);
    EXPECT_EQ(dates.front(), "Sat 05-Mar-94");
    EXPECT_EQ(dates[3], "Tues 08-Mar-94");
    EXPECT_EQ(dates.back(), "Sun 13-Mar-94");
    canvas.clearEntries();
    DrawIntraDayPage(canvas, portrait, portrait, false, 2, input);
    ASSERT_NE(canvas.findTextsContaining("-Mar-94").size(), 0u);
    EXPECT_EQ(canvas.findTextsContaining("-Mar-94").front()->text, "Mon 14-Mar-94");

    // Page 1: predicted lines at 100, 75, 50 and 25 per cent, black pens of 1.
    canvas.clearEntries();
    DrawIntraDayPage(canvas, portrait, portrait, false, 1, input);
    int dashed = 0;
    for (const DrawEntry* line : canvas.entriesOfKind(DrawKind::Line)) {
        if (line->state.pen.style == PenStyle::DashDotDot) {
            ++dashed;
        }
    }
    EXPECT_EQ(dashed, 3) << "one 50 % line in each of the three panels";
}

TEST(MaxMinMeanPageTest, SignificanceMarksInTheirRowsOnTheirPages) {
    PageFixture fixture(50);
    SignificanceList marks;
    SignificanceElement element;
    element.score = 88;
    element.startDay = 40;  // days 40 to 45: page one ends after day 42
    element.endDay = 46;
    element.displayRow = 1;
    marks.push_back(element);
    fixture.input.significance = &marks;
    const MaxMinMeanPageLayout first = mmmPageLayout(fixture.input, kA4Landscape, 1);
    const MaxMinMeanPageLayout second = mmmPageLayout(fixture.input, kA4Landscape, 2);
    // One row per 20 l/min below the top of the scale, 50 units lower.
    const int line = roundToNearest(first.unitsPerLitre * (first.scale.top - first.scale.bottom - 20)) +
                     first.plotBottom - 50;
    // Page one: from day 40 to the page's edge, the score in a box two days
    // wide at the start and a circle at the edge where the mark goes on.
    // Page two: from the plot's left edge, without a box.
    const struct {
        int page;
        int left;
        int right;
        bool box;
        bool circle;
    } cases[] = {
        {1, first.columnLeft(40), first.columnLeft(43), true, true},
        {2, second.columnLeft(0), second.columnLeft(3), false, false},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        drawMaxMinMeanPage(canvas, {2970, 2100}, kA4Landscape, fixture.input, c.page, 2);
        const std::vector<const DrawEntry*> lines =
            entriesWhere(canvas, DrawKind::Line, [&](const DrawEntry& entry) {
                return entry.points[0] == Point{c.left, line} && entry.points[1] == Point{c.right, line};
            });
        EXPECT_EQ(lines.size(), 1u) << c.page;
        const DrawEntry* score = canvas.findText("88");
        ASSERT_EQ(score != nullptr, c.box) << c.page;
        if (c.box) {
            EXPECT_EQ(score->points[0].x, c.left + first.dayWidth) << c.page;
        }
        const std::vector<const DrawEntry*> circles = entriesWhere(
            canvas, DrawKind::Ellipse,
            [&](const DrawEntry& entry) { return (entry.points[0].x + entry.points[1].x) / 2 == c.right; });
        EXPECT_EQ(circles.size(), c.circle ? 1u : 0u) << c.page;
    }
    fixture.input.options.significance = false;
    RecordingCanvas hidden;
    drawMaxMinMeanPage(hidden, {2970, 2100}, kA4Landscape, fixture.input, 1, 2);
    EXPECT_EQ(hidden.findText("88"), nullptr);
}
