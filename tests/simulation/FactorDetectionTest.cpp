// Detection of confounding-factor candidates on simulated diaries: an
// injected infection is found within two days of its true ends, diaries
// without one give (almost) none, a learning climb and a lazy stretch are
// found, and a candidate leaves the analysis' days alone until excluded.

#include <gtest/gtest.h>

#include <cstdlib>

#include "analysis/FactorDetection.h"
#include "analysis/RecordDays.h"
#include "interpretation/DecisionTable.h"
#include "simulation/SimulatedSeries.h"
#include "simulation/Simulator.h"

namespace vanto {
namespace {

constexpr int kDiaries = 20;
constexpr int kInfectionDay = 20;
constexpr int kInfectionLength = 7;

SimulatedRecord diary(std::uint64_t index, bool infected) {
    SimulationParameters p;
    p.seed = seriesSeed(7, index);
    p.weeks = 8;
    p.pattern = index % 3 == 0 ? ShiftPattern::Rotating : ShiftPattern::Day;
    p.effectLitres = static_cast<double>(index % 4) * 6;
    p.infection = infected ? SimulationParameters::Infection{kInfectionDay, kInfectionLength, 12}
                           : SimulationParameters::Infection{};
    return simulateRecord(p);
}

const DecisionTable& deliveredTable() {
    static const DecisionTable table = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    return table;
}

// The infection candidates on interpreted days, as the window finds them,
// with their first and end day counted from the diary's first date.
std::vector<FactorCandidate> infectionsOf(SimulatedRecord& simulated) {
    const RecordDays days = deriveRecordDays(simulated.record, deliveredTable(), false);
    EXPECT_TRUE(days.ok) << days.message;
    const DayNumber first = *DayNumberOf(simulated.record.events.begin()->time);
    const auto dayOf = [&](int index) {
        const EventTime& span = days.summaries[static_cast<std::size_t>(index)].span;
        return static_cast<int>(DayNumberOf(span).value_or(first) - first);
    };
    std::vector<FactorCandidate> found;
    for (FactorCandidate& candidate : detectFactorCandidates(simulated.record, days.summaries)) {
        if (candidate.kind == ConfoundingKind::RespiratoryTractInfection) {
            const int last = dayOf(candidate.endDay - 1);
            candidate.firstDay = dayOf(candidate.firstDay);
            candidate.endDay = last + 1;
            found.push_back(std::move(candidate));
        }
    }
    return found;
}

TEST(FactorDetection, FindsAnInjectedInfectionWithinTwoDaysOfItsEnds) {
    int found = 0;
    int falseCandidates = 0;
    for (int i = 0; i < kDiaries; ++i) {
        SimulatedRecord simulated = diary(static_cast<std::uint64_t>(i), true);
        bool hit = false;
        for (const FactorCandidate& candidate : infectionsOf(simulated)) {
            const bool onTarget = std::abs(candidate.firstDay - kInfectionDay) <= 2 &&
                                  std::abs(candidate.endDay - (kInfectionDay + kInfectionLength)) <= 2;
            hit = hit || onTarget;
            falseCandidates += onTarget ? 0 : 1;
            EXPECT_NE(candidate.findings.featureChecks.find("Day means fall"), std::string::npos);
        }
        found += hit ? 1 : 0;
    }
    // A trough of 12 % is found in most diaries, not in all: day-to-day
    // noise and work effects hide the shallower ones.
    EXPECT_GE(found, kDiaries * 6 / 10);
    EXPECT_LE(falseCandidates, 1);
}

TEST(FactorDetection, DiariesWithoutAnInfectionGiveNoneOrAlmostNone) {
    int candidates = 0;
    for (int i = 0; i < kDiaries; ++i) {
        SimulatedRecord simulated = diary(static_cast<std::uint64_t>(i), false);
        candidates += static_cast<int>(infectionsOf(simulated).size());
    }
    EXPECT_LE(candidates, 1);
}

// Solar-day summaries without events, from a list of day means.
DaySummaryList daysOfMeans(const std::vector<int>& means) {
    DaySummaryList days;
    for (int mean : means) {
        DaySummary day;
        day.count = 4;
        day.max = mean + 20;
        day.min = mean - 20;
        day.mean = mean;
        day.dayType = DayType::None;
        days.push_back(day);
    }
    return days;
}

TEST(FactorDetection, LearningClimbOverTheFirstTwoWeeks) {
    std::vector<int> means;
    for (int day = 0; day < 14; ++day) {
        means.push_back(380 + day * 10 + (day % 3) * 4);
    }
    for (int day = 14; day < 42; ++day) {
        means.push_back(515 + (day % 4) * 5);
    }
    const PefRecord record;
    const auto candidates = detectFactorCandidates(record, daysOfMeans(means));
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front().kind, ConfoundingKind::LearningEffect);
    EXPECT_EQ(candidates.front().firstDay, 0);
    EXPECT_EQ(candidates.front().endDay, 14);
    // A level record has no learning effect.
    const auto level = detectFactorCandidates(record, daysOfMeans(std::vector<int>(42, 500)));
    EXPECT_TRUE(level.empty());
}

TEST(FactorDetection, LazeStretchAndCandidatesExcludeNothingByThemselves) {
    SimulationParameters p;
    p.seed = 11;
    p.weeks = 8;
    p.tensShare = 0;
    p.infection = SimulationParameters::Infection{};
    SimulatedRecord simulated = simulateRecord(p);
    // From day 30 on: every other reading dropped and the rest rounded to 50.
    PefRecord& record = simulated.record;
    const EventTime start = record.events.begin()->time;
    const DayNumber first = *DayNumberOf(start);
    int index = 0;
    for (auto event = record.events.begin(); event != record.events.end();) {
        if (event->kind == EventKind::Reading && *DayNumberOf(event->time) - first >= 30) {
            if (++index % 2 == 0) {
                event = DeleteEvent(record, event);
                continue;
            }
            event->value = static_cast<std::int16_t>((event->value + 25) / 50 * 50);
        }
        ++event;
    }
    RecordDays days = deriveRecordDays(record, DecisionTable{}, true);
    ASSERT_TRUE(days.ok);
    const auto candidates = detectFactorCandidates(record, days.summaries);
    const auto laze = std::find_if(candidates.begin(), candidates.end(), [](const FactorCandidate& c) {
        return c.kind == ConfoundingKind::LazeEffect;
    });
    ASSERT_NE(laze, candidates.end());
    EXPECT_GE(laze->firstDay, 28);
    EXPECT_LE(laze->firstDay, 32);

    ConfoundingFactors factors;
    SignificanceList list;
    const auto added = addFactorCandidates(candidates, factors, list);
    EXPECT_EQ(added.size(), candidates.size());
    EXPECT_TRUE(
        std::none_of(factors.begin(), factors.end(), [](const auto& f) { return f.excludeInAnalysis; }));
    applyFactorExclusions(days.summaries, list, factors, false);
    EXPECT_TRUE(
        std::all_of(days.summaries.begin(), days.summaries.end(), [](const auto& d) { return d.included; }));
    // A second pass adds nothing over the factors already held, and gives
    // their dialogs detection's findings.
    EXPECT_TRUE(addFactorCandidates(candidates, factors, list).empty());
    const auto held = findingsOfHeldFactors(candidates, factors);
    ASSERT_EQ(held.size(), added.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i].first, added[i].first);
        EXPECT_EQ(held[i].second.featureChecks, added[i].second.featureChecks);
    }
    // "Exclude All C.F.s" leaves the candidates' days out.
    applyFactorExclusions(days.summaries, list, factors, true);
    EXPECT_FALSE(days.summaries[static_cast<std::size_t>(laze->firstDay)].included);
}

}  // namespace
}  // namespace vanto
