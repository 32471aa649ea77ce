/*
 * Builds one simulated PEF diary from a parameter set and its seed. simulateRecord plans the
 * shifts, turns them into waking days counted in minutes, draws the reading times, sizes the work
 * effect and then walks the days in order to compute the values, which are sorted and appended to
 * the record. Calibration, contrast and final walk each use an Exposure of their own, because its
 * state runs forward in time. The draws come from two streams of Random, so adding, removing or
 * reordering a draw changes what the later draws of that stream give.
 */
#include "simulation/Simulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vanto {

namespace {

// Uniform and normal draws of our own over the engine's raw output, so the
// diaries do not depend on a standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}

    // Keeps the top 53 bits, as many as a double holds exactly, and scales them to [0, 1); 1
    // itself cannot come out.
    double uniform() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    int uniformInt(int low, int high) {
        // Both ends can be drawn: low 2 and high 5 scale the draw to [0, 4), whose floor is 0 to
        // 3.
        return low + static_cast<int>(std::floor(uniform() * static_cast<double>(high - low + 1)));
    }
    bool chance(double probability) { return uniform() < probability; }
    double normal() {
        // Box-Muller; 1 - u keeps the logarithm finite.
        const double u = 1.0 - uniform();
        const double v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
    }
    // A normal jitter in minutes, cut at three standard deviations.
    int jitter(double sd) { return static_cast<int>(std::lround(std::clamp(normal(), -3.0, 3.0) * sd)); }

private:
    std::mt19937_64 m_engine;
};

enum class Shift { None, Day, Afternoon, Night };

struct DayPlan {
    Shift shift = Shift::None;  // None: a rest day
    bool missing = false;       // the diary has nothing for this waking day
};

// One waking day of the diary in minutes from midnight of the first day.
struct WakingDay {
    long wake = 0;
    long bed = 0;
    bool works = false;
    long startWork = 0;
    long endWork = 0;
    bool missing = false;
};

struct PendingEvent {
    long minute = 0;
    EventKind kind = EventKind::Reading;
    int value = 0;
    double fall = 0;
};

constexpr long kDay = 1440;

Shift scheduledShift(ShiftPattern pattern, int week, int weekday) {
    const bool weekdayWork = weekday >= Monday && weekday <= Friday;
    if (!weekdayWork) {
        return Shift::None;
    }
    switch (pattern) {
        case ShiftPattern::Day:
            return Shift::Day;
        case ShiftPattern::Afternoon:
            return Shift::Afternoon;
        case ShiftPattern::Night:
            return Shift::Night;
        case ShiftPattern::Rotating:
            break;
    }
    const Shift rotation[3] = {Shift::Day, Shift::Afternoon, Shift::Night};
    // The week counts from the first day of the diary, so a diary that starts in midweek also
    // changes shift in midweek.
    return rotation[week % 3];
}

std::vector<DayPlan> planDays(const SimulationParameters& p, int firstWeekday, Random& random) {
    const int days = std::max(p.weeks, 1) * 7;
    std::vector<DayPlan> plan(static_cast<std::size_t>(days));
    for (int i = 0; i < days; ++i) {
        plan[static_cast<std::size_t>(i)].shift = scheduledShift(p.pattern, i / 7, (firstWeekday + i) % 7);
    }
    if (p.holiday && p.weeks >= 6) {
        // From a Saturday, so that the stretch joins a weekend.
        const int week = random.uniformInt(2, std::max(2, p.weeks - 3));
        // Steps back from the start of the drawn week to the weekday numbered 6: for week 2 that
        // is day 14 - 2 - 0 = 12 when the first weekday is 1, and day 11 when it is 2.
        const int saturday = week * 7 - 2 - ((firstWeekday + 6) % 7);
        const int length = random.uniformInt(9, 12);
        for (int i = std::max(saturday, 0); i < std::min(saturday + length, days); ++i) {
            plan[static_cast<std::size_t>(i)].shift = Shift::None;
        }
    }
    for (int i = 0; i < days; ++i) {
        DayPlan& day = plan[static_cast<std::size_t>(i)];
        // The shift is tested first, so rest days use up no draw here.
        if (day.shift != Shift::None && random.chance(p.extraRestDayRate)) {
            day.shift = Shift::None;
        }
        // The first and last two days are always kept so the diary has its full span.
        if (i >= 2 && i < days - 2 && random.chance(p.missedDayRate)) {
            // The shift stays in place: the patient still works that day and is exposed, but the
            // day leaves no events.
            day.missing = true;
        }
    }
    return plan;
}

