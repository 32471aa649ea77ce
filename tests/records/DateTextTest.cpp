/*
 * Pins the exact text that dates and times are printed as, and what the reverse direction makes of
 * typed text. Formatting cases compare whole strings, so blanks, padding and abbreviations count.
 * The parsing cases hand a scripted prompter to the code: valid input must leave its call list
 * empty, and bad input must produce one message whose wording is checked. An answer has to be
 * queued before the call that asks for it.
 */
#include <gtest/gtest.h>

#include "records/DateEntry.h"
#include "records/DateText.h"
#include "records/ExtractIntegers.h"
#include "support/ScriptedPrompter.h"

namespace vanto {
namespace {

using Numbers = std::vector<std::int16_t>;

TEST(DateTextTest, TextForms) {
    EventTime time{1993, 10, 14, 7, 5, 0};
    EventTime late{2005, 10, 14, 0, 0, 0};
    EXPECT_EQ(FormatDate(time, " "), "14 10 1993");
    EXPECT_EQ(FormatDate(time, "/"), "14/10/1993");
    EXPECT_EQ(FormatDateShort(time, "/"), "14/10/93");
    // The short year is the remainder by 100 without a leading zero, so 2005 prints as 5, not 05.
    EXPECT_EQ(FormatDateShort(late, "/"), "14/10/5");
    EXPECT_EQ(FormatDmy("/", 1, 2, 1994), "01/02/1994");
    EXPECT_EQ(FormatDmy("/", 1, 2, 94), "01/02/1994");
    EXPECT_EQ(FormatDateRange({14, 10, 1993}, {31, 12, 1993}), "14/10/1993 to 31/12/1993");
    EXPECT_EQ(FormatClock(7, 5), "07:05");
    EXPECT_EQ(FormatClockSeconds(7, 5, 0), "07:05:00");
    EXPECT_EQ(FormatFileTime(time), "07 05 00");
    EXPECT_EQ(FormatLongDate(14, 10, 1993), "Thursday 14th of October 1993");
    // 727850 is the day number of 14 October 1993, so both overloads must agree on the text.
    EXPECT_EQ(FormatLongDate(727850), "Thursday 14th of October 1993");
    EXPECT_EQ(FormatLongDate(1, 1, 1994), "Saturday 1st of January 1994");
    EXPECT_EQ(FormatDayDate(727850), "Thurs 14-Oct-93");
    EXPECT_EQ(FormatCompactDate(14, 10, 1993), "T14Oct93");
    EXPECT_EQ(FormatDayMonth(14, 10, 1993), "Th14Oct");
    EXPECT_EQ(DayLetter(time), "t");
    EXPECT_EQ(MonthLabel(10), " Oct ");
    EXPECT_EQ(MonthLabel(13), "");
    // The fixed clock stands in for the system time, so the result does not depend on the day the
    // test runs.
    FixedClock clock({1993, 10, 14, 12, 0, 0});
    EXPECT_EQ(TodayLongDate(clock), "Thursday 14th of October 1993");
}

TEST(DateTextTest, HourLabelsAndSuffixes) {
    EXPECT_EQ(HourLabel(7), "7 am ");
    // Noon is padded to eight characters, the width of Midnight; the am and pm labels end in a
    // single blank.
    EXPECT_EQ(HourLabel(12), "Noon    ");
    EXPECT_EQ(HourLabel(15), "3 pm ");
    EXPECT_EQ(HourLabel(24), "Midnight");
    EXPECT_EQ(HourLabel(25), "");
    // Indexed by day of the month, so slot 0 is only a filler. 11, 12 and 13 take "th" although
    // 21, 22 and 23 take "st", "nd" and "rd".
    const char* expected[32] = {"",   "st", "nd", "rd", "th", "th", "th", "th", "th", "th", "th",
                                "th", "th", "th", "th", "th", "th", "th", "th", "th", "th", "st",
                                "nd", "rd", "th", "th", "th", "th", "th", "th", "th", "st"};
    for (int day = 1; day <= 31; ++day) {
        EXPECT_EQ(OrdinalSuffix(day), expected[day]) << day;
    }
}

// A run holds at most five characters and must fit in 16 bits. With points allowed, "12345.6"
// fills its run before the point, which is dropped as the sixth character, and 6 starts a new run.
TEST(ExtractIntegersTest, Runs) {
    struct Case {
        const char* text;
        bool allowPoint;
        Numbers numbers;
    } cases[] = {
        {"14 10 1993 07 05 00 05 560", false, {14, 10, 1993, 7, 5, 0, 5, 560}},
        {"123456", false, {12345}},      // the sixth digit is dropped
        {"1234567", false, {12345, 7}},  // digits after it start a new run
        {"99999", false, {}},            // above 32767: skipped
        {"32767 32768", false, {32767}},
        {"a1b2", false, {1, 2}},
        {"-5", false, {5}},
        {"", false, {}},
        {"12.5 7", false, {12, 5, 7}},
        {"12.5 7", true, {0, 7}},  // a run holding a point reads as 0
        {"12345.6", true, {12345, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractIntegers(c.text, c.allowPoint), c.numbers) << c.text;
    }
}

TEST(DateEntryTest, ParseDateText) {
    ScriptedPrompter prompter;
    auto date = ParseDateText("Invalid start date", "1/2/5", prompter);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year, 2005);
    EXPECT_EQ(date->month, 2);
    EXPECT_EQ(date->dayNumber, *DayNumberOf(1, 2, 2005));
    date = ParseDateText("Invalid start date", "1/2/50", prompter);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year, 1950);
    EXPECT_TRUE(prompter.calls.empty());

    // Too few numbers, a day that February does not have, and too many numbers: each is refused
    // with the caller's own text.
    for (const char* bad : {"1/2", "30/2/1996", "1/2/3/4"}) {
        prompter.expectMessage(Answer::Ok);
        EXPECT_FALSE(ParseDateText("Invalid start date", bad, prompter)) << bad;
        EXPECT_EQ(prompter.calls.back().text, "Invalid start date");
        EXPECT_EQ(prompter.calls.back().caption, "Date check");
        EXPECT_EQ(prompter.calls.back().icon, MessageIcon::Exclamation);
    }
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST(DateEntryTest, EnterDateFields) {
    EnterDateFields initial = initialEnterDateFields(std::nullopt);
    EXPECT_EQ(initial.day, "1");
    EXPECT_EQ(initial.month, "1");
    EXPECT_EQ(initial.year, "1994");
    EXPECT_EQ(initialEnterDateFields(CalendarDate{14, 10, 1993}).year, "1993");

    ScriptedPrompter prompter;
    EXPECT_EQ(acceptEnterDateFields({"14", "10", "94"}, prompter), (CalendarDate{14, 10, 1994}));
    EXPECT_TRUE(prompter.calls.empty());
    // An empty field, a non-numeric field, and 29 February in 1900, which was not a leap year.
    for (EnterDateFields bad : {EnterDateFields{"", "1", "1994"}, EnterDateFields{"x", "1", "1994"},
                                EnterDateFields{"29", "2", "1900"}}) {
        prompter.expectMessage(Answer::Ok);
        EXPECT_FALSE(acceptEnterDateFields(bad, prompter));
        EXPECT_EQ(prompter.calls.back().text, "Invalid date");
        EXPECT_EQ(prompter.calls.back().caption, "Error");
    }
}

}  // namespace
}  // namespace vanto
