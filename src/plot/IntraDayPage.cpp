/*
 * Lays out and draws one printed page of day panels, and counts the panels and pages a record
 * needs. Both entry points turn the margins into PageMetrics and let a short-lived PageDrawing do
 * the work, once the canvas mapping is set. Its draw method fixes fonts and scales in layOut, then
 * calls drawPanel from top to bottom until the page is full or the events run out. Panels are
 * counted from midnight of the first event's date, and times become positions through the current
 * panel's start and the minute scale.
 */
#include "plot/IntraDayPage.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "interpretation/DayType.h"
#include "interpretation/InterpretDays.h"
#include "platform/Text.h"
#include "plot/PagePreview.h"
#include "plot/PlotScale.h"
#include "records/DateText.h"
#include "records/EventTime.h"

namespace vanto {

namespace {

constexpr int kMinutesPerDay = 1440;
// Turns a margin setting into page units: a margin of 2 becomes 200.
constexpr int kMarginUnits = 100;
constexpr int kAxisStep = 50;
constexpr int kStrip = 10;  // a marker without its partner: a strip this wide before it

using EventIterator = EventChain::const_iterator;

// The origin for panel times, in minutes: day number times 1440. It is empty when the record has
// no events or its first time gives no date, and callers then draw or count nothing.
std::optional<MinuteStamp> firstMidnight(const PefRecord& record) {
    if (record.events.empty()) {
        return std::nullopt;
    }
    const std::optional<DayNumber> date = DayNumberOf(record.events.begin()->time);
    if (!date) {
        return std::nullopt;
    }
    return *date * kMinutesPerDay;
}

// Page size and margins in page units, before the font is known. x0 is an extra shift of the
// plot's left edge, used in the preview only.
struct PageMetrics {
    int width = 0;   // W
    int height = 0;  // H
    int left = 0;    // L
    int right = 0;
    int top = 0;
    int bottom = 0;
    int x0 = 0;
};

// Picks the region brush by shift: 1 for afternoon, 2 for night, 0 for anything else. The brush's
// own colour is used in the preview only; print hatches are black.
Brush hatchOf(const SeriesStyles& styles, DayType shift, bool preview) {
    const RegionBrush& region = styles.regionBrushes[shift == DayType::Afternoon ? 1
                                                     : shift == DayType::Night   ? 2
                                                                                 : 0];
    return regionHatchBrush(region, preview ? region.colour : Colour::black());
}

// Draws one page on a canvas whose mapping is already set, as it sets none itself. It keeps
// references to the canvas, input and record, so it must not outlive them.
class PageDrawing {
public:
    PageDrawing(Canvas& canvas, const IntraDayPageInput& input, const PageMetrics& metrics, bool preview)
        : m_canvas(canvas), m_input(input), m_record(*input.record), m_metrics(metrics), m_preview(preview) {
        // Static, because m_styles keeps a pointer to it after the constructor has returned.
        static const SeriesStyles startValues;
        m_styles = input.styles ? input.styles : &startValues;
    }

