// Diaries a physician would recognise, interpreted with the delivered
// decision table. Each test states the days it expects: the labels "D HH:MM"
// of the start and end readings (D = days after the diary's first date) and
// the day type.

#include <gtest/gtest.h>

#include "Diary.h"
#include "interpretation/MarkerCheck.h"

namespace vanto {
namespace {

using testing::Diary;
using testing::ExpectedDay;

constexpr DayType Off = DayType::Off;
constexpr DayType Day = DayType::Day;
constexpr DayType Night = DayType::Night;
constexpr DayType Afternoon = DayType::Afternoon;
constexpr DayType Blank = DayType::Blank;

// Days after the diary's first date of each day's date field (-1 for a zero date).
std::vector<int> dateOffsets(const Diary& diary, const InterpretedDayList& list) {
    std::vector<int> offsets;
    for (const InterpretedDay& day : list) {
        std::optional<DayNumber> number = DayNumberOf(day.dateTime);
        offsets.push_back(number ? *number - diary.firstDay() : -1);
    }
    return offsets;
}

TEST(Diaries, DayShiftFortnightWithWeekends) {
    // Monday 1 January 2024: two weeks of day shifts 08:00-16:00 with the
    // weekends off. On the second Wednesday the patient goes straight to work
    // and takes the first reading there, 75 minutes after waking.
    Diary diary(2024, 1, 1);
    for (int d = 0; d < 14; ++d) {
        const int weekday = d % 7;
        if (weekday >= 5) {
            diary.add(testing::restDay(d));
        } else if (d == 9) {
            diary.add(testing::dayShiftStraightToWork(d));
        } else {
            diary.add(testing::dayShift(d));
        }
    }
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    bool interpreted = false;
    InterpretedDayList days = testing::interpret(diary.record(), nullptr, &interpreted);
    EXPECT_TRUE(interpreted);
    // A work day runs from its first reading at work to the last reading
    // before the next shift; the Friday keeps the Saturday waking reading; a
    // rest day runs from the reading after its waking reading to the next
    // waking reading, or to the last reading before Monday's shift.
    testing::expectDays(diary, days,
                        {
                            {"0 06:40", "1 06:40", Day},  // first day of the record: from its first reading
                            {"1 10:00", "2 06:40", Day},
                            {"2 10:00", "3 06:40", Day},
                            {"3 10:00", "4 06:40", Day},
                            {"4 10:00", "5 08:10", Day},
                            {"5 12:00", "6 08:10", Off},
                            {"6 12:00", "7 06:40", Off},
                            {"7 10:00", "8 06:40", Day},
                            {"8 10:00", "9 07:45", Day},  // the reading at work stands in for waking
                            {"9 10:00", "10 06:40", Day},
                            {"10 10:00", "11 06:40", Day},
                            {"11 10:00", "12 08:10", Day},
                            {"12 12:00", "13 08:10", Off},
                            {"13 12:00", "13 21:00", Off},  // last day: to its own last reading
                        });
    EXPECT_EQ(dateOffsets(diary, days), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    std::vector<int> asow;
    for (const InterpretedDay& day : days) {
        asow.push_back(day.firstReadingAsow);
    }
    EXPECT_EQ(asow, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(Diaries, WeekOfAfternoonShifts) {
    // Monday to Friday 14:00-22:00, then the weekend.
    Diary diary(2024, 1, 1);
    for (int d = 0; d < 7; ++d) {
        diary.add(d < 5 ? testing::afternoonShift(d) : testing::restDay(d));
    }
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    InterpretedDayList days = testing::interpret(diary.record());
    // Each shift day keeps the night and the next morning up to the next shift.
    testing::expectDays(diary, days,
                        {
                            {"0 08:10", "1 12:00", Afternoon},
                            {"1 17:00", "2 12:00", Afternoon},
                            {"2 17:00", "3 12:00", Afternoon},
                            {"3 17:00", "4 12:00", Afternoon},
                            {"4 17:00", "5 08:10", Afternoon},
                            {"5 12:00", "6 08:10", Off},
                            {"6 12:00", "6 21:00", Off},
                        });
    EXPECT_EQ(dateOffsets(diary, days), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(Diaries, WeekOfNightShiftsFollowedByRestDays) {
    // Saturday 6 January 2024 and Sunday off; night shifts 22:00-06:00 from
    // Monday to Friday night (on Monday the patient got up in the morning, on
    // the other days at 14:00 after sleeping off the night); Saturday
    // afternoon he gets up after the last night; Sunday and Monday off.
    Diary diary(2024, 1, 6);
    diary.add(testing::restDay(0)).add(testing::restDay(1));
    diary.add(testing::nightShift(2, "08:00"));
    for (int d = 3; d <= 6; ++d) {
        diary.add(testing::nightShift(d));
    }
    diary.add(testing::restAfterNight(7)).add(testing::restDay(8)).add(testing::restDay(9));
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    InterpretedDayList days = testing::interpret(diary.record());
    testing::expectDays(diary, days,
                        {
                            {"0 08:10", "1 08:10", Off},
                            // The Sunday, and Monday before the first shift, are two rest days.
                            {"1 08:10", "2 08:10", Off},
                            {"2 08:10", "2 18:00", Off},
                            // A night runs from its first reading at work to the last before the next shift,
                            {"3 02:00", "3 18:00", Night},
                            {"4 02:00", "4 18:00", Night},
                            {"5 02:00", "5 18:00", Night},
                            {"6 02:00", "6 18:00", Night},
                            // the last one for 24 hours from its start; the Saturday afternoon after it
                            // is no day of its own.
                            {"7 02:00", "7 21:00", Night},
                            {"8 12:00", "9 08:10", Off},
                            {"9 12:00", "9 21:00", Off},
                        });
    // Night days carry the date of their end reading; the rest day before the
    // first night that of the shift's start.
    EXPECT_EQ(dateOffsets(diary, days), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(std::next(days.begin(), 2)->dateTime.hour, 22);
}

TEST(Diaries, TenRestDays) {
    Diary diary(2024, 3, 1);
    for (int d = 0; d < 10; ++d) {
        diary.add(testing::restDay(d));
    }
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    InterpretedDayList days = testing::interpret(diary.record());
    std::vector<ExpectedDay> expected = {{"0 08:10", "1 08:10", Off}};
    for (int d = 1; d < 9; ++d) {
        expected.push_back({std::to_string(d) + " 12:00", std::to_string(d + 1) + " 08:10", Off});
    }
    expected.push_back({"9 12:00", "9 21:00", Off});
    testing::expectDays(diary, days, expected);
}

TEST(Diaries, DayWithoutReadings) {
    // A week of day shifts; on Wednesday the patient noted his markers but
    // took no reading.
    Diary diary(2024, 1, 1);
    for (int d = 0; d < 7; ++d) {
        if (d == 2) {
            diary.add("2 06:30 w; 2 08:00 s; 2 16:00 e; 2 22:30 b");
        } else {
            diary.add(d < 5 ? testing::dayShift(d) : testing::restDay(d));
        }
    }
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    InterpretedDayList days = testing::interpret(diary.record());
    // The days around the blank one end and start with their own readings.
    testing::expectDays(diary, days,
                        {
                            {"0 06:40", "1 06:40", Day},
                            {"1 10:00", "1 21:30", Day},
                            {"-", "-", Blank},
                            {"3 06:40", "4 06:40", Day},
                            {"4 10:00", "5 08:10", Day},
                            {"5 12:00", "6 08:10", Off},
                            {"6 12:00", "6 21:00", Off},
                        });
    // The blank day carries the date after the day before it.
    EXPECT_EQ(dateOffsets(diary, days), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(Diaries, TwoDayGap) {
    // Rest days from Friday 5 April 2024; nothing on the 8th and 9th.
    Diary diary(2024, 4, 5);
    diary.add(testing::restDay(0)).add(testing::restDay(1)).add(testing::restDay(2));
    diary.add(testing::restDay(5)).add(testing::restDay(6));
    ASSERT_TRUE(CheckMarkerSequence(diary.record()));
    InterpretedDayList days = testing::interpret(diary.record());
    testing::expectDays(diary, days,
                        {
                            {"0 08:10", "1 08:10", Off},
                            {"1 12:00", "2 08:10", Off},
                            {"2 12:00", "2 21:00", Off},
                            {"-", "-", Blank},
                            {"-", "-", Blank},
                            {"5 08:10", "6 08:10", Off},
                            {"6 12:00", "6 21:00", Off},
                        });
    EXPECT_EQ(dateOffsets(diary, days), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace vanto
