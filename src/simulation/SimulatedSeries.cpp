/*
 * Builds the parameters of one record of a series from the options and the index alone, so records
 * can be made in whatever order. Seed, pattern, effects and weeks replace those of options.base.
 */
#include "simulation/SimulatedSeries.h"

#include <cmath>

namespace vanto {

namespace {

// A value drawn from [low, high] for one record, from its own seed.
double drawIn(double low, double high, std::uint64_t seed) {
    if (high <= low) {
        return low;
    }
    const double unit = static_cast<double>(seed >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
}

ShiftPattern drawPattern(std::uint64_t seed) {
    // A mix like that of a clinic's patients: mostly day shifts.
    const double unit = static_cast<double>(seed >> 11) * 0x1.0p-53;
    if (unit < 0.55) {
        return ShiftPattern::Day;
    }
    if (unit < 0.7) {
        return ShiftPattern::Afternoon;
    }
    if (unit < 0.8) {
        return ShiftPattern::Night;
    }
    return ShiftPattern::Rotating;
}

}  // namespace

SimulationParameters seriesParameters(const SeriesOptions& options, std::uint64_t index) {
    SimulationParameters p = options.base;
    // The draws below use numbered sub-seeds of p.seed, so a changed range or share leaves the
    // others as they were. The two effects share number 3 and so lie at the same relative place in
    // their ranges.
    p.seed = seriesSeed(options.seed, index);
    p.pattern = options.mixedPatterns ? drawPattern(seriesSeed(p.seed, 1)) : options.pattern;
    const bool noEffect = drawIn(0, 1, seriesSeed(p.seed, 2)) < options.noEffectShare;
    p.effectPercent = noEffect ? 0 : drawIn(options.effectLow, options.effectHigh, seriesSeed(p.seed, 3));
    p.effectLitres =
        noEffect ? 0 : drawIn(options.effectLitresLow, options.effectLitresHigh, seriesSeed(p.seed, 3));
    p.weeks =
        static_cast<int>(std::lround(drawIn(options.weeksLow, options.weeksHigh, seriesSeed(p.seed, 4))));
    return p;
}

}  // namespace vanto
