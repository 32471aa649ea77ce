#pragma once
// Work and rest periods: the day list of a record window cut into maximal
// stretches of work days and of rest days, with separators where days are
// left out of the analysis.

#include <cstdint>
#include <vector>

#include "summaries/DaySummary.h"

namespace vanto {

enum class PeriodKind : std::uint8_t {
    Work = 0,
    Rest = 1,
    Excluded = 3,
};

struct WorkRestPeriod {
    std::int16_t firstDay = -1;  // 1-based first day in the day list; -1 in an excluded-period marker
    std::int16_t lastDay = -1;   // 1-based last day; -1 in a marker
    PeriodKind kind = PeriodKind::Work;

    friend bool operator==(const WorkRestPeriod&, const WorkRestPeriod&) = default;
};

using WorkRestPeriods = std::vector<WorkRestPeriod>;

// Days of a period (lastDay - firstDay + 1).
inline int periodLength(const WorkRestPeriod& period) {
    return period.lastDay - period.firstDay + 1;
}

// Whether the analysis takes a day: not when its included mark is clear
// (a confounding factor, or "Include in analysis" of its Details), nor, with
// excludeBlankDays (menu option 411), when it is a Blank day.
bool dayInAnalysis(const DaySummary& day, bool excludeBlankDays);
// dayInAnalysis of every day of the list, by position.
std::vector<bool> daysInAnalysis(const DaySummaryList& days, bool excludeBlankDays);

// The days dayInAnalysis leaves out separate the periods. Blank and None
// days that are not left out belong to the period before them. Only the
// first 32766 days are taken (the day numbers are 16-bit).
WorkRestPeriods delimitPeriods(const DaySummaryList& days, bool excludeBlankDays);

}  // namespace vanto
