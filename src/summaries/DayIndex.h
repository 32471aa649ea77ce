#pragma once
// The day-index graph's numbers: each day's position within its run of work
// or rest days, and the average mean PEF and diurnal variation (of the day
// mean) of work days 1-7 and rest days 1-5.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "summaries/DaySummary.h"

namespace vanto {

inline constexpr int kWorkDayIndexes = 7;
inline constexpr int kRestDayIndexes = 5;

// The day index of every day of the table. The first day of a run of work
// days (Day, Afternoon, Night) or of rest days (Off) is 1, each following day
// of the same class one more. Days of neither class (None, Blank) lying
// between two days of the same run count as days of it (they advance the
// index); other days of neither class (before the first classed day, between
// a work and a rest day, after the last) get 0.
std::vector<int> DayIndexes(const DaySummaryTable& table);

struct DayIndexAverage {
    int dayIndex = 0;
    int dayCount = 0;      // days averaged
    double meanPef = 0.0;  // average of the days' mean PEF; 0 when dayCount is 0
    double meanDv = 0.0;   // average DV of day mean, percent
};

struct DayIndexGraph {
    std::array<DayIndexAverage, kWorkDayIndexes> work;
    std::array<DayIndexAverage, kRestDayIndexes> rest;
    std::vector<int> dayIndexes;  // of every table day, as DayIndexes gives
};

inline constexpr std::string_view kDayIndexAxisCaption = "Day index & count";
inline constexpr std::string_view kDayIndexDvCaption = "%DV";

// Days without readings are left out of the averages: their mean of 0 is no
// measurement.
DayIndexGraph computeDayIndex(const DaySummaryTable& table, const PefRecord& record);

inline constexpr std::string_view kDayIndexFileExtension = ".DAW";

// The data file: for each series (rest days 1-5, then work days 1-7) one line
// per day index: index, series code, day count (each at least 2 wide) and,
// when the index has enough days, the average PEF and the average DV with
// two decimals; fields separated by tabs, CR LF line ends.
std::string formatDayIndexFile(const DayIndexGraph& graph, bool qualityControl);
WriteResult writeDayIndexFile(const std::string& recordPath, const DayIndexGraph& graph, bool qualityControl);

}  // namespace vanto
