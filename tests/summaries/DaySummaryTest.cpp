/*
 * Checks how day summaries are built from a record and a list of days, and what is derived from
 * them: daily figures, substitutes for waking readings, the summary table, diurnal variation and
 * the record's standard deviation. The tests first write events into a PefRecord and then make
 * days that point at those events by position, so the events must exist before a day refers to
 * them. Summaries and table rows carry such references on, which ties them to the life of the
 * record. DayListKind decides about substitution: flagged days of an Interpreted list can get a
 * substitute, those of a Solar list do not.
 */
#include "summaries/DaySummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestRecord.h"

namespace vanto {
namespace {

using namespace vanto::test;

// The cases below fill this by position, so the order of the fields matters.
struct Figures {
    std::int32_t max, min, mean, count;
};

// Spans one day from the record's first event to its last, so events already in `record` would
// count as well. The record comes from the caller because the returned summary refers to events in
// it and must not outlive it.
DaySummary summaryOfReadings(PefRecord& record, const std::vector<int>& values, DayType type) {
    addReadings(record, values);
    const int last = static_cast<int>(record.events.size()) - 1;
    InterpretedDayList days = dayList({day(record, 0, last, type)});
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Interpreted);
    // ASSERT_TRUE needs a void function, so a failed build is only noted here; at(0) then throws
    // on an empty list instead of reading past its end.
    EXPECT_TRUE(build.ok);
    return build.summaries.at(0);
}

TEST(DaySummaryTest, FiguresOfOneDay) {
    struct Case {
        const char* what;
        std::vector<int> readings;
        Figures expected;
    };
    // The means are integer divisions: 902 / 3 = 300.67 gives 300, and 4099 / 2 = 2049.5 gives
    // 2049.
    const std::vector<Case> cases = {
        {"mean truncates, not rounds", {300, 301, 301}, {301, 300, 300, 3}},
        {"equal readings", {450, 450}, {450, 450, 450, 2}},
        {"one reading", {512}, {512, 512, 512, 1}},
        {"readings of 1999 and more keep the minimum at 1999", {1999, 2100}, {2100, 1999, 2049, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record per case: readings are appended and the day starts at event 0, so a shared
        // record would add the earlier cases' readings to the figures.
        PefRecord record;
        DaySummary s = summaryOfReadings(record, c.readings, DayType::Off);
        EXPECT_EQ(s.max, c.expected.max);
        EXPECT_EQ(s.min, c.expected.min);
        EXPECT_EQ(s.mean, c.expected.mean);
        EXPECT_EQ(s.count, c.expected.count);
        EXPECT_TRUE(s.included);
    }
}

// Two adjacent days share event 8, and both count it. Day 0 has 400, 380, 360 and 410, whose sum
// 1550 / 4 truncates to 387; day 1 has 410 and 440, mean 425. The Wake, Start, End and Bed markers
// between the readings add nothing to the count.
TEST(DaySummaryTest, CopiesTheDayAndCountsOnlyReadingsBetweenItsEvents) {
    PefRecord record;
    addEvents(record, {{1, 7, 0, Wake},
                       {1, 7, 5, R, 400},  // 1: day 0 starts
                       {1, 8, 0, Start},
                       {1, 12, 0, R, 380},
                       {1, 17, 0, End},
                       {1, 22, 0, R, 360},
                       {1, 23, 0, Bed},
                       {2, 7, 0, Wake},
                       {2, 7, 5, R, 410},  // 8: day 0 ends, day 1 starts
                       {2, 20, 0, R, 440},
                       {2, 23, 0, Bed}});
    // Day 0 carries the flag that asks for a substitute, so the missing wakingReading checked
    // below is due to the Solar kind and not to an unflagged day.
    InterpretedDayList days =
        dayList({day(record, 1, 8, DayType::Day, true), day(record, 8, 9, DayType::Off)});
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Solar);
    ASSERT_TRUE(build.ok);
    ASSERT_EQ(build.summaries.size(), 2u);
    const DaySummary& work = build.summaries[0];
    EXPECT_EQ(work.count, 4);  // the next waking reading ends the day and is counted in it
    EXPECT_EQ(work.max, 410);
    EXPECT_EQ(work.min, 360);
    EXPECT_EQ(work.mean, (400 + 380 + 360 + 410) / 4);
    EXPECT_EQ(work.dayType, DayType::Day);
    EXPECT_TRUE(work.firstReadingOnWaking);
    // `span` is the day's dateTime, which the day() helper takes from the start event.
    EXPECT_EQ(work.span, at(1, 7, 5));
    // eventAt gives a mutable reference while the summary holds a const one, hence the conversion
    // before comparing.
    EXPECT_EQ(*work.firstEvent, ConstEventRef(eventAt(record, 1)));
    EXPECT_EQ(*work.lastEvent, ConstEventRef(eventAt(record, 8)));
    EXPECT_FALSE(work.wakingReading);  // solar days get no substitute
    EXPECT_EQ(build.summaries[1].count, 2);
    EXPECT_EQ(build.summaries[1].mean, 425);
}

// Covers two ways to have no readings: a day whose events are all markers, and a day with no
// events at all. Both must give zeros, with no division by a count of 0 and no starting value left
// in the minimum, and the build still succeeds.
TEST(DaySummaryTest, DayWithoutReadingsIsAllZero) {
    PefRecord record;
    addEvents(record, {{1, 7, 0, Wake}, {1, 8, 0, Start}, {1, 17, 0, End}, {1, 23, 0, Bed}});
    InterpretedDayList days = dayList({day(record, 0, 3, DayType::Day), day(record, -1, -1, DayType::Blank)});
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Interpreted);
    ASSERT_TRUE(build.ok);
    for (const DaySummary& s : build.summaries) {
        EXPECT_EQ(s.max, 0);
        EXPECT_EQ(s.min, 0);
        EXPECT_EQ(s.mean, 0);
        EXPECT_EQ(s.count, 0);
    }
    EXPECT_EQ(build.summaries[1].dayType, DayType::Blank);
    EXPECT_FALSE(build.summaries[1].firstEvent);
}

// Failure depends on the day list alone: the record does hold a reading, yet with no days there
// are no summaries and the caller gets a message to show.
TEST(DaySummaryTest, EmptyDayListFails) {
    PefRecord record;
    addReadings(record, {400});
    InterpretedDayList days;
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Interpreted);
    EXPECT_FALSE(build.ok);
    EXPECT_TRUE(build.summaries.empty());
    EXPECT_EQ(build.message, "Unable to interpret file, check event markers via edit record option");
}

