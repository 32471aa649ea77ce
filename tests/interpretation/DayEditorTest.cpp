#include "interpretation/DayEditor.h"

#include <gtest/gtest.h>

#include "../support/TestEvents.h"
#include "graphics/RecordingCanvas.h"

namespace vanto::entry {
namespace {

using test::Bed;
using test::R;
using test::Wake;

EventTime onMay(int day, int hour, int minute) {
    return test::eventTime(1994, 5, day, hour, minute);
}

DayNumber may(int day) {
    return *DayNumberOf(day, 5, 1994);
}

// Two days of readings with markers between them.
struct TwoDays {
    PefRecord record;
    InterpretedDayList list;
    TwoDays() {
        test::appendEvents(record,
                           {
                               {2, 6, 59, Wake},
                               {2, 7, 0, R, 400},
                               {2, 12, 0, R, 450},
                               {2, 22, 0, R, 420},
                               {2, 22, 1, Bed},
                               {3, 6, 59, Wake},
                               {3, 7, 0, R, 380},
                               {3, 23, 58, R, 500},
                           },
                           onMay);
        list.days.push_back(day(1, 3));
        list.days.push_back(day(6, 7));
    }
    EventRef event(int index) { return std::next(record.events.begin(), index); }
    InterpretedDay day(int start, int end) {
        InterpretedDay day;
        day.start = event(start);
        day.end = event(end);
        day.dayType = DayType::Off;
        day.dateTime = event(start)->time;
        return day;
    }
    std::size_t indexOf(const std::optional<EventRef>& event) { return EventIndexOf(record, *event); }
};

TEST(DayEditor, BoundariesMoveOneReadingSkippingMarkers) {
    TwoDays t;
    InterpretedDay& first = t.list.days.front();
    InterpretedDay& last = t.list.days.back();

    // Outward: the end of the first day goes over the bed and wake-up markers.
    EXPECT_TRUE(MoveBoundary(t.record, first, Boundary::End, Direction::Outward));
    EXPECT_EQ(t.indexOf(first.end), 6u);
    EXPECT_TRUE(MoveBoundary(t.record, last, Boundary::Start, Direction::Outward));
    EXPECT_EQ(t.indexOf(last.start), 3u);
    EXPECT_EQ(last.dateTime, onMay(2, 22, 0));  // dated by its new start reading

    // Nothing further out: the first reading and the record's last reading.
    EXPECT_FALSE(MoveBoundary(t.record, first, Boundary::Start, Direction::Outward));
    EXPECT_FALSE(MoveBoundary(t.record, last, Boundary::End, Direction::Outward));
    EXPECT_EQ(t.indexOf(first.start), 1u);
    EXPECT_EQ(t.indexOf(last.end), 7u);

    // Inward the day shrinks, but never past its other end.
    EXPECT_TRUE(MoveBoundary(t.record, last, Boundary::End, Direction::Inward));
    EXPECT_EQ(t.indexOf(last.end), 6u);
    EXPECT_TRUE(MoveBoundary(t.record, last, Boundary::Start, Direction::Inward));
    EXPECT_EQ(t.indexOf(last.start), 6u);
    EXPECT_FALSE(MoveBoundary(t.record, last, Boundary::Start, Direction::Inward));
    EXPECT_FALSE(MoveBoundary(t.record, last, Boundary::End, Direction::Inward));
}

TEST(DayEditor, HandleHalvesChooseTheDirection) {
    TwoDays t;
    InterpretedDay& day = t.list.days.back();                         // readings 6 and 7
    EXPECT_TRUE(moveByHandle(t.record, day, Boundary::Start, true));  // upper half: earlier
    EXPECT_EQ(t.indexOf(day.start), 3u);
    EXPECT_TRUE(moveByHandle(t.record, day, Boundary::Start, false));  // lower half: later
    EXPECT_EQ(t.indexOf(day.start), 6u);
    EXPECT_TRUE(moveByHandle(t.record, day, Boundary::End, true));  // upper half: earlier
    EXPECT_EQ(t.indexOf(day.end), 6u);
    // Start and end on one reading: both handles widen the day.
    EXPECT_TRUE(moveByHandle(t.record, day, Boundary::End, true));
    EXPECT_EQ(t.indexOf(day.end), 7u);
    day.end = day.start;
    EXPECT_TRUE(moveByHandle(t.record, day, Boundary::Start, false));
    EXPECT_EQ(t.indexOf(day.start), 3u);
}

TEST(DayEditor, InsertAndDelete) {
    TwoDays t;
    // Before the second day: a one-reading rest day at the reading before its start.
    DayRef second = std::next(t.list.begin());
    InsertOutcome inserted = InsertDay(t.record, t.list, second);
    ASSERT_EQ(inserted.result, InsertResult::Inserted);
    EXPECT_EQ(t.list.size(), 3u);
    EXPECT_EQ(std::next(t.list.begin()), inserted.day);
    EXPECT_EQ(t.indexOf(inserted.day->start), 3u);
    EXPECT_EQ(inserted.day->start, inserted.day->end);
    EXPECT_EQ(inserted.day->dayType, DayType::Off);
    EXPECT_EQ(inserted.day->dateTime, onMay(2, 22, 0));

    // Nothing selected, first event a wake-up marker: at the first reading, at the head.
    InsertOutcome head = InsertDay(t.record, t.list, std::nullopt);
    EXPECT_EQ(head.day, t.list.begin());
    EXPECT_EQ(t.indexOf(head.day->start), 1u);

    // Deleting gives the day after; the last gives none.
    EXPECT_EQ(DeleteDay(t.list, inserted.day), second);
    EXPECT_EQ(DeleteDay(t.list, second), t.list.end());
    EXPECT_EQ(t.list.size(), 2u);

    PefRecord empty;
    InterpretedDayList list;
    EXPECT_EQ(InsertDay(empty, list, std::nullopt).result, InsertResult::NoEvents);
    test::appendEvents(empty, {{2, 6, 59, Wake}}, onMay);
    EXPECT_EQ(InsertDay(empty, list, std::nullopt).result, InsertResult::NoReadings);
    EXPECT_TRUE(list.empty());
}

TEST(DayEditor, FiguresOfADay) {
    TwoDays t;
    EXPECT_EQ(countDay(t.record, t.list.days.front()), (DayFigures{3, 423, 450, 400}));
    // One reading; the record's last reading counts like any other.
    InterpretedDay single = t.day(7, 7);
    EXPECT_EQ(countDay(t.record, single), (DayFigures{1, 500, 500, 500}));
    InterpretedDay blank;
    blank.dayType = DayType::Blank;
    EXPECT_EQ(countDay(t.record, blank), DayFigures{});
    EXPECT_EQ(readingText(single.start), "Tuesday 3rd of May 1994 23:58");

    // A mean that ends in a half goes to the even neighbour.
    struct Case {
        int first, second, mean;
    };
    for (const Case& c :
         {Case{451, 454, 452}, Case{453, 454, 454}, Case{450, 453, 452}, Case{400, 401, 400}}) {
        t.event(1)->value = static_cast<std::int16_t>(c.first);
        t.event(2)->value = static_cast<std::int16_t>(c.second);
        EXPECT_EQ(countDay(t.record, t.day(1, 2)).mean, c.mean) << c.first << " " << c.second;
    }
    EXPECT_EQ(readingText(std::nullopt), "N/A");
}

TEST(DayEditor, ViewShowsTheWeeksDaysWithAlternatePensAndTheSelection) {
    TwoDays t;
    EXPECT_EQ(daysInView(t.list, may(2)).size(), 2u);
    EXPECT_EQ(daysInView(t.list, may(3)).size(), 1u);
    EXPECT_TRUE(daysInView(t.list, may(4)).empty());
    // A day over midnight is drawn in two parts.
    t.list.days.back().end = t.event(7);
    t.list.days.front().end = t.event(6);

    RecordingCanvas canvas;
    drawInterpretationView(canvas, t.list, may(2), std::next(t.list.begin()));
    std::vector<const DrawEntry*> boxes = canvas.entriesOfKind(DrawKind::Rectangle);
    ASSERT_EQ(boxes.size(), 5u);  // two parts, the selected day and its two handles
    const int row7 = kViewTop + 6 * kViewRowHeight;
    EXPECT_EQ(boxes[0]->state.pen, (Pen{PenStyle::Solid, 2, Colour::rgb(255, 0, 0)}));
    EXPECT_EQ(
        boxes[0]->points,
        (std::vector<Point>{{kViewLeft, row7}, {kViewLeft + kViewDayWidth, kViewTop + 24 * kViewRowHeight}}));
    EXPECT_EQ(boxes[1]->points,
              (std::vector<Point>{{kViewLeft + kViewColumnWidth, kViewTop},
                                  {kViewLeft + kViewColumnWidth + kViewDayWidth, row7 + kViewRowHeight}}));
    EXPECT_EQ(boxes[2]->state.pen, (Pen{PenStyle::Dash, 4, Colour::black()}));
    EXPECT_NE(canvas.findText("Mo02May"), nullptr);
    EXPECT_NE(canvas.findText("Midnight"), nullptr);
}

}  // namespace
}  // namespace vanto::entry
