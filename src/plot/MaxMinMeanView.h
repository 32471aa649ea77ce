#pragma once
// The max/min/mean view of a record plot window: one column per day summary,
// work days hatched by shift, the day's maximum, minimum and mean joined from
// day to day, rows of readings counts and comment marks, day letters and
// dates under the plot, diurnal-variation strips above it, the predicted-PEF
// line, significance marks and the value axis.
//
// The view is laid out in logical units with y growing upward: on screen one
// unit is one pixel of the client area (scrolled horizontally), in the
// clipboard picture a 19 000 x 27 700 area scaled onto the page. The same
// drawing serves both; only the layout values and the pens differ.

#include <functional>
#include <optional>

#include "analysis/SignificanceElement.h"
#include "graphics/Canvas.h"
#include "plot/PlotScale.h"
#include "plot/PlotTables.h"
#include "plot/SeriesStyles.h"
#include "plot/SignificanceMarks.h"
#include "summaries/DaySummary.h"

namespace vanto {

// What the view reads of the display toggles: each is "applicable and on"
// unless its name says otherwise.
struct MaxMinMeanOptions {
    bool zeroYAxisOff = false;      // 301 applicable and off: the scale starts at 0
    bool fixedXAxis = true;         // 302
    bool nameOfDay = true;          // 304
    bool date = true;               // 305
    bool comments = true;           // 306
    bool readings = true;           // 307
    bool significance = true;       // 308
    bool predictedPef = true;       // 311
    bool dvOfDayMean = true;        // 316
    bool dvOfRecordMean = false;    // 317
    bool dvOfPredictedPef = false;  // 318
    bool key = false;               // 303: on screen, the key at the plot's top right
    bool anyDv() const { return dvOfDayMean || dvOfRecordMean || dvOfPredictedPef; }
};
MaxMinMeanOptions maxMinMeanOptionsFrom(const DisplayToggleTable& toggles);

struct MaxMinMeanStyle {
    Pen maximum;
    Pen minimum;
    Pen mean;
    Pen dvOfRecordMean;
    Brush dayShift;        // Day (type 3)
    Brush afternoonShift;  // Afternoon (type 5)
    Brush nightShift;      // Night (type 4)
};
// A work day's hatch by its shift, from the view's or the page's style
// (both hold the three shift brushes); none for any other day.
template <typename Style>
const Brush* shiftHatch(const Style& style, DayType type) {
    switch (type) {
        case DayType::Day:
            return &style.dayShift;
        case DayType::Afternoon:
            return &style.afternoonShift;
        case DayType::Night:
            return &style.nightShift;
        default:
            return nullptr;
    }
}
// The series styles' pens and region brushes.
MaxMinMeanStyle screenStyle(const SeriesStyles& styles);
// Black hatches, a mean pen of width 3, black dotted and dash-dot-dot pens.
MaxMinMeanStyle pictureStyle(const SeriesStyles& styles);

// Draws a significance mark in its band; `size` is cw div 2.
using SignificanceMarkDrawer =
    std::function<void(Canvas& canvas, const SignificanceElement& element, const Rect& band, int size)>;
// The plot's marks: line, end circles and the score or the factor's mark.
inline void DrawPlotSignificanceMark(Canvas& canvas, const SignificanceElement& element, const Rect& band,
                                     int size) {
    DrawSignificanceMark(canvas, element, band, size, MarkTexts::Plot);
}

struct MaxMinMeanInput {
    const DaySummaryList* summaries = nullptr;
    const PefRecord* record = nullptr;  // predicted PEF and PEF mean
    ReadingStatistics statistics;       // the scale's top comes from its highest
    int scaleBottomValue = 0;           // the window's: the lowest reading at opening
    int scaleStep = kPefScaleStep;      // the plot scale value
    MaxMinMeanOptions options;
    SignificanceList* significance = nullptr;  // bands are stored in the elements
    SignificanceMarkDrawer drawSignificanceMark = DrawPlotSignificanceMark;
    const SeriesStyles* styles = nullptr;  // pens and brushes; null: the start values
};

inline constexpr int kFixedDayWidth = 17;  // pixels per day with "X-Axis Fixed"

struct MaxMinMeanLayout {
    int characterHeight = 0;  // th
    int characterWidth = 0;   // cw
    int rowHeight = 0;
    int leftStrip = 0;  // x0, the plot's left edge
    int stripHeight = 0;
    int bottomArea = 0;
    int plotHeight = 0;
    int totalHeight = 0;  // screen: pixel row of y = 0
    PefScale scale;
    int scaleStep = kPefScaleStep;
    double unitsPerLitre = 0;  // k
    int dayWidth = 1;          // wd
    int dayCount = 0;
    int scrollOffset = 0;  // pixels
    // Logical x range that reaches the device; columns outside are skipped.
    int visibleLeft = 0;
    int visibleRight = 0;
    // Top lines of the rows, set by the drawing; 0 when the row is not shown.
    int readingsRowLine = 0;
    int commentsRowLine = 0;
    bool readingsRowShown = false;
    bool commentsRowShown = false;
    bool storesBands = false;  // screen drawing keeps the significance bands for hit tests
    // Glyph width of the texts inside the day columns; 0: the view's font.
    int columnTextWidth = 0;

    int y(int value) const { return bottomArea + roundToNearest((value - scale.bottom) * unitsPerLitre); }
    int columnLeft(int column) const { return leftStrip + column * dayWidth; }
    int plotRight() const { return columnLeft(dayCount); }
};

struct MaxMinMeanScroll {
    int unit = 1;     // pixels per scroll position: one day column
    int maximum = 0;  // 0: the view does not scroll
};
// The horizontal scroll set-up for a client width; `characterWidth` is cw
// of the last paint.
MaxMinMeanScroll maxMinMeanScrollSetUp(int clientWidth, int dayCount, int characterWidth, bool fixedXAxis);

// The screen layout at a client size and scroll position, measured with
// the view's font ("Arial", 11 high, 6 wide) on the canvas.
MaxMinMeanLayout screenLayout(Canvas& canvas, Size client, const MaxMinMeanInput& input, int scrollPosition);
// Logical (x, y) at client pixel (x + 1 - scroll offset, total height - y).
Mapping screenMapping(const MaxMinMeanLayout& layout);
// Lays out and draws the view on screen; returns the layout (with the rows'
// lines) for the mouse tests until the next paint.
MaxMinMeanLayout drawMaxMinMean(Canvas& canvas, Size client, const MaxMinMeanInput& input,
                                int scrollPosition);
// Draws with a layout and mapping already in force.
void drawMaxMinMeanLayout(Canvas& canvas, MaxMinMeanLayout& layout, const MaxMinMeanInput& input,
                          const MaxMinMeanStyle& style);

// The clipboard picture: th 300, cw 200, rows 320, left strip 3500, bottom
// area 2000, strip 2500, plot height 23 200 of a 27 700 high area; 200 units
// a day, or the days fitted into 15 500 units (at most 750 each) when "X-Axis
// Fixed" is on.
MaxMinMeanLayout pictureLayout(const MaxMinMeanInput& input);
// The logical area: 19 000 x 27 700, wider when the days need it.
Size PictureArea(const MaxMinMeanLayout& layout);
// Draws the picture filling a device of the given size.
void drawMaxMinMeanPicture(Canvas& canvas, Size device, const MaxMinMeanInput& input);

// The day column a left click at a client pixel opens the Intra-Day view of:
// a click inside the readings row, right of the plot's left edge and left of
// the last column's right edge.
std::optional<int> readingsRowColumnAt(const MaxMinMeanLayout& layout, Point pixel);

}  // namespace vanto
