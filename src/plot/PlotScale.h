#pragma once
// The reading statistics a plot window scales its views by, and the PEF
// scales of the Intra-Day and max/min/mean views.

#include <cmath>
#include <cstdint>

#include "records/PefRecord.h"

namespace vanto {

// Halves go to the even neighbour, as every layout division of the plots.
inline int roundToNearest(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// Count, sum, highest, lowest (1999 without readings) and mean (sum div
// count) of the record's readings.
struct ReadingStatistics {
    std::int32_t count = 0;
    std::int32_t sum = 0;
    std::int32_t highest = 0;
    std::int32_t lowest = kNoPefMinimum;
    std::int32_t mean = 0;
    friend bool operator==(const ReadingStatistics&, const ReadingStatistics&) = default;
};

// With `includePredicted` and a predicted PEF above 0, the highest and lowest
// are widened to take it in, so the scales show the predicted line. The
// window keeps these figures itself: the record's own statistics stay the
// readings' for every other window and the analysis.
ReadingStatistics computeReadingStatistics(const PefRecord& record, bool includePredicted);

struct PefScale {
    int bottom = 0;  // l/min
    int top = 0;
    friend bool operator==(const PefScale&, const PefScale&) = default;
};

inline constexpr int kPefScaleStep = 20;  // l/min between axis values

// Intra-Day: (lowest div 20 - 1) x 20 to (highest div 20 + 1) x 20.
PefScale intraDayScale(int lowest, int highest);

// Max/min/mean: top (maximum div S + 1) x S; bottom (scale bottom value div
// S - 1) x S and not below 0, or 0 when "Zero Y-Axis" is applicable and off.
PefScale maxMinMeanScale(int recordMaximum, int scaleBottomValue, bool zeroYAxisOff,
                         int step = kPefScaleStep);

}  // namespace vanto
