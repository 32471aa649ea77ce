#include "interpretation/RecordDetails.h"

#include <gtest/gtest.h>

#include "../support/ScriptedPrompter.h"
#include "../support/TestEvents.h"
#include "interpretation/EntryGrid.h"
#include "interpretation/EventPattern.h"
#include "records/RecordFile.h"

namespace vanto::entry {
namespace {

TEST(RecordDetails, NewRecordStartsWithPrefixTodayAndUnknown) {
    PefRecord record;
    RecordDetailsFields fields = initialRecordDetails(record, true, "HPX", CalendarDate{14, 10, 1993});
    EXPECT_EQ(fields.identifier, "HPX");
    EXPECT_EQ(fields.predictedPef, "0");
    EXPECT_EQ(fields.startDate, "14/10/1993");
    EXPECT_EQ(fields.name, "Unknown");

    ScriptedPrompter prompter;
    fields.identifier = "HPX 123/4646 and more";
    fields.predictedPef = "560";
    fields.startDate = "2/5/94";
    ASSERT_TRUE(acceptRecordDetails(record, fields, true, prompter));
    EXPECT_EQ(record.patientIdentifier, "HPX 123/4646 an");  // 15 characters
    EXPECT_EQ(record.predictedPef, 560);
    EXPECT_EQ(record.startDay, *DayNumberOf(2, 5, 1994));
    EXPECT_EQ(record.title, "HPX 123/4646 an : 02/05/1994 - 02/05/1994");
    EXPECT_TRUE(prompter.messageTexts().empty());
}

TEST(RecordDetails, RefusedFieldsLeaveTheRecordAlone) {
    struct Case {
        const char* predicted;
        const char* date;
        bool isNew;
        bool accepted;
    };
    const Case cases[] = {
        {"1000", "1/1/1994", true, false}, {"-5", "1/1/1994", true, false}, {"5x", "1/1/1994", true, false},
        {"999", "1/1/1994", true, true},   {"0", "31/2/1994", true, false}, {"0", "1/1/994", true, false},
        {"0", "1-1-1994", true, false},    {"0", "1-1-1994", false, true},  // an edited record keeps its
                                                                            // dates
    };
    for (const Case& c : cases) {
        PefRecord record;
        ScriptedPrompter prompter;
        RecordDetailsFields fields{"HPX 1", c.predicted, c.date, "A Name"};
        if (!c.accepted) {
            prompter.expectMessage(Answer::Ok);
        }
        EXPECT_EQ(acceptRecordDetails(record, fields, c.isNew, prompter), c.accepted)
            << c.predicted << " " << c.date;
        if (!c.accepted) {
            EXPECT_EQ(record.patientIdentifier, "Unknown");
            EXPECT_EQ(prompter.messageTexts().size(), 1u);
        }
    }
    ScriptedPrompter prompter;
    PefRecord record;
    prompter.expectMessage(Answer::Ok);
    acceptRecordDetails(record, {"HPX", "0", "31/2/1994", ""}, true, prompter);
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{"Invalid start date"});
}

TEST(PredictedPefTest, SummaryEquationValues) {
    struct Case {
        Sex sex;
        int age;
        int height;
        int expected;
        bool outside;
    };
    // (6.14 H - 0.043 A + 0.15) x 60 and (5.50 H - 0.030 A - 1.11) x 60.
    const Case cases[] = {
        {Sex::Male, 30, 180, 595, false},   {Sex::Male, 60, 170, 480, false},
        {Sex::Female, 30, 165, 424, false}, {Sex::Female, 50, 160, 371, false},
        {Sex::Male, 16, 170, 594, true},    {Sex::Female, 40, 185, 472, true},
    };
    for (const Case& c : cases) {
        std::optional<PredictedPefResult> result = PredictedPef(c.sex, c.age, c.height);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->litresPerMinute, c.expected) << c.age << " " << c.height;
        EXPECT_EQ(result->outsideReferenceRange, c.outside);
    }
    EXPECT_FALSE(PredictedPef(Sex::Male, 0, 170));
    EXPECT_FALSE(PredictedPef(Sex::Female, 40, 60));
}

