// Marks of the significance list on RecordingCanvas: one mark's line, end
// circles and text, and the marks of the max/min/mean view in their bands
// and display rows, on screen and in the clipboard picture.

#include <gtest/gtest.h>

#include <cmath>

#include "PlotTestRecord.h"
#include "graphics/RecordingCanvas.h"
#include "plot/MaxMinMeanView.h"
#include "plot/SignificanceMarks.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// The parameters are plain ints so that calls need no casts; the fields are 16 bits wide, so
// values must fit in that range.
SignificanceElement element(int start, int end, int type, int score) {
    SignificanceElement e;
    e.startDay = static_cast<std::int16_t>(start);
    e.endDay = static_cast<std::int16_t>(end);
    e.elementType = static_cast<std::int16_t>(type);
    e.score = static_cast<std::int16_t>(score);
    return e;
}

}  // namespace

TEST(SignificanceMarkTest, LineCirclesAndTextAboveTheLineEitherWayUp) {
    struct Case {
        Mapping mapping;
        // The line lies at y 70 and the text 3 units above it as seen: 73 where y grows upward, 67
        // where it grows downward.
        int textY;
        VerticalAlign align;
    };
    // y upward (screen view, picture) and y downward (a page mapping).
    const Case cases[] = {
        {Mapping::anisotropic({0, 0}, {1, 1}, {0, 500}, {1, -1}), 73, VerticalAlign::Bottom},
        {Mapping::identity(), 67, VerticalAlign::Bottom},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        canvas.setMapping(c.mapping);
        // The line runs at half height of the rectangle, (80 + 60) / 2 = 70, from x 100 to 160,
        // with the text centred at 130. Each end circle reaches 3 units to every side of its end
        // point, so the left one spans 97 to 103.
        DrawSignificanceMark(canvas, element(2, 5, kWorkRestWork, 40), {100, 80, 160, 60}, 3);
        const auto lines = canvas.entriesOfKind(DrawKind::Line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->points, (std::vector<Point>{{100, 70}, {160, 70}}));
        const auto circles = canvas.entriesOfKind(DrawKind::Ellipse);
        ASSERT_EQ(circles.size(), 2u);
        EXPECT_EQ(circles[0]->points, (std::vector<Point>{{97, 67}, {103, 73}}));
        EXPECT_EQ(circles[1]->points, (std::vector<Point>{{157, 67}, {163, 73}}));
        // With a null brush the circles are outlines and do not cover what lies beneath.
        EXPECT_EQ(circles[0]->state.brush.style, BrushStyle::Null);
        const DrawEntry* text = canvas.findText("40");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->points.front(), (Point{130, c.textY}));
        EXPECT_EQ(text->align, (TextAlign{HorizontalAlign::Centre, c.align}));
    }
}