    void draw(int page) {
        const std::optional<MinuteStamp> t0 = firstMidnight(m_record);
        if (!t0 || page < 1) {
            return;
        }
        layOut();
        // layOut clamps these two settings in the same way; the ranges must agree, or panels would
        // not fit the heights and scales computed there.
        const int panels = std::clamp(m_input.day.panelsPerPage, 1, 5);
        const int days = std::clamp(m_input.day.daysPerPanel, 1, 7);
        const DayNumber d0 = *t0 / kMinutesPerDay;
        int panelTop = m_metrics.top;
        for (int panel = 0; panel < panels; ++panel) {
            // Panels are numbered through the whole print run from 0. With 3 panels of 2 days,
            // page 2 starts at index 3, which is 6 days after the first midnight.
            const int index = (page - 1) * panels + panel;
            const MinuteStamp start = *t0 + index * days * kMinutesPerDay;
            const bool more = drawPanel(start, start + days * kMinutesPerDay, d0 + index * days, panelTop);
            // A panel that found no event past its end is the last one, so the rest of the page
            // stays blank.
            if (!more) {
                break;
            }
            // Three character heights between panels hold the hour and date labels; layOut takes
            // the same amount off each plot height.
            panelTop += m_plotHeight + 3 * m_characterHeight;
        }
    }

private:
    // The order matters: the font is chosen from the usable width, measuring it gives the plot
    // height, that height may shrink the font, and only the final character width fixes the left
    // edge and the minute scale.
    void layOut() {
        const int usableWidth = m_metrics.width - m_metrics.left - m_metrics.right;
        const int usableHeight = m_metrics.height - m_metrics.top - m_metrics.bottom;
        m_right = usableWidth;
        const int days = std::clamp(m_input.day.daysPerPanel, 1, 7);
        const int panels = std::clamp(m_input.day.panelsPerPage, 1, 5);
        // At least one axis step, so that rowsOfAxis below is never 0 as a divisor.
        const int limit = std::max(kAxisStep, m_input.day.yAxisLimit);
        Font font{m_input.margins.font.face, 0, 0};
        if (m_input.day.fixedTextSize) {
            const int size = std::clamp(m_input.day.textSize, 1, 1000);
            font.height = size;
            // Integer division applies to each part: a size of 30 gives a width of 7 + 15 = 22.
            font.width = size / 4 + size / 2;
        } else {
            // k is the width of two hours, the spacing of the hour labels, and a character gets a
            // quarter of it. A usable width of 1800 with one day gives k = 150, a font width of 37
            // and a height of 52.
            const int k = roundToNearest(static_cast<double>(usableWidth) / (days * kMinutesPerDay) * 120);
            font.width = std::max(1, k / 4);
            font.height = std::max(1, roundToNearest((k / 4) * 1.4));
        }
        measure(font);
        m_plotHeight = usableHeight / panels - 3 * m_characterHeight;
        const int rowsOfAxis = limit / kAxisStep;
        // When an axis row is no taller than a character, the value labels would run into each
        // other, so the font height is cut to the row height. A fixed text size is left alone. The
        // plot height keeps its value from the first measurement.
        if (!m_input.day.fixedTextSize && m_plotHeight / rowsOfAxis <= m_characterHeight) {
            font.height = std::max(1, m_plotHeight / rowsOfAxis);
            font.width = 0;
            measure(font);
        }
        // Twelve character widths left of the plot hold the side caption and the axis values.
        m_plotLeft = m_metrics.left + m_metrics.x0 + 12 * m_characterWidth;
        m_plotWidth = usableWidth - m_plotLeft;
        m_minuteScale = static_cast<double>(m_plotWidth) / (days * kMinutesPerDay);
        m_limit = limit;
    }

    // Selects the font and stores its real measurements, which can differ from those asked for.
    // The minimum of 1 keeps spacing and circle radius from becoming 0.
    void measure(const Font& font) {
        m_canvas.setFont(font);
        const FontMetrics metrics = m_canvas.fontMetrics();
        m_characterHeight = std::max(1, metrics.height);
        m_characterWidth = std::max(1, metrics.averageCharacterWidth);
        m_radius = std::max(1, roundToNearest(m_characterWidth / 2.0));
    }

    // Depends on m_panelStart, so it is valid only inside drawPanel. An event before the panel's
    // start lands left of the plot, where the clip hides it.
    int x(const RecordEvent& event) const {
        return m_plotLeft + roundToNearest((MinuteStampOf(event.time) - m_panelStart) * m_minuteScale);
    }
    // Measured upward from the panel's bottom, since y grows downward. With a limit of 800 and a
    // plot height of 400, a value of 200 lies 100 units above the bottom.
    int y(double value) const { return m_panelBottom - roundToNearest(value / m_limit * m_plotHeight); }

