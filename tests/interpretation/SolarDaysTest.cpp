#include "interpretation/SolarDays.h"

#include <gtest/gtest.h>

#include "Diary.h"

namespace vanto {
namespace {

using testing::Diary;

TEST(SolarDays, OneDayPerCalendarDate) {
    // Monday off, Tuesday a day shift, nothing on Wednesday, markers only on
    // Thursday, a night shift from Friday 22:00.
    Diary diary(2024, 1, 1);
    diary.add(testing::restDay(0)).add(testing::dayShift(1)).add("3 08:00 w; 3 22:00 b");
    diary.add("4 08:00 w; 4 08:10 r; 4 22:00 s; 5 02:00 r; 5 06:00 e; 5 07:00 b");
    InterpretedDayList days;
    DivideSolarDays(diary.record(), days);
    // Solar days start and end at any event of their date.
    testing::expectDays(diary, days,
                        {
                            {"0 08:00", "0 23:00", DayType::Off},
                            {"1 06:30", "1 22:30", DayType::Day},
                            {"-", "-", DayType::Blank},
                            {"3 08:00", "3 22:00", DayType::Blank},
                            {"4 08:00", "4 22:00", DayType::Night},
                            {"5 02:00", "5 07:00", DayType::Night},
                        });
    // Each is dated with its date and the first event's time of day.
    int offset = 0;
    for (const InterpretedDay& day : days) {
        EXPECT_EQ(*DayNumberOf(day.dateTime), diary.firstDay() + offset++);
        EXPECT_EQ(day.dateTime.hour, 8);
        EXPECT_EQ(day.dateTime.minute, 0);
    }
}

TEST(SolarDays, TheSameDayOfTheNextMonthIsAnotherDate) {
    Diary diary(2024, 1, 5);
    diary.add(testing::restDay(0)).add(testing::restDay(31));
    InterpretedDayList days;
    DivideSolarDays(diary.record(), days);
    ASSERT_EQ(days.size(), 32u);
    EXPECT_EQ(diary.label(days.begin()->end), "0 23:00");
    EXPECT_EQ(diary.label(std::prev(days.end())->start), "31 08:00");
}

TEST(SolarDays, ARecordWithoutEventsLeavesTheListAlone) {
    PefRecord empty;
    InterpretedDayList days;
    AppendDay(days, InterpretedDay{});
    DivideSolarDays(empty, days);
    EXPECT_EQ(days.size(), 1u);

    // Otherwise the list is emptied first.
    Diary diary(2024, 1, 1);
    diary.add(testing::restDay(0));
    DivideSolarDays(diary.record(), days);
    EXPECT_EQ(days.size(), 1u);
    EXPECT_EQ(days.begin()->dayType, DayType::Off);
}

}  // namespace
}  // namespace vanto