// Times of each waking day, from nominal times with jitter. `jitterScale`
// 0 gives the nominal schedule (for the effect calibration).
std::vector<WakingDay> timeDays(const std::vector<DayPlan>& plan, Random& random, double jitterScale) {
    std::vector<WakingDay> days;
    days.reserve(plan.size());
    // Stands for 18:00 on the eve, early enough that the minimum sleep below does not move the
    // first wake-up.
    long previousBed = -6 * 60;
    bool previousNight = false;
    // At scale 0 nothing is drawn, so the calibration gets the same times whatever generator it
    // passes.
    const auto j = [&](double sd) { return jitterScale == 0 ? 0 : random.jitter(sd * jitterScale); };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const long midnight = static_cast<long>(i) * kDay;
        WakingDay day;
        day.missing = plan[i].missing;
        switch (plan[i].shift) {
            case Shift::None:
                // After a night shift the patient went to bed at about 07:00 this same morning,
                // hence the late wake-up.
                day.wake = midnight + (previousNight ? 13 * 60 + 30 : 7 * 60 + 50) + j(25);
                day.bed = midnight + 23 * 60 + j(30);
                break;
            case Shift::Day:
                day.wake = midnight + 6 * 60 + 30 + j(12);
                day.startWork = midnight + 8 * 60 + j(6);
                day.endWork = midnight + 16 * 60 + 30 + j(10);
                day.bed = midnight + 22 * 60 + 45 + j(25);
                break;
            case Shift::Afternoon:
                day.wake = midnight + 8 * 60 + 30 + j(25);
                day.startWork = midnight + 14 * 60 + j(6);
                day.endWork = midnight + 22 * 60 + j(8);
                day.bed = midnight + 23 * 60 + 20 + j(10);
                break;
            case Shift::Night:
                day.wake = midnight + (previousNight ? 14 * 60 : 7 * 60 + 40) + j(25);
                day.startWork = midnight + 22 * 60 + j(6);
                // The shift ends on the next calendar day, so these minutes run past the day's own
                // 1440 but still belong to this waking day.
                day.endWork = midnight + kDay + 6 * 60 + j(8);
                day.bed = midnight + kDay + 7 * 60 + j(12);
                break;
        }
        day.works = plan[i].shift != Shift::None;
        // Never wake before having slept a few hours.
        if (day.wake < previousBed + 4 * 60) {
            day.wake = previousBed + 4 * 60;
        }
        // Each time is pushed behind the one before it, so the order of these steps matters. A
        // nominal day shift right after a night shift wakes at 11:00 instead of 06:30, starts at
        // 11:45, ends at 17:45 and keeps its bed time of 22:45.
        if (day.works) {
            day.startWork = std::max(day.startWork, day.wake + 45);
            day.endWork = std::max(day.endWork, day.startWork + 6 * 60);
            day.bed = std::max(day.bed, day.endWork + 30);
        }
        day.bed = std::max(day.bed, day.wake + 8 * 60);
        previousBed = day.bed;
        previousNight = plan[i].shift == Shift::Night;
        days.push_back(day);
    }
    return days;
}

// The two parts of the work effect, each a fraction 0..1 of its ceiling.
class Exposure {
public:
    // The shifts must come in time order without overlap, as timeDays delivers them. Days missing
    // from the diary are included, and the parameters are held by reference, so they must outlive
    // this object.
    Exposure(const SimulationParameters& p, const std::vector<WakingDay>& days) : m_p(p) {
        for (const WakingDay& day : days) {
            if (day.works) {
                m_intervals.push_back({day.startWork, day.endWork});
            }
        }
    }

