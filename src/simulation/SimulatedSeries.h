#pragma once
// A series of simulated patients: record i takes its own seed from the
// series seed and i, its shift pattern (one for all, or drawn from a
// clinic's mix), its work effect and its length drawn from ranges. What
// `vanto simulate` writes and what the net trainer learns from.

#include <cstdint>

#include "simulation/Simulator.h"

namespace vanto {

struct SeriesOptions {
    std::uint64_t seed = 1;
    SimulationParameters base;   // everything not drawn per record
    bool mixedPatterns = false;  // 55% day, 15% afternoon, 10% night, 20% rotating
    ShiftPattern pattern = ShiftPattern::Day;
    double effectLow = 0;  // per cent
    double effectHigh = 0;
    double effectLitresLow = 0;  // l/min; when the range is above 0 the effect is given in l/min
    double effectLitresHigh = 0;
    double noEffectShare = 0;  // share of records without any effect
    double weeksLow = 8;
    double weeksHigh = 8;
};

// The parameters of record `index` (from 0) of the series.
SimulationParameters seriesParameters(const SeriesOptions& options, std::uint64_t index);

}  // namespace vanto
