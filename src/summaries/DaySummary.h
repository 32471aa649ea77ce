#pragma once
// Daily maximum, minimum and mean PEF and the diurnal variation.
//
// One DaySummary is made per element of an interpreted-day (or solar-day)
// list, in the list's order. Everything downstream (the max/min/mean plot,
// work/rest periods and complexes, confounding factors, data quality, the
// report, the exports) works on these summaries.
//
// How a summary refers to its day and its events
// ----------------------------------------------
// - The day: a summary does not point back at its InterpretedDay. Its *day
//   index* is its 0-based position in the DaySummaryList, which is the
//   position of its day in the day list it was built from (comments,
//   significance regions and complexes address days by this index). What the
//   consumers need of the day is copied: `dayType`, `span`,
//   `firstReadingOnWaking`.
// - The events: `firstEvent`, `lastEvent` and `wakingReading` are
//   ConstEventRefs, iterators into the record's `events` chain (see
//   records/PefRecord.h), held in std::optional as in InterpretedDay: "none"
//   is std::nullopt, never record.events.end(). A day's own events are the events
//   from `firstEvent` to `lastEvent`, both included, in chain order (use
//   DayEvents, which also guards the cases where the chain does not
//   lead from the first to the last event). `wakingReading` is a reading of
//   *another* day, substituted for this day's missing waking reading.
// - Validity: the refs stay valid while those events are not deleted. The
//   list is rebuilt whole after every (re)interpretation and every change of
//   the record's events; never keep a summary across such a change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpretation/DayType.h"
#include "interpretation/InterpretedDay.h"
#include "records/EventTime.h"
#include "records/PefRecord.h"

namespace vanto {

// The three ways diurnal variation is expressed (menu commands 316, 317, 318).
enum class DvMode {
    OfDayMean,       // (max - min) / day mean x 100
    OfRecordMean,    // (max - min) / record mean PEF x 100
    OfPredictedPef,  // (max - min) / predicted PEF x 100
};

struct DaySummary {
    std::int32_t max = 0;     // highest PEF of the day; 0 without readings
    std::int32_t min = 1999;  // lowest PEF; 0 without readings (1999 while building)
    std::int32_t mean = 0;    // sum / count, truncated; 0 without readings
    std::int32_t count = 0;   // readings counted, the substituted waking reading included
    DayType dayType = DayType::None;
    // The interpreted day's date and time, copied unchanged (all zero for a
    // day without one, such as a blank interpreted day).
    EventTime span{};
    std::optional<ConstEventRef> wakingReading;  // the substituted waking reading
    std::optional<ConstEventRef> firstEvent;     // the day's first event
    std::optional<ConstEventRef> lastEvent;      // the day's last event
    bool firstReadingOnWaking = false;           // the day's "1st reading ASOW" mark
    // Cleared for days a confounding factor excludes from analysis; the only
    // field that changes after building.
    bool included = true;
};

// The day summaries of one record window, in day order; the day index is the
// position in the vector.
using DaySummaryList = std::vector<DaySummary>;

// An item of the report's day table: the fields of the corresponding summary
// (everything but the inclusion and first-reading-on-waking marks).
struct DaySummaryTableItem {
    std::int32_t max = 0;
    std::int32_t min = 0;
    std::int32_t mean = 0;
    std::int32_t count = 0;
    DayType dayType = DayType::None;
    EventTime span{};
    std::optional<ConstEventRef> firstEvent;
    std::optional<ConstEventRef> lastEvent;
    std::optional<ConstEventRef> wakingReading;
};

// The indexed copy of the summaries handed to the report window, which
// reads it but does not own it.
using DaySummaryTable = std::vector<DaySummaryTableItem>;

inline constexpr std::string_view kUnableToInterpretMessage =
    "Unable to interpret file, check event markers via edit record option";

// Which kind of day list the summaries are built from: interpreted days get
// the waking-reading substitution first, solar days do not.
enum class DayListKind { Interpreted, Solar };

struct DaySummaryBuild {
    bool ok = false;  // false: the day list was empty
    DaySummaryList summaries;
    // kUnableToInterpretMessage when !ok: the window shows it (exclamation
    // icon) and closes.
    std::string message;
    explicit operator bool() const { return ok; }
};

// Events ---------------------------------------------------------------

// The events of a day from `first` to `last`, both included, in chain
// order, as a range for range-for (ConstEventRefs). A day with only one of
// the two, or whose last event does not follow its first in the chain (a
// hand-edited or out-of-order day), is taken as that one event: walking on
// would sweep the rest of the record into a single day.
struct DayEventRange {
    ConstEventRef from;
    ConstEventRef to;  // one past the last
    ConstEventRef begin() const { return from; }
    ConstEventRef end() const { return to; }
    bool empty() const { return from == to; }
};
DayEventRange dayEvents(const PefRecord& record, std::optional<ConstEventRef> first,
                        std::optional<ConstEventRef> last);
DayEventRange dayEvents(const PefRecord& record, const DaySummary& summary);
DayEventRange dayEvents(const PefRecord& record, const DaySummaryTableItem& item);

// Building --------------------------------------------------------------

// True for a day whose waking reading is to be substituted from a day of
// the same type (the days marked "1st reading ASOW": their end reading was
// taken after the start of work, not on waking).
bool needsWakingSubstitute(const InterpretedDay& day);

// Sets the substitute waking reading of every day that needs one to the last
// event of the nearest day of the same type that does not need one (the
// earlier day on a tie); none when there is no such day. Clears it on the
// other days.
void substituteWakingReadings(InterpretedDayList& days);

// One summary per day, in order. For interpreted days runs the substitution
// first. Fails on an empty day list.
DaySummaryBuild buildDaySummaries(InterpretedDayList& days, const PefRecord& record, DayListKind kind);

// The report's table, one item per summary. (The window also frees its
// confounding factors and, unless kept once, its significance list when it
// rebuilds the table; that is the window's part.)
DaySummaryTable buildDaySummaryTable(const DaySummaryList& summaries);
// The other way: day summaries holding what the table keeps of each day
// (the fields the table lacks stay at their defaults).
DaySummaryList daySummariesOfTable(const DaySummaryTable& table);

// Diurnal variation ------------------------------------------------------

// The DV of one day in percent, unrounded: the difference in integers, the
// division and the factor 100 in floating point; 0 when the divisor is 0.
double diurnalVariation(DvMode mode, std::int32_t max, std::int32_t min, std::int32_t dayMean,
                        std::int32_t recordMean, std::int32_t predictedPef);
double diurnalVariation(DvMode mode, const DaySummary& summary, const PefRecord& record);
double diurnalVariation(DvMode mode, const DaySummaryTableItem& item, const PefRecord& record);

// The status-line text of each DV display toggle.
std::string_view dvModeStatusText(DvMode mode);

// Whole record ------------------------------------------------------------

// sqrt(sum of (PEF - record mean)^2 / number of readings) over all readings,
// with the record mean the truncated integer mean; 0 without readings.
double recordStandardDeviation(const PefRecord& record);

}  // namespace vanto
