// Geometry of the max/min/mean view on RecordingCanvas: the PEF scale and
// axis, day width and scrolling, the hatch per day type, days without
// readings breaking the lines, the marks of the comments row, the predicted
// line, date rows, the DV strip and the readings-row click.

#include <gtest/gtest.h>

#include <algorithm>

#include "PlotTestRecord.h"
#include "graphics/RecordingCanvas.h"
#include "plot/MaxMinMeanView.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// th 11, cw 6, row height 15 with the recording canvas's fixed metrics.
constexpr Size kClient{800, 400};

struct View {
    PefRecord record;
    DaySummaryList days;
    MaxMinMeanInput input;
    RecordingCanvas canvas;
    MaxMinMeanLayout layout;

    explicit View(DaySummaryList summaries, int highest = 585, int lowest = 205)
        : days(std::move(summaries)) {
        addEvents(record, {{0, 8, 0, R, lowest}, {0, 9, 0, R, highest}});
        input.summaries = &days;
        input.record = &record;
        input.statistics = computeReadingStatistics(record, false);
        input.scaleBottomValue = input.statistics.lowest;
    }
    const MaxMinMeanLayout& draw(int position = 0) {
        canvas.clearEntries();
        layout = drawMaxMinMean(canvas, kClient, input, position);
        return layout;
    }
    std::vector<const DrawEntry*> linesWithPen(PenStyle style) const {
        return entriesWhere(canvas, DrawKind::Line,
                            [style](const DrawEntry& e) { return e.state.pen.style == style; });
    }
};

DaySummaryList week(int days, DayType type = DayType::Off) {
    DaySummaryList list;
    for (int day = 0; day < days; ++day) {
        list.push_back(summary(day, type, 500, 400, 450, 5));
    }
    return list;
}

}  // namespace

TEST(MaxMinMeanScaleTest, RoundsToTwentiesWithAxisValues) {
    EXPECT_EQ(maxMinMeanScale(585, 205, false), (PefScale{180, 600}));
    EXPECT_EQ(maxMinMeanScale(600, 15, false), (PefScale{0, 620}));  // never below 0
    EXPECT_EQ(maxMinMeanScale(585, 205, true), (PefScale{0, 600}));  // "Zero Y-Axis" off

    View view(week(3));
    const MaxMinMeanLayout& layout = view.draw();
    EXPECT_EQ(layout.scale, (PefScale{180, 600}));
    // Values right-aligned in four characters from x0 - 6 cw, 3 above each tick.
    const auto values = entriesWhere(view.canvas, DrawKind::Text, [&](const DrawEntry& e) {
        return e.align.horizontal == HorizontalAlign::Right && e.points[0].x == layout.leftStrip - 2 * 6;
    });
    ASSERT_EQ(values.size(), 22u);
    EXPECT_EQ(values.front()->text, "180");
    EXPECT_EQ(values.front()->points[0].y, layout.bottomArea + 3);
    EXPECT_EQ(values.back()->text, "600");
    EXPECT_EQ(values.back()->points[0].y, layout.plotHeight + 3);

    view.input.options.zeroYAxisOff = true;
    EXPECT_EQ(view.draw().scale.bottom, 0);
}

TEST(MaxMinMeanLayoutTest, FixedDayWidthScrollsAndFittedDoesNot) {
    EXPECT_EQ(maxMinMeanScrollSetUp(800, 100, 6, true).unit, 17);
    EXPECT_EQ(maxMinMeanScrollSetUp(800, 100, 6, true).maximum, 100 + 5 - 800 / 17);
    EXPECT_EQ(maxMinMeanScrollSetUp(800, 100, 6, false).unit, (800 - 102) / 100);
    EXPECT_EQ(maxMinMeanScrollSetUp(800, 100, 6, false).maximum, 0);

    View view(week(100));
    EXPECT_EQ(view.draw().dayWidth, 17);
    view.input.options.fixedXAxis = false;
    EXPECT_EQ(view.draw().dayWidth, 6);

    // A record that fits the window at 17 pixels a day is widened to fill it
    // and does not scroll; one that just does not fit keeps 17 and scrolls.
    const struct {
        int days;
        int dayWidth;
        int maximum;
    } fixedCases[] = {{5, (800 - 102) / 5, 0}, {41, 17, 0}, {42, 17, 42 + 5 - 800 / 17}, {100, 17, 58}};
    for (const auto& c : fixedCases) {
        const MaxMinMeanScroll scroll = maxMinMeanScrollSetUp(800, c.days, 6, true);
        EXPECT_EQ(scroll.unit, c.dayWidth) << c.days;
        EXPECT_EQ(scroll.maximum, c.maximum) << c.days;
        View shortView(week(c.days));
        EXPECT_EQ(shortView.draw().dayWidth, c.dayWidth) << c.days;
    }

    // Rows, day letters, dates and a strip: the vertical values they fix.
    const MaxMinMeanLayout& layout = view.draw();
    EXPECT_EQ(layout.leftStrip, 17 * 6);
    EXPECT_EQ(layout.bottomArea, 11 + 4 + 3 * 11 + 15 + 15);
    EXPECT_EQ(layout.stripHeight, 36);
    EXPECT_EQ(layout.plotHeight, 400 - 36 - 6);
    EXPECT_EQ(layout.y(600), layout.plotHeight);
}

