// The diary simulator and the true groups of its complexes.

#include <gtest/gtest.h>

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
    return LoadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
}

TEST(Simulator, SameSeedSameDiary) {
    SimulationParameters p;
    p.seed = 42;
    p.effectPercent = 15;
    const std::string first = FormatRecordFile(simulateRecord(p).record, 0);
    EXPECT_EQ(FormatRecordFile(simulateRecord(p).record, 0), first);
    p.seed = 43;
    EXPECT_NE(FormatRecordFile(simulateRecord(p).record, 0), first);
    EXPECT_NE(seriesSeed(1, 0), seriesSeed(1, 1));
    EXPECT_EQ(seriesSeed(7, 3), seriesSeed(7, 3));
}

TEST(Simulator, DiariesInterpretForEveryShiftPattern) {
    const DecisionTable table = deliveredTable();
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
            EXPECT_EQ(simulated.trueFall.size(), record.events.size());
            EXPECT_TRUE(CheckMarkerSequence(record)) << shiftPatternName(pattern) << " seed " << seed;
            // Four to ten readings a day before the missed ones.
            std::map<int, int> perWakeUp;
            int wakeUps = 0;
            for (const RecordEvent& event : record.events) {
                wakeUps += event.kind == EventKind::WakeUp ? 1 : 0;
                perWakeUp[wakeUps] += IsReading(event.kind) ? 1 : 0;
            }
            for (const auto& [day, readings] : perWakeUp) {
                EXPECT_LE(readings, 10);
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
            EXPECT_GE(rest, simulated.restDays - 3) << shiftPatternName(pattern) << " seed " << seed;
        }
    }
}

TEST(Simulator, EffectIsTheFallOnTheFifthWorkDay) {
    // Over many diaries, since each day's mean depends on when its readings were taken.
    double friday = 0;
    double monday = 0;
    const int diaries = 40;
    for (int seed = 1; seed <= diaries; ++seed) {
        SimulationParameters p;
        p.seed = static_cast<std::uint64_t>(seed);
        p.weeks = 1;
        p.start = {2, 1, 2023};  // a Monday
        p.effectPercent = 20;
        p.missedReadingRate = 0;
        p.missedDayRate = 0;
        p.extraRestDayRate = 0;
        const SimulatedRecord simulated = simulateRecord(p);
        std::map<int, std::pair<double, int>> days;
        std::size_t index = 0;
        for (const RecordEvent& event : simulated.record.events) {
            if (IsReading(event.kind)) {
                days[event.time.day].first += simulated.trueFall[index];
                ++days[event.time.day].second;
            }
            ++index;
        }
        monday += days[2].first / days[2].second;
        friday += days[6].first / days[6].second;
    }
    EXPECT_NEAR(friday / diaries, 20, 1.5);
    // The effect deepens over the week.
    EXPECT_LT(monday, 0.6 * friday);

    SimulationParameters none;
    for (double fall : simulateRecord(none).trueFall) {
        EXPECT_EQ(fall, 0);
    }
}

TEST(ComplexTruth, GroupsFollowTheTrueContrast) {
    const TruthThresholds thresholds;
    for (auto [contrast, group] : std::initializer_list<std::pair<double, int>>{
             {0, 1}, {2.49, 1}, {2.5, 2}, {4.9, 2}, {5, 3}, {7.99, 3}, {8, 4}, {30, 4}, {-3, 1}}) {
        EXPECT_EQ(trueGroup(contrast, thresholds), group) << contrast;
    }
    EXPECT_EQ(trueGroup(std::nan(""), thresholds), -1);

    const DecisionTable table = deliveredTable();
    for (auto [effect, group] : std::initializer_list<std::pair<double, int>>{{0, 1}, {30, 4}}) {
        SimulationParameters p;
        p.seed = 11;
        p.effectPercent = effect;
        SimulatedRecord simulated = simulateRecord(p);
        const RecordDays days = deriveRecordDays(simulated.record, table, false);
        ASSERT_TRUE(days.ok);
        SignificanceList complexes;
        buildComplexes(delimitPeriods(days.summaries, false), complexes);
        labelComplexes(complexes, days.summaries, simulated.record, simulated.trueFall, thresholds);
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
