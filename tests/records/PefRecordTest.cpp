/*
 * Drives the in-memory record through its free functions: events are appended, inserted, deleted
 * and searched, and the chain, the copies of its first and last event, the cursor and the
 * statistics are compared with values worked out by hand. Tests that need a ready chain start from
 * the same four readings. The end copies are expected to be right straight after an append, insert
 * or delete, whereas the statistics are read after RecomputeStatistics. A last test covers the
 * list that creates, finds and deletes whole records.
 */
#include "records/PefRecord.h"

#include <gtest/gtest.h>

#include "../support/TestEvents.h"
#include "records/ActiveRecordList.h"

namespace vanto {
namespace {

// A reading in March 1994.
RecordEvent reading(int day, int hour, int minute, int value) {
    return test::recordEvent(test::eventTime(1994, 3, day, hour, minute), EventKind::Reading, value);
}

RecordEvent marker(int day, int hour, EventKind kind) {
    RecordEvent event = reading(day, hour, 0, 0);
    event.kind = kind;
    return event;
}

// A record of readings on 1 March at 08:00, 12:00, 16:00, 20:00.
PefRecord fourReadings() {
    PefRecord record;
    // The value carries the hour (408, 412, 416, 420), so a failed check tells which event was
    // reached.
    for (int hour : {8, 12, 16, 20}) {
        AppendEvent(record, reading(1, hour, 0, 400 + hour));
    }
    return record;
}

TEST(PefRecordTest, AppendKeepsOrderEndCopiesAndClearsMarks) {
    PefRecord record;
    RecordEvent first = reading(1, 8, 0, 500);
    first.mark = -1;
    AppendEvent(record, first);
    AppendEvent(record, marker(1, 9, EventKind::StartOfWork));
    AppendEvent(record, reading(1, 10, 0, 450));
    ASSERT_EQ(record.events.size(), 3u);
    EXPECT_EQ(record.events.begin()->mark, 0);
    EXPECT_EQ(record.firstEvent.value, 500);
    EXPECT_EQ(record.lastEvent.value, 450);
    EXPECT_EQ(LastEvent(record)->value, 450);

    // After the cursor, not at the end.
    cursorFirst(record);
    AppendEvent(record, reading(1, 8, 30, 490));
    std::vector<int> values;
    for (const RecordEvent& event : record.events) {
        values.push_back(event.value);
    }
    // The cursor stood on 500, so 490 comes second and what followed moves back by one; the 0 is
    // the marker.
    EXPECT_EQ(values, (std::vector<int>{500, 490, 0, 450}));
}

TEST(PefRecordTest, StatisticsTruncateTheMean) {
    PefRecord record;
    AppendEvent(record, reading(1, 8, 0, 300));
    AppendEvent(record, marker(1, 9, EventKind::WakeUp));
    AppendEvent(record, reading(1, 10, 0, 301));
    AppendEvent(record, reading(1, 11, 0, 301));
    RecomputeStatistics(record);
    // Three of the four events count: 902 / 3 is 300.67, kept as 300. The marker's 0 would
    // otherwise pull the minimum down to 0.
    EXPECT_EQ(record.pefCount, 3);
    EXPECT_EQ(record.pefSum, 902);
    EXPECT_EQ(record.pefMean, 300);
    EXPECT_EQ(record.pefMaximum, 301);
    EXPECT_EQ(record.pefMinimum, 300);
}

TEST(PefRecordTest, StatisticsOfAVeryLongRecordDoNotOverflow) {
    // The reader takes files of any length; 70 000 readings of 32767 sum to
    // more than 32 bits hold.
    PefRecord record;
    for (int i = 0; i < 70000; ++i) {
        AppendEvent(record, reading(1 + i % 28, 8, 0, 32767));
    }
    AppendEvent(record, reading(1, 9, 0, 100));
    RecomputeStatistics(record);
    EXPECT_EQ(record.pefCount, 70001);
    // The LL suffix makes the expected product 64-bit too: 2,293,690,000 is above 2,147,483,647,
    // the limit of a signed 32-bit int.
    EXPECT_EQ(record.pefSum, 70000LL * 32767 + 100);
    EXPECT_EQ(record.pefMean, (70000LL * 32767 + 100) / 70001);
    EXPECT_EQ(record.pefMaximum, 32767);
    EXPECT_EQ(record.pefMinimum, 100);
}

TEST(PefRecordTest, InsertAndDeleteKeepReferencesAndEndCopies) {
    PefRecord record = fourReadings();
    EventRef noon = std::next(record.events.begin());
    EventRef evening = LastEvent(record);

    // The two references name the neighbours; end() as the first one puts the event at the head,
    // and as the second one, below, at the tail.
    EventRef head = InsertEvent(record, record.events.end(), record.events.begin(), reading(1, 6, 0, 380));
    EXPECT_EQ(head, record.events.begin());
    EXPECT_EQ(record.firstEvent.value, 380);
    EventRef tail = InsertEvent(record, evening, record.events.end(), reading(1, 22, 0, 390));
    EXPECT_EQ(record.lastEvent.value, 390);
    EventRef middle = InsertEvent(record, noon, std::next(noon), reading(1, 14, 0, 777));
    EXPECT_EQ(std::prev(middle), noon);
    EXPECT_EQ(noon->value, 412);  // the held references still point at their events
    EXPECT_EQ(evening->value, 420);
    // The chain is now 380, 408, 412, 777, 416, 420, 390, and indices count from 0.
    EXPECT_EQ(EventIndexOf(record, noon), 2u);
    EXPECT_EQ(EventIndexOf(record, middle), 3u);
    EXPECT_EQ(EventIndexOf(record, tail), 6u);

    // The first copy must be taken again from the new head, 408, and the later events move down
    // one index.
    DeleteEvent(record, head);
    EXPECT_EQ(record.firstEvent.value, 408);
    EXPECT_EQ(EventIndexOf(record, noon), 1u);
    DeleteEvent(record, tail);
    EXPECT_EQ(record.lastEvent.value, 420);
    EXPECT_EQ(EventIndexOf(record, evening), 4u);

    PefRecord single;
    // Removing the sole event must also send the cursor to end(), or it would point at a freed
    // event.
    DeleteEvent(single, AppendEvent(single, reading(1, 8, 0, 400)));
    EXPECT_TRUE(IsChainEmpty(single));
    EXPECT_EQ(single.events.cursor, single.events.end());
}

TEST(PefRecordTest, IndexOfEveryEventAfterAppend) {
    PefRecord record;
    for (int i = 0; i < 1000; ++i) {
        AppendEvent(record, reading(1 + i / 100, i % 24, 0, i));
    }
    std::size_t expected = 0;
    for (ConstEventRef it = record.events.begin(); it != record.events.end(); ++it) {
        ASSERT_EQ(EventIndexOf(record, it), expected++);
    }
}

TEST(PefRecordTest, NeighboursAndCursor) {
    PefRecord record = fourReadings();
    EventRef first = record.events.begin();
    EXPECT_EQ(previousEvent(record, first), record.events.end());
    EXPECT_EQ(nextEvent(record, first)->value, 412);
    EXPECT_EQ(nextEvent(record, LastEvent(record)), record.events.end());
    EXPECT_EQ(previousEvent(record, LastEvent(record))->value, 416);

    cursorFirst(record);
    int steps = 0;
    while (!cursorIsLast(record)) {
        ASSERT_TRUE(cursorNext(record));
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(cursorEvent(record)->value, 420);
    // Four events take three successful steps; the fourth fails and leaves the cursor at end(),
    // not on the last event.
    EXPECT_FALSE(cursorNext(record));
    EXPECT_EQ(cursorEvent(record), record.events.end());
}

TEST(PefRecordTest, MovedRecordKeepsReferencesAndCursor) {
    PefRecord record = fourReadings();
    EventRef noon = std::next(record.events.begin());
    record.events.cursor = noon;
    PefRecord moved = std::move(record);
    EXPECT_EQ(moved.events.cursor, noon);
    EXPECT_EQ(EventIndexOf(moved, noon), 1u);
    // A cursor at end() is the harder case: it belongs to the container, not to an event, so it
    // has to become the end of the new record.
    moved.events.cursor = moved.events.end();
    PefRecord again = std::move(moved);
    EXPECT_EQ(again.events.cursor, again.events.end());

    EventChain copy = again.events;
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy.cursor, copy.end());
}

TEST(PefRecordTest, FindEventPlace) {
    PefRecord record = fourReadings();
    EventRef head = record.events.begin();

    // An event at exactly the sought time is given as the one before, so the place found lies
    // after it.
    EventPlace exact = FindEventPlace(record, head, EventTime{1994, 3, 1, 12, 0, 0});
    EXPECT_TRUE(exact.exact);
    EXPECT_EQ(exact.before->value, 412);
    EXPECT_EQ(exact.after->value, 416);
    EXPECT_EQ(exact.steps, 2);

    EventPlace early = FindEventPlace(record, head, EventTime{1994, 3, 1, 7, 0, 0});
    EXPECT_EQ(early.before, record.events.end());
    EXPECT_EQ(early.after, head);
    EXPECT_FALSE(early.exact);

    EventPlace late = FindEventPlace(record, head, EventTime{1994, 3, 2, 0, 0, 0});
    EXPECT_EQ(late.before, LastEvent(record));
    EXPECT_EQ(late.after, record.events.end());
    EXPECT_FALSE(late.exact);

    // Without a start no search is made: the head comes back as the one after, with 0 steps,
    // although the time is later than all four readings.
    EventPlace noStart = FindEventPlace(record, record.events.end(), EventTime{1994, 3, 2, 0, 0, 0});
    EXPECT_EQ(noStart.before, record.events.end());
    EXPECT_EQ(noStart.after, head);
    EXPECT_EQ(noStart.steps, 0);
}

TEST(PefRecordTest, DayComments) {
    PefRecord record;
    AddDayComment(record, 3, "first");
    AddDayComment(record, 3, "second");
    AddDayComment(record, 5, std::string(300, 'x'));
    ASSERT_NE(FindDayComment(record, 3), nullptr);
    // Two comments may share a day; the search gives the one added first. Text is kept to 255
    // characters.
    EXPECT_EQ(FindDayComment(record, 3)->text, "first");
    EXPECT_EQ(FindDayComment(record, 5)->text.size(), 255u);
    EXPECT_EQ(FindDayComment(record, 4), nullptr);
    FreeDayComments(record);
    EXPECT_TRUE(record.dayComments.empty());
}

TEST(ActiveRecordListTest, PositionsAreNotRenumbered) {
    ActiveRecordList list;
    EXPECT_TRUE(list.IsListEmpty());
    PefRecord* a = list.CreateRecord();
    PefRecord* b = list.CreateRecord();
    PefRecord* c = list.CreateRecord();
    EXPECT_EQ(a->position, 0);
    EXPECT_EQ(c->position, 2);
    a->title = "A";
    b->title = "B";
    c->title = "C";
    list.DeleteRecordAt(1);
    EXPECT_EQ(list.RecordTitles(), (std::vector<std::string>{"A", "C"}));
    PefRecord* d = list.CreateRecord();
    // Two records were left, so the count gives 2 again; RecordAt goes by place in the list, A, C,
    // D, not by this number.
    EXPECT_EQ(d->position, 2);  // the same number as C
    EXPECT_EQ(list.RecordAt(2), d);
    EXPECT_EQ(list.RecordAt(3), nullptr);
    list.DeleteRecordAt(7);
    EXPECT_EQ(list.size(), 3u);
    list.deleteRecord(a);
    EXPECT_EQ(list.RecordAt(0), c);
    list.DeleteAllRecords();
    EXPECT_TRUE(list.IsListEmpty());
}

}  // namespace
}  // namespace vanto