    // Moves the state to minute t (never backwards).
    void advanceTo(long t) {
        // Moves in pieces that lie wholly at work or wholly away from it, because the two follow
        // different curves. A t at or before the current minute changes nothing.
        while (m_time < t) {
            long until = t;
            bool atWork = false;
            // Drops the shifts that are over. The one then in front ends after m_time, so each
            // piece has a positive length and the loop comes to an end.
            while (m_next < m_intervals.size() && m_intervals[m_next].second <= m_time) {
                ++m_next;
            }
            if (m_next < m_intervals.size()) {
                const auto& [start, end] = m_intervals[m_next];
                if (m_time >= start) {
                    atWork = true;
                    until = std::min(t, end);
                } else {
                    until = std::min(t, start);
                }
            }
            const double hours = static_cast<double>(until - m_time) / 60.0;
            if (atWork) {
                // The gap to 1 halves with every half-time at work. With an acute rise of 3 hours,
                // a shift of 8.5 hours takes the part from 0 to 1 - 2^(-8.5/3), about 0.86; five
                // hours away at a recovery of 5 hours then halve it to 0.43.
                m_acute = 1.0 - (1.0 - m_acute) * std::exp2(-hours / m_p.acuteRiseHours);
                m_cumulative = 1.0 - (1.0 - m_cumulative) * std::exp2(-hours / m_p.cumulativeRiseHours);
            } else {
                m_acute *= std::exp2(-hours / m_p.acuteRecoveryHours);
                m_cumulative *= std::exp2(-hours / m_p.cumulativeRecoveryHours);
            }
            m_time = until;
        }
    }

    double acute() const { return m_acute; }
    double cumulative() const { return m_cumulative; }

private:
    const SimulationParameters& m_p;
    std::vector<std::pair<long, long>> m_intervals;
    std::size_t m_next = 0;
    long m_time = 0;
    double m_acute = 0;
    double m_cumulative = 0;
};

struct EffectScale {
    double acute = 0;       // per cent of fall at a full acute part
    double cumulative = 0;  // per cent of fall at a full cumulative part
};

// Scales the two parts so that the mean fall over the waking hours of the
// fifth work day of a nominal week, after two rest days, is the effect.
EffectScale calibrate(const SimulationParameters& p) {
    if (p.effectPercent <= 0) {
        return {};
    }
    // A rotating pattern has no single nominal week, so its effect is measured on a week of day
    // shifts.
    ShiftPattern pattern = p.pattern == ShiftPattern::Rotating ? ShiftPattern::Day : p.pattern;
    std::vector<DayPlan> plan(7);
    // Days 0 and 1 stay rest days. Passing Monday each time makes all five others work days.
    for (int i = 2; i < 7; ++i) {
        plan[static_cast<std::size_t>(i)].shift = scheduledShift(pattern, 0, Monday);
    }
    Random unused(0);
    const std::vector<WakingDay> days = timeDays(plan, unused, 0);
    Exposure exposure(p, days);
    const WakingDay& fifth = days[6];
    double acute = 0;
    double cumulative = 0;
    int samples = 0;
    // Averages both parts over the waking hours in steps of ten minutes; the exposure has run
    // through the whole week by then, so the build-up of the earlier shifts is included.
    for (long t = fifth.wake; t <= fifth.bed; t += 10) {
        exposure.advanceTo(t);
        acute += exposure.acute();
        cumulative += exposure.cumulative();
        ++samples;
    }
    acute /= samples;
    cumulative /= samples;
    EffectScale scale;
    const double share = std::clamp(p.acuteShare, 0.0, 1.0);
    // With an effect of 10, an acute share of 0.35 and a mean acute part of 0.5, the scale is 10 x
    // 0.35 / 0.5 = 7, which gives back 3.5 on average; the cumulative part supplies the other 6.5.
    // Both scales are proportional to effectPercent, which simulateRecord relies on.
    scale.acute = acute > 0 ? p.effectPercent * share / acute : 0;
    scale.cumulative = cumulative > 0 ? p.effectPercent * (1.0 - share) / cumulative : 0;
    return scale;
}

// The noise-free mean fall of the work days minus that of the rest days, in
// per cent, at the times the diary's readings are taken (each day's fall
// averaged over its readings, as a physician averages the day).
double workRestContrast(const SimulationParameters& p, const std::vector<WakingDay>& days,
                        const std::vector<std::vector<long>>& readings) {
    const EffectScale scale = calibrate(p);
    if (scale.acute == 0 && scale.cumulative == 0) {
        return 0;
    }
    Exposure exposure(p, days);
    double work = 0;
    double rest = 0;
    int workDays = 0;
    int restDays = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // A skipped day needs no step of its own: the next advanceTo carries the exposure across
        // it, work hours included.
        if (days[i].missing || readings[i].empty()) {
            continue;
        }
        double sum = 0;
        for (long t : readings[i]) {
            exposure.advanceTo(t);
            sum += scale.acute * exposure.acute() + scale.cumulative * exposure.cumulative();
        }
        (days[i].works ? work : rest) += sum / static_cast<double>(readings[i].size());
        ++(days[i].works ? workDays : restDays);
    }
    // Without both kinds of day there is no difference to take, and 0 is returned instead of
    // dividing by zero.
    if (workDays == 0 || restDays == 0) {
        return 0;
    }
    return work / workDays - rest / restDays;
}