// A day whose end lies before its start in the chain (moved by hand) or that
// lacks one of its ends is that one event; walking on to the end of the record
// would sweep every later reading into it.
TEST(DaySummaryTest, DayWhoseEndDoesNotFollowItsStartIsOneEvent) {
    PefRecord record;
    addReadings(record, {400, 410, 420, 430, 440});
    // In order: the end (event 1) precedes the start (event 3), so only 430 counts; the end is
    // missing, so the start's 420 counts; the start is missing, so the end's 440 counts.
    InterpretedDayList days = dayList({day(record, 3, 1, DayType::Off), day(record, 2, -1, DayType::Off),
                                       day(record, -1, 4, DayType::Off)});
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Solar);
    ASSERT_EQ(build.summaries.size(), 3u);
    EXPECT_EQ(build.summaries[0].count, 1);
    EXPECT_EQ(build.summaries[0].mean, 430);
    EXPECT_EQ(build.summaries[1].count, 1);
    EXPECT_EQ(build.summaries[1].mean, 420);
    EXPECT_EQ(build.summaries[2].count, 1);
    EXPECT_EQ(build.summaries[2].mean, 440);
}

// Substitution --------------------------------------------------------------

// One reading per day so every day's last event is a distinct reading whose
// value names its day: day i has the reading 400 + i.
struct SubstitutionFixture {
    PefRecord record;
    InterpretedDayList days;

    // `spec`: one letter per day: 'o' Off, 'd' Day, 'b' Blank; upper case marks the
    // day as needing a substitute.
    explicit SubstitutionFixture(const std::string& spec) {
        // All events are appended before the first day is made, since day() looks its events up by
        // position.
        for (std::size_t i = 0; i < spec.size(); ++i) {
            RecordEvent event;
            event.time = at(static_cast<int>(i) + 1, 7, 0);
            event.kind = EventKind::Reading;
            event.value = static_cast<std::int16_t>(400 + i);
            AppendEvent(record, event);
        }
        for (std::size_t i = 0; i < spec.size(); ++i) {
            const char c = spec[i];
            // The cast to unsigned char is needed because tolower is undefined for negative char
            // values.
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const DayType type = lower == 'o' ? DayType::Off : lower == 'd' ? DayType::Day : DayType::Blank;
            // Start and end are the same event, which makes it both the first and the last reading
            // of the day. A letter that changes when lowered was upper case, and that sets the
            // flag.
            days.days.push_back(day(record, static_cast<int>(i), static_cast<int>(i), type, c != lower));
        }
    }

    // The value of each day's substitute, 0 for none.
    std::vector<int> substitutes() {
        // Works on the fixture's own list, so the substitutes stay in `days` after the call.
        substituteWakingReadings(days);
        std::vector<int> values;
        for (const InterpretedDay& d : days) {
            // Two steps of indirection: the optional, then the event reference inside it. 0 can't
            // be confused with a reading, as those start at 400.
            values.push_back(d.substituteWakingReading ? (*d.substituteWakingReading)->value : 0);
        }
        return values;
    }
};