TEST(MaxMinMeanColumnsTest, WorkDaysAreHatchedByType) {
    View view({summary(0, DayType::Day, 500, 400, 450, 5), summary(1, DayType::Afternoon, 500, 400, 450, 5),
               summary(2, DayType::Night, 500, 400, 450, 5), summary(3, DayType::Off, 500, 400, 450, 5),
               summary(4, DayType::Blank, 0, 0, 0, 0)});
    const MaxMinMeanLayout& layout = view.draw();
    const auto hatched = entriesWhere(view.canvas, DrawKind::Rectangle,
                                      [](const DrawEntry& e) { return e.state.brush.isHatch(); });
    ASSERT_EQ(hatched.size(), 3u);
    const BrushStyle expected[] = {BrushStyle::ForwardDiagonal, BrushStyle::BackwardDiagonal,
                                   BrushStyle::DiagonalCross};
    for (int column = 0; column < 3; ++column) {
        const DrawEntry& fill = *hatched[static_cast<std::size_t>(column)];
        EXPECT_EQ(fill.state.brush.style, expected[column]);
        EXPECT_EQ(fill.state.pen.style, PenStyle::Null);
        EXPECT_EQ(fill.points,
                  (std::vector<Point>{{layout.columnLeft(column) + 1, layout.y(600) - 1},
                                      {layout.columnLeft(column) + layout.dayWidth, layout.bottomArea}}));
    }
}

TEST(MaxMinMeanColumnsTest, DayWithoutReadingsBreaksTheLines) {
    View view({summary(0, DayType::Off, 500, 400, 450, 5), summary(1, DayType::Off, 520, 420, 470, 5),
               summary(2, DayType::Blank, 0, 0, 0, 0), summary(3, DayType::Off, 480, 380, 430, 4)});
    const MaxMinMeanLayout& layout = view.draw();
    // "Maximum" is dotted, "Minimum" dash-dot-dot: one segment each, from
    // day 0 to day 1; nothing reaches the blank day or leaves it.
    const auto maximum = view.linesWithPen(PenStyle::Dot);
    ASSERT_EQ(maximum.size(), 1u);
    const int half = layout.dayWidth / 2;
    EXPECT_EQ(maximum[0]->points, (std::vector<Point>{{layout.columnLeft(0) + half, layout.y(500)},
                                                      {layout.columnLeft(1) + half, layout.y(520)}}));
    EXPECT_EQ(view.linesWithPen(PenStyle::DashDotDot).size(), 1u);
    // Mean bars on the days with readings only, plus the step up to day 1.
    const auto mean = entriesWhere(view.canvas, DrawKind::Line, [&](const DrawEntry& e) {
        return e.state.pen.style == PenStyle::Solid && e.state.pen.colour == Colour::black() &&
               e.points[0].y == e.points[1].y && e.points[0].x - e.points[1].x == layout.dayWidth;
    });
    ASSERT_EQ(mean.size(), 3u);
    EXPECT_EQ(mean[2]->points[1], (Point{layout.columnLeft(3), layout.y(430)}));

    // A first day without readings still gets its mean bar, at the value 0.
    View blankFirst({summary(0, DayType::Blank, 0, 0, 0, 0), summary(1, DayType::Off, 500, 400, 450, 5)});
    const MaxMinMeanLayout& second = blankFirst.draw();
    const auto bars = entriesWhere(blankFirst.canvas, DrawKind::Line, [&](const DrawEntry& e) {
        return e.points[0] == Point{second.columnLeft(0) + second.dayWidth, second.y(0)};
    });
    EXPECT_EQ(bars.size(), 1u);
    EXPECT_TRUE(blankFirst.linesWithPen(PenStyle::Dot).empty());
}

