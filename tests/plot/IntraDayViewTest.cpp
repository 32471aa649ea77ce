// Geometry of the Intra-Day view: scale and ticks, scrolling, the hatch of
// each shift class, sleep, readings and day labels.

#include <gtest/gtest.h>

#include <algorithm>

#include "PlotTestRecord.h"
#include "graphics/RecordingCanvas.h"
#include "plot/IntraDayView.h"

using namespace vanto;
using namespace vanto::test;

namespace {

constexpr Size kClient{1008, 600};  // H = 600: the plot starts at y 60

struct Drawn {
    RecordingCanvas canvas;
    explicit Drawn(const PefRecord& record, int position = 0) {
        drawIntraDay(canvas, kClient,
                     IntraDayInput{&record, position, computeReadingStatistics(record, false)});
    }
};

std::vector<const DrawEntry*> filled(const RecordingCanvas& canvas, BrushStyle style) {
    return entriesWhere(canvas, DrawKind::Rectangle,
                        [style](const DrawEntry& e) { return e.state.brush.style == style; });
}

// The day labels are the page's only left-aligned texts.
std::vector<const DrawEntry*> dayLabels(const RecordingCanvas& canvas) {
    std::vector<const DrawEntry*> labels;
    for (const DrawEntry* text : canvas.entriesOfKind(DrawKind::Text)) {
        if (text->align.horizontal == HorizontalAlign::Left) {
            labels.push_back(text);
        }
    }
    return labels;
}

}  // namespace

TEST(IntraDayScaleTest, RoundsOutToTwentiesAndTicksEveryTwenty) {
    EXPECT_EQ(intraDayScale(205, 590), (PefScale{180, 600}));
    EXPECT_EQ(intraDayScale(200, 600), (PefScale{180, 620}));
    EXPECT_EQ(intraDayScale(19, 39), (PefScale{-20, 40}));

    PefRecord record;
    addEvents(record, {{0, 8, 0, R, 205}, {0, 12, 0, R, 590}});
    const Drawn canvasDrawn(record);
    const RecordingCanvas& canvas = canvasDrawn.canvas;
    std::vector<std::string> values;
    for (const DrawEntry* text : canvas.entriesOfKind(DrawKind::Text)) {
        if (text->align.horizontal == HorizontalAlign::Right) {
            values.push_back(text->text);
        }
    }
    ASSERT_EQ(values.size(), 22u);
    EXPECT_EQ(values.front(), "180");
    EXPECT_EQ(values.back(), "600");
    // 180 at the plot's bottom (H div 10), 600 at H - H div 10; the value
    // stands 3 units above its tick.
    const DrawEntry* bottom = canvas.findText("180");
    const DrawEntry* top = canvas.findText("600");
    EXPECT_EQ(bottom->points[0].y, 60 + 3);
    EXPECT_EQ(top->points[0].y, 540 + 3);
    // The frame spans the five days from the scale top to just under the plot.
    const DrawEntry& frame = canvas.entries().front();
    ASSERT_EQ(frame.kind, DrawKind::Rectangle);
    EXPECT_EQ(frame.points, (std::vector<Point>{{1440, 540}, {8640, 59}}));
}

TEST(IntraDayScrollTest, PositionsReachTheLastDate) {
    // Ten whole days: positions 0 to 6.
    PefRecord tenDays;
    addEvents(tenDays, {{0, 8, 0, R, 400}, {10, 8, 0, R, 400}});
    EXPECT_EQ(RecordDuration(tenDays), 10);
    EXPECT_EQ(IntraDayScrollMaximum(tenDays), 6);

    // The last event earlier in its day than the first: nine whole days, but
    // the last page must still end on the last date.
    PefRecord lateStart;
    addEvents(lateStart, {{0, 22, 0, R, 400}, {10, 7, 0, R, 400}});
    EXPECT_EQ(RecordDuration(lateStart), 9);
    EXPECT_EQ(IntraDayScrollMaximum(lateStart), 6);
    EXPECT_EQ(*firstVisibleDate(lateStart, 6) + kIntraDayDays - 1, baseDay() + 10);

    for (int position : {0, 1, 2, 6}) {
        EXPECT_EQ(*firstVisibleDate(tenDays, position), baseDay() + position) << position;
    }
    // A short record does not scroll.
    PefRecord twoDays;
    addEvents(twoDays, {{0, 8, 0, R, 400}, {2, 8, 0, R, 400}});
    EXPECT_EQ(IntraDayScrollMaximum(twoDays), 0);
    // The zoom puts a date in the middle, within the range.
    EXPECT_EQ(intraDayPositionCentredOn(tenDays, baseDay() + 5), 3);
    EXPECT_EQ(intraDayPositionCentredOn(tenDays, baseDay() + 1), 0);
    EXPECT_EQ(intraDayPositionCentredOn(tenDays, baseDay() + 10), 6);
}

