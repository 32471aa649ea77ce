// The core of the region interaction: the run-length complex structure of a
// dragged region, invalid regions, the splice overlap rule with half-open
// ranges, the day column under a pixel, and the Details of a day.

#include <gtest/gtest.h>

#include "PlotTestRecord.h"
#include "plot/SignificanceRegions.h"
#include "records/DateText.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// W work (Day), R rest (Off), N None, B Blank.
DaySummaryList daysOf(const std::string& pattern) {
    DaySummaryList days;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const DayType type = pattern[i] == 'W'   ? DayType::Day
                             : pattern[i] == 'R' ? DayType::Off
                             : pattern[i] == 'B' ? DayType::Blank
                                                 : DayType::None;
        days.push_back(summary(static_cast<int>(i), type, 500, 400, 450, type == DayType::Blank ? 0 : 5));
    }
    return days;
}

SignificanceElement range(int start, int end) {
    SignificanceElement e;
    e.startDay = static_cast<std::int16_t>(start);
    e.endDay = static_cast<std::int16_t>(end);
    return e;
}

}  // namespace

TEST(SignificanceRegionsTest, DraggedRegionTakesItsRunsAndType) {
    struct Case {
        const char* days;
        int from;
        int to;
        int start, end, l1, l2, l3, type;
    };
    const Case cases[] = {
        {"WWRRWWW", 5, 3, 2, 5, 2, 1, 0, kRestWorkRest},  // drag backwards: days 3-5
        {"WWRRWWW", 1, 7, 0, 7, 2, 2, 3, kWorkRestWork},   {"RRWWWRR", 1, 7, 0, 7, 2, 3, 2, kRestWorkRest},
        {"WNRRNWWRR", 1, 9, 0, 9, 2, 3, 2, kWorkRestWork},  // neutral days join the run in progress
        {"RRWWRRWW", 1, 8, 0, 8, 2, 2, 2, kRestWorkRest},   // a fourth run is not counted
        {"RRRR", 2, 2, 1, 2, 1, 0, 0, kWorkRestWork},       // one click, one run
    };
    for (const Case& c : cases) {
        const auto region = RegionOfDrag(daysOf(c.days), c.from, c.to, true);
        ASSERT_TRUE(region) << c.days;
        EXPECT_EQ(region->startDay, c.start) << c.days;
        EXPECT_EQ(region->endDay, c.end) << c.days;
        EXPECT_EQ((std::array<int, 3>{region->length1, region->length2, region->length3}),
                  (std::array<int, 3>{c.l1, c.l2, c.l3}))
            << c.days;
        EXPECT_EQ(region->elementType, c.type) << c.days;
    }
    // A first day beyond the day list: invalid in mode 0, accepted in mode 2.
    EXPECT_FALSE(RegionOfDrag(daysOf("WWR"), 4, 5, true));
    EXPECT_TRUE(RegionOfDrag(daysOf("WWR"), 4, 5, false));
}

TEST(SignificanceRegionsTest, SpliceRegionsOverlapOnSharedDaysOrEnclosure) {
    SignificanceList list{range(2, 5)};
    EXPECT_FALSE(overlapsAnyRegion(list, range(5, 8)));  // touches at its end day only
    EXPECT_FALSE(overlapsAnyRegion(list, range(0, 2)));
    EXPECT_TRUE(overlapsAnyRegion(list, range(4, 6)));
    EXPECT_TRUE(overlapsAnyRegion(list, range(1, 9)));  // encloses
    EXPECT_TRUE(overlapsAnyRegion(list, range(3, 4)));  // inside
}

TEST(SignificanceRegionsTest, ColumnsUnderPixelsAndTheRegionUnderAClick) {
    MaxMinMeanLayout layout;
    layout.leftStrip = 102;
    layout.dayWidth = 17;
    layout.dayCount = 10;
    layout.scrollOffset = 34;
    layout.totalHeight = 500;
    layout.plotHeight = 400;
    layout.bottomArea = 60;
    EXPECT_EQ(dayColumnAt(layout, 67), std::nullopt);  // left of the plot
    EXPECT_EQ(dayColumnAt(layout, 68), 1);
    EXPECT_EQ(dayColumnAt(layout, 84), 1);
    EXPECT_EQ(dayColumnAt(layout, 85), 2);
    EXPECT_EQ(dayColumnAt(layout, 68 + 170), std::nullopt);
    EXPECT_EQ(dragEdgeAt(layout, 50, 1000), -1);
    EXPECT_EQ(dragEdgeAt(layout, 300, 1000), 1);
    EXPECT_EQ(dragEdgeAt(layout, 100, 1000), 0);
    EXPECT_EQ(dragColumnAt(layout, 300, 1000), 10);  // beyond the right edge: the last column
    EXPECT_EQ(dragColumnAt(layout, 20, 1000), 3);    // beyond the left edge: the first one shown

    SignificanceList list{range(0, 2), range(1, 4)};
    list.front().screenRect = {103, 100, 137, 120};
    list.back().screenRect = {120, 120, 171, 140};
    EXPECT_EQ(RegionAt(list, {80, 110}, 34), list.begin());
    EXPECT_EQ(RegionAt(list, {100, 130}, 34), std::next(list.begin()));
    EXPECT_EQ(RegionAt(list, {140, 130}, 34), list.end());
}

TEST(SignificanceRegionsTest, DetailsOfADayAndOfABlankDay) {
    PefRecord record;
    addEvents(record, {{0, 7, 30, R, 420}, {0, 19, 0, R, 480}});
    DaySummaryList days = daysOf("WB");
    days[0].firstEvent = record.events.begin();
    days[0].lastEvent = std::next(record.events.begin());
    days[0].max = 480;
    days[0].min = 420;
    days[0].mean = 450;
    days[0].count = 2;
    const DayDetails day = dayDetailsFor(record, days, 0);
    EXPECT_EQ(day.highest, "  480");
    EXPECT_EQ(day.lowest, "  420");
    EXPECT_EQ(day.readings, "    2");
    EXPECT_EQ(day.shiftType, "Day");
    EXPECT_EQ(day.startReading, FormatDate(record.events.begin()->time, "/") + " 7 am ");
    EXPECT_EQ(day.endReading, FormatDate(std::next(record.events.begin())->time, "/") + " 7 pm ");
    EXPECT_EQ(day.wakingReading, day.startReading);  // no substitute: the start reading

    // A Blank day, also one whose substituted waking reading counts as its one reading.
    for (const bool substituted : {false, true}) {
        if (substituted) {
            days[1].wakingReading = record.events.begin();
            days[1].max = days[1].min = days[1].mean = 420;
            days[1].count = 1;
        }
        const DayDetails blank = dayDetailsFor(record, days, 1);
        for (const std::string& figure : {blank.highest, blank.lowest, blank.mean, blank.readings}) {
            EXPECT_EQ(figure, "    0") << substituted;
        }
        EXPECT_EQ(blank.shiftType, "Blank");
        EXPECT_TRUE(blank.startReading.empty() && blank.endReading.empty() && blank.wakingReading.empty());
    }

    // Ok replaces the day's comment or adds one.
    applyDayDetails(record, days, 1, "meter lost", false);
    applyDayDetails(record, days, 1, "meter found", true);
    ASSERT_EQ(record.dayComments.size(), 1u);
    EXPECT_EQ(record.dayComments.front().text, "meter found");
    EXPECT_TRUE(days[1].included);
}
