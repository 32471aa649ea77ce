/*
 * Scores the complexes of a simulated diary from its noise-free falls. labelComplexes passes each
 * complex to trueContrast, which splits it into three adjoining runs and pools them through
 * addDays into a work side and a rest side; trueGroup then turns the difference into a small
 * number. Falls are looked up by an event's index in the record, so trueFall must belong to that
 * same record.
 */
#include "simulation/ComplexTruth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vanto {

namespace {

// Mean true fall of the readings of the days [first, end) of the list, as a
// mean of day means; counts the days that had readings.
void addDays(int first, int end, const DaySummaryList& days, const PefRecord& record,
             const std::vector<double>& trueFall, double& sum, int& count) {
    // Day numbers outside the list are clipped, so a run that passes either end counts with the
    // part inside.
    for (int d = std::max(first, 0); d < std::min<int>(end, static_cast<int>(days.size())); ++d) {
        double daySum = 0;
        int readings = 0;
        const DayEventRange range = dayEvents(record, days[static_cast<std::size_t>(d)]);
        for (auto event = range.begin(); event != range.end(); ++event) {
            if (!isReading(event->kind)) {
                continue;
            }
            const std::size_t index = EventIndexOf(record, event);
            if (index < trueFall.size()) {
                daySum += trueFall[index];
                ++readings;
            }
        }
        // A day weighs the same however many readings it has, and a day without readings must not
        // reach the division.
        if (readings > 0) {
            sum += daySum / readings;
            ++count;
        }
    }
}

}  // namespace

double trueContrast(const SignificanceElement& complex, const DaySummaryList& days, const PefRecord& record,
                    const std::vector<double>& trueFall) {
    // The bounds are half open: start 10 with lengths 5, 2 and 5 gives the runs 10-14, 15-16 and
    // 17-21.
    const int a = complex.startDay;
    const int b = a + complex.length1;
    const int c = b + complex.length2;
    const int end = c + complex.length3;
    double workSum = 0;
    double restSum = 0;
    int workDays = 0;
    int restDays = 0;
    if (complex.elementType == kWorkRestWork) {
        addDays(a, b, days, record, trueFall, workSum, workDays);
        addDays(c, end, days, record, trueFall, workSum, workDays);
        addDays(b, c, days, record, trueFall, restSum, restDays);
    } else {
        addDays(b, c, days, record, trueFall, workSum, workDays);
        addDays(a, b, days, record, trueFall, restSum, restDays);
        addDays(c, end, days, record, trueFall, restSum, restDays);
    }
    if (workDays == 0 || restDays == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return workSum / workDays - restSum / restDays;
}

int trueGroup(double contrast, const TruthThresholds& thresholds) {
    // NaN fails every comparison below, so without this test it would come out as group 4.
    if (std::isnan(contrast)) {
        return -1;
    }
    if (contrast < thresholds.possible) {
        return 1;
    }
    if (contrast < thresholds.probable) {
        return 2;
    }
    if (contrast < thresholds.definite) {
        return 3;
    }
    return 4;
}

void labelComplexes(SignificanceList& list, const DaySummaryList& days, const PefRecord& record,
                    const std::vector<double>& trueFall, const TruthThresholds& thresholds) {
    for (SignificanceElement& element : list) {
        if (isComplex(element)) {
            element.score = static_cast<std::int16_t>(
                trueGroup(trueContrast(element, days, record, trueFall), thresholds));
        }
    }
}

}  // namespace vanto
