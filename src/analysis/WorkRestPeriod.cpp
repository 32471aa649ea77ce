/*
 * Cuts a list of day summaries into periods of work and of rest days in a single pass. The pass
 * remembers the kind and the first day of the open period and closes it when the kind changes,
 * when a day is left out of the analysis, or at the end of the list.
 */
#include "analysis/WorkRestPeriod.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vanto {

namespace {

enum class CurrentKind { None, Work, Rest, Excluded };

PeriodKind periodKindOf(CurrentKind kind) {
    switch (kind) {
        case CurrentKind::Work:
            return PeriodKind::Work;
        case CurrentKind::Rest:
            return PeriodKind::Rest;
        default:
            return PeriodKind::Excluded;
    }
}

// A day that is neither work nor rest has no class, and delimitPeriods then leaves the open period
// as it is.
std::optional<CurrentKind> classOf(DayType type) {
    if (IsWorkDay(type)) {
        return CurrentKind::Work;
    }
    if (IsRestDay(type)) {
        return CurrentKind::Rest;
    }
    return std::nullopt;
}

}  // namespace

bool dayInAnalysis(const DaySummary& day, bool excludeBlankDays) {
    return day.included && !(excludeBlankDays && day.dayType == DayType::Blank);
}

std::vector<bool> daysInAnalysis(const DaySummaryList& days, bool excludeBlankDays) {
    std::vector<bool> taken;
    taken.reserve(days.size());
    for (const DaySummary& day : days) {
        taken.push_back(dayInAnalysis(day, excludeBlankDays));
    }
    return taken;
}

WorkRestPeriods delimitPeriods(const DaySummaryList& days, bool excludeBlankDays) {
    WorkRestPeriods periods;
    periods.reserve(20);
    CurrentKind current = CurrentKind::None;
    // The 1-based first day of the open period; -1 while none is open.
    int start = -1;
    bool inExcluded = false;
    // Closing at day index k takes the period up to the day before day k
    // (1-based numbers, so lastDay = k).
    const auto close = [&](int k) {
        periods.push_back(
            {static_cast<std::int16_t>(start), static_cast<std::int16_t>(k), periodKindOf(current)});
    };
    // Day numbers are 16-bit: days beyond them (a century of diary) are not analysed.
    const int n = static_cast<int>(std::min<std::size_t>(days.size(), INT16_MAX - 1));
    for (int k = 0; k < n; ++k) {
        const DaySummary& day = days[static_cast<std::size_t>(k)];
        if (!dayInAnalysis(day, excludeBlankDays)) {
            if (!inExcluded && start != -1 && current != CurrentKind::None) {
                close(k);
            }
            inExcluded = true;
            current = CurrentKind::Excluded;
            continue;
        }
        if (inExcluded) {
            periods.push_back({-1, -1, PeriodKind::Excluded});
        }
        // Work, Work, Rest gives 1-2 Work, closed at k = 2, and then 3-3 Rest, closed after the
        // loop. Days without a class extend the open period, but ahead of the first work or rest
        // day they fall into no period.
        if (const auto dayClass = classOf(day.dayType)) {
            if (current != CurrentKind::None && current != *dayClass) {
                close(k);
                start = -1;
            }
            if (start == -1) {
                start = k + 1;
            }
            current = *dayClass;
        }
        inExcluded = false;
    }
    // The last period has no following day to close it, so it is closed with the number of days
    // taken.
    if (start != -1) {
        close(n);
    }
    return periods;
}

}  // namespace vanto
