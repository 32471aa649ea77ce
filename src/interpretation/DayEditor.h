#pragma once
// Editing a record's interpreted days by hand: moving a day's first and last
// reading one reading at a time, inserting and deleting days, the figures of
// one day, and the picture of seven dates' interpreted days.

#include <optional>
#include <string>
#include <vector>

#include "graphics/Canvas.h"
#include "interpretation/InterpretedDay.h"

namespace vanto::entry {

using DayRef = InterpretedDayList::iterator;

// Which way "S" and "E" move the boundaries: outward widens the day.
enum class Direction { Outward, Inward };
enum class Boundary { Start, End };

// Moves the boundary to the neighbouring reading (markers are skipped):
// outward, the start one reading earlier and the end one later; inward the
// other way. The start never passes the end nor the end the start. False
// (nothing changed) when there is no such reading: the caller beeps. The
// day's date follows its dating reading (the end reading for a night shift).
bool MoveBoundary(PefRecord& record, InterpretedDay& day, Boundary boundary, Direction direction);

// A click on a handle of the selected day: the start handle's upper half (or
// any part when start and end are the same reading) moves the start one
// reading earlier, its lower half one later; the end handle's lower half (or
// the same case) moves the end one later, its upper half one earlier.
bool moveByHandle(PefRecord& record, InterpretedDay& day, Boundary handle, bool upperHalf);

// Dates the day from its start reading, a night shift from its end reading.
void redateDay(InterpretedDay& day);

enum class InsertResult { Inserted, NoEvents, NoReadings };
inline constexpr const char* kNoEventsMessage = "Unable to insert new intepreted day";
inline constexpr const char* kNoEventsCaption = "No events";
inline constexpr const char* kNoReadingsMessage = "Unable to insert interpreted day";
inline constexpr const char* kNoReadingsCaption = "No reading events";

struct InsertOutcome {
    InsertResult result = InsertResult::Inserted;
    DayRef day;  // the new day when inserted
};
// A one-reading rest day just before the selected day (at the head without
// one), at the reading before the selected day's start; without a selected
// day (or one without a start), at the record's first reading.
InsertOutcome InsertDay(PefRecord& record, InterpretedDayList& list, std::optional<DayRef> selected);
// Removes the day; returns the day after it (list end when it was the last).
DayRef DeleteDay(InterpretedDayList& list, DayRef day);

// The days whose start or end reading falls on one of the seven dates from
// `viewStart`, in list order.
std::vector<DayRef> daysInView(InterpretedDayList& list, DayNumber viewStart);

// The "INTERPRETED_DAY" dialog's figures over the readings from the start
// through the end reading: count, mean (to the nearest, halves to even),
// highest and lowest; all 0
// for a blank day.
struct DayFigures {
    int count = 0;
    int mean = 0;
    int maximum = 0;
    int minimum = 0;
    bool operator==(const DayFigures&) const = default;
};
DayFigures countDay(const PefRecord& record, const InterpretedDay& day);
// The long date, a space and the time of the reading; "N/A" for none.
std::string readingText(const std::optional<EventRef>& reading);

// Layout of the picture, in logical units.
inline constexpr int kViewLeft = 138;
inline constexpr int kViewColumnWidth = 72;
inline constexpr int kViewDayWidth = 56;
inline constexpr int kViewTop = 33;
inline constexpr int kViewRowHeight = 20;
inline constexpr int kViewHourLabelX = 74;
inline constexpr int kHandleSize = 8;

// The hour row (1-24) a reading is drawn in: 23:30 onwards counts as
// "Midnight", the hour 00 as the row of 1 am.
int viewRowOf(const EventTime& time);
// A handle box of the selected day, or nullopt when that end is not in view.
std::optional<Rect> handleRect(const InterpretedDay& day, Boundary handle, DayNumber viewStart);

// The seven dates' interpreted days: hour labels, date labels, each day's
// outline (alternately red solid and blue dotted; the selected one black
// dashed with its two handles).
void drawInterpretationView(Canvas& canvas, InterpretedDayList& list, DayNumber viewStart,
                            std::optional<DayRef> selected);

}  // namespace vanto::entry