TEST(MaxMinMeanRowsTest, CountsAndSubstitutedWakingReadingMark) {
    DaySummaryList days = week(3);
    View view(days);
    view.days[0].firstReadingOnWaking = true;
    view.days[1].firstReadingOnWaking = true;
    view.days[1].wakingReading = view.record.events.begin();
    const MaxMinMeanLayout& layout = view.draw();
    // On the comment line: "w" for day 0, "W" instead of it for day 1 (the
    // Wednesday's day letter "w" stands lower, in the day-letter row).
    const int commentLine = layout.bottomArea - 4 - 3 * 11 - 11 - (11 + 5);
    const auto marks = entriesWhere(view.canvas, DrawKind::Text,
                                    [&](const DrawEntry& e) { return e.points[0].y == commentLine; });
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->text, "w");
    EXPECT_EQ(marks[0]->points[0].x, layout.columnLeft(0) + 4);
    EXPECT_EQ(marks[1]->text, "W");
    EXPECT_EQ(marks[1]->points[0].x, layout.columnLeft(1) + 4);
    // Captions of both rows, and each day's count right-aligned in 2 characters.
    EXPECT_NE(view.canvas.findText("Readings"), nullptr);
    EXPECT_NE(view.canvas.findText("Comments"), nullptr);
    const auto counts = entriesWhere(view.canvas, DrawKind::Text, [&](const DrawEntry& e) {
        return e.text == "5" && e.align.horizontal == HorizontalAlign::Right;
    });
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[2]->points[0], (Point{layout.columnLeft(2) + 4 + 12, layout.bottomArea - 4 - 33 - 11}));
}

TEST(MaxMinMeanLinesTest, PredictedPefOnlyStrictlyInsideTheScale) {
    const struct {
        int predicted;
        bool drawn;
    } cases[] = {{180, false}, {600, false}, {520, true}, {0, false}};
    for (const auto& c : cases) {
        View view(week(4));
        view.record.predictedPef = static_cast<std::int16_t>(c.predicted);
        const MaxMinMeanLayout& layout = view.draw();
        const auto dashed = view.linesWithPen(PenStyle::Dash);
        ASSERT_EQ(dashed.size(), c.drawn ? 1u : 0u) << c.predicted;
        if (c.drawn) {
            EXPECT_EQ(dashed[0]->points,
                      (std::vector<Point>{{layout.leftStrip + 1, layout.y(520)},
                                          {layout.leftStrip + 4 * layout.dayWidth - 1, layout.y(520)}}));
        }
        view.input.options.predictedPef = false;
        view.draw();
        EXPECT_TRUE(view.linesWithPen(PenStyle::Dash).empty());
    }
}

TEST(MaxMinMeanDatesTest, MonthLabelAndYearOnTheFirstOfJanuary) {
    DaySummaryList days = week(3);
    days[0].span = {1994, 12, 31, 8, 0, 0};
    days[1].span = {1995, 1, 1, 8, 0, 0};
    days[2].span = {1995, 1, 2, 8, 0, 0};
    View view(days);
    const MaxMinMeanLayout& layout = view.draw();
    const DrawEntry* month = view.canvas.findText(" Jan ");
    ASSERT_NE(month, nullptr);
    const int dateLine = layout.bottomArea - (11 + 1);
    EXPECT_EQ(month->points[0], (Point{layout.columnLeft(1) + 1, dateLine - 2 * 11 + 2}));
    const DrawEntry* year = view.canvas.findText("1995");
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->points[0].x, layout.columnLeft(1) + 6 * 6 + 1 + 7 * 6);
    EXPECT_EQ(view.canvas.findText(" Dec "), nullptr);
    // The month's line runs down through the date rows.
    const auto monthLines = entriesWhere(view.canvas, DrawKind::Line, [&](const DrawEntry& e) {
        return e.points == std::vector<Point>{{layout.columnLeft(1), layout.bottomArea - 1},
                                              {layout.columnLeft(1), dateLine - 33}};
    });
    EXPECT_EQ(monthLines.size(), 1u);
    // Day letters: Saturday 31 December, Sunday, Monday.
    EXPECT_EQ(view.canvas.findText("s")->points[0], (Point{layout.columnLeft(0) + 4, layout.bottomArea - 2}));
    EXPECT_NE(view.canvas.findText("m"), nullptr);
}