TEST(SignificanceMarkTest, TextsOfComplexesRegionsAndFactors) {
    struct Case {
        int type;
        int score;
        MarkTexts texts;
        const char* expected;
    };
    // The two complexes show their score, negative ones included. The factors show a fixed text
    // instead, whatever the score: Laze with score 1 still reads "Laze". On a page that text
    // shrinks to one letter.
    const Case cases[] = {
        {kWorkRestWork, 3, MarkTexts::Plot, "3"},
        {kRestWorkRest, -1, MarkTexts::Plot, "-1"},
        {kRespiratoryTractInfection, 0, MarkTexts::Plot, "R.T.I."},
        {kLazeEffect, 1, MarkTexts::Plot, "Laze"},
        {kLearningEffect, 2, MarkTexts::Plot, "Learn"},
        {kRespiratoryTractInfection, 0, MarkTexts::Page, "R"},
        {kLazeEffect, 0, MarkTexts::Page, "Z"},
        {kLearningEffect, 0, MarkTexts::Page, "L"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(significanceMarkText(element(0, 1, c.type, c.score), c.texts), c.expected) << c.type;
    }
}

TEST(SignificanceMarkTest, ViewDrawsEachElementInItsBandAndKeepsTheBandForHitTests) {
    PefRecord record;
    addEvents(record, {{0, 8, 0, R, 205}, {0, 9, 0, R, 585}});
    DaySummaryList days;
    for (int day = 0; day < 10; ++day) {
        // Ten days, so that both elements, the later one ending at 8, lie within the day list.
        days.push_back(summary(day, DayType::Off, 500, 400, 450, 5));
    }
    SignificanceList list;
    insertElement(list, element(2, 5, kWorkRestWork, 70));
    insertElement(list, element(3, 8, kRespiratoryTractInfection, 0));  // overlaps: row 1
    MaxMinMeanInput input;
    input.summaries = &days;
    input.record = &record;
    input.statistics = computeReadingStatistics(record, false);
    input.scaleBottomValue = input.statistics.lowest;
    // The list is passed by pointer because drawing also writes to it: the screenRect values
    // checked below are read back from its elements.
    input.significance = &list;

    RecordingCanvas canvas;
    const MaxMinMeanLayout layout = drawMaxMinMean(canvas, {800, 400}, input, 0);
    const int wd = layout.dayWidth;
    // One row of marks is as high as one step of the scale, here turned into drawing units.
    const double band = layout.scaleStep * layout.unitsPerLitre;
    const DrawEntry* region = canvas.findText("70");
    const DrawEntry* factor = canvas.findText("R.T.I.");
    ASSERT_NE(region, nullptr);
    ASSERT_NE(factor, nullptr);
    // The middle of the top row, half a band below the top of the plot, with y growing upward. The
    // band is rounded before the integer halving: 40.6 would become 41 and then 20.
    const int row0Line = layout.plotHeight - static_cast<int>(std::lround(band)) / 2;
    // The end day is exclusive: the mark stops at the left edge of column 5, so its centre is
    // halfway between 2 and 5 day widths. A width of 17 would give 119 / 2 = 59 past the left
    // strip.
    EXPECT_EQ(region->points.front().x, layout.leftStrip + (2 * wd + 5 * wd) / 2);
    EXPECT_NEAR(region->points.front().y, row0Line + 3, 1);
    // The second element shares days 3 and 4 with the first, so it sits one full band lower. The
    // band is not rounded here, hence the wider tolerance.
    EXPECT_NEAR(factor->points.front().y, row0Line - band + 3, 2);
    EXPECT_EQ(factor->points.front().x, layout.leftStrip + (3 * wd + 8 * wd) / 2);
    // The bands in unscrolled client pixels, as the right click tests them.
    const SignificanceElement& first = list.front();
    EXPECT_EQ(first.screenRect.left, layout.leftStrip + 2 * wd + 1);
    EXPECT_EQ(first.screenRect.right, layout.leftStrip + 5 * wd + 1);
    // Client pixels count downward from the top, unlike the drawing units above, so the plot's top
    // edge is the total height less the plot height. The first row begins right there.
    EXPECT_EQ(first.screenRect.top, layout.totalHeight - layout.plotHeight);
    EXPECT_LT(first.screenRect.top, first.screenRect.bottom);

    // The toggle off draws no mark.
    input.options.significance = false;
    // A fresh canvas, since the first one already holds the marks and would still find "70".
    RecordingCanvas off;
    drawMaxMinMean(off, {800, 400}, input, 0);
    EXPECT_EQ(off.findText("70"), nullptr);

    // The clipboard picture draws the same marks.
    input.options.significance = true;
    RecordingCanvas picture;
    // Only the presence of the texts is checked, as the positions worked out above belong to the
    // 800 by 400 layout.
    drawMaxMinMeanPicture(picture, {1240, 1754}, input);
    EXPECT_NE(picture.findText("70"), nullptr);
    EXPECT_NE(picture.findText("R.T.I."), nullptr);
}
