/*
 * Gathers the figures of a record's readings and rounds them outward to whole steps for the value
 * axes.
 */
#include "plot/PlotScale.h"

#include <algorithm>

namespace vanto {

ReadingStatistics computeReadingStatistics(const PefRecord& record, bool includePredicted) {
    ReadingStatistics statistics;
    for (const ChainedEvent& event : record.events) {
        if (!isReading(event.kind)) {
            continue;
        }
        ++statistics.count;
        statistics.sum += event.value;
        statistics.highest = std::max<std::int32_t>(statistics.highest, event.value);
        statistics.lowest = std::min<std::int32_t>(statistics.lowest, event.value);
    }
    // The mean is an integer quotient, taken before the predicted PEF widens the range, so the
    // prediction affects only highest and lowest.
    statistics.mean = statistics.count > 0 ? statistics.sum / statistics.count : 0;
    if (includePredicted && record.predictedPef > 0) {
        statistics.highest = std::max<std::int32_t>(statistics.highest, record.predictedPef);
        statistics.lowest = std::min<std::int32_t>(statistics.lowest, record.predictedPef);
    }
    return statistics;
}

// Readings from 310 to 480 give 280 to 500: a full step is added above even when the highest lies
// on an axis value.
PefScale intraDayScale(int lowest, int highest) {
    return {(lowest / kPefScaleStep - 1) * kPefScaleStep, (highest / kPefScaleStep + 1) * kPefScaleStep};
}

PefScale maxMinMeanScale(int recordMaximum, int scaleBottomValue, bool zeroYAxisOff, int step) {
    if (step <= 0) {
        step = kPefScaleStep;
    }
    PefScale scale;
    scale.top = (recordMaximum / step + 1) * step;
    // A bottom value of 15 with step 20 would give -20, hence the limit at 0.
    scale.bottom = std::max(0, (scaleBottomValue / step - 1) * step);
    if (zeroYAxisOff) {
        scale.bottom = 0;
    }
    return scale;
}

}  // namespace vanto
