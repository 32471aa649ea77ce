/*
 * Sorts the PEF readings of rest days and of one chosen shift's work days into two-hour bins, by
 * clock time or by time since waking, and averages each bin. computeTimeOfDay sets up empty bins,
 * fills them day by day through fillDay and timeBinOf, and only then takes the means and from them
 * the scale limits. writeTimeOfDayFile saves the finished graph as text under an extension that
 * depends on the shift.
 */
#include "summaries/TimeOfDay.h"

#include "platform/Text.h"
#include "summaries/GraphData.h"

namespace vanto {

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kBinMinutes = 120;
constexpr int kClockBinOffset = 30;  // clock bins start at hh:30

// Clock bin 3 runs from minute 390 to 510, 06:30 to 08:30, with startHour 6; the last one ends at
// 1470, past midnight. Since waking, bin 3 is 360 to 480.
TimeBins emptyBins(TimeBase base) {
    TimeBins bins;
    for (int i = 0; i < kTimeBinCount; ++i) {
        TimeBin& bin = bins[static_cast<std::size_t>(i)];
        bin.startHour = 2 * i;
        const int offset = base == TimeBase::ClockTime ? kClockBinOffset : 0;
        bin.startMinute = i * kBinMinutes + offset;
        bin.endMinute = bin.startMinute + kBinMinutes;
    }
    return bins;
}

// Minutes since 1 January of year 1, by the event's fields; invalid dates
// count as day 0 like MinuteStampOf, but in 64 bits so no date overflows.
long long minutesOf(const EventTime& time) {
    const long long day = DayNumberOf(time).value_or(0);
    return day * kMinutesPerDay + time.hour * 60LL + time.minute;
}

void addReading(TimeBins& bins, int bin, int value) {
    TimeBin& target = bins[static_cast<std::size_t>(bin)];
    ++target.binCount;
    target.binSum += value;
    target.values.push_back(value);
}

// Must run after the last addReading. The 0 of an empty bin is a filler, which computeTimeOfDay
// passes over by testing binCount.
void finishMeans(TimeBins& bins) {
    for (TimeBin& bin : bins) {
        bin.binMean = bin.binCount == 0 ? 0.0
                                        : static_cast<double>(static_cast<long double>(bin.binSum) /
                                                              static_cast<long double>(bin.binCount));
    }
}

void fillDay(TimeBins& bins, const PefRecord& record, const DaySummaryTableItem& day, TimeBase base) {
    const DayEventRange events = dayEvents(record, day);
    if (events.empty()) {
        return;
    }
    if (base == TimeBase::ClockTime) {
        for (const RecordEvent& event : events) {
            if (isReading(event.kind)) {
                // For ClockTime timeBinOf returns a bin on every path, so the optional is
                // dereferenced without a test. The waking argument is not used there, and the
                // event's own time fills its place.
                addReading(bins, *timeBinOf(base, event.time, event.time), event.value);
            }
        }
        return;
    }
    // The marker that applies may come before the day's first event, or be that event itself.
    std::optional<ConstEventRef> waking = wakingBefore(record, events.begin());
    for (ConstEventRef event = events.begin(); event != events.end(); ++event) {
        // A later marker within the day replaces the earlier one, so readings count from the
        // latest waking. Readings with no marker so far are skipped.
        if (event->kind == EventKind::WakeUp) {
            waking = event;
        } else if (isReading(event->kind) && waking) {
            if (std::optional<int> bin = timeBinOf(base, event->time, (*waking)->time)) {
                addReading(bins, *bin, event->value);
            }
        }
    }
}

}  // namespace

std::string_view timeAxisCaption(TimeBase base) {
    return base == TimeBase::SinceWaking ? "Hours since waking" : "Time of day";
}

std::optional<int> timeBinOf(TimeBase base, const EventTime& time, const EventTime& waking) {
    if (base == TimeBase::ClockTime) {
        // 00:10 gives -20, which wraps to 1420 and so falls in bin 11, the one spanning midnight;
        // 07:45 gives 435 and bin 3.
        int minute = (time.hour * 60 + time.minute - kClockBinOffset) % kMinutesPerDay;
        if (minute < 0) {
            minute += kMinutesPerDay;
        }
        return minute / kBinMinutes;
    }
    // The date is part of both values, so waking at 22:00 and a reading at 01:00 the next day are
    // 180 minutes apart, bin 1.
    const long long elapsed = minutesOf(time) - minutesOf(waking);
    if (elapsed < 0 || elapsed >= kMinutesPerDay) {
        return std::nullopt;
    }
    return static_cast<int>(elapsed / kBinMinutes);
}