TEST(MaxMinMeanDvTest, StripPointsFollowThePercentages) {
    DaySummaryList days = week(2);
    days[1].max = 500;
    days[1].min = 400;
    days[1].mean = 450;  // 22.2 % of the day mean
    View view(days);
    view.input.options.dvOfPredictedPef = true;
    const MaxMinMeanLayout& layout = view.draw();
    const auto strips = view.canvas.entriesOfKind(DrawKind::Polyline);
    ASSERT_EQ(strips.size(), 2u);  // predicted PEF first, then the day mean
    const int bottom = layout.y(600) + 3;
    // The record has no predicted PEF: its line lies at -1 %.
    EXPECT_EQ(strips[0]->points[1].y, bottom + roundToNearest(36 / 50.0 * -1));
    EXPECT_EQ(strips[1]->points[0], (Point{layout.leftStrip + 1, bottom}));
    EXPECT_EQ(strips[1]->points[2],
              (Point{layout.leftStrip + layout.dayWidth + layout.dayWidth / 2 + 1, bottom + 16}));
    EXPECT_NE(view.canvas.findText("Diurnal"), nullptr);
    EXPECT_NE(view.canvas.findText("20%"), nullptr);
}

TEST(MaxMinMeanClickTest, ReadingsRowDayColumn) {
    View view(week(60));
    const MaxMinMeanLayout& layout = view.draw();
    const int rowTop = layout.totalHeight - layout.readingsRowLine;
    const int x0 = layout.leftStrip;
    EXPECT_EQ(readingsRowColumnAt(layout, {x0 + 3 * 17 + 5, rowTop + 2}), 3);
    EXPECT_EQ(readingsRowColumnAt(layout, {x0 + 1, rowTop + 11 + 3}), 0);
    EXPECT_EQ(readingsRowColumnAt(layout, {x0 + 3 * 17 + 5, rowTop}), std::nullopt);  // on the top line
    EXPECT_EQ(readingsRowColumnAt(layout, {x0 + 3 * 17 + 5, rowTop + 11 + 4}),
              std::nullopt);                                                           // below the row
    EXPECT_EQ(readingsRowColumnAt(layout, {x0, rowTop + 2}), std::nullopt);            // the left edge
    EXPECT_EQ(readingsRowColumnAt(layout, {x0 + 60 * 17, rowTop + 2}), std::nullopt);  // past the last day

    // Scrolled two columns: the same pixel is two days further on.
    const MaxMinMeanLayout& scrolled = view.draw(2);
    EXPECT_EQ(scrolled.scrollOffset, 34);
    EXPECT_EQ(readingsRowColumnAt(scrolled, {x0 + 3 * 17 + 5, rowTop + 2}), 5);

    // Without the readings row there is nothing to click.
    view.input.options.readings = false;
    EXPECT_EQ(readingsRowColumnAt(view.draw(), {x0 + 5, rowTop + 2}), std::nullopt);
}

