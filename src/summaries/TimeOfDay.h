#pragma once
// The time-of-day graph's numbers: the PEF readings of rest days and of the
// work days of one shift, averaged in twelve two-hour bins, either by clock
// time or by hours since the day's waking ("Use synchronized days").
//
// Bins by clock time run from hh:30 to hh+2:30 (hh = 0, 2, ... 22; the last
// runs past midnight to 00:30); a reading exactly on a boundary minute
// belongs to the bin that starts there, so 02:30 is in the 02:30 bin and
// 02:29 in the 00:30 bin. Seconds are ignored.
//
// Bins by hours since waking run [hh, hh + 2) hours after waking. Each
// reading is timed from the latest wake-up marker at or before it: from the
// day's own waking, and a reading taken after the next wake-up marker (the
// next morning's reading that ends an interpreted day) from that waking. So a
// reading before the day's waking event (after midnight, before bed, on a
// solar day) is timed from the previous waking rather than lost. A reading
// with no wake-up marker in the 24 hours before it is left out.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "summaries/DaySummary.h"

namespace vanto {

enum class TimeBase {
    ClockTime,    // "Time of day"
    SinceWaking,  // "Hours since waking" (option 413 on)
};

inline constexpr int kTimeBinCount = 12;

struct TimeBin {
    int startHour = 0;  // hh: 0, 2, ... 22
    // Limits in minutes: by clock, of the day (the last bin's end is past
    // 1440); since waking, after waking. The start is included, the end not.
    int startMinute = 0;
    int endMinute = 0;
    std::int32_t binCount = 0;
    std::int64_t binSum = 0;
    std::vector<int> values;  // the readings, in record order
    double binMean = 0.0;     // binSum / binCount; 0 for an empty bin
};

using TimeBins = std::array<TimeBin, kTimeBinCount>;

struct TimeOfDayGraph {
    DayType shift = DayType::Day;
    TimeBase base = TimeBase::ClockTime;
    TimeBins rest;  // days of type Off
    TimeBins work;  // days of type `shift`
    // Over the non-empty bins of both series; scale 20 x (smallest div 20 - 1)
    // to 20 x (largest div 20 + 1) l/min. hasMean is false (and the rest 0)
    // when no bin has a reading.
    bool hasMean = false;
    double smallestMean = 0.0;
    double largestMean = 0.0;
    int scaleBottom = 0;
    int scaleTop = 0;
};

std::string_view timeAxisCaption(TimeBase base);
inline constexpr std::string_view kTimeOfDayPefCaption = "PEF (l/min)";

// Bin 0-11 of a reading at `time`, or nullopt when it falls in no bin (for
// SinceWaking: before `waking` or 24 hours or more after it).
std::optional<int> timeBinOf(TimeBase base, const EventTime& time, const EventTime& waking);

// The latest wake-up marker at or before `event` in the chain and less than
// 24 hours before it; none when there is no such marker.
std::optional<ConstEventRef> wakingBefore(const PefRecord& record, ConstEventRef event);

// Fills both series for one shift type (Day, Afternoon or Night).
TimeOfDayGraph computeTimeOfDay(const DaySummaryTable& table, const PefRecord& record, DayType shift,
                                TimeBase base);

// ".DHD", ".DHA", ".DHN" for Day, Afternoon, Night; empty for other types.
std::string_view timeOfDayFileExtension(DayType shift);

// The data file: for each series (rest, then work) one line per bin: start
// hour, series code, count (each at least 2 wide) and, when the bin has
// enough readings, its mean and every reading with two decimals; fields
// separated by tabs, CR LF line ends.
std::string formatTimeOfDayFile(const TimeOfDayGraph& graph, bool qualityControl);
// Writes it beside the record (GraphDataPath); a failure leaves no new file.
WriteResult writeTimeOfDayFile(const std::string& recordPath, const TimeOfDayGraph& graph,
                               bool qualityControl);

}  // namespace vanto