TEST(IntraDayPeriodsTest, WorkIsHatchedByShiftClass) {
    struct Case {
        int startHour;
        int endDay;
        int endHour;
        BrushStyle hatch;
        Colour colour;
    };
    const Case cases[] = {
        {8, 1, 16, BrushStyle::ForwardDiagonal, Colour::rgb(0, 255, 255)},    // day shift
        {14, 1, 22, BrushStyle::BackwardDiagonal, Colour::rgb(164, 164, 0)},  // afternoon
        {22, 2, 6, BrushStyle::DiagonalCross, Colour::rgb(128, 128, 128)},    // night
    };
    for (const Case& c : cases) {
        PefRecord record;
        addEvents(record, {{0, 8, 0, R, 400},
                           {1, c.startHour, 0, Start},
                           {1, c.startHour, 30, R, 420},
                           {c.endDay, c.endHour, 0, End},
                           {3, 8, 0, R, 410}});
        const Drawn canvasDrawn(record);
        const RecordingCanvas& canvas = canvasDrawn.canvas;
        const auto hatched = filled(canvas, c.hatch);
        ASSERT_EQ(hatched.size(), 1u) << c.startHour;
        const DrawEntry& period = *hatched.front();
        EXPECT_EQ(period.state.brush.colour, c.colour);
        EXPECT_EQ(period.state.pen.style, PenStyle::Null);
        // From the start to the end of work, from 2 under the scale top down
        // to the plot's bottom.
        const int top = period.points[0].y;
        EXPECT_EQ(period.points, (std::vector<Point>{{1440 + 1440 + c.startHour * 60, top},
                                                     {1440 + c.endDay * 1440 + c.endHour * 60, 60}}));
    }
}

TEST(IntraDayPeriodsTest, PeriodsBeginningBeforeTheStretchAreNotDrawn) {
    PefRecord record;
    addEvents(record, {{0, 6, 0, R, 400},
                       {0, 22, 0, Start},
                       {0, 23, 0, Bed},
                       {1, 6, 0, End},
                       {1, 7, 0, Wake},
                       {1, 7, 5, R, 420},
                       {4, 8, 0, R, 410}});
    EXPECT_EQ(filled(Drawn(record, 0).canvas, BrushStyle::DiagonalCross).size(), 1u);
    const Drawn fromSecondDayDrawn(record, 1);
    const RecordingCanvas& fromSecondDay = fromSecondDayDrawn.canvas;
    EXPECT_TRUE(filled(fromSecondDay, BrushStyle::DiagonalCross).empty());
    // Only the frame is a white solid rectangle: no sleep shade either.
    const auto solids = filled(fromSecondDay, BrushStyle::Solid);
    EXPECT_EQ(std::count_if(solids.begin(), solids.end(),
                            [](const DrawEntry* e) { return e->state.brush.colour == kSleepShade; }),
              0);
}

TEST(IntraDayPeriodsTest, SleepIsShadedInsideBedAndWaking) {
    PefRecord record;
    addEvents(record, {{0, 21, 0, R, 400}, {0, 22, 30, Bed}, {1, 6, 30, Wake}, {1, 6, 40, R, 380}});
    const Drawn canvasDrawn(record);
    const RecordingCanvas& canvas = canvasDrawn.canvas;
    const auto solids = filled(canvas, BrushStyle::Solid);
    auto sleep = std::find_if(solids.begin(), solids.end(),
                              [](const DrawEntry* e) { return e->state.brush.colour == kSleepShade; });
    ASSERT_NE(sleep, solids.end());
    EXPECT_EQ((*sleep)->points[0].x, 1440 + 22 * 60 + 30 + 2);
    EXPECT_EQ((*sleep)->points[1].x, 1440 + 1440 + 6 * 60 + 30 - 2);
}

