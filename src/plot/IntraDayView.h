#pragma once
// The Intra-Day view: five consecutive calendar days of a record drawn
// against clock time, with work periods hatched by shift, sleep shaded and
// every reading plotted at its time.
//
// Logical coordinates: x is minutes, 10 080 (seven days) across the client;
// the five days span x 1440 to 8640, minute m of the first visible date at
// 1440 + m. y grows upward over the client height H, the plot starting at
// H div 10.
//
// Scroll position p shows the record's first date plus p days, and the
// positions run to the day count between the first and the last date less
// 4, so the last page ends on the record's last date.

#include <optional>
#include <vector>

#include "graphics/Canvas.h"
#include "plot/PlotScale.h"
#include "records/PefRecord.h"

namespace vanto {

inline constexpr int kIntraDayDays = 5;
inline constexpr int kIntraDayLogicalWidth = 7 * 1440;
inline constexpr int kIntraDayPlotLeft = 1440;
inline constexpr int kIntraDayPlotRight = 6 * 1440;
inline constexpr Colour kIntraDayBackground = Colour::rgb(255, 255, 128);
inline constexpr Colour kDayShiftHatch = Colour::rgb(0, 255, 255);
inline constexpr Colour kAfternoonShiftHatch = Colour::rgb(164, 164, 0);
inline constexpr Colour kNightShiftHatch = Colour::rgb(128, 128, 128);
inline constexpr Colour kSleepShade = Colour::rgb(192, 192, 192);
inline constexpr Colour kReadingMark = Colour::rgb(128, 128, 128);

// Whole days from the record's first to its last event; 0 without events.
int RecordDuration(const PefRecord& record);
// Calendar days from the first event's date to the last event's date.
int recordDateSpan(const PefRecord& record);
// The largest scroll position: the date span less 4, at least 0.
int IntraDayScrollMaximum(const PefRecord& record);
// The first visible date of a scroll position; none without a valid first
// event date.
std::optional<DayNumber> firstVisibleDate(const PefRecord& record, int position);
// The position whose five days have `date` in the middle, kept in range.
int intraDayPositionCentredOn(const PefRecord& record, DayNumber date);

struct IntraDayInput {
    const PefRecord* record = nullptr;
    int position = 0;              // scroll position (first visible day)
    ReadingStatistics statistics;  // scale from its lowest and highest
    bool key = false;              // 303: the key at the plot's top right
};

// Draws the view filling `client` (pixels); the caller has painted the
// background. Nothing is drawn when the record has no event on or after
// the first visible date.
void drawIntraDay(Canvas& canvas, Size client, const IntraDayInput& input);

// The mapping DrawIntraDay sets: 10 080 x H logical onto the client, y up.
Mapping intraDayMapping(Size client);

}  // namespace vanto