std::optional<ConstEventRef> wakingBefore(const PefRecord& record, ConstEventRef event) {
    if (event == record.events.end()) {
        return std::nullopt;
    }
    // Readings are binned up to 24 hours after waking, so no older marker can
    // matter; the limit also keeps the walk short in records without markers.
    const long long from = minutesOf(event->time);
    for (ConstEventRef walk = event;; --walk) {
        if (from - minutesOf(walk->time) >= kMinutesPerDay) {
            return std::nullopt;
        }
        if (walk->kind == EventKind::WakeUp) {
            return walk;
        }
        // Tested after the marker check, so the record's first event is examined too and the walk
        // does not step back past it.
        if (walk == record.events.begin()) {
            return std::nullopt;
        }
    }
}

TimeOfDayGraph computeTimeOfDay(const DaySummaryTable& table, const PefRecord& record, DayType shift,
                                TimeBase base) {
    TimeOfDayGraph graph;
    graph.shift = shift;
    graph.base = base;
    graph.rest = emptyBins(base);
    graph.work = emptyBins(base);
    for (const DaySummaryTableItem& day : table) {
        if (day.dayType == DayType::Off) {
            fillDay(graph.rest, record, day, base);
        } else if (day.dayType == shift && IsWorkDay(shift)) {
            // A shift that is not a work type leaves the work bins empty, while rest days are
            // counted whatever the shift.
            fillDay(graph.work, record, day, base);
        }
    }
    finishMeans(graph.rest);
    finishMeans(graph.work);
    for (const TimeBins* bins : {&graph.rest, &graph.work}) {
        for (const TimeBin& bin : *bins) {
            if (bin.binCount == 0) {
                continue;
            }
            // hasMean is still false at the first filled bin, which therefore sets both extremes.
            if (!graph.hasMean || bin.binMean < graph.smallestMean) {
                graph.smallestMean = bin.binMean;
            }
            if (!graph.hasMean || bin.binMean > graph.largestMean) {
                graph.largestMean = bin.binMean;
            }
            graph.hasMean = true;
        }
    }
    if (graph.hasMean) {
        // Means of 385.4 and 452 give 360 and 460. A multiple of 20 still gets room on both sides:
        // 400 alone gives 380 to 420.
        graph.scaleBottom = 20 * (static_cast<int>(graph.smallestMean) / 20 - 1);
        graph.scaleTop = 20 * (static_cast<int>(graph.largestMean) / 20 + 1);
    }
    return graph;
}

std::string_view timeOfDayFileExtension(DayType shift) {
    switch (shift) {
        case DayType::Day:
            return ".DHD";
        case DayType::Afternoon:
            return ".DHA";
        case DayType::Night:
            return ".DHN";
        default:
            return {};
    }
}

std::string formatTimeOfDayFile(const TimeOfDayGraph& graph, bool qualityControl) {
    std::string out;
    auto writeSeries = [&](const TimeBins& bins, int code) {
        for (const TimeBin& bin : bins) {
            text::appendFormat(out, "%2d\t%2d\t%2d", bin.startHour, code, bin.binCount);
            // A bin with too few values ends its line after the count, and its single readings are
            // left out as well.
            if (isPointDrawn(bin.binCount, qualityControl)) {
                text::appendFormat(out, "\t%.2f", bin.binMean);
                for (int value : bin.values) {
                    text::appendFormat(out, "\t%d.00", value);
                }
            }
            out += "\r\n";
        }
    };
    writeSeries(graph.rest, kRestSeriesCode);
    writeSeries(graph.work, kWorkSeriesCode);
    return out;
}

WriteResult writeTimeOfDayFile(const std::string& recordPath, const TimeOfDayGraph& graph,
                               bool qualityControl) {
    const std::string_view extension = timeOfDayFileExtension(graph.shift);
    // Checked before the path is built, so a shift without an extension reports failure and writes
    // nothing.
    if (extension.empty()) {
        return WriteResult{false, "no data file for this day type"};
    }
    return writeFileAtomically(graphDataPath(recordPath, extension),
                               formatTimeOfDayFile(graph, qualityControl));
}

}  // namespace vanto