EventTime timeOfMinute(DayNumber firstDay, long minute) {
    // Minutes past midnight roll into the next date: minute 1830 is the day after the first, at
    // 390 minutes or 06:30. The minute must not be negative, or the remainder would be negative
    // too.
    const CalendarDate date = DateOfDayNumber(static_cast<DayNumber>(firstDay + minute / kDay));
    const long ofDay = minute % kDay;
    EventTime time;
    time.year = static_cast<std::int16_t>(date.year);
    time.month = static_cast<std::int16_t>(date.month);
    time.day = static_cast<std::int16_t>(date.day);
    time.hour = static_cast<std::int16_t>(ofDay / 60);
    time.minute = static_cast<std::int16_t>(ofDay % 60);
    return time;
}

// Reading times of one waking day: on waking, before bed and spread between,
// at least 15 minutes apart and never on a marker's minute.
std::vector<long> readingTimes(const WakingDay& day, const SimulationParameters& p, Random& random) {
    // This is an upper bound on the result, since times that fall too close together are dropped
    // below and not replaced.
    const int wanted =
        random.uniformInt(std::max(1, p.minimumReadings), std::max(p.minimumReadings, p.maximumReadings));
    std::vector<long> times;
    times.push_back(day.wake + random.uniformInt(3, 12));
    if (wanted > 1) {
        times.push_back(day.bed - random.uniformInt(5, 25));
    }
    for (int i = 2; i < wanted; ++i) {
        times.push_back(static_cast<long>(std::lround(
            random.uniform(static_cast<double>(day.wake + 30), static_cast<double>(day.bed - 30)))));
    }
    std::sort(times.begin(), times.end());
    std::vector<long> spaced;
    for (long t : times) {
        // Compares with the last time kept, so of two close times the earlier survives, even when
        // the later is the one before bed.
        if (!spaced.empty() && t - spaced.back() < 15) {
            continue;
        }
        if (day.works && (t == day.startWork || t == day.endWork)) {
            ++t;
        }
        // Keeps readings strictly between the wake-up and bed markers, after the step of a minute
        // above may have moved them.
        if (t <= day.wake || t >= day.bed) {
            continue;
        }
        spaced.push_back(t);
    }
    return spaced;
}

}  // namespace

const char* shiftPatternName(ShiftPattern pattern) {
    switch (pattern) {
        case ShiftPattern::Day:
            return "day";
        case ShiftPattern::Afternoon:
            return "afternoon";
        case ShiftPattern::Night:
            return "night";
        case ShiftPattern::Rotating:
            break;
    }
    return "rotating";
}

// The name must match exactly, including case. On an unknown name the function returns false and
// leaves pattern as it was.
bool parseShiftPattern(const std::string& name, ShiftPattern& pattern) {
    for (ShiftPattern candidate :
         {ShiftPattern::Day, ShiftPattern::Afternoon, ShiftPattern::Night, ShiftPattern::Rotating}) {
        if (name == shiftPatternName(candidate)) {
            pattern = candidate;
            return true;
        }
    }
    return false;
}

std::vector<double> trueFallLitres(const SimulatedRecord& simulated) {
    std::vector<double> litres;
    litres.reserve(simulated.trueFall.size());
    for (double fall : simulated.trueFall) {
        litres.push_back(fall * simulated.restedPef / 100.0);
    }
    return litres;
}

