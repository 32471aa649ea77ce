/*
 * Draws a stretch of consecutive days of a record on the screen and does the date arithmetic for
 * scrolling through it. A scroll position is a number of days after the first event's date;
 * firstVisibleDate turns it into the date at the left edge, and drawIntraDay gathers the events
 * from that midnight on. Across, one logical unit is one minute. Upward, one unit is one pixel,
 * counted from the bottom of the client area.
 */
#include "plot/IntraDayView.h"

#include <algorithm>
#include <string>

#include "interpretation/DayType.h"
#include "interpretation/InterpretDays.h"
#include "plot/ScreenKey.h"
#include "records/DateText.h"

namespace vanto {

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kReadingHalfWidth = 29;  // minutes either side of a reading's mark

// Shifts other than afternoon and night get the day hatch, so a brush is returned for any value.
Brush shiftHatch(DayType shift) {
    switch (shift) {
        case DayType::Afternoon:
            return Brush::hatch(BrushStyle::BackwardDiagonal, kAfternoonShiftHatch);
        case DayType::Night:
            return Brush::hatch(BrushStyle::DiagonalCross, kNightShiftHatch);
        default:
            return Brush::hatch(BrushStyle::ForwardDiagonal, kDayShiftHatch);
    }
}

std::optional<DayNumber> DateOf(const ChainedEvent& event) {
    return DayNumberOf(event.time);
}

}  // namespace

// Counts elapsed days between the first and last event, not calendar dates.
int RecordDuration(const PefRecord& record) {
    if (record.events.empty()) {
        return 0;
    }
    return ElapsedDHM(record.events.begin()->time, std::prev(record.events.end())->time).days;
}

// Counts midnights crossed: a record from 23:00 to 01:00 the next day spans 1, although only two
// hours pass. If either date cannot be worked out, elapsed days are used instead.
int recordDateSpan(const PefRecord& record) {
    if (record.events.empty()) {
        return 0;
    }
    const std::optional<DayNumber> first = DateOf(*record.events.begin());
    const std::optional<DayNumber> last = DateOf(*std::prev(record.events.end()));
    if (!first || !last) {
        return RecordDuration(record);
    }
    return std::max(0, *last - *first);
}

// The last position puts the record's last date in the rightmost day. With five days shown, a span
// of 9 allows positions 0 to 5, and a span of 4 or less allows only 0.
int IntraDayScrollMaximum(const PefRecord& record) {
    return std::max(0, recordDateSpan(record) - (kIntraDayDays - 1));
}

// A negative position counts as 0; there is no upper limit here, so a caller can ask for dates
// past the record's end.
std::optional<DayNumber> firstVisibleDate(const PefRecord& record, int position) {
    if (record.events.empty()) {
        return std::nullopt;
    }
    const std::optional<DayNumber> first = DateOf(*record.events.begin());
    if (!first) {
        return std::nullopt;
    }
    return *first + std::max(0, position);
}

// Puts the date in the middle column where the scroll range allows: with five days shown, a date 7
// days after the first gives 7 - 2 = 5. Dates near either end are clamped to the nearest valid
// position.
int intraDayPositionCentredOn(const PefRecord& record, DayNumber date) {
    const std::optional<DayNumber> first = firstVisibleDate(record, 0);
    if (!first) {
        return 0;
    }
    return std::clamp(date - *first - kIntraDayDays / 2, 0, IntraDayScrollMaximum(record));
}

// The origin is the lower left corner and the negative height makes y grow upward, unlike on the
// printed page.
Mapping intraDayMapping(Size client) {
    return Mapping::anisotropic({0, 0}, {kIntraDayLogicalWidth, client.height}, {0, client.height},
                                {client.width, -client.height});
}

