/*
 * Checks how interpreted days are turned into text lines, read back, and kept in a DID file beside
 * the record. A day points at events of its record, and the file stores their zero-based
 * positions, so a text has meaning only together with the record it was made from. Parsing and
 * loading return 0 when days were read and -4 when none could be used. The round trip therefore
 * compares event references, types and dates, and also the flag that the lines do not hold.
 */
#include "interpretation/InterpretedDayStore.h"

#include <gtest/gtest.h>

#include "../support/TempDirectory.h"
#include "Diary.h"
#include "interpretation/MarkerCheck.h"

namespace vanto {
namespace {

using testing::Diary;

// 131 readings on 5 October 1993, a minute apart from 07:00.
PefRecord readingsOn5October1993() {
    // Valid indices run from 0 to 130, so 131 is the first one beyond the record. Event 123 falls
    // at 7 + 123 / 60 = 9 hours and 123 % 60 = 3 minutes, the 09:03 used by the layout test.
    PefRecord record;
    for (int i = 0; i < 131; ++i) {
        RecordEvent event;
        event.time = EventTime{
            1993, 10, 5, static_cast<std::int16_t>(7 + i / 60), static_cast<std::int16_t>(i % 60), 0};
        event.kind = EventKind::Reading;
        event.value = 500;
        AppendEvent(record, event);
    }
    return record;
}

TEST(InterpretedDayStore, LineLayout) {
    PefRecord record = readingsOn5October1993();
    InterpretedDay day;
    day.start = std::next(record.events.begin(), 123);
    day.end = std::next(record.events.begin(), 130);
    day.dayType = DayType::Day;
    day.dateTime = EventTime{1993, 10, 5, 9, 3, 0};
    // Day and month are padded to two places, the indices are not, and the time of day is not
    // written.
    EXPECT_EQ(formatDayLine(day, record), " 5 10 1993 123 130 4");

    // A default day has no events and a zero date. Its missing events are written as 0 0, not as
    // the -1 of other types.
    InterpretedDay blank;
    blank.dayType = DayType::Blank;
    EXPECT_EQ(formatDayLine(blank, record), " 0  0  0 0 0 2");

    // A missing reading of a day that is not blank is written as -1.
    InterpretedDay open;
    open.dayType = DayType::Off;
    open.start = record.events.begin();
    open.dateTime = EventTime{2005, 1, 12, 0, 0, 0};
    EXPECT_EQ(formatDayLine(open, record), "12  1 2005 0 -1 3");

    InterpretedDayList list;
    AppendDay(list, day);
    AppendDay(list, blank);
    EXPECT_EQ(formatDays(list, record), " 5 10 1993 123 130 4\r\n 0  0  0 0 0 2\r\n");
}

TEST(InterpretedDayStore, Reading) {
    PefRecord record = readingsOn5October1993();
    struct Case {
        const char* name;
        std::string text;
        int result;
        std::vector<std::string> days;  // "day/month/year start end type"
    };
    // A faulty line has one of three effects: it is skipped when an index does not fit the record,
    // it ends the reading but keeps the earlier days when the type is unknown, or it rejects the
    // whole text when a number is missing or unreadable. Years below 100, as tried here, count
    // from 1900: 93 gives 1993, and the 0 of a blank day gives 1900.
    const std::vector<Case> cases = {
        {"two days",
         " 5 10 1993 0 60 4\r\n 6 10 1993 61 130 3\r\n",
         0,
         {"5/10/1993 0 60 Day", "6/10/1993 61 130 Off"}},
        {"LF line ends, no final end",
         " 5 10 1993 0 60 4\n 6 10 1993 61 130 5",
         0,
         {"5/10/1993 0 60 Day", "6/10/1993 61 130 Night"}},
        {"two-digit year", " 5 10 93 0 60 6\r\n", 0, {"5/10/1993 0 60 Afternoon"}},
        {"blank day, indices not looked at", " 0  0  0 0 999 2\r\n", 0, {"0/0/1900 - - Blank"}},
        {"index beyond the record skips the line",
         " 5 10 1993 0 131 4\r\n 6 10 1993 1 2 4\r\n",
         0,
         {"6/10/1993 1 2 Day"}},
        {"-1 is a missing reading", " 5 10 1993 3 -1 3\r\n", 0, {"5/10/1993 3 - Off"}},
        {"other negative indices skip the line",
         " 5 10 1993 -2 4 3\r\n 6 10 1993 1 2 1\r\n",
         0,
         {"6/10/1993 1 2 None"}},
        {"unknown type ends the reading",
         " 5 10 1993 0 1 4\r\n 6 10 1993 2 3 7\r\n 7 10 1993 4 5 4\r\n",
         0,
         {"5/10/1993 0 1 Day"}},
        {"only a type 7", " 5 10 1993 0 1 7\r\n", -4, {}},
        // A damaged file is not used in part.
        {"a number that cannot be read", " 5 10 1993 0 1 4\r\n 6 10 x 2 3 4\r\n", -4, {}},
        {"a short last line", " 5 10 1993 0 1 4\r\n 6 10\r\n", -4, {}},
        {"empty file", "", -4, {}},
        {"blank lines at the end", " 5 10 1993 0 1 4\r\n\r\n\r\n", 0, {"5/10/1993 0 1 Day"}},
        {"rest of the line skipped", " 5 10 1993 0 1 4 99 junk\r\n", 0, {"5/10/1993 0 1 Day"}},
    };
    for (const Case& c : cases) {
        InterpretedDayList list;
        EXPECT_EQ(parseDays(c.text, record, list), c.result) << c.name;
        std::vector<std::string> days;
        for (const InterpretedDay& day : list) {
            // Turns an event reference back into its position, so that the result can be compared
            // with the numbers in the text; an absent event shows as a dash.
            auto index = [&](const std::optional<EventRef>& event) {
                return event ? std::to_string(EventIndexOf(record, *event)) : std::string("-");
            };
            days.push_back(std::to_string(day.dateTime.day) + "/" + std::to_string(day.dateTime.month) + "/" +
                           std::to_string(day.dateTime.year) + " " + index(day.start) + " " + index(day.end) +
                           " " + std::string(dayTypeName(day.dayType)));
            // The lines carry no time of day, so the hour of a parsed day is zero.
            EXPECT_EQ(day.dateTime.hour, 0) << c.name;
        }
        EXPECT_EQ(days, c.days) << c.name;
    }
}

TEST(InterpretedDayStore, FirstReadingAsowFlagFromTheEventsBeforeTheEnd) {
    Diary diary(2024, 1, 1);
    diary.add("0 06:30 w; 0 07:00 s; 0 07:45 r; 0 10:00 r");
    InterpretedDayList list;
    // The flag is not in the text and has to be worked out from the record. The first line ends at
    // event 2, which follows the start of work at 1, and gets flag 1; the second ends at event 3,
    // which follows another reading, and gets 0.
    ASSERT_EQ(parseDays(" 1  1 2024 2 2 4\r\n 1  1 2024 3 3 4\r\n", diary.record(), list), 0);
    EXPECT_EQ(list.begin()->firstReadingAsow, 1);
    EXPECT_EQ(std::next(list.begin())->firstReadingAsow, 0);
}

TEST(InterpretedDayStore, SaveAndLoadAnInterpretation) {
    testing::TempDirectory directory;
    Diary diary(2024, 1, 1);
    // Five working days and two rest days. The third goes straight to work, so the round trip also
    // covers a day without a reading at home after waking.
    for (int d = 0; d < 7; ++d) {
        diary.add(d == 2  ? testing::dayShiftStraightToWork(d)
                  : d < 5 ? testing::dayShift(d)
                          : testing::restDay(d));
    }
    diary.add(testing::restDay(10));  // three blank days before it
    diary.record().filePath = directory / "7.VDF";
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    InterpretedDayList saved = testing::interpret(diary.record());
    // Seven days, the three blank ones numbered 7 to 9, and the rest day numbered 10 make 11.
    ASSERT_EQ(saved.size(), 11u);

    EXPECT_FALSE(DidExists(diary.record()));
    SaveDaysResult result = SaveDays(saved, diary.record());
    ASSERT_EQ(result.status, SaveDaysResult::Status::Saved) << result.error;
    // The path comes from the record's own file path, with the extension changed from VDF to DID.
    EXPECT_EQ(result.path, directory / "7.DID");
    EXPECT_TRUE(DidExists(diary.record()));
    EXPECT_EQ(testing::readBytes(result.path), formatDays(saved, diary.record()));

    InterpretedDayList loaded;
    ASSERT_EQ(LoadDays(loaded, diary.record()), 0);
    ASSERT_EQ(loaded.size(), saved.size());
    // The loop tests the end of the first list alone; the size check before it keeps the second
    // iterator in range. References can be compared because both lists point into the same record.
    for (auto a = saved.begin(), b = loaded.begin(); a != saved.end(); ++a, ++b) {
        EXPECT_EQ(a->start, b->start);
        EXPECT_EQ(a->end, b->end);
        EXPECT_EQ(a->dayType, b->dayType);
        EXPECT_EQ(a->firstReadingAsow, b->firstReadingAsow);
        // Day, month and year are compared one by one because the time of day is lost in the file.
        EXPECT_EQ(a->dateTime.day, b->dateTime.day);
        EXPECT_EQ(a->dateTime.month, b->dateTime.month);
        EXPECT_EQ(a->dateTime.year, b->dateTime.year);
    }
}

TEST(InterpretedDayStore, FileHandling) {
    testing::TempDirectory directory;
    Diary diary(2024, 1, 1);
    diary.add(testing::restDay(0)).add(testing::restDay(1));
    diary.record().filePath = directory / "12.VDF";

    // Nothing to save: an existing file is left as it was.
    testing::writeBytes(directory / "12.did", "old");
    // The name is matched without regard to case, and existence says nothing about content: this
    // file exists, yet loading it below gives -4.
    EXPECT_TRUE(DidExists(diary.record()));
    SaveDaysResult nothing = SaveDays(InterpretedDayList{}, diary.record());
    EXPECT_EQ(nothing.status, SaveDaysResult::Status::NothingToSave);
    EXPECT_EQ(testing::readBytes(directory / "12.did"), "old");
    InterpretedDayList list;
    EXPECT_EQ(LoadDays(list, diary.record()), -4);

    // A saved interpretation replaces the file of that name in any case.
    InterpretedDayList days = testing::interpret(diary.record());
    ASSERT_EQ(SaveDays(days, diary.record()).status, SaveDaysResult::Status::Saved);
    // The old spelling of the name is kept and no second file appears beside it. The record itself
    // exists in memory only, so it is not listed.
    EXPECT_EQ(testing::entriesOf(directory.path()), (std::vector<std::string>{"12.did"}));
    EXPECT_EQ(LoadDays(list, diary.record()), 0);
    EXPECT_EQ(list.size(), 2u);

    // A directory that does not exist cannot be written.
    diary.record().filePath = directory / "missing/12.VDF";
    EXPECT_FALSE(DidExists(diary.record()));
    EXPECT_EQ(LoadDays(list, diary.record()), -4);
    // The list still held two days from the load before; a failed load leaves it empty, not with
    // old days.
    EXPECT_TRUE(list.empty());
    // Saving does not create the missing directory, but reports the failure in its result.
    SaveDaysResult failed = SaveDays(days, diary.record());
    EXPECT_EQ(failed.status, SaveDaysResult::Status::WriteFailed);
    EXPECT_FALSE(failed.ok());
}

}  // namespace
}  // namespace vanto