// A substitute is the last reading of the closest unflagged day of the same type, looking both
// ways. In "ooddOo" day 4 is three days from day 1 but one from day 5, so it gets 405. In "OddOoo"
// day 0 passes over day 3, which is flagged itself, and takes 404 from day 4.
TEST(DaySummaryTest, WakingSubstituteComesFromTheNearestDayOfTheSameType) {
    struct Case {
        const char* days;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"oOo", {0, 400, 0}},                // equal distance: the earlier day
        {"ooddOo", {0, 0, 0, 0, 405, 0}},    // the later day is nearer
        {"oddDdo", {0, 0, 0, 402, 0, 0}},    // tie between Day days: the earlier
        {"oOOo", {0, 400, 403, 0}},          // flagged days do not give
        {"Odd", {0, 0, 0}},                  // no day of the same type
        {"dDo", {0, 400, 0}},                // only a backward one
        {"OddOoo", {404, 0, 0, 404, 0, 0}},  // only forward ones, past a flagged day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        SubstitutionFixture fixture(c.days);
        EXPECT_EQ(fixture.substitutes(), c.expected);
    }
}

TEST(DaySummaryTest, SubstitutionClearsStaleSubstitutes) {
    SubstitutionFixture fixture("oOo");
    // Plants reading 402 on a day that is not flagged. The run must remove it, or a repeated run
    // would keep substitutes that no longer apply.
    fixture.days.days.front().substituteWakingReading = eventAt(fixture.record, 2);
    fixture.days.days.back().firstReadingAsow = 0;
    EXPECT_EQ(fixture.substitutes(), (std::vector<int>{0, 400, 0}));
}

// buildDaySummaries does the substitution itself for an Interpreted list; the test makes no
// separate call. The mean covers both readings: (400 + 401) / 2 = 400.5, truncated to 400.
TEST(DaySummaryTest, SubstitutedWakingReadingIsCountedFirst) {
    SubstitutionFixture fixture("oOo");
    DaySummaryBuild build = buildDaySummaries(fixture.days, fixture.record, DayListKind::Interpreted);
    const DaySummary& s = build.summaries[1];
    EXPECT_EQ(s.count, 2);  // the substitute 400 and its own reading 401
    EXPECT_EQ(s.max, 401);
    EXPECT_EQ(s.min, 400);
    EXPECT_EQ(s.mean, 400);
    ASSERT_TRUE(s.wakingReading);
    EXPECT_EQ((*s.wakingReading)->value, 400);
    EXPECT_FALSE(build.summaries[0].wakingReading);
}

TEST(DaySummaryTest, BlankDayWithSubstituteHasOnlyTheSubstitute) {
    // Day 1 is Blank but keeps its readings (typed Blank in the day editor).
    PefRecord record;
    addEvents(record, {{1, 7, 0, R, 400}, {2, 7, 0, R, 380}, {2, 12, 0, R, 900}, {3, 7, 0, R, 420}});
    // Day 0 is the only other Blank day, so its reading 400 becomes the substitute of day 1. It
    // can give that reading although its own summary counts none. The 900 in day 1 would show up
    // in the maximum if the day's own readings were counted.
    InterpretedDayList days =
        dayList({day(record, 0, 0, DayType::Blank), day(record, 1, 2, DayType::Blank, true),
                 day(record, 3, 3, DayType::Off)});
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Interpreted);
    const DaySummary& blank = build.summaries[1];
    EXPECT_EQ(blank.count, 1);
    EXPECT_EQ(blank.max, 400);
    EXPECT_EQ(blank.min, 400);
    EXPECT_EQ(blank.mean, 400);
    EXPECT_EQ(build.summaries[0].count, 0);  // a Blank day's own readings never count
}

// The same days as in the counted-first test above, where the middle day has a count of 2; here
// only its own reading 401 remains.
TEST(DaySummaryTest, SolarDaysAreNotSubstituted) {
    SubstitutionFixture fixture("oOo");
    DaySummaryBuild build = buildDaySummaries(fixture.days, fixture.record, DayListKind::Solar);
    EXPECT_EQ(build.summaries[1].count, 1);
    EXPECT_FALSE(build.summaries[1].wakingReading);
}

// Table ---------------------------------------------------------------------