TEST(IntraDayReadingsTest, JoinedAndMarkedAtTheirTimes) {
    PefRecord record;
    addEvents(record, {{0, 7, 0, R, 400}, {0, 7, 10, Wake}, {0, 12, 0, R, 500}, {1, 6, 0, R, 450}});
    const Drawn canvasDrawn(record);
    const RecordingCanvas& canvas = canvasDrawn.canvas;
    const auto lines = canvas.entriesOfKind(DrawKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines.front()->points.size(), 3u);
    EXPECT_EQ(lines.front()->points[0].x, 1440 + 7 * 60);
    EXPECT_EQ(lines.front()->points[2].x, 1440 + 1440 + 6 * 60);
    const auto marks = canvas.entriesOfKind(DrawKind::Ellipse);
    ASSERT_EQ(marks.size(), 3u);
    // 29 minutes either side, H div 120 up and down, filled dark grey.
    const Rect mark = Rect::fromCorners(marks[1]->points[0], marks[1]->points[1]).normalized();
    EXPECT_EQ(mark.width(), 58);
    EXPECT_EQ(mark.height(), 2 * (600 / 120));
    EXPECT_EQ(marks[1]->state.brush, Brush::solid(kReadingMark));
}

TEST(IntraDayLabelsTest, FiveDatesFromTheFirstDrawnEvent) {
    PefRecord record;
    addEvents(record, {{0, 8, 0, R, 400}, {2, 9, 0, R, 420}, {9, 8, 0, R, 410}});
    // Position 1 starts on Tuesday 8 March, but its first event is on the
    // Wednesday: the labels run from there, each at its own midnight.
    const Drawn canvasDrawn(record, 1);
    const RecordingCanvas& canvas = canvasDrawn.canvas;
    const std::vector<const DrawEntry*> labels = dayLabels(canvas);
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[0]->text, "Weds 09-Mar-94");
    EXPECT_EQ(labels[0]->points[0], (Point{1440 + 1440, 58}));
    EXPECT_EQ(labels[4]->text, "Sun 13-Mar-94");
    EXPECT_EQ(labels[4]->state.backgroundMode, BackgroundMode::Transparent);

    // Nothing at all past the last event.
    PefRecord single;
    addEvents(single, {{0, 8, 0, R, 400}});
    EXPECT_TRUE(Drawn(single, 3).canvas.entries().empty());
}

TEST(IntraDayLabelsTest, FiveDaysWithoutEventsInsideTheRecordShowTheirOwnDates) {
    // A record that stops for a fortnight: the pages inside the gap have
    // events after them but none of their own. They show the empty frame,
    // the axis and the five dates they cover.
    PefRecord record;
    addEvents(record, {{0, 8, 0, R, 400}, {20, 8, 0, R, 420}});
    const Drawn canvasDrawn(record, 8);
    const RecordingCanvas& canvas = canvasDrawn.canvas;
    const std::vector<const DrawEntry*> labels = dayLabels(canvas);
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[0]->text, "Tues 15-Mar-94");
    EXPECT_EQ(labels[0]->points[0], (Point{1440, 58}));
    EXPECT_EQ(labels[4]->text, "Sat 19-Mar-94");
    EXPECT_NE(canvas.findText("400"), nullptr);
    EXPECT_TRUE(canvas.entriesOfKind(DrawKind::Ellipse).empty());
}

// "Key" on: the readings, the hatch of each shift and the sleep shading are
// named in a box at the plot's top right.
TEST(IntraDayKeyTest, KeyNamesReadingsShiftsAndSleepOnlyWhenOn) {
    PefRecord record;
    addEvents(record, {{0, 8, 0, R, 400}, {0, 12, 0, R, 420}});
    for (bool key : {false, true}) {
        RecordingCanvas canvas;
        drawIntraDay(canvas, kClient,
                     IntraDayInput{&record, 0, computeReadingStatistics(record, false), key});
        for (const char* caption :
             {"PEF readings", "Day shift", "Afternoon shift", "Night shift", "Asleep"}) {
            const DrawEntry* text = canvas.findText(caption);
            ASSERT_EQ(text != nullptr, key) << caption;
            if (text) {
                // Inside the plot's right end (8640 of 10 080 logical units) and its top (y 60).
                EXPECT_LT(text->devicePoints().front().x, kClient.width * 8640 / 10080) << caption;
                EXPECT_GT(text->devicePoints().front().y, 60) << caption;
            }
        }
    }
}
