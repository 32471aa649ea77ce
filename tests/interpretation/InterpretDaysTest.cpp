// The rules of the interpretation at their edges: shift classes, the
// stand-in waking reading, the 24-hours-on cut, the split before a night,
// skipped periods, missing days and the diagnostic lines.

#include "interpretation/InterpretDays.h"

#include <gtest/gtest.h>

#include "../support/TestEvents.h"
#include "Diary.h"
#include "interpretation/MarkerCheck.h"

namespace vanto {
namespace {

using testing::Diary;

constexpr DayType Off = DayType::Off;
constexpr DayType Day = DayType::Day;
constexpr DayType Night = DayType::Night;
constexpr DayType Afternoon = DayType::Afternoon;
constexpr DayType Blank = DayType::Blank;

RecordEvent marker(int day, int hour, int minute, EventKind kind) {
    return test::recordEvent(test::eventTime(2024, 1, day, hour, minute), kind);
}

TEST(ShiftClass, ByTheHoursOfTheWorkMarkers) {
    struct Case {
        const char* name;
        std::optional<RecordEvent> start;
        std::optional<RecordEvent> end;
        DayType expected;
    };
    const EventKind S = EventKind::StartOfWork;
    const EventKind E = EventKind::EndOfWork;
    const std::vector<Case> cases = {
        {"start 01:30", marker(1, 1, 30, S), std::nullopt, Night},
        {"start 02:00", marker(1, 2, 0, S), std::nullopt, Day},
        {"start 11:59", marker(1, 11, 59, S), std::nullopt, Day},
        {"start 12:00, end same date", marker(1, 12, 0, S), marker(1, 20, 0, E), Afternoon},
        {"start 12:00, end next date", marker(1, 12, 0, S), marker(2, 0, 30, E), Night},
        {"start 18:59 alone", marker(1, 18, 59, S), std::nullopt, Afternoon},
        {"start 19:00", marker(1, 19, 0, S), std::nullopt, Night},
        {"start 23:00", marker(1, 23, 0, S), marker(2, 7, 0, E), Night},
        {"end 12:00 alone", std::nullopt, marker(1, 12, 0, E), Day},
        {"end 19:59 alone", std::nullopt, marker(1, 19, 59, E), Day},
        {"end 11:59 alone", std::nullopt, marker(1, 11, 59, E), Night},
        {"end 00:00 alone", std::nullopt, marker(1, 0, 0, E), Night},
        // An evening end of work without its start is an afternoon shift.
        {"end 20:00 alone", std::nullopt, marker(1, 20, 0, E), Afternoon},
        {"end 23:59 alone", std::nullopt, marker(1, 23, 59, E), Afternoon},
        {"no work marker", std::nullopt, std::nullopt, Off},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShiftClass(c.start ? &*c.start : nullptr, c.end ? &*c.end : nullptr), c.expected) << c.name;
    }
}

TEST(DecisionTableIndex, CombinesThePeriodKinds) {
    EXPECT_EQ(DecisionTableIndex(DayType::Blank, DayType::Blank, DayType::None), 0);
    EXPECT_EQ(DecisionTableIndex(DayType::None, DayType::Off, DayType::Off), 6);
    EXPECT_EQ(DecisionTableIndex(Off, Off, Off), 31);
    EXPECT_EQ(DecisionTableIndex(Night, Night, Off), 91);
    EXPECT_EQ(DecisionTableIndex(Afternoon, Afternoon, Afternoon), 124);
}

TEST(InterpretDays, StraightToWorkTheFirstReadingAtWorkStandsInForWakingUpTo93Minutes) {
    struct Case {
        const char* firstReadingAtWork;
        const char* previousDayEnd;
        int flag;
    };
    // Woken 06:30, at work 07:00.
    for (const Case& c : {Case{"08:03", "1 08:03", 1}, Case{"08:04", "0 21:30", 0}}) {
        Diary diary(2024, 1, 1);
        diary.add(testing::dayShift(0)).add(testing::dayShiftStraightToWork(1, c.firstReadingAtWork));
        InterpretedDayList days = testing::interpret(diary.record());
        ASSERT_EQ(days.size(), 2u);
        EXPECT_EQ(diary.label(days.begin()->end), c.previousDayEnd) << c.firstReadingAtWork;
        EXPECT_EQ(days.begin()->firstReadingAsow, c.flag) << c.firstReadingAtWork;
    }
}

TEST(InterpretDays, DayShiftBeforeANightIsSplitAtTheNightsWaking) {
    // A day shift on Monday, a night shift from Tuesday 22:00, the Wednesday
    // afternoon after it, Thursday off.
    Diary diary(2024, 1, 1);
    diary.add(testing::dayShift(0)).add(testing::nightShift(1, "10:00"));
    diary.add(testing::restAfterNight(2)).add(testing::restDay(3));
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    InterpretedDayList days = testing::interpret(diary.record());
    testing::expectDays(diary, days,
                        {
                            {"0 06:40", "1 10:10", Day},
                            {"1 10:10", "1 18:00", Off},
                            {"2 02:00", "2 21:00", Night},
                            {"3 12:00", "3 21:00", Off},
                        });
}

TEST(InterpretDays, OneNightOffBetweenNightsGivesTheRestBeforeTheNextNight) {
    // Night shifts on Monday and Wednesday, Tuesday night off: the Tuesday
    // afternoon after the first night belongs to that night's day; the
    // Wednesday before the second shift is the rest day.
    Diary diary(2024, 1, 1);
    diary.add(testing::nightShift(0)).add(testing::restAfterNight(1)).add(testing::nightShift(2, "10:00"));
    diary.add(testing::restAfterNight(3)).add(testing::restDay(4));
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    InterpretedDayList days = testing::interpret(diary.record());
    testing::expectDays(diary, days,
                        {
                            {"0 14:10", "1 21:00", Night},
                            {"2 10:10", "2 18:00", Off},
                            {"3 02:00", "3 21:00", Night},
                            {"4 12:00", "4 21:00", Off},
                        });
}

TEST(InterpretDays, NightKnownOnlyFromItsEndIsCutSixteenHoursAfterIt) {
    // Tuesday's night has no start-of-work marker; it ended Wednesday 06:00.
    Diary diary(2024, 1, 1);
    diary.add(testing::restDay(0));
    diary.add("1 14:00 w; 1 14:10 r; 1 18:00 r; 2 02:00 r; 2 06:00 e; 2 06:30 r; 2 07:00 b");
    diary.add(testing::restAfterNight(2)).add(testing::restDay(3));
    InterpretedDayList days = testing::interpret(diary.record());
    testing::expectDays(diary, days,
                        {
                            {"0 08:10", "1 14:10", Off},
                            // Before a shift taken to have begun at 22:00, dated by its start;
                            // the night starts after it, so no reading is in both days.
                            {"1 14:10", "1 18:00", Off},
                            {"2 02:00", "2 21:00", Night},
                            {"3 12:00", "3 21:00", Off},
                        });
    EXPECT_EQ(std::next(days.begin())->dateTime.day, 2);
    EXPECT_EQ(std::next(days.begin())->dateTime.hour, 14);
}

TEST(InterpretDays, EndOfTheData) {
    // The last waking period holds one reading: no day of its own.
    Diary diary(2024, 1, 1);
    diary.add(testing::restDay(0)).add(testing::restDay(1)).add("2 08:00 w; 2 08:10 r");
    testing::expectDays(diary, testing::interpret(diary.record()),
                        {{"0 08:10", "1 08:10", Off}, {"1 12:00", "1 21:00", Off}});

    // A record of a single reading has no day at all.
    Diary single(2024, 1, 1);
    single.add("0 08:10 r");
    bool interpreted = true;
    EXPECT_TRUE(testing::interpret(single.record(), nullptr, &interpreted).empty());
    EXPECT_FALSE(interpreted);
}

TEST(InterpretDays, NothingWithoutEventsOrWithoutATable) {
    PefRecord empty;
    InterpretedDayList list;
    EXPECT_FALSE(InterpretDays(empty, list, testing::deliveredTable()));
    EXPECT_TRUE(list.empty());

    Diary diary(2024, 1, 1);
    diary.add(testing::restDay(0)).add(testing::restDay(1));
    EXPECT_FALSE(InterpretDays(diary.record(), list, DecisionTable{}));
    EXPECT_TRUE(list.empty());
}

TEST(InterpretDays, MissingCalendarDaysBecomeBlankDays) {
    struct Case {
        const char* name;
        int secondDay;  // days after 5 January 2024
        std::size_t blanks;
    };
    for (const Case& c : {Case{"5th to 8th", 3, 2},
                          // The same day of the next month is 30 missing days, not none.
                          Case{"5 January to 5 February", 31, 30}}) {
        Diary diary(2024, 1, 5);
        diary.add(testing::restDay(0)).add(testing::restDay(c.secondDay));
        InterpretedDayList days = testing::interpret(diary.record());
        ASSERT_EQ(days.size(), c.blanks + 2) << c.name;
        std::size_t blanks = 0;
        for (const InterpretedDay& day : days) {
            blanks += day.dayType == Blank;
        }
        EXPECT_EQ(blanks, c.blanks) << c.name;
        EXPECT_EQ(diary.label(days.begin()->end), "0 21:00") << c.name;
        EXPECT_EQ(diary.label(std::prev(days.end())->start), std::to_string(c.secondDay) + " 08:10")
            << c.name;
        // Blank days carry the dates of the gap.
        EXPECT_EQ(*DayNumberOf(std::next(days.begin())->dateTime), diary.firstDay() + 1) << c.name;
        EXPECT_EQ(*DayNumberOf(std::prev(days.end(), 2)->dateTime), diary.firstDay() + c.secondDay - 1)
            << c.name;
    }
}

TEST(InterpretDays, ADayNeverEndsBeforeItStarts) {
    // Start at the 2nd reading after waking, end at the period's own last
    // reading: a period with one reading after waking would end before it starts.
    std::array<DecisionEntry, kDecisionEntryCount> entries;
    entries.fill(DecisionEntry{kStartFromWaking, kEndAtOwnLastReading});
    const DecisionTable table = DecisionTable::fromEntries(entries);
    Diary diary(2024, 1, 1);
    diary.add(testing::restDay(0)).add("1 08:00 w; 1 08:10 r; 1 23:00 b").add(testing::restDay(2));
    InterpretedDayList days;
    ASSERT_TRUE(InterpretDays(diary.record(), days, table, [](const std::string&) {}));
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(testing::describe(diary, *std::next(days.begin())), "2 08:10 .. 2 08:10 Off");
}

TEST(InterpretDays, DiagnosticLinesForDaysWithoutTheirDatingReading) {
    struct Case {
        const char* name;
        DecisionEntry entry;
        std::string script;
        std::string firstLine;
    };
    const std::vector<Case> cases = {
        {"rest day without start",
         {0, kEndAtOwnLastReading},
         testing::restDay(0) + testing::restDay(1),
         "interpreter error s=nil, 01 01 2024 21 00 00 05 404"},
        {"night without end",
         {kStartAtFirstReading, 0},
         testing::nightShift(0) + testing::nightShift(1),
         "interpreted error e=nil, 01 01 2024 14 10 00 05 401"},
    };
    for (const Case& c : cases) {
        std::array<DecisionEntry, kDecisionEntryCount> entries;
        entries.fill(c.entry);
        Diary diary(2024, 1, 1);
        diary.add(c.script);
        std::vector<std::string> lines;
        InterpretedDayList days;
        EXPECT_TRUE(InterpretDays(diary.record(), days, DecisionTable::fromEntries(entries),
                                  [&](const std::string& line) { lines.push_back(line); }))
            << c.name;
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[0], c.firstLine) << c.name;
        // The day keeps a zero date and interpretation goes on.
        ASSERT_EQ(days.size(), 2u) << c.name;
        EXPECT_EQ(days.begin()->dateTime, EventTime{}) << c.name;
    }
}

}  // namespace
}  // namespace vanto