TEST(DaySummaryTest, TableCopiesEverySummary) {
    // Mixes types and flags the middle day, so that dayType and wakingReading differ between rows.
    SubstitutionFixture fixture("oOd");
    DaySummaryBuild build = buildDaySummaries(fixture.days, fixture.record, DayListKind::Interpreted);
    DaySummaryTable table = buildDaySummaryTable(build.summaries);
    ASSERT_EQ(table.size(), 3u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DaySummary& s = build.summaries[i];
        EXPECT_EQ(table[i].max, s.max);
        EXPECT_EQ(table[i].min, s.min);
        EXPECT_EQ(table[i].mean, s.mean);
        EXPECT_EQ(table[i].count, s.count);
        EXPECT_EQ(table[i].dayType, s.dayType);
        EXPECT_EQ(table[i].span, s.span);
        EXPECT_EQ(table[i].firstEvent, s.firstEvent);
        EXPECT_EQ(table[i].lastEvent, s.lastEvent);
        EXPECT_EQ(table[i].wakingReading, s.wakingReading);
    }
    // Without this, the comparison of wakingReading would also pass if no row had one.
    EXPECT_TRUE(table[1].wakingReading);
}

// Diurnal variation -----------------------------------------------------------

TEST(DaySummaryTest, DiurnalVariationInTheThreeModes) {
    struct Case {
        DvMode mode;
        int max, min, dayMean, recordMean, predicted;
        double expected;
    };
    const std::vector<Case> cases = {
        {DvMode::OfDayMean, 500, 400, 450, 420, 560, 100.0 / 450 * 100},
        {DvMode::OfRecordMean, 500, 400, 450, 400, 560, 25.0},
        {DvMode::OfPredictedPef, 500, 400, 450, 420, 500, 20.0},
        {DvMode::OfDayMean, 450, 450, 450, 420, 560, 0.0},  // equal readings
        {DvMode::OfRecordMean, 450, 450, 450, 420, 560, 0.0},
        {DvMode::OfPredictedPef, 450, 450, 450, 420, 560, 0.0},
        {DvMode::OfDayMean, 0, 0, 0, 420, 560, 0.0},                // no readings
        {DvMode::OfRecordMean, 500, 400, 450, 0, 560, 0.0},         // record mean 0
        {DvMode::OfPredictedPef, 500, 400, 450, 420, 0, 0.0},       // no predicted PEF
        {DvMode::OfDayMean, 301, 300, 300, 0, 0, 1.0 / 300 * 100},  // integer mean, real division
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.max << "/" << c.min);
        EXPECT_NEAR(diurnalVariation(c.mode, c.max, c.min, c.dayMean, c.recordMean, c.predicted), c.expected,
                    1e-9);
    }
}

TEST(DaySummaryTest, DiurnalVariationTakesTheRecordsMeanAndPredictedPef) {
    PefRecord record;
    DaySummary s = summaryOfReadings(record, {300, 500}, DayType::Off);
    // Set after the readings are in, because addReadings recomputes the record's statistics. The
    // readings average 400, so 250 proves that the stored field is used: 200 / 250 = 80 %.
    record.pefMean = 250;
    record.predictedPef = 400;
    EXPECT_DOUBLE_EQ(diurnalVariation(DvMode::OfDayMean, s, record), 50.0);
    EXPECT_DOUBLE_EQ(diurnalVariation(DvMode::OfRecordMean, s, record), 80.0);
    EXPECT_DOUBLE_EQ(diurnalVariation(DvMode::OfPredictedPef, s, record), 50.0);
    // Table rows have their own overload, which must agree with the one for summaries.
    DaySummaryTable table = buildDaySummaryTable({s});
    EXPECT_DOUBLE_EQ(diurnalVariation(DvMode::OfRecordMean, table[0], record), 80.0);
}

// Record standard deviation ---------------------------------------------------

TEST(DaySummaryTest, RecordStandardDeviation) {
    {
        PefRecord record;
        // The mean is 40 / 8 = 5 and the squared deviations add up to 32. Dividing by the count of
        // 8, not by 7, gives a variance of 4 and so exactly 2.
        addReadings(record, {2, 4, 4, 4, 5, 5, 7, 9});
        EXPECT_DOUBLE_EQ(recordStandardDeviation(record), 2.0);
    }
    {
        // The mean is the truncated integer: 1, not 1.5.
        PefRecord record;
        // Deviations from 1 are 0 and 1, so the variance is 1 / 2; a mean of 1.5 would give 0.25.
        addReadings(record, {1, 2});
        EXPECT_NEAR(recordStandardDeviation(record), std::sqrt(0.5), 1e-12);
    }
    {
        // One record serves both checks: first with no events at all, then with markers but no
        // readings. Neither may divide by zero.
        PefRecord record;
        EXPECT_EQ(recordStandardDeviation(record), 0.0);
        addEvents(record, {{1, 7, 0, Wake}, {1, 23, 0, Bed}});
        EXPECT_EQ(recordStandardDeviation(record), 0.0);  // markers only
    }
}

}  // namespace
}  // namespace vanto
