// The diary simulator and the true groups of its complexes.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "analysis/Complexes.h"
#include "analysis/RecordDays.h"
#include "interpretation/MarkerCheck.h"
#include "records/RecordFile.h"
#include "simulation/ComplexTruth.h"
#include "simulation/Simulator.h"

namespace vanto {
namespace {

DecisionTable deliveredTable() {
    return loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
}

TEST(Simulator, SameSeedSameDiary) {
    SimulationParameters p;
    p.seed = 42;
    p.effectPercent = 15;
    // Comparing the formatted files covers the whole diary in one step, readings, events and
    // header alike.
    const std::string first = formatRecordFile(simulateRecord(p).record, 0);
    EXPECT_EQ(formatRecordFile(simulateRecord(p).record, 0), first);
    p.seed = 43;
    EXPECT_NE(formatRecordFile(simulateRecord(p).record, 0), first);
    // Neighbouring places in a series need different seeds, while the same series and index have
    // to give the same seed again.
    EXPECT_NE(seriesSeed(1, 0), seriesSeed(1, 1));
    EXPECT_EQ(seriesSeed(7, 3), seriesSeed(7, 3));
}

TEST(Simulator, DiariesInterpretForEveryShiftPattern) {
    const DecisionTable table = deliveredTable();
    // Without a loaded table every diary below would fail for the same reason, so the test stops
    // here.
    ASSERT_TRUE(table.isLoaded());
    for (ShiftPattern pattern :
         {ShiftPattern::Day, ShiftPattern::Afternoon, ShiftPattern::Night, ShiftPattern::Rotating}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SimulationParameters p;
            p.seed = seed;
            p.pattern = pattern;
            p.weeks = 7;
            SimulatedRecord simulated = simulateRecord(p);
            PefRecord& record = simulated.record;
            // trueFall has one entry for each event, not for each reading. Code that walks both
            // must advance its index on the other events too.
            EXPECT_EQ(simulated.trueFall.size(), record.events.size());
            EXPECT_TRUE(CheckMarkerSequence(record)) << shiftPatternName(pattern) << " seed " << seed;
            // Four to eight readings a day before the missed ones.
            std::map<int, int> perWakeUp;
            // The running number of wake-ups serves as the day's key, so readings taken after
            // midnight on a night shift stay with the day they belong to. Readings before the
            // first wake-up would fall under key 0.
            int wakeUps = 0;
            for (const RecordEvent& event : record.events) {
                wakeUps += event.kind == EventKind::WakeUp ? 1 : 0;
                perWakeUp[wakeUps] += isReading(event.kind) ? 1 : 0;
            }
            for (const auto& [day, readings] : perWakeUp) {
                // Only the upper limit is checked, as missed readings can leave a day with fewer
                // than four.
                EXPECT_LE(readings, 8);
            }
            const RecordDays days = deriveRecordDays(record, table, false);
            ASSERT_TRUE(days.ok) << days.message;
            int work = 0;
            int rest = 0;
            for (const DaySummary& day : days.summaries) {
                work += IsWorkDay(day.dayType) ? 1 : 0;
                rest += IsRestDay(day.dayType) ? 1 : 0;
            }
            // The interpretation finds the work days the patient worked.
            EXPECT_NEAR(work, simulated.workDays, 2) << shiftPatternName(pattern) << " seed " << seed;
            // This bound is one-sided: the interpretation may count more rest days than the
            // simulator did, but at most three fewer.
            EXPECT_GE(rest, simulated.restDays - 3) << shiftPatternName(pattern) << " seed " << seed;
        }
    }
}

TEST(Simulator, EffectIsTheFallOnTheFifthWorkDay) {
    // Over many diaries, since each day's mean depends on when its readings were taken.
    double friday = 0;
    // These add up one mean per diary, so each diary weighs the same however many readings it has.
    double monday = 0;
    const int diaries = 40;
    for (int seed = 1; seed <= diaries; ++seed) {
        SimulationParameters p;
        p.seed = static_cast<std::uint64_t>(seed);
        p.weeks = 1;
        p.start = {2, 1, 2023};  // a Monday
        p.effectPercent = 20;
        // With nothing missed and no extra rest days, Monday to Friday are all worked and have
        // readings. Otherwise a division by a zero count could follow below.
        p.missedReadingRate = 0;
        p.missedDayRate = 0;
        p.extraRestDayRate = 0;
        const SimulatedRecord simulated = simulateRecord(p);
        std::map<int, std::pair<double, int>> days;
        std::size_t index = 0;
        for (const RecordEvent& event : simulated.record.events) {
            if (isReading(event.kind)) {
                // The day of the month can serve as the key because the diary is a single week:
                // day 2 is the Monday and day 6 the Friday.
                days[event.time.day].first += simulated.trueFall[index];
                ++days[event.time.day].second;
            }
            ++index;
        }
        monday += days[2].first / days[2].second;
        friday += days[6].first / days[6].second;
    }
    // The sum over 40 diaries is divided to give a mean fall between 18.5 and 21.5 percent. The
    // comparison after it can use the sums directly, as both cover the same diaries: with a Friday
    // mean of 20, Monday's must be under 12.
    EXPECT_NEAR(friday / diaries, 20, 1.5);
    // The effect deepens over the week.
    EXPECT_LT(monday, 0.6 * friday);

    // Default parameters carry no work effect, so the true fall has to be exactly zero, whatever
    // else varies in the diary.
    SimulationParameters none;
    for (double fall : simulateRecord(none).trueFall) {
        EXPECT_EQ(fall, 0);
    }
}

// Mean true fall (l/min) of the work days minus that of the rest days, each
// day's fall averaged over its readings; a day is the readings after a wake-up.
double workRestDifference(const SimulatedRecord& simulated) {
    const std::vector<double> litres = trueFallLitres(simulated);
    double work = 0;
    double rest = 0;
    int workDays = 0;
    int restDays = 0;
    double sum = 0;
    int readings = 0;
    bool works = false;
    // Ends the current day by adding its mean to the work or the rest total. Falls of 10 and 20 on
    // a work day add 15 to work and 1 to workDays. A day without readings counts for neither, but
    // the state is reset all the same.
    auto close = [&] {
        if (readings > 0) {
            (works ? work : rest) += sum / readings;
            ++(works ? workDays : restDays);
        }
        sum = 0;
        readings = 0;
        works = false;
    };
    std::size_t index = 0;
    for (const RecordEvent& event : simulated.record.events) {
        if (event.kind == EventKind::WakeUp) {
            close();
        } else if (event.kind == EventKind::StartOfWork) {
            // The flag is looked at only when the day is closed, so readings taken before work
            // started also count towards the work day.
            works = true;
        } else if (isReading(event.kind)) {
            sum += litres[index];
            ++readings;
        }
        ++index;
    }
    // No wake-up follows the last day, so it has to be closed here or it would be lost.
    close();
    // The diary needs at least one work day and one rest day with readings; without either, this
    // is zero divided by zero.
    return work / workDays - rest / restDays;
}

TEST(Simulator, EffectInLitresIsTheMeanWorkRestDifference) {
    for (ShiftPattern pattern : {ShiftPattern::Day, ShiftPattern::Night, ShiftPattern::Rotating}) {
        for (double litres : {15.0, 40.0}) {
            SimulationParameters p;
            p.seed = 21;
            p.pattern = pattern;
            p.effectLitres = litres;
            const SimulatedRecord simulated = simulateRecord(p);
            // The simulator's own figure has to match almost exactly, while the one worked out
            // from the readings may be off by 1 percent, which is 0.4 l/min for an effect of 40.
            EXPECT_NEAR(simulated.workRestLitres, litres, 1e-6 * litres);
            // At the times of the readings, as the diary shows them.
            EXPECT_NEAR(workRestDifference(simulated), litres, 0.01 * litres) << shiftPatternName(pattern);
            EXPECT_GT(simulated.effectPercent, 0);
        }
    }
}

TEST(Simulator, DiariesDifferAsPatientsDo) {
    // Over a series: some patients round to 10, some have an infection week or a trend.
    int tens = 0;
    int infections = 0;
    int trends = 0;
    double infectionWeek = 0;
    double otherDays = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SimulationParameters p;
        p.seed = seed;
        // A fixed level and no drift leave the rounding, the infection and the patient's own trend
        // as the differences of interest.
        p.restedPef = 500;
        p.driftPercent = 0;
        const SimulatedRecord simulated = simulateRecord(p);
        bool allTens = true;
        for (const RecordEvent& event : simulated.record.events) {
            if (isReading(event.kind)) {
                EXPECT_EQ(event.value % simulated.roundedTo, 0);
                allTens = allTens && event.value % 10 == 0;
            }
        }
        EXPECT_TRUE(simulated.roundedTo == 5 || simulated.roundedTo == 10);
        // This checks both directions: a diary rounded to 10 has only tens, and one rounded to 5
        // must have at least one reading that is not a multiple of 10.
        EXPECT_EQ(allTens, simulated.roundedTo == 10) << seed;  // a diary rounded to 5 has some 5s
        tens += simulated.roundedTo == 10 ? 1 : 0;
        trends += simulated.trendPercent != 0 ? 1 : 0;
        EXPECT_LE(std::abs(simulated.trendPercent), 10);
        // Diaries with a trend are left out, since a slope over the weeks would shift the two
        // means by itself. A negative infectionDay means there was no infection.
        if (simulated.infectionDay >= 0 && simulated.trendPercent == 0) {
            ++infections;
            // The week of the infection reads lower than the rest of the diary.
            const DayNumber first = DayNumberOf(p.start.day, p.start.month, p.start.year).value_or(0);
            double inside = 0;
            double outside = 0;
            int in = 0;
            int out = 0;
            for (const RecordEvent& event : simulated.record.events) {
                if (!isReading(event.kind)) {
                    continue;
                }
                const int day = static_cast<int>(DayNumberOf(event.time).value_or(0) - first);
                // Only the middle of the infection counts as ill: for an onset on day 10 these are
                // days 12, 13 and 14. Its remaining days go to the outside mean, which makes the
                // comparison stricter.
                const bool ill = day >= simulated.infectionDay + 2 && day < simulated.infectionDay + 5;
                (ill ? inside : outside) += event.value;
                ++(ill ? in : out);
            }
            infectionWeek += inside / in;
            otherDays += outside / out;
        }
    }
    EXPECT_GT(tens, 5);
    EXPECT_LT(tens, 25);
    EXPECT_GT(trends, 3);
    // Asserted because the next line divides by this count.
    ASSERT_GT(infections, 2);
    EXPECT_LT(infectionWeek / infections, otherDays / infections - 15);
}