    // Draws one panel; true when the next panel is to be drawn.
    bool drawPanel(MinuteStamp start, MinuteStamp end, DayNumber firstDay, int top) {
        // x() and y() read these two fields, so they are set before anything is placed.
        m_panelStart = start;
        m_panelBottom = top + m_plotHeight;
        const EventChain& events = m_record.events;
        const int bottom = m_panelBottom;
        m_canvas.clearClip();
        m_canvas.setClipRect({0, -m_metrics.height, m_right, 2 * m_metrics.height});
        m_canvas.setTextColour(Colour::black());
        m_canvas.setBackgroundMode(BackgroundMode::Transparent);

        // Side caption and value axis.
        int line = bottom - 3 * m_characterHeight - m_plotHeight / 2;
        for (const char* caption : {"Peak", "Exp.", "Flow", "(l/min)"}) {
            m_canvas.text({m_plotLeft - 12 * m_characterWidth, line}, caption);
            line += m_characterHeight + m_characterWidth;
        }
        m_canvas.setPen(Pen::solid(Colour::black()));
        // Stops at the last multiple of 50 within the limit: a limit of 420 labels values up to
        // 400.
        for (int value = 0; value <= m_limit; value += kAxisStep) {
            m_canvas.text(
                {m_plotLeft - m_characterWidth - m_characterWidth / 2, y(value) - m_characterHeight / 2},
                std::to_string(value), {HorizontalAlign::Right, VerticalAlign::Top});
            m_canvas.moveTo({m_plotLeft - m_characterWidth, y(value)});
            m_canvas.lineTo({m_plotLeft, y(value)});
        }

        // The walk: from the event before the first at or after the start to
        // its stop event, the one after the first event past the end.
        EventIterator first = events.begin();
        while (first != events.end() && MinuteStampOf(first->time) < start) {
            ++first;
        }
        bool hasStop = false;
        // With no event at or after the start, the panel gets just its axis and frame, and the
        // false result ends the page.
        if (first != events.end()) {
            // One event earlier, so that a work or sleep period begun just before midnight can
            // still be matched with its end.
            const EventIterator walkBegin = first == events.begin() ? first : std::prev(first);
            EventIterator after = walkBegin;
            // An event exactly at the closing midnight still counts as inside this panel.
            while (after != events.end() && MinuteStampOf(after->time) <= end) {
                ++after;
            }
            EventIterator stop = events.end();
            if (after != events.end()) {
                // Both loops leave out the stop event. If B and C are the first two events past
                // the end, C is the stop and B is still walked, so a period ending at B reaches
                // the panel's edge. If B is the last event, it is the stop itself.
                stop = std::next(after) == events.end() ? after : std::next(after);
                hasStop = true;
            }
            drawDayLabels(firstDay, bottom);
            // The clip narrows to the plot's sides, which cuts off periods and joins that start
            // before the panel or end after it. It does not bound them to the panel's height.
            m_canvas.setClipRect({m_plotLeft, -m_metrics.height, m_right, 2 * m_metrics.height});
            drawPeriods(walkBegin, stop, top, bottom);
            drawReadings(walkBegin, stop, hasStop);
            drawPredicted();
            m_canvas.clearClip();
            m_canvas.setClipRect({0, -m_metrics.height, m_right, 2 * m_metrics.height});
        }
        // The frame comes after the hatches and lines so that its edges stay visible over them.
        m_canvas.setPen(Pen::solid(Colour::black()));
        m_canvas.setBrush(Brush::none());
        m_canvas.rectangle({m_plotLeft, top, m_plotLeft + m_plotWidth, bottom + 1});
        m_canvas.clearClip();
        return hasStop;
    }

    // Places labels by calendar time alone, whether or not a day has events. Hour 6 of the second
    // day stands at minute 1440 + 360 = 1800 from the plot's left edge.
    void drawDayLabels(DayNumber firstDay, int bottom) {
        const int days = std::clamp(m_input.day.daysPerPanel, 1, 7);
        m_canvas.setPen(Pen::solid(Colour::black()));
        for (int day = 0; day < days; ++day) {
            m_canvas.text({m_plotLeft + roundToNearest(day * kMinutesPerDay * m_minuteScale),
                           bottom + m_characterHeight + m_characterWidth},
                          FormatDayDate(firstDay + day));
            for (int hour = 0; hour < 24; hour += 2) {
                const int at =
                    m_plotLeft + roundToNearest((day * kMinutesPerDay + hour * 60) * m_minuteScale);
                m_canvas.text({at + 2 + 3 * m_characterWidth, bottom + 1}, std::to_string(hour),
                              {HorizontalAlign::Right, VerticalAlign::Top});
                m_canvas.moveTo({at, bottom + m_characterWidth});
                m_canvas.lineTo({at, bottom});
            }
        }
    }

