#include "summaries/DayIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "summaries/GraphData.h"

namespace vanto {
namespace {

// 'w' Day, 'n' Night, 'a' Afternoon, 'o' Off, 'b' Blank, '-' None.
DaySummaryTable tableOf(const std::string& types, int mean = 400) {
    DaySummaryTable table;
    for (char c : types) {
        DaySummaryTableItem item;
        item.dayType = c == 'w'   ? DayType::Day
                       : c == 'n' ? DayType::Night
                       : c == 'a' ? DayType::Afternoon
                       : c == 'o' ? DayType::Off
                       : c == 'b' ? DayType::Blank
                                  : DayType::None;
        item.max = mean + 50;
        item.min = mean - 50;
        item.mean = mean;
        item.count = 4;
        table.push_back(item);
    }
    return table;
}

TEST(DayIndexTest, PositionWithinTheRun) {
    struct Case {
        const char* types;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"wwbw", {1, 2, 3, 4}},  // a blank day between work days advances the index
        {"wnaw", {1, 2, 3, 4}},  // every shift is a work day
        {"ooooooo", {1, 2, 3, 4, 5, 6, 7}},
        {"wowo", {1, 1, 1, 1}},
        {"bwwoo", {0, 1, 2, 1, 2}},      // before the first run
        {"wwbboo", {1, 2, 0, 0, 1, 2}},  // between a work and a rest run
        {"oo-b", {1, 2, 0, 0}},          // after the last run
        {"obbo", {1, 2, 3, 4}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        EXPECT_EQ(DayIndexes(tableOf(c.types)), c.expected);
    }
}

TEST(DayIndexTest, AveragesOfWorkDaysOneToSevenAndRestDaysOneToFive) {
    // Two work weeks of 8 days and a rest run of 7 days.
    DaySummaryTable table = tableOf("wwwwwwwwooooooowwwwwwww");
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].mean = 400 + static_cast<int>(i);
        table[i].max = table[i].mean + 40;
        table[i].min = table[i].mean - 40;
    }
    PefRecord record;
    DayIndexGraph graph = computeDayIndex(table, record);
    ASSERT_EQ(graph.work.size(), 7u);
    ASSERT_EQ(graph.rest.size(), 5u);
    // Work index 1: days 0 and 15.
    EXPECT_EQ(graph.work[0].dayIndex, 1);
    EXPECT_EQ(graph.work[0].dayCount, 2);
    EXPECT_DOUBLE_EQ(graph.work[0].meanPef, (400 + 415) / 2.0);
    EXPECT_NEAR(graph.work[0].meanDv, (80.0 / 400 * 100 + 80.0 / 415 * 100) / 2, 1e-9);
    EXPECT_EQ(graph.work[6].dayIndex, 7);
    EXPECT_EQ(graph.work[6].dayCount, 2);  // the eighth work days are left out
    // Rest index 1 to 5: one day each; days 6 and 7 of the run are left out.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(graph.rest[static_cast<std::size_t>(i)].dayCount, 1);
        EXPECT_DOUBLE_EQ(graph.rest[static_cast<std::size_t>(i)].meanPef, 408 + i);
    }
}

TEST(DayIndexTest, DaysWithoutReadingsAreNotAveraged) {
    DaySummaryTable table = tableOf("ww");
    table[1].count = 0;
    table[1].max = table[1].min = table[1].mean = 0;
    PefRecord record;
    DayIndexGraph graph = computeDayIndex(table, record);
    EXPECT_EQ(graph.work[0].dayCount, 1);
    EXPECT_EQ(graph.work[1].dayCount, 0);
    EXPECT_EQ(graph.work[1].meanPef, 0.0);
    EXPECT_EQ(graph.dayIndexes, (std::vector<int>{1, 2}));
}

TEST(DayIndexTest, DataFile) {
    DaySummaryTable table = tableOf("owwo");
    table[0].mean = 500;
    table[0].max = 550;
    table[0].min = 450;
    table[3].mean = 300;
    table[3].max = 330;
    table[3].min = 270;
    PefRecord record;
    DayIndexGraph graph = computeDayIndex(table, record);
    const std::string qc = formatDayIndexFile(graph, true);
    const std::string plain = formatDayIndexFile(graph, false);
    EXPECT_EQ(qc.substr(0, qc.find("\r\n") + 2), " 1\t 0\t 2\t400.00\t20.00\r\n");
    EXPECT_EQ(plain,
              " 1\t 0\t 2\t400.00\t20.00\r\n"
              " 2\t 0\t 0\r\n"
              " 3\t 0\t 0\r\n"
              " 4\t 0\t 0\r\n"
              " 5\t 0\t 0\r\n"
              " 1\t 1\t 1\t400.00\t25.00\r\n"
              " 2\t 1\t 1\t400.00\t25.00\r\n"
              " 3\t 1\t 0\r\n"
              " 4\t 1\t 0\r\n"
              " 5\t 1\t 0\r\n"
              " 6\t 1\t 0\r\n"
              " 7\t 1\t 0\r\n");
    EXPECT_NE(qc.find(" 1\t 1\t 1\r\n"), std::string::npos);  // one day is not enough with quality control
    EXPECT_EQ(graphDataPath("/data/records/12.vdf", kDayIndexFileExtension), "/data/records/12.DAW");
}

TEST(DayIndexTest, QualityControlRule) {
    EXPECT_EQ(minimumValuesPerPoint(true), 2);
    EXPECT_EQ(minimumValuesPerPoint(false), 1);
    EXPECT_FALSE(isPointDrawn(1, true));
    EXPECT_TRUE(isPointDrawn(2, true));
    EXPECT_TRUE(isPointDrawn(1, false));
    EXPECT_FALSE(isPointDrawn(0, false));
}

}  // namespace
}  // namespace vanto
