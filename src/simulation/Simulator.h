#pragma once
// Synthetic PEF diaries for fitting and checking the discriminant model.
//
// A simulated patient keeps a diary of several weeks: a wake-up and a bed
// marker every day (with jitter), start- and end-of-work markers on work
// days of the chosen shift pattern, four to eight readings a day spread over
// the waking hours, now and then a relief inhaler after a poor reading, and
// occasional missed readings and whole missed days. PEF follows
//
//   PEF(t) = level(day) x (1 + circadian(t)) x (1 - fall(t)) + reading noise
//
// rounded to 5 l/min as read off a meter (to 10 by some patients), where
//   - level is the patient's rested PEF with a slow day-to-day drift, a
//     variation of the whole day's level from one day to the next, in some
//     diaries a slow trend over the record, and in some a week of
//     respiratory infection that lowers it and then wears off;
//   - circadian is a cosine with its trough at 04:00 and its peak at 16:00;
//   - fall is the work effect: an acute part that builds during each shift
//     and wears off within hours, and a cumulative part that builds over
//     consecutive shifts and wears off over rest days. Its size is scaled
//     so that on the fifth consecutive work day the mean PEF lies
//     `effectPercent` below the rested level, or (with `effectLitres`) so
//     that the noise-free PEF of the diary's work days lies on average that
//     many l/min below that of its rest days.
// The noise-free fall of every reading is kept as the truth against which
// complexes are labelled.
//
// Every figure comes from the seed through our own generator (a 64-bit
// Mersenne twister and our own uniform and normal draws), so a seed gives
// the same diary on every platform.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "records/EventTime.h"
#include "records/PefRecord.h"

namespace vanto {

enum class ShiftPattern {
    Day,        // Monday to Friday, about 08:00 to 16:30
    Afternoon,  // Monday to Friday, about 14:00 to 22:00
    Night,      // five nights from Monday, about 22:00 to 06:00
    Rotating,   // a week each of day, afternoon and night shifts in turn
};

const char* shiftPatternName(ShiftPattern pattern);
bool parseShiftPattern(const std::string& name, ShiftPattern& pattern);

struct SimulationParameters {
    std::uint64_t seed = 1;
    int weeks = 8;                   // length of the diary
    CalendarDate start{2, 1, 2023};  // the first day; a Monday keeps weeks aligned
    ShiftPattern pattern = ShiftPattern::Day;
    double effectPercent = 0;          // work effect: mean PEF fall on the 5th work day, %
    double effectLitres = 0;           // if > 0, instead: mean work-day minus rest-day fall, l/min
    int restedPef = 0;                 // l/min at the circadian mean; 0 = drawn from 350-620
    double circadianPercent = 8;       // peak-to-trough circadian amplitude, % of the level
    double driftPercent = 2.5;         // SD of the slow day-to-day drift of the level, %
    double dayLevelPercent = 1.5;      // SD of each day's own shift of the level, %
    double readingNoisePercent = 3.5;  // SD of one reading around the model, %
    int minimumReadings = 4;           // readings per waking day, before missed ones
    int maximumReadings = 8;
    double tensShare = 0.35;          // chance that the patient rounds readings to 10 rather than 5
    double missedReadingRate = 0.04;  // chance that a reading is not taken
    double missedDayRate = 0.02;      // chance that a whole day is missing from the diary
    double extraRestDayRate = 0.04;   // chance that a scheduled work day is taken off
    bool holiday = true;              // a rest stretch of 9 to 12 days in diaries of 6 weeks or more
    double infectionShare = 0.2;      // chance of a week of infection (level down 6-15 %)
    // A set infection instead of the chance: first day (0-based), length in
    // days and the depth of its trough in per cent; length 0 makes none.
    struct Infection {
        int day = 0;
        int length = 0;
        double percent = 0;
    };
    std::optional<Infection> infection;
    double trendShare = 0.25;       // chance of a slow trend of the level (3-10 % over the diary, up or down)
    double acuteShare = 0.35;       // share of the fall on day 5 that is acute (within the shift)
    double acuteRiseHours = 3;      // half-time of the acute rise at work
    double acuteRecoveryHours = 5;  // half-time of its recovery away from work
    double cumulativeRiseHours = 30;      // half-time of the cumulative rise, hours at work
    double cumulativeRecoveryHours = 30;  // half-time of its recovery, hours away from work
};

struct SimulatedRecord {
    PefRecord record;
    // For each event by chain position: the noise-free fall of PEF at that
    // moment in per cent of the rested level (0 for markers).
    std::vector<double> trueFall;
    int restedPef = 0;
    double effectPercent = 0;   // the fall on the fifth work day this diary was made with
    double workRestLitres = 0;  // noise-free mean fall of work days minus rest days, l/min
    int roundedTo = 5;          // l/min
    int infectionDay = -1;      // first day of the infection week, -1 none
    double trendPercent = 0;    // change of the level over the diary
    int workDays = 0;
    int restDays = 0;
    int missingDays = 0;
};

SimulatedRecord simulateRecord(const SimulationParameters& parameters);

// The record's true fall in l/min: trueFall x rested PEF / 100.
std::vector<double> trueFallLitres(const SimulatedRecord& simulated);

// Seeds for a series of records from one seed (SplitMix64 steps), so that
// record i of a series does not depend on how many came before it.
std::uint64_t seriesSeed(std::uint64_t seed, std::uint64_t index);

}  // namespace vanto