    // Pairs start and end markers in one pass. A repeated start replaces the earlier one, an end
    // without a start gives a narrow strip, and a start still open when the walk ends draws
    // nothing.
    void drawPeriods(EventIterator begin, EventIterator stop, int top, int bottom) {
        const RecordEvent* bed = nullptr;
        const RecordEvent* startOfWork = nullptr;
        for (EventIterator event = begin; event != stop; ++event) {
            switch (event->kind) {
                case EventKind::Bed:
                    bed = &*event;
                    break;
                case EventKind::StartOfWork:
                    startOfWork = &*event;
                    break;
                case EventKind::EndOfWork:
                    // The shift is worked out before the start is tested, so ShiftClass also gets
                    // a null start and the strip has a hatch too.
                    m_canvas.setBrush(hatchOf(*m_styles, ShiftClass(startOfWork, &*event), m_preview));
                    if (startOfWork) {
                        m_canvas.setPen(Pen::none());
                        m_canvas.rectangle({x(*startOfWork) + 1, top + 1, x(*event), bottom + 1});
                        // Clearing the start keeps a second end marker from drawing the same
                        // period again.
                        startOfWork = nullptr;
                    } else {
                        m_canvas.setPen(Pen::solid(Colour::black()));
                        m_canvas.rectangle({x(*event) - kStrip, top + 1, x(*event), bottom + 1});
                    }
                    break;
                case EventKind::WakeUp:
                    m_canvas.setPen(Pen::solid(Colour::black()));
                    m_canvas.setBrush(Brush::none());
                    if (bed) {
                        // The inset of 5 units keeps the sleep outline apart from the panel's
                        // frame and from work periods that touch it.
                        m_canvas.rectangle({x(*bed) + 5, top + 5, x(*event) - 5, bottom - 5});
                        bed = nullptr;
                    } else {
                        m_canvas.rectangle({x(*event) - kStrip, top + 1, x(*event), bottom + 1});
                    }
                    break;
                default:
                    break;
            }
        }
    }

    void circle(Point centre) {
        m_canvas.ellipse(
            {centre.x - m_radius, centre.y - m_radius, centre.x + m_radius, centre.y + m_radius});
    }

    // Joins the readings in chain order, reaching beyond the walk on both sides so that the line
    // runs on to the panel's edges.
    void drawReadings(EventIterator begin, EventIterator stop, bool hasStop) {
        const EventChain& events = m_record.events;
        const SeriesStyle& mean = m_styles->entries[kStyleMean];
        m_canvas.setPen(Pen{PenStyle::Solid, m_preview ? 1 : 3, mean.colour});
        m_canvas.setBrush(Brush::none());
        // From the last reading at or before the walk's first event.
        EventIterator from = begin;
        // Steps back until a reading is found. The test for the first event comes before the
        // decrement, as an iterator must not move before begin(). Without an earlier reading, the
        // walk starts at its own first event.
        for (EventIterator event = begin;; --event) {
            if (isReading(event->kind)) {
                from = event;
                break;
            }
            if (event == events.begin()) {
                break;
            }
        }
        std::optional<Point> previous;
        for (EventIterator event = from; event != stop; ++event) {
            if (!isReading(event->kind)) {
                continue;
            }
            const Point point{x(*event), y(event->value)};
            if (previous) {
                m_canvas.moveTo(*previous);
                m_canvas.lineTo(point);
                // Circles the older point only, so each reading is circled once; the last one gets
                // its circle after the loop.
                circle(*previous);
            }
            previous = point;
        }
        if (!previous) {
            return;
        }
        if (hasStop) {
            // The walk left out the stop event, so the search for the next reading starts there.
            // That reading is joined but not circled.
            for (EventIterator event = stop; event != events.end(); ++event) {
                if (isReading(event->kind)) {
                    m_canvas.moveTo(*previous);
                    m_canvas.lineTo({x(*event), y(event->value)});
                    break;
                }
            }
        }
        circle(*previous);
    }