TEST(MaxMinMeanPictureTest, PageLayoutAndBlackPens) {
    View view(week(60));
    const MaxMinMeanLayout fitted = pictureLayout(view.input);
    EXPECT_EQ(fitted.characterHeight, 300);
    EXPECT_EQ(fitted.characterWidth, 200);
    EXPECT_EQ(fitted.rowHeight, 320);
    EXPECT_EQ(fitted.leftStrip, 3500);
    EXPECT_EQ(fitted.bottomArea, 2000);
    EXPECT_EQ(fitted.stripHeight, 2500);
    EXPECT_EQ(fitted.plotHeight, 27700 - 2500 - 2000);
    // "X-Axis Fixed" on: fitted to the page, room kept for a month label after the last day.
    EXPECT_EQ(fitted.dayWidth, (19000 - 3500 - 1200) / 60);
    EXPECT_EQ(PictureArea(fitted), (Size{19000, 27700}));
    View shortRecord(week(5));
    EXPECT_EQ(pictureLayout(shortRecord.input).dayWidth, 750);
    View longRecord(week(100));
    longRecord.input.options.fixedXAxis = false;
    const MaxMinMeanLayout wide = pictureLayout(longRecord.input);
    EXPECT_EQ(wide.dayWidth, 200);  // two centimetres a day: the picture widens
    EXPECT_EQ(PictureArea(wide).width, 3500 + 100 * 200 + 1200);

    // A record whose last day is the first of a month: its month label is
    // drawn whole inside the picture, fitted or widened.
    for (bool fixed : {true, false}) {
        DaySummaryList days = week(61);  // 2 March to 1 May 1994
        for (int day = 0; day < 61; ++day) {
            const auto month = static_cast<std::int16_t>(day < 30 ? 3 : day < 60 ? 4 : 5);
            const auto date = static_cast<std::int16_t>(day < 30 ? day + 2 : day < 60 ? day - 29 : 1);
            days[static_cast<std::size_t>(day)].span = {1994, month, date, 8, 0, 0};
        }
        View lastOfMonth(days);
        lastOfMonth.input.options.fixedXAxis = fixed;
        const MaxMinMeanLayout layout = pictureLayout(lastOfMonth.input);
        const Size area = PictureArea(layout);
        const int labelWidth = 5 * layout.characterWidth;  // " May " in the picture's font
        RecordingCanvas drawn;
        drawMaxMinMeanPicture(drawn, area, lastOfMonth.input);
        const DrawEntry* month = drawn.findText(" May ");
        ASSERT_NE(month, nullptr);
        EXPECT_LE(month->points[0].x + labelWidth, area.width) << fixed;
    }

    RecordingCanvas canvas;
    drawMaxMinMeanPicture(canvas, {1240, 1754}, shortRecord.input);
    for (const DrawEntry& entry : canvas.entries()) {
        if (entry.state.brush.isHatch()) {
            EXPECT_EQ(entry.state.brush.colour, Colour::black());
        }
        if (entry.kind == DrawKind::Line || entry.kind == DrawKind::Polyline) {
            EXPECT_TRUE(entry.state.pen.colour == Colour::black()) << static_cast<int>(entry.state.pen.style);
        }
    }
    const auto mean =
        entriesWhere(canvas, DrawKind::Line, [](const DrawEntry& e) { return e.state.pen.width == 3; });
    EXPECT_EQ(mean.size(), 5u + 4u);  // five bars and four steps
}

// "Key" on: a boxed key at the window's top right names the series and the
// shift hatches by samples in their own pens and brushes, and the predicted
// PEF only when its line is drawn; it stays put while the days scroll.
TEST(MaxMinMeanKeyTest, KeyNamesTheSeriesAndStaysAtTheRightEdge) {
    const std::vector<std::string> series = {"Maximum",         "Mean",        "Minimum",      "Day shift",
                                             "Afternoon shift", "Night shift", "Predicted PEF"};
    const struct {
        bool key;
        int predicted;
        std::size_t captions;
    } cases[] = {{false, 520, 0}, {true, 520, 7}, {true, 0, 6}};
    for (const auto& c : cases) {
        View view(week(80, DayType::Day));
        view.record.predictedPef = static_cast<std::int16_t>(c.predicted);
        view.input.options.key = c.key;
        for (int position : {0, 20}) {
            view.draw(position);
            std::size_t found = 0;
            for (const std::string& caption : series) {
                if (const DrawEntry* text = view.canvas.findText(caption)) {
                    ++found;
                    EXPECT_LT(text->devicePoints().front().x, kClient.width) << caption;
                    EXPECT_GT(text->devicePoints().front().x, kClient.width - 200) << caption;
                }
            }
            EXPECT_EQ(found, c.captions) << c.key << " " << c.predicted << " at " << position;
        }
        if (c.key) {
            const auto hatched = entriesWhere(view.canvas, DrawKind::Rectangle, [](const DrawEntry& e) {
                return e.state.brush.style == BrushStyle::ForwardDiagonal;
            });
            // The day columns and the key's sample: the sample lies right of the text start.
            EXPECT_TRUE(std::any_of(hatched.begin(), hatched.end(), [&](const DrawEntry* e) {
                return e->devicePoints().front().x >
                           view.canvas.findText("Day shift")->devicePoints().front().x - 60 &&
                       e->devicePoints().front().x <
                           view.canvas.findText("Day shift")->devicePoints().front().x;
            }));
        }
    }
}
