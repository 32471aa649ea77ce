// The discriminant file, complex scoring, the work effect index, the analysis
// command's discriminant path and the fitting of discriminant functions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnalysisTestDays.h"
#include "analysis/ComplexScoring.h"
#include "analysis/Complexes.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/DiscriminantFit.h"
#include "analysis/DiscriminantModel.h"

namespace vanto {
namespace {

using test::daysOf;

// Two groups, one WRW measure (rest over work mean) and one RWR measure.
constexpr const char* kTwoGroups =
    "2 1 1\r\n"
    "1.5 -2\r\n"
    "-3 2.5\n"
    "0 1\r\n"
    "0 -1\r\n"
    "a c means mean b means mean /\r\n"
    "b means mean a c means mean -\r\n";

TEST(DiscriminantFile, ReadsTheLayoutAndCountsItsItems) {
    const DiscriminantModelLoad load = readDiscriminantModel(kTwoGroups);
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_EQ(load.itemsRead, 1 + 2 * (1 + 1 + 2) + 1 + 1);
    const DiscriminantModel& model = load.model;
    EXPECT_EQ(model.groupCount, 2);
    ASSERT_EQ(model.wrwGroups.size(), 2u);
    EXPECT_EQ(model.wrwGroups[1].constant, -3);
    EXPECT_EQ(model.wrwGroups[1].coefficients, std::vector<double>{2.5});
    EXPECT_EQ(model.rwrGroups[1].coefficients, std::vector<double>{-1});
    ASSERT_EQ(model.wrwFormulas.size(), 1u);
    EXPECT_EQ(model.rwrFormulas[0].text, "b means mean a c means mean -");

    // What the fitting tool writes reads back the same.
    const DiscriminantModelLoad again = readDiscriminantModel(formatDiscriminantModel(model));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(formatDiscriminantModel(again.model), formatDiscriminantModel(model));
}

TEST(DiscriminantFile, RefusesDamagedFiles) {
    const char* cases[] = {
        "",
        "2 1\r\n",    // header short
        "5 0 0\r\n",  // more groups than groupDetail holds
        "-1 0 0\r\n",
        "1 1 1\r\n1\r\n",                               // file ends in the coefficients
        "1 1 1\r\n1 x\r\n2 3\r\na max\r\na max\r\n",    // a coefficient that is no number
        "1 1 1\r\n1 nan\r\n2 3\r\na max\r\na max\r\n",  // nor a NaN
        "1 1 1\r\n1 2\r\n2 3\r\na max\r\n",             // a formula line missing
        "1 1 1\r\n1 2\r\n2 3\r\na max\r\na maxs\r\n",   // an invalid formula
        "1 1 1\r\n1 2\r\n2 3\r\na max\r\n\r\n",         // an empty formula line
        "1 1 1\r\n1 2 9\r\n2 3\r\na max\r\na max\r\n",  // the extra number is skipped with its line...
    };
    for (std::size_t i = 0; i + 1 < std::size(cases); ++i) {
        EXPECT_FALSE(readDiscriminantModel(cases[i]).ok) << cases[i];
    }
    // ... so that last file is valid: each group line is read as a line.
    EXPECT_TRUE(readDiscriminantModel(cases[std::size(cases) - 1]).ok);
    const std::string longFormula = "1 1 1\r\n1 2\r\n2 3\r\na max" + std::string(260, ' ') + "\r\na max\r\n";
    EXPECT_FALSE(readDiscriminantModel(longFormula).ok);
    EXPECT_TRUE(readDiscriminantModel("0 0 0\r\n").ok);
}

TEST(DiscriminantFile, DeliveredFileLoads) {
    const DiscriminantModelLoad load = loadDiscriminantModel(std::string(VANTO_DATA_DIR) + "/da1.vda");
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_EQ(load.model.groupCount, 4);
    EXPECT_EQ(load.model.wrwMeasureCount(), 7);
    EXPECT_EQ(load.model.rwrMeasureCount(), 7);
    EXPECT_FALSE(loadDiscriminantModel(std::string(VANTO_DATA_DIR) + "/no-such.vda").ok);
}

TEST(ComplexScore, LargestValueWinsAndEqualValuesGoToTheLowerGroup) {
    const auto functions = [](std::vector<double> constants) {
        std::vector<DiscriminantFunction> list;
        for (double constant : constants) {
            list.push_back({constant, {1.0}});
        }
        return list;
    };
    struct Case {
        std::vector<double> constants;
        int score;
        std::vector<int> order;  // groupDetail groups, from 0
    };
    for (const Case& c : {Case{{1, 3, 2, 0}, 2, {1, 2, 0, 3}}, Case{{2, 2, 1, 2}, 1, {0, 1, 3, 2}},
                          Case{{5, 5, 5, 5}, 1, {0, 1, 2, 3}}, Case{{0, 7}, 2, {1, 0}}}) {
        const ComplexScore score = classifyMeasures({10.0}, functions(c.constants));
        EXPECT_EQ(score.score, c.score);
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(score.groupDetail[i].group, c.order[i]);
            EXPECT_EQ(score.groupDetail[i].value, 10.0 + c.constants[static_cast<std::size_t>(c.order[i])]);
        }
    }
    EXPECT_EQ(classifyMeasures({1.0}, {}).score, -1);
}

TEST(ComplexScore, ScoresAComplexFromItsDays) {
    const DiscriminantModel model = readDiscriminantModel(kTwoGroups).model;
    DaySummaryList days = daysOf("WWRRW");
    SignificanceList list;
    buildComplexes(delimitPeriods(days, false), list);
    ASSERT_EQ(list.size(), 1u);
    SignificanceElement& complex = list.front();
    // Rest means 450 over work means 400: x = 1.125, d(1) = 1.5 - 2x, d(2) = -3 + 2.5x.
    EXPECT_EQ(scoreComplex(complex, model, dayValuesOf(days)), 2);
    EXPECT_EQ(complex.score, 2);
    EXPECT_EQ(complex.groupDetail[0].group, 1);
    EXPECT_NEAR(complex.groupDetail[0].value, -0.1875, 1e-9);
    EXPECT_NEAR(complex.groupDetail[1].value, -0.75, 1e-9);

    // Work days without readings: the measure divides by zero and no group is chosen.
    for (DaySummary& day : days) {
        if (IsWorkDay(day.dayType)) {
            day = DaySummary{};
            day.dayType = DayType::Day;
            day.min = 0;
        }
    }
    EXPECT_EQ(scoreComplex(complex, model, dayValuesOf(days)), -1);
    EXPECT_EQ(complex.groupDetail, (std::array<GroupScore, kMaximumGroups>{}));
}

SignificanceList complexesScored(std::initializer_list<int> scores) {
    SignificanceList list;
    for (int score : scores) {
        SignificanceElement e;
        e.score = static_cast<std::int16_t>(score);
        e.elementType = list.size() % 2 == 0 ? kWorkRestWork : kRestWorkRest;
        list.push_back(e);
    }
    return list;
}

TEST(WorkEffectIndex, FirstAndLastGroupsWeighDouble) {
    ScoreGroups none;
    struct Case {
        std::initializer_list<int> scores;
        int ranges;
        double index;
    };
    for (const Case& c : {Case{{1, 2, 4}, 4, 2.4}, Case{{}, 4, 0}, Case{{3, 3}, 4, 3}, Case{{1, 4}, 4, 2.5},
                          Case{{4, 4, 2}, 5, 10.0 / 3}, Case{{-1, 4}, 4, 4}}) {
        SignificanceList list = complexesScored(c.scores);
        EXPECT_DOUBLE_EQ(workEffectIndex(list, false, none, c.ranges), c.index);
    }
    // Factor elements are not complexes.
    SignificanceList list = complexesScored({2});
    SignificanceElement factor;
    factor.elementType = kLazeEffect;
    factor.score = 4;
    list.push_back(factor);
    EXPECT_DOUBLE_EQ(workEffectIndex(list, false, none, 4), 2);
}

TEST(WorkEffectIndex, MapsScoresToTheirScoreGroups) {
    ScoreGroups groups;
    groups.insert({0, 24});
    groups.insert({25, 49});
    groups.insert({50, 74});
    groups.insert({75, 100});
    SignificanceList list = complexesScored({10, 30, 90});
    EXPECT_DOUBLE_EQ(workEffectIndex(list, true, groups, 4), 2.4);
    EXPECT_EQ(list.front().score, 1);
    // Without a range table every score maps to 1.
    SignificanceList unmapped = complexesScored({10, 30});
    EXPECT_DOUBLE_EQ(workEffectIndex(unmapped, true, ScoreGroups{}, 4), 1);
}

TEST(DiscriminantAnalysis, RunsTheCommandsSteps) {
    const DiscriminantModel model = readDiscriminantModel(kTwoGroups).model;
    DaySummaryList days = daysOf("WWRRWRRW");
    SignificanceList significance;
    ConfoundingFactors factors;
    // An excluded laze effect over day 7 and one that is not excluded.
    addConfoundingFactor(factors, significance, ConfoundingKind::LazeEffect, 7, 8, true);
    addConfoundingFactor(factors, significance, ConfoundingKind::LearningEffect, 0, 1, false);
    const DiscriminantAnalysisResult result =
        runDiscriminantAnalysis({days, significance, factors}, model, {}, ScoreGroups{}, 4);
    EXPECT_FALSE(days[7].included);
    EXPECT_TRUE(days[0].included);
    EXPECT_EQ(result.daysInAnalysis, std::vector<bool>({true, true, true, true, true, true, true, false}));
    // W1-2 R3-4 W5-5 R6-7 and the excluded last day: two complexes.
    EXPECT_EQ(result.periods.size(), 5u);
    EXPECT_EQ(result.complexes, 2);
    ASSERT_EQ(significance.size(), 3u);
    EXPECT_EQ(significance.back().elementType, kLazeEffect);
    EXPECT_EQ(significance.back().score, factors[0].factorId);
    EXPECT_GT(result.workEffectIndex, 0);
    EXPECT_EQ(analysisReportTitle(2.4), "VANTO Analysis Report, work effect index = 2.40");
    EXPECT_EQ(formatWorkEffectIndex(0), "0.00");
    EXPECT_EQ(formatWorkEffectIndex(3.456), "3.46");
}

TEST(DiscriminantFit, SeparatesGroupsWithACommonCovariance) {
    // Two measures; the groups differ in their means only.
    std::vector<LabelledMeasures> complexes;
    const double centres[3][2] = {{0, 0}, {3, 1}, {6, -1}};
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 50; ++i) {
            const double u = std::sin(i * 1.7 + g);
            const double v = std::cos(i * 2.3 - g);
            complexes.push_back({g + 1, {centres[g][0] + u, centres[g][1] + 0.5 * v + 0.2 * u}});
        }
    }
    DiscriminantFitOptions options;
    options.groups = 3;
    const DiscriminantFit fit = fitDiscriminantFunctions(complexes, options);
    ASSERT_TRUE(fit.ok) << fit.error;
    EXPECT_EQ(fit.counts, (std::vector<int>{50, 50, 50}));
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(classifyMeasures({centres[g][0], centres[g][1]}, fit.functions).score, g + 1);
        EXPECT_GE(fit.confusion[static_cast<std::size_t>(g)][static_cast<std::size_t>(g)], 45);
    }
    // Half way between the means of two groups their discriminant values are
    // equal (equal priors): the boundary passes through the midpoint.
    std::array<double, 2> midpoint{};
    for (const LabelledMeasures& complex : complexes) {
        if (complex.group <= 2) {
            midpoint[0] += complex.measures[0] / 100;
            midpoint[1] += complex.measures[1] / 100;
        }
    }
    const auto value = [&](int g) {
        const DiscriminantFunction& f = fit.functions[static_cast<std::size_t>(g)];
        return f.constant + f.coefficients[0] * midpoint[0] + f.coefficients[1] * midpoint[1];
    };
    EXPECT_NEAR(value(0), value(1), 1e-9);

    options.groups = 4;
    EXPECT_FALSE(fitDiscriminantFunctions(complexes, options).ok);  // group 4 has no complexes
    complexes.push_back({1, {1.0}});
    options.groups = 3;
    EXPECT_FALSE(fitDiscriminantFunctions(complexes, options).ok);  // lengths differ
    EXPECT_FALSE(fitDiscriminantFunctions({}, options).ok);
}

}  // namespace
}  // namespace vanto