using test::eventLines;

TEST(EventPatternTest, FourOnFourOffRotationWithNightShiftsRunningIntoTheNextDate) {
    PefRecord record;
    EventPattern pattern;
    pattern.kind = EventPattern::Kind::Rotation;
    pattern.daysOn = 4;
    pattern.daysOff = 4;
    pattern.rotationStart = *DayNumberOf(2, 5, 1994);
    pattern.workDay = {15, 22, 6, 8};  // nights: end of work and bed on the next date
    pattern.restDay = {10, std::nullopt, std::nullopt, 23};
    const PatternResult result =
        applyEventPattern(record, pattern, {*DayNumberOf(2, 5, 1994), *DayNumberOf(17, 5, 1994), false});
    EXPECT_EQ(result.added, 8 * 4 + 8 * 2);
    EXPECT_EQ(result.kept, 0);
    const std::vector<std::string> lines = eventLines(record);
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"02 05 1994 14 59 00 01", "02 05 1994 21 59 00 00",
                                        "03 05 1994 06 01 00 03", "03 05 1994 08 01 00 02",
                                        "03 05 1994 14 59 00 01"}));
    // The fifth date is the first rest day.
    EXPECT_FALSE(isPatternWorkDay(pattern, *DayNumberOf(6, 5, 1994)));
    EXPECT_TRUE(isPatternWorkDay(pattern, *DayNumberOf(10, 5, 1994)));
    EXPECT_TRUE(isPatternWorkDay(pattern, *DayNumberOf(1, 5, 1994) - 7));  // before the start too
    EXPECT_NE(std::find(lines.begin(), lines.end(), "06 05 1994 09 59 00 01"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "06 05 1994 23 01 00 02"), lines.end());
}

TEST(EventPatternTest, ExistingMarkersAreKeptUnlessReplaced) {
    PefRecord record;
    test::appendEvents(
        record, {{2, 7, 59, test::Wake}, {2, 8, 0, test::R, 400}, {9, 12, 1, test::Bed}},
        [](int day, int hour, int minute) { return test::eventTime(1994, 5, day, hour, minute); });
    EventPattern pattern;  // Monday to Friday
    pattern.workDay = {7, 9, 17, 23};
    pattern.restDay = {9, std::nullopt, std::nullopt, 23};
    const PatternRange week{*DayNumberOf(2, 5, 1994), *DayNumberOf(3, 5, 1994), false};
    PatternResult kept = applyEventPattern(record, pattern, {week.first, week.first, false});
    EXPECT_EQ(kept.kept, 0);  // 2 May 07:59 is the 8 am cell, not 7 am
    EXPECT_EQ(kept.added, 4);

    PefRecord other;
    test::appendEvents(
        other, {{2, 7, 1, test::Bed}, {2, 8, 0, test::R, 400}},
        [](int day, int hour, int minute) { return test::eventTime(1994, 5, day, hour, minute); });
    PatternResult keeping = applyEventPattern(other, pattern, {week.first, week.first, false});
    EXPECT_EQ(keeping.kept, 1);
    EXPECT_EQ(eventLines(other)[0], "02 05 1994 07 01 00 02");
    PatternResult replacing = applyEventPattern(other, pattern, {week.first, week.first, true});
    EXPECT_EQ(replacing.removed, 4);
    EXPECT_EQ(replacing.added, 4);
    EXPECT_EQ(eventLines(other),
              (std::vector<std::string>{"02 05 1994 06 59 00 01", "02 05 1994 08 00 00 05 400",
                                        "02 05 1994 08 59 00 00", "02 05 1994 17 01 00 03",
                                        "02 05 1994 23 01 00 02"}));
}

}  // namespace
}  // namespace vanto::entry