std::uint64_t seriesSeed(std::uint64_t seed, std::uint64_t index) {
    // The arithmetic wraps at 64 bits, which unsigned integers allow. Adding 1 to the index keeps
    // seed 0 with index 0 from staying 0 through all the steps.
    std::uint64_t z = seed + (index + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

SimulatedRecord simulateRecord(const SimulationParameters& p) {
    Random random(p.seed);
    SimulatedRecord result;
    const DayNumber firstDay = DayNumberOf(p.start.day, p.start.month, p.start.year).value_or(1);
    const int firstWeekday = weekdayOf(firstDay);

    // A given rested PEF uses up no draw, so the schedule that follows differs from the one the
    // same seed gives when the value is drawn.
    result.restedPef = p.restedPef > 0 ? p.restedPef : 5 * random.uniformInt(70, 124);
    const std::vector<DayPlan> plan = planDays(p, firstWeekday, random);
    const std::vector<WakingDay> days = timeDays(plan, random, 1.0);
    // The work effect, as the fall on the fifth work day or as the diary's own
    // work-rest difference; the fall is linear in its size, so one trial run
    // at 1 % gives the size that makes the difference.
    std::vector<std::vector<long>> readings(days.size());
    // The reading times are settled before the effect is sized, because the work-rest difference
    // depends on when the readings fall. Missing days keep an empty list so that readings and days
    // share their index.
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (days[i].missing) {
            continue;
        }
        for (long t : readingTimes(days[i], p, random)) {
            if (!random.chance(p.missedReadingRate)) {
                readings[i].push_back(t);
            }
        }
    }
    SimulationParameters effect = p;
    if (p.effectLitres > 0) {
        effect.effectPercent = 1;
        const double unit = workRestContrast(effect, days, readings);
        // For 20 l/min at a rested PEF of 500 the difference wanted is 4 %; if the trial at 1 %
        // gives 0.8, the effect becomes 5 %. A trial that yields no positive difference, as in a
        // diary without work days, leaves no effect.
        effect.effectPercent = unit > 0 ? p.effectLitres / (result.restedPef / 100.0) / unit : 0;
    }
    result.effectPercent = effect.effectPercent;
    // Measured again with the final size, so the figure is also filled in when the effect was
    // given in per cent.
    result.workRestLitres = workRestContrast(effect, days, readings) * result.restedPef / 100.0;
    const EffectScale scale = calibrate(effect);
    // Starts afresh at minute 0 and refers to effect, which therefore has to stay alive and
    // unchanged until the walk below is done.
    Exposure exposure(effect, days);

    // What makes this patient's diary his own, from a stream of its own so
    // that the schedule and the readings stay those of the seed.
    Random diary(seriesSeed(p.seed, 0x5eed));
    result.roundedTo = diary.chance(p.tensShare) ? 10 : 5;
    const int dayCount = static_cast<int>(days.size());
    double infectionDepth = 0;
    int infectionLength = 0;
    if (dayCount >= 21 && diary.chance(p.infectionShare)) {
        // The latest start plus the longest length, dayCount - 10 + 9, still ends within the
        // diary.
        result.infectionDay = diary.uniformInt(7, dayCount - 10);
        infectionLength = diary.uniformInt(6, 9);
        infectionDepth = diary.uniform(6, 15);
    }
    if (p.infection) {
        // Drawn above all the same, so that the rest of the diary stays the seed's.
        result.infectionDay = p.infection->length > 0 ? p.infection->day : -1;
        infectionLength = p.infection->length;
        infectionDepth = p.infection->percent;
    }
    if (dayCount >= 14 && diary.chance(p.trendShare)) {
        result.trendPercent = diary.uniform(3, 10) * (diary.chance(0.5) ? 1 : -1);
    }
    const auto infectionFall = [&](int i) {
        const int k = i - result.infectionDay;
        if (result.infectionDay < 0 || k < 0 || k >= infectionLength) {
            return 0.0;
        }
        // Half a sine wave taken at the middle of each day: with 7 days and a depth of 10 %, the
        // first day is lowered by about 2.2 %, the fourth by the full 10 % and the last by 2.2 %
        // again.
        return infectionDepth / 100.0 * std::sin(std::numbers::pi * (k + 0.5) / infectionLength);
    };

    std::vector<PendingEvent> events;
    double drift = random.normal() * p.driftPercent / 100.0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const WakingDay& day = days[i];
        // The weights 0.7 and sqrt(0.51) have squares that add up to 1, so the spread of the drift
        // stays at driftPercent however long the diary is. This and the next draw come before the
        // test for a missing day, so the drift goes on through the gaps.
        drift = 0.7 * drift + random.normal() * std::sqrt(1 - 0.49) * p.driftPercent / 100.0;
        const double dayShift = diary.normal() * p.dayLevelPercent / 100.0;
        // Runs from -0.5 on the first day to 0.5 on the last, so a trend of 10 % takes the level
        // from 5 % below to 5 % above its middle.
        const double position = dayCount > 1 ? static_cast<double>(i) / (dayCount - 1) - 0.5 : 0.0;
        if (day.missing) {
            ++result.missingDays;
            continue;
        }
        (day.works ? result.workDays : result.restDays)++;
        events.push_back({day.wake, EventKind::WakeUp, 0, 0});
        if (day.works) {
            events.push_back({day.startWork, EventKind::StartOfWork, 0, 0});
            events.push_back({day.endWork, EventKind::EndOfWork, 0, 0});
        }
        events.push_back({day.bed, EventKind::Bed, 0, 0});
        const double level = result.restedPef * (1.0 + drift) * (1.0 + dayShift) *
                             (1.0 + result.trendPercent / 100.0 * position) *
                             (1.0 - infectionFall(static_cast<int>(i)));
        for (long t : readings[i]) {
            exposure.advanceTo(t);
            const double fall = scale.acute * exposure.acute() + scale.cumulative * exposure.cumulative();
            const double hour = static_cast<double>(t % kDay) / 60.0;
            // The percentage is peak to trough, hence the division by 200: at 8 % the factor
            // swings between -0.04 and 0.04.
            const double circadian =
                -p.circadianPercent / 200.0 * std::cos(2.0 * std::numbers::pi * (hour - 4.0) / 24.0);
            const double model = level * (1.0 + circadian) * (1.0 - fall / 100.0);
            // The noise is scaled by the day's level, not by the model value, so it does not
            // shrink as the work effect grows.
            const double noisy = model + random.normal() * p.readingNoisePercent / 100.0 * level;
            // A value of 437 becomes 435 in steps of 5 and 440 in steps of 10. Both limits are
            // multiples of 5 and 10, so clamping keeps the value on the patient's grid.
            const int value = std::clamp(
                static_cast<int>(std::lround(noisy / result.roundedTo)) * result.roundedTo, 60, 990);
            // The fall travels with its reading, so that the sort below cannot separate the two.
            events.push_back({t, EventKind::Reading, value, fall});
            if (value < 0.8 * result.restedPef && random.chance(0.4)) {
                const long taken = t + random.uniformInt(2, 8);
                // An inhaler that would fall at or after bed time is dropped, which keeps it
                // inside the waking day.
                if (taken < day.bed) {
                    events.push_back({taken, EventKind::ReliefInhaler, 0, 0});
                }
            }
        }
    }
    // Each day's markers were added before its readings, so the list is out of time order until
    // here. A stable sort keeps events of the same minute in the order they were added, which
    // makes the result repeatable.
    std::stable_sort(events.begin(), events.end(),
                     [](const PendingEvent& a, const PendingEvent& b) { return a.minute < b.minute; });

    PefRecord& record = result.record;
    record.patientIdentifier = "SIM " + std::to_string(p.seed % 100000000u);
    record.patientName =
        std::string("Simulated ") + shiftPatternName(p.pattern) + " " +
        (p.effectLitres > 0 ? std::to_string(static_cast<int>(std::lround(p.effectLitres))) + " l/min"
                            : std::to_string(static_cast<int>(std::lround(p.effectPercent))) + "%");
    // Cuts a long name to the field's length; the minimum keeps a short one from being padded.
    record.patientName.resize(std::min<std::size_t>(record.patientName.size(), kPatientNameLength));
    // Sets the predicted value 5 % above the rested one, to the nearest 10: a rested PEF of 480
    // gives 504 and so 500.
    record.predictedPef = static_cast<std::int16_t>(10 * std::lround(result.restedPef * 1.05 / 10.0));
    record.source = kSourceUnspecified;
    result.trueFall.reserve(events.size());
    for (const PendingEvent& pending : events) {
        RecordEvent event;
        event.time = timeOfMinute(firstDay, pending.minute);
        event.kind = pending.kind;
        event.value = static_cast<std::int16_t>(pending.kind == EventKind::Reading ? pending.value : 0);
        AppendEvent(record, event);
        // Every event adds one entry, markers included, so that an event's position in the record
        // is also its index in trueFall.
        result.trueFall.push_back(pending.kind == EventKind::Reading ? pending.fall : 0.0);
    }
    RecomputeStatistics(record);
    if (!record.events.empty()) {
        // A time that does not convert to a day number leaves -1.
        record.startDay = DayNumberOf(record.firstEvent.time).value_or(-1);
        record.endDay = DayNumberOf(record.lastEvent.time).value_or(-1);
    }
    return result;
}

}  // namespace vanto