TEST(ComplexTruth, GroupsFollowTheTrueContrast) {
    const TruthThresholds thresholds = kLitreThresholds;
    // A group begins at its threshold, which belongs to the higher group: 2.99 gives group 1 and 3
    // gives group 2, with further steps at 6 and 12. A negative contrast stays in group 1.
    for (auto [contrast, group] : std::initializer_list<std::pair<double, int>>{
             {0, 1}, {2.99, 1}, {3, 2}, {5.9, 2}, {6, 3}, {11.99, 3}, {12, 4}, {30, 4}, {-3, 1}}) {
        EXPECT_EQ(trueGroup(contrast, thresholds), group) << contrast;
    }
    // A contrast that is not a number gets -1, apart from the real groups 1 to 4.
    EXPECT_EQ(trueGroup(std::nan(""), thresholds), -1);

    const DecisionTable table = deliveredTable();
    // The two extremes are used because nearly all complexes of such a diary should share one
    // group: no effect gives 1, a 30 percent effect gives 4.
    for (auto [effect, group] : std::initializer_list<std::pair<double, int>>{{0, 1}, {30, 4}}) {
        SimulationParameters p;
        p.seed = 11;
        p.effectPercent = effect;
        SimulatedRecord simulated = simulateRecord(p);
        const RecordDays days = deriveRecordDays(simulated.record, table, false);
        ASSERT_TRUE(days.ok);
        SignificanceList complexes;
        buildComplexes(delimitPeriods(days.summaries, false), complexes);
        // Labelling stores the true group in each complex's score, which the loop below reads. It
        // needs the complexes to be built from the same day summaries.
        labelComplexes(complexes, days.summaries, simulated.record, trueFallLitres(simulated), thresholds);
        // With at least nine complexes, the single mismatch allowed below stays a small share.
        ASSERT_GT(complexes.size(), 8u);
        int matching = 0;
        for (const SignificanceElement& complex : complexes) {
            matching += complex.score == group ? 1 : 0;
        }
        // A complex whose work period is a single day after a holiday may show less.
        EXPECT_GE(matching, static_cast<int>(complexes.size()) - 1) << effect;
    }
}

}  // namespace
}  // namespace vanto