    void drawPredicted() {
        const int predicted = m_record.predictedPef;
        // Without a positive predicted value there is nothing to take percentages of, so no lines
        // are drawn.
        if (predicted <= 0) {
            return;
        }
        const std::pair<int, PenStyle> lines[] = {
            {100, PenStyle::Dash}, {75, PenStyle::DashDot}, {50, PenStyle::DashDotDot}, {25, PenStyle::Dot}};
        for (const auto& [percent, style] : lines) {
            // A predicted value of 600 puts the 75 per cent line at 450.
            const int at = y(predicted / 100.0 * percent);
            m_canvas.setPen(Pen{style, 1, Colour::black()});
            m_canvas.moveTo({m_plotLeft + 1, at});
            m_canvas.lineTo({m_right - 1, at});
        }
    }

    Canvas& m_canvas;
    const IntraDayPageInput& m_input;
    const PefRecord& m_record;
    // Points to the caller's styles or to the constructor's static defaults; not owned.
    const SeriesStyles* m_styles = nullptr;
    PageMetrics m_metrics;
    bool m_preview = false;
    int m_characterHeight = 1;
    int m_characterWidth = 1;
    int m_radius = 1;
    int m_plotHeight = 0;
    int m_plotLeft = 0;
    int m_plotWidth = 0;
    int m_right = 0;
    int m_limit = 800;
    double m_minuteScale = 0;
    // This and m_panelBottom change with each panel, while the measurements above hold for the
    // whole page.
    MinuteStamp m_panelStart = 0;
    int m_panelBottom = 0;
};

PageMetrics metricsOf(Size pageSize, const IntraDayPageInput& input, bool preview) {
    PageMetrics metrics;
    metrics.width = pageSize.width;
    metrics.height = pageSize.height;
    metrics.left = input.margins.leftMargin * kMarginUnits;
    metrics.right = input.margins.rightMargin * kMarginUnits;
    metrics.top = input.margins.topMargin * kMarginUnits;
    metrics.bottom = input.margins.bottomMargin * kMarginUnits;
    metrics.x0 = preview ? 10 : 0;
    return metrics;
}

}  // namespace

// Divides the minutes to the last event by the panel length, plus one for the panel that holds it:
// 5000 minutes with 3-day panels of 4320 give 1 + 1 = 2. A last event before the first midnight
// counts as 0 minutes.
int intraDayPanelCount(const PefRecord& record, int daysPerPanel) {
    const std::optional<MinuteStamp> t0 = firstMidnight(record);
    if (!t0) {
        return 0;
    }
    const MinuteStamp last = MinuteStampOf(std::prev(record.events.end())->time);
    const int panelMinutes = std::clamp(daysPerPanel, 1, 7) * kMinutesPerDay;
    return std::max(0, last - *t0) / panelMinutes + 1;
}

// Rounds up: 7 panels at 3 per page make 2 full pages and a third for the remaining one.
int IntraDayPageCount(const PefRecord& record, int panelsPerPage, int daysPerPanel) {
    const int panels = intraDayPanelCount(record, daysPerPanel);
    const int perPage = std::clamp(panelsPerPage, 1, 5);
    return panels / perPage + (panels % perPage > 0 ? 1 : 0);
}

void DrawIntraDayPage(Canvas& canvas, Size device, Size pageSize, bool preview, int page,
                      const IntraDayPageInput& input) {
    if (!input.record || device.width <= 0 || device.height <= 0 || pageSize.width <= 0 ||
        pageSize.height <= 0) {
        return;
    }
    // Page units are stretched over the whole device, so the layout does not depend on the
    // printer's resolution.
    canvas.setMapping(Mapping::anisotropic({0, 0}, pageSize, {0, 0}, device));
    PageDrawing(canvas, input, metricsOf(pageSize, input, preview), preview).draw(page);
}

void drawIntraDayPreview(Canvas& canvas, Size client, Size pageSize, int page,
                         const IntraDayPageInput& input) {
    // The page is drawn only when drawPreviewSheet returns true; PageDrawing relies on the mapping
    // in force at that point.
    if (input.record && drawPreviewSheet(canvas, client, pageSize, false)) {
        PageDrawing(canvas, input, metricsOf(pageSize, input, true), true).draw(page);
    }
}

}  // namespace vanto