void drawIntraDay(Canvas& canvas, Size client, const IntraDayInput& input) {
    if (!input.record || client.width <= 0 || client.height <= 0) {
        return;
    }
    const PefRecord& record = *input.record;
    const std::optional<DayNumber> firstDate = firstVisibleDate(record, input.position);
    if (!firstDate) {
        return;
    }
    const MinuteStamp stretchStart = *firstDate * kMinutesPerDay;
    const MinuteStamp stretchEnd = stretchStart + kIntraDayDays * kMinutesPerDay;
    // The stretch's events: from the first at or after the first visible
    // date's midnight, up to the midnight five days on.
    auto from = record.events.begin();
    while (from != record.events.end() && MinuteStampOf(from->time) < stretchStart) {
        ++from;
    }
    // With nothing at or after the first visible date, the whole drawing is left out, including
    // the frame.
    if (from == record.events.end()) {
        return;
    }
    std::vector<const ChainedEvent*> stretch;
    for (auto event = from; event != record.events.end(); ++event) {
        const MinuteStamp stamp = MinuteStampOf(event->time);
        if (stamp >= stretchEnd) {
            break;
        }
        if (stamp >= stretchStart) {
            stretch.push_back(&*event);
        }
    }

    const int height = client.height;
    // A tenth of the height is kept free below the plot for the day labels, and as much again
    // above it.
    const int bottom = height / 10;
    PefScale scale = intraDayScale(input.statistics.lowest, input.statistics.highest);
    // An empty range would make the division below fail, so it is widened by one step.
    if (scale.top <= scale.bottom) {
        scale.top = scale.bottom + kPefScaleStep;
    }
    // At a height of 500, bottom is 50 and 400 units remain; a scale from 200 to 600 then gives 1
    // unit per l/min and puts 300 at y = 150.
    const double unitsPerLitre = static_cast<double>(height - 2 * bottom) / (scale.top - scale.bottom);
    auto y = [&](int value) { return bottom + roundToNearest((value - scale.bottom) * unitsPerLitre); };
    auto x = [&](const RecordEvent& event) {
        return kIntraDayPlotLeft + (MinuteStampOf(event.time) - stretchStart);
    };
    const int top = y(scale.top);

    canvas.setMapping(intraDayMapping(client));
    canvas.setFont(Font{"Arial", 12});
    canvas.setTextColour(Colour::black());

    // Frame.
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::solid(Colour::white()));
    // The white fill would cover periods and readings, so the frame is drawn before them.
    canvas.rectangle({kIntraDayPlotLeft, top, kIntraDayPlotRight, bottom - 1});

    // Work periods by shift and sleep, from markers inside the stretch only.
    canvas.setPen(Pen::none());
    const RecordEvent* startOfWork = nullptr;
    const RecordEvent* bed = nullptr;
    for (const ChainedEvent* event : stretch) {
        switch (event->kind) {
            case EventKind::StartOfWork:
                startOfWork = event;
                break;
            case EventKind::Bed:
                bed = event;
                break;
            case EventKind::EndOfWork:
                // An end whose start lies before the stretch draws nothing here, and a start
                // without an end inside the stretch is dropped too.
                if (startOfWork) {
                    canvas.setBrush(shiftHatch(ShiftClass(startOfWork, event)));
                    canvas.rectangle({x(*startOfWork), top - 2, x(*event), bottom});
                    startOfWork = nullptr;
                }
                break;
            case EventKind::WakeUp:
                if (bed) {
                    canvas.setBrush(Brush::solid(kSleepShade));
                    // The shading is inset by 2 minutes on each side, leaving a small gap to a
                    // period that touches it.
                    canvas.rectangle({x(*bed) + 2, top - 2, x(*event) - 2, bottom});
                    bed = nullptr;
                }
                break;
            default:
                break;
        }
    }

    // Readings: joined in time order, each marked. The joins go first so the
    // marks stay whole on top of them.
    std::vector<Point> readings;
    for (const ChainedEvent* event : stretch) {
        if (isReading(event->kind)) {
            readings.push_back({x(*event), y(event->value)});
        }
    }
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::solid(kReadingMark));
    if (readings.size() > 1) {
        canvas.polyline(readings);
    }
    // Integer division: a height of 600 gives 5 pixels either way. The mark's width is set in
    // minutes, so it follows the client's width instead.
    const int markHalfHeight = height / 120;
    for (const Point& reading : readings) {
        canvas.ellipse({reading.x - kReadingHalfWidth, reading.y - markHalfHeight,
                        reading.x + kReadingHalfWidth, reading.y + markHalfHeight});
    }

    // Day labels under the plot, from the date of the first drawn event; a
    // page inside a gap of the record has none and names its own five days.
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    const std::optional<DayNumber> labelDate =
        stretch.empty() ? firstDate : DayNumberOf(stretch.front()->time);
    if (labelDate) {
        for (int day = 0; day < kIntraDayDays; ++day) {
            const DayNumber date = *labelDate + day;
            // The offset is taken from the first visible date, so each label stays under its own
            // day. If the first drawn event is a day later, the labels begin one day's width, 1440
            // units, into the plot.
            canvas.text({kIntraDayPlotLeft + (date - *firstDate) * kMinutesPerDay, bottom - 2},
                        FormatDayDate(date));
        }
    }

    // PEF axis: a tick and its value every 20 l/min; the value ends where a
    // four-character field written from six characters left of the plot ends.
    const int characterWidth = canvas.averageCharacterWidth();
    // Starts at the scale's bottom, so the tick values are that number plus whole steps.
    for (int value = scale.bottom; value <= scale.top; value += kPefScaleStep) {
        canvas.setPen(Pen::solid(Colour::black()));
        canvas.moveTo({kIntraDayPlotLeft - 1, y(value)});
        canvas.lineTo({kIntraDayPlotLeft - characterWidth, y(value)});
        canvas.text({kIntraDayPlotLeft - 2 * characterWidth, y(value) + 3}, std::to_string(value),
                    {HorizontalAlign::Right, VerticalAlign::Top});
    }

    if (input.key) {
        const Mapping mapping = intraDayMapping(client);
        // The key is placed in device pixels, so the plot's upper right corner is converted first,
        // then moved 4 pixels left and 4 down into the plot. It is drawn last to lie on top.
        const Point corner = mapping.toDevice(Point{kIntraDayPlotRight, top});
        drawScreenKey(canvas, {corner.x - 4, corner.y + 4}, intraDayKeyEntries());
    }
}

}  // namespace vanto
