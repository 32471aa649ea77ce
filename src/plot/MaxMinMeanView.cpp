/*
 * Lays out and paints the day-by-day maximum, minimum and mean plot of a record, either in a
 * scrolling window or as a fixed-size picture. Both follow one path: screenLayout or pictureLayout
 * turns the input into a MaxMinMeanLayout, and drawMaxMinMeanLayout paints from it in a logical
 * space whose y grows upward. The caller selects the mapping and the font before the painting
 * starts. Painting also writes back: the row positions go into the layout and the band rectangles
 * into the significance elements. readingsRowColumnAt therefore needs the layout that
 * drawMaxMinMean returned, not a freshly computed one.
 */
#include "plot/MaxMinMeanView.h"
#include "plot/ScreenKey.h"

#include <algorithm>
#include <string>
#include <vector>

#include "plot/ScreenKey.h"
#include "records/DateText.h"

namespace vanto {

namespace {

// The size asked of the canvas for the window. The layout uses the metrics the canvas measures
// afterwards, so nothing should be positioned from these two numbers.
constexpr int kScreenFontHeight = 11;
constexpr int kScreenFontWidth = 6;
constexpr int kDvStripHeight = 36;
constexpr int kDvStripPercent = 50;  // the strip's top line
constexpr int kDvLevelPercent = 20;  // the line across the strip

// The picture is laid out in its own logical units and stretched to the device at the end, so
// these values fix its proportions and not its pixel size.
constexpr int kPictureWidth = 19000;
constexpr int kPictureHeight = 27700;
constexpr int kPictureDayWidth = 200;
constexpr int kPictureMaximumDayWidth = 750;
// Room right of the last day for a month label (" May ") that starts there.
constexpr int kPictureRightMargin = 6 * 200;

// The pen starts as solid and the switch has no default case, so a stored style outside the
// enumeration draws a solid line.
Pen SeriesPen(const SeriesStyle& style, int width) {
    PenStyle pen = PenStyle::Solid;
    switch (style.penStyle) {
        case SeriesPenStyle::Solid:
            pen = PenStyle::Solid;
            break;
        case SeriesPenStyle::Dash:
            pen = PenStyle::Dash;
            break;
        case SeriesPenStyle::Dot:
            pen = PenStyle::Dot;
            break;
        case SeriesPenStyle::DashDot:
            pen = PenStyle::DashDot;
            break;
        case SeriesPenStyle::DashDotDot:
            pen = PenStyle::DashDotDot;
            break;
    }
    return Pen{pen, width, style.colour};
}

// Returns a reference, so the fallback has to be static to outlive the call. When the input brings
// its own styles, they must stay alive as long as the result is used.
const SeriesStyles& stylesOf(const MaxMinMeanInput& input) {
    static const SeriesStyles startValues;
    return input.styles ? *input.styles : startValues;
}

// A number right-aligned in a field of `characters` written from x.
void fieldText(Canvas& canvas, int characterWidth, int x, int y, const std::string& text, int characters) {
    // The anchor is the field's right end, so a text longer than its field grows to the left,
    // beyond x.
    canvas.text({x + characters * characterWidth, y}, text, {HorizontalAlign::Right, VerticalAlign::Top});
}

bool HasDate(const EventTime& time) {
    return IsValidDate(time.day, time.month, time.year);
}

// Draws one row of boxes for the columns from firstColumn up to but not including endColumn, then
// the caption in a rounded box in the left strip and a line joining that box to the plot. `line`
// is the top of the row's text; the boxes reach from one unit above it to rowHeight below it.
void drawRow(Canvas& canvas, const MaxMinMeanLayout& layout, int line, const char* caption, int firstColumn,
             int endColumn) {
    const int characterHeight = layout.characterHeight;
    const int characterWidth = layout.characterWidth;
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    for (int column = firstColumn; column < endColumn; ++column) {
        // The extra unit on the right makes neighbouring boxes overlap by one, so they share a
        // single border.
        canvas.rectangle({layout.columnLeft(column), line + 1, layout.columnLeft(column + 1) + 1,
                          line - layout.rowHeight});
    }
    canvas.roundedRectangle({0, line + 1, 12 * characterWidth + 4, line - layout.rowHeight},
                            {characterHeight, characterHeight});
    canvas.text({characterWidth, line}, caption);
    canvas.moveTo({12 * characterWidth + 4, line - characterHeight / 2});
    canvas.lineTo({layout.leftStrip, line - characterHeight / 2});
}

// Without a predicted PEF there is nothing to take a percentage of. The -1 then puts the point
// just under the 0% level, which keeps it apart from a real variation of zero.
int dvPercent(DvMode mode, const DaySummary& day, const PefRecord& record) {
    if (mode == DvMode::OfPredictedPef && record.predictedPef <= 0) {
        return -1;
    }
    return roundToNearest(diurnalVariation(mode, day, record));
}

// Each mode that is on draws its curve into the same strip, frame and labels included, so several
// modes lie over one another. The curve takes in all days, not just the visible columns, because
// it is one polyline.
void drawDvLine(Canvas& canvas, const MaxMinMeanLayout& layout, const MaxMinMeanInput& input,
                const MaxMinMeanStyle& style, DvMode mode) {
    const int characterHeight = layout.characterHeight;
    const int characterWidth = layout.characterWidth;
    const int plotLeft = layout.leftStrip;
    const int bottom = layout.y(layout.scale.top) + 3;
    const int top = bottom + layout.stripHeight;
    // On screen the strip is 36 units high for 50%, which gives 0.72 units per percent, so the 20%
    // line lies 14 units above the strip's bottom. In the picture 2500 units give 50 per percent
    // and the line lies at 1000.
    const double unitsPerPercent = static_cast<double>(layout.stripHeight) / kDvStripPercent;
    const int level = bottom + roundToNearest(unitsPerPercent * kDvLevelPercent);

    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle({plotLeft, top, layout.plotRight(), bottom - 2});
    canvas.text({plotLeft - 17 * characterWidth, top}, "Diurnal");
    canvas.text({plotLeft - 17 * characterWidth, top - characterHeight}, "variation");
    canvas.moveTo({plotLeft - characterWidth, top});
    canvas.lineTo({plotLeft, top});
    canvas.moveTo({plotLeft - characterWidth, level});
    canvas.lineTo({layout.plotRight(), level});
    // The field starts five characters left of the plot and is four wide, so the number ends one
    // character short of the plot, where the tick begins.
    fieldText(canvas, layout.characterWidth, plotLeft - 5 * characterWidth, top,
              std::to_string(kDvStripPercent) + "%", 4);
    fieldText(canvas, layout.characterWidth, plotLeft - 5 * characterWidth, level,
              std::to_string(kDvLevelPercent) + "%", 4);

    canvas.setPen(mode == DvMode::OfRecordMean ? style.dvOfRecordMean : Pen::solid(Colour::black()));
    const DaySummaryList& days = *input.summaries;
    std::vector<Point> points;
    points.reserve(days.size() + 1);
    // The curve begins at 0% on the plot's left edge and rises from there to the middle of the
    // first day.
    points.push_back({plotLeft + 1, bottom});
    for (std::size_t i = 0; i < days.size(); ++i) {
        const int value = dvPercent(mode, days[i], *input.record);
        points.push_back(
            {plotLeft + roundToNearest(static_cast<double>(i) * layout.dayWidth + layout.dayWidth / 2.0),
             bottom + roundToNearest(unitsPerPercent * value)});
    }
    canvas.polyline(points);
}

// Places each significance element in a band one scale step high, counted down from the plot's top
// by its display row. At 0.5 units per litre and a step of 50 a band is 25 high, so display row 2
// starts 50 below the top.
void drawSignificance(Canvas& canvas, const MaxMinMeanLayout& layout, const MaxMinMeanInput& input) {
    if (!input.options.significance || !input.significance || input.significance->empty()) {
        return;
    }
    const double bandHeight = layout.scaleStep * layout.unitsPerLitre;
    for (SignificanceElement& element : *input.significance) {
        const Rect band{
            layout.leftStrip + roundToNearest(element.startDay * static_cast<double>(layout.dayWidth)),
            layout.plotHeight - roundToNearest(element.displayRow * bandHeight),
            layout.leftStrip + roundToNearest(element.endDay * static_cast<double>(layout.dayWidth)),
            layout.plotHeight - roundToNearest(element.displayRow * bandHeight) - roundToNearest(bandHeight)};
        // The callback may be unset. The rectangles below are still stored then, since they do not
        // depend on a mark being drawn.
        if (input.drawSignificanceMark) {
            input.drawSignificanceMark(canvas, element, band, layout.characterWidth / 2);
        }
        // These rectangles leave out the scroll offset, so a mouse position has to have
        // layout.scrollOffset added to its x before it is compared with them.
        if (layout.storesBands) {
            // Unscrolled client pixels: logical x + 1, total height - y.
            element.screenRect = {static_cast<std::int16_t>(band.left + 1),
                                  static_cast<std::int16_t>(layout.totalHeight - band.top),
                                  static_cast<std::int16_t>(band.right + 1),
                                  static_cast<std::int16_t>(layout.totalHeight - band.bottom)};
        }
    }
}

// Rows under the plot, bottom area and the other vertical values that
// follow from the toggles and the metrics.
void layRows(MaxMinMeanLayout& layout, const MaxMinMeanOptions& options) {
    // With a character height of 12 and a row height of 16, day names and dates give 4 + 12 + 36 =
    // 52, and the readings and comments rows bring it to 84. With neither names nor dates, one
    // character height is kept for the ticks under the columns. drawCountAndCommentRows and
    // columnTextOf count back down through the same heights, so a change here must be carried into
    // both.
    const int characterHeight = layout.characterHeight;
    layout.bottomArea = 4;
    if (options.nameOfDay) {
        layout.bottomArea = characterHeight + 4;
    }
    if (options.date) {
        layout.bottomArea += 3 * characterHeight;
    }
    if (layout.bottomArea == 4) {
        layout.bottomArea += characterHeight;
    }
    if (options.readings) {
        layout.bottomArea += layout.rowHeight;
    }
    if (options.comments) {
        layout.bottomArea += layout.rowHeight;
    }
}

PefScale scaleOf(const MaxMinMeanInput& input) {
    PefScale scale = maxMinMeanScale(input.statistics.highest, input.scaleBottomValue,
                                     input.options.zeroYAxisOff, input.scaleStep);
    // Both layouts divide by top minus bottom, so the scale must never be empty. A scale from 0 to
    // 0 with a step of 50 becomes 0 to 50, and with a step of 0 it becomes 0 to 1.
    if (scale.top <= scale.bottom) {
        scale.top = scale.bottom + std::max(1, input.scaleStep);
    }
    return scale;
}

int DayCount(const MaxMinMeanInput& input) {
    return input.summaries ? static_cast<int>(input.summaries->size()) : 0;
}

}  // namespace

MaxMinMeanOptions maxMinMeanOptionsFrom(const DisplayToggleTable& toggles) {
    MaxMinMeanOptions options;
    // The option is the inverse of the toggle, so applicability is tested separately. Otherwise a
    // toggle that does not apply would count as one the user had switched off.
    options.zeroYAxisOff = toggles.isApplicable(toggle::ZeroYAxis) && !toggles.isOn(toggle::ZeroYAxis);
    options.fixedXAxis = toggles.isActive(toggle::FixedXAxis);
    options.nameOfDay = toggles.isActive(toggle::NameOfDay);
    options.date = toggles.isActive(toggle::Date);
    options.comments = toggles.isActive(toggle::Comments);
    options.readings = toggles.isActive(toggle::Readings);
    options.significance = toggles.isActive(toggle::Significance);
    options.predictedPef = toggles.isActive(toggle::PredictedPef);
    options.dvOfDayMean = toggles.isActive(toggle::DvOfDayMean);
    options.dvOfRecordMean = toggles.isActive(toggle::DvOfRecordMean);
    options.dvOfPredictedPef = toggles.isActive(toggle::DvOfPredictedPef);
    options.key = toggles.isActive(toggle::Key);
    return options;
}

MaxMinMeanStyle screenStyle(const SeriesStyles& styles) {
    MaxMinMeanStyle style;
    style.maximum = SeriesPen(styles.entries[kStyleMaximum], styles.entries[kStyleMaximum].penWidth);
    style.minimum = SeriesPen(styles.entries[kStyleMinimum], styles.entries[kStyleMinimum].penWidth);
    style.mean = SeriesPen(styles.entries[kStyleMean], styles.entries[kStyleMean].penWidth);
    style.dvOfRecordMean = SeriesPen(styles.entries[kStyleAmplitudeRecordMean],
                                     styles.entries[kStyleAmplitudeRecordMean].penWidth);
    // The region brushes are indexed by shift: 0 is day, 1 afternoon and 2 night. pictureStyle
    // relies on the same order.
    style.dayShift = regionHatchBrush(styles.regionBrushes[0]);
    style.afternoonShift = regionHatchBrush(styles.regionBrushes[1]);
    style.nightShift = regionHatchBrush(styles.regionBrushes[2]);
    return style;
}

MaxMinMeanStyle pictureStyle(const SeriesStyles& styles) {
    // Starts from the screen pens so that whatever is not replaced below, such as the pen for
    // variation against the record mean, still follows the user's settings. The maximum and
    // minimum become black and are told apart by their dash patterns, while the mean keeps its
    // pattern and colour and gets a width of 3.
    MaxMinMeanStyle style = screenStyle(styles);
    style.mean = SeriesPen(styles.entries[kStyleMean], 3);
    style.maximum = Pen{PenStyle::Dot, 1, Colour::black()};
    style.minimum = Pen{PenStyle::DashDotDot, 1, Colour::black()};
    style.dayShift = regionHatchBrush(styles.regionBrushes[0], Colour::black());
    style.afternoonShift = regionHatchBrush(styles.regionBrushes[1], Colour::black());
    style.nightShift = regionHatchBrush(styles.regionBrushes[2], Colour::black());
    return style;
}

namespace {

// With "X-Axis Fixed" a day is 17 pixels wide, or wider when the whole
// record fits the window then: a short record fills the window instead of
// standing as a thin strip beside a wide blank margin.
int screenDayWidth(int clientWidth, int dayCount, int leftStrip, bool fixedXAxis) {
    // Both guards matter: an empty record would divide by zero, and more days than pixels would
    // give a width of zero, by which other code divides.
    const int fitted = std::max(1, (clientWidth - leftStrip) / std::max(1, dayCount));
    return fixedXAxis ? std::max(kFixedDayWidth, fitted) : fitted;
}

}  // namespace

MaxMinMeanScroll maxMinMeanScrollSetUp(int clientWidth, int dayCount, int characterWidth, bool fixedXAxis) {
    MaxMinMeanScroll scroll;
    // This has to stay the same 17 characters that screenLayout uses for its left strip, or the
    // column width found here would differ from the one drawn.
    const int leftStrip = 17 * characterWidth;
    scroll.unit = screenDayWidth(clientWidth, dayCount, leftStrip, fixedXAxis);
    if (fixedXAxis && scroll.unit > kFixedDayWidth) {
        return scroll;  // the whole record is in the window
    }
    const int columnsPerScreen = clientWidth / scroll.unit;
    // Counted in columns, not pixels; screenLayout multiplies by the unit. For a fixed axis with a
    // client 1000 wide, characters 6 wide and 100 days, fitting would give 8 pixels, so the unit
    // is 17. Then 58 columns fit across the window and the maximum is 100 + 5 - 58 = 47.
    scroll.maximum = std::max(0, dayCount + 5 - columnsPerScreen);
    return scroll;
}

// Computes everything the window needs without painting, but leaves its measuring mapping and its
// font selected on the canvas. drawMaxMinMean replaces the mapping and goes on using the font.
MaxMinMeanLayout screenLayout(Canvas& canvas, Size client, const MaxMinMeanInput& input, int scrollPosition) {
    MaxMinMeanLayout layout;
    const MaxMinMeanOptions& options = input.options;
    layout.dayCount = DayCount(input);
    layout.stripHeight = options.anyDv() ? kDvStripHeight : 0;
    // Measured one unit to the pixel, as the view is drawn.
    canvas.setMapping(Mapping::anisotropic({0, 0}, {1, 1}, {0, 0}, {1, -1}));
    // The font must be selected before the metrics are read, because the strip width, the day
    // width and the rows all derive from them.
    canvas.setFont(Font{"Arial", kScreenFontHeight, kScreenFontWidth});
    layout.characterHeight = canvas.characterHeight();
    layout.characterWidth = canvas.averageCharacterWidth();
    layout.rowHeight = canvas.textExtent("0").height + 4;
    layout.leftStrip = 17 * layout.characterWidth;
    layout.dayWidth = screenDayWidth(client.width, layout.dayCount, layout.leftStrip, options.fixedXAxis);
    layRows(layout, options);
    // The client stands for the whole area the view was designed for: the
    // plot reaches to the strip and the strip to the client's top.
    layout.plotHeight = client.height - layout.stripHeight - 6;
    // This is always the client height less one, so logical y 0 falls on the window's last pixel
    // row. A client 600 high with the strip shown gives a plot height of 558 and a total of 599.
    layout.totalHeight = layout.plotHeight + layout.stripHeight + 5;
    layout.scale = scaleOf(input);
    layout.scaleStep = input.scaleStep;
    // The plot height includes the rows under the plot here, so they are taken off first. In a
    // window too low to hold those rows the difference is negative, and the limit at zero flattens
    // the curves instead of turning them upside down.
    layout.unitsPerLitre = std::max(0.0, static_cast<double>(layout.plotHeight - layout.bottomArea) /
                                             (layout.scale.top - layout.scale.bottom));
    const MaxMinMeanScroll scroll =
        maxMinMeanScrollSetUp(client.width, layout.dayCount, layout.characterWidth, options.fixedXAxis);
    // The position is clamped on each layout, so one left over from a narrower window or a longer
    // record cannot scroll past the end.
    layout.scrollOffset = std::clamp(scrollPosition, 0, scroll.maximum) * scroll.unit;
    // The screen mapping adds one to x, so the logical x under pixel 0 is the scroll offset less
    // one.
    layout.visibleLeft = layout.scrollOffset - 1;
    layout.visibleRight = layout.scrollOffset + client.width - 1;
    layout.storesBands = true;
    return layout;
}

Mapping screenMapping(const MaxMinMeanLayout& layout) {
    // Turns logical (x, y) into the pixel (x + 1 - scroll offset, total height - y).
    // drawSignificance and readingsRowColumnAt work out the same conversion by hand and must
    // change together with it.
    return Mapping::anisotropic({0, 0}, {1, 1}, {1 - layout.scrollOffset, layout.totalHeight}, {1, -1});
}

MaxMinMeanLayout drawMaxMinMean(Canvas& canvas, Size client, const MaxMinMeanInput& input,
                                int scrollPosition) {
    MaxMinMeanLayout layout = screenLayout(canvas, client, input, scrollPosition);
    // With no days or no record nothing is painted, and the layout goes back with its row lines
    // not filled in.
    if (layout.dayCount == 0 || !input.record) {
        return layout;
    }
    canvas.setMapping(screenMapping(layout));
    const MaxMinMeanStyle style = screenStyle(stylesOf(input));
    drawMaxMinMeanLayout(canvas, layout, input, style);
    if (input.options.key) {
        // Fixed at the window's right edge while the days scroll under it.
        const int predicted = input.record->predictedPef;
        // Repeats the condition in drawPredictedPef, so that the key lists the predicted line
        // exactly when that line is drawn.
        const bool predictedShown = predicted > 0 && input.options.predictedPef &&
                                    layout.scale.bottom < predicted && predicted < layout.scale.top;
        drawScreenKey(canvas, {client.width - 8, layout.totalHeight - layout.y(layout.scale.top) + 4},
                      maxMinMeanKeyEntries(style, predictedShown));
    }
    return layout;
}

namespace {

// The day columns a drawing touches: those that reach the device, and one
// more on either side for the lines that join them.
struct ColumnRange {
    int first = 0;
    int end = 0;
};

ColumnRange visibleColumns(const MaxMinMeanLayout& layout) {
    const int plotLeft = layout.leftStrip;
    const int dayWidth = layout.dayWidth;
    // The end is exclusive, hence +2 against -1. With a plot left of 102, days 17 wide, a scroll
    // offset of 340 and a client 1000 wide, the window touches columns 13 to 72 and the range is
    // 12 up to 74. The clamp handles the negative quotient that arises while the left strip is in
    // view.
    return {std::clamp((layout.visibleLeft - plotLeft) / dayWidth - 1, 0, layout.dayCount),
            std::clamp((layout.visibleRight - plotLeft) / dayWidth + 2, 0, layout.dayCount)};
}

// Step 1: the rows of readings counts and comments under the plot; their
// lines are kept in the layout for the mouse tests.
void drawCountAndCommentRows(Canvas& canvas, MaxMinMeanLayout& layout, const MaxMinMeanOptions& options,
                             ColumnRange columns) {
    const int characterHeight = layout.characterHeight;
    int line = layout.bottomArea - 1;
    if (options.date) {
        line -= 3 * characterHeight;
    }
    if (options.nameOfDay) {
        line -= characterHeight + 2;
    }
    if (!options.date && !options.nameOfDay) {
        line -= layout.rowHeight;
    }
    layout.readingsRowShown = options.readings;
    layout.commentsRowShown = options.comments;
    if (options.readings) {
        drawRow(canvas, layout, line, "Readings", columns.first, columns.end);
        layout.readingsRowLine = line;
        line -= layout.rowHeight + 1;
    }
    if (options.comments) {
        drawRow(canvas, layout, line, "Comments", columns.first, columns.end);
        layout.commentsRowLine = line;
    }
}

// Where the texts inside the day columns go, and the fonts they use.
struct ColumnText {
    int countLine = 0;
    int commentLine = 0;
    Font viewFont;
    Font columnFont;
    int characterWidth = 0;  // of the column font
};

// Takes the canvas's current font as the view font, so the caller's font must be selected before
// this runs. The column font differs from it only when the layout sets a column text width, as the
// picture does to fit narrow days.
ColumnText columnTextOf(const Canvas& canvas, const MaxMinMeanLayout& layout,
                        const MaxMinMeanOptions& options) {
    const int characterHeight = layout.characterHeight;
    ColumnText text;
    // These lines must land inside the boxes that drawCountAndCommentRows placed. In the same
    // example the counts start at 84 - 4 - 36 - 12 = 32, inside the box from 34 down to 17, and
    // the comment marks at 15.
    text.countLine = (options.date || options.nameOfDay)
                         ? layout.bottomArea - 4 - (options.date ? 3 * characterHeight : 0) -
                               (options.nameOfDay ? characterHeight : 0)
                         : layout.bottomArea - characterHeight - 7;
    text.commentLine = text.countLine - (options.readings ? characterHeight + 5 : 0);
    text.viewFont = canvas.font();
    text.columnFont = text.viewFont;
    if (layout.columnTextWidth > 0) {
        text.columnFont.width = layout.columnTextWidth;
    }
    text.characterWidth = layout.columnTextWidth > 0 ? layout.columnTextWidth : layout.characterWidth;
    return text;
}

// A day's points on the plot, kept to join the next day to it.
struct DayPoints {
    int maximum = 0;
    int minimum = 0;
    int mean = 0;
    int centre = 0;
    std::int32_t count = 0;
};

// The shift hatch, the mean step and the lines from the day before.
void drawDayLines(Canvas& canvas, const MaxMinMeanLayout& layout, const MaxMinMeanStyle& style,
                  const DaySummary& day, int column, const DayPoints& points, const DayPoints& previous) {
    const int left = layout.columnLeft(column);
    const int dayWidth = layout.dayWidth;
    // The hatch goes down first so that the curves lie over it. Since columns are drawn from left
    // to right, a joining line that starts in the previous column is not covered by that column's
    // hatch either.
    if (const Brush* hatch = shiftHatch(style, day.dayType)) {
        canvas.setPen(Pen::none());
        canvas.setBrush(*hatch);
        canvas.rectangle({left + 1, layout.y(layout.scale.top) - 1, left + dayWidth, layout.bottomArea});
    }
    // A day without readings keeps its hatch but gets no lines. The day after it sees a previous
    // count of zero and starts afresh, so the curves break at the gap instead of bridging it.
    if (day.count == 0 && column != 0) {
        return;
    }
    canvas.setPen(style.mean);
    // Drawn from right to left on purpose: the pen ends at the column's left edge, where the next
    // lineTo adds the vertical step to the previous day's mean.
    canvas.moveTo({left + dayWidth, points.mean});
    canvas.lineTo({left, points.mean});
    if (column > 0 && previous.count != 0) {
        canvas.lineTo({left, previous.mean});
        canvas.setPen(style.maximum);
        canvas.moveTo({previous.centre, previous.maximum});
        canvas.lineTo({points.centre, points.maximum});
        canvas.setPen(style.minimum);
        canvas.moveTo({previous.centre, previous.minimum});
        canvas.lineTo({points.centre, points.minimum});
    }
}

// The tick under the column, the day letter, the date with the month (and
// in January the year) on the first of a month, the comment mark and the count.
void drawDayTexts(Canvas& canvas, const MaxMinMeanLayout& layout, const MaxMinMeanOptions& options,
                  const ColumnText& text, const DaySummary& day, int column) {
    const int characterHeight = layout.characterHeight;
    const int left = layout.columnLeft(column);
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.moveTo({left, layout.bottomArea});
    canvas.lineTo({left, layout.bottomArea - characterHeight});
    // A summary without a valid date still gets its tick, its comment mark and its count, but no
    // day letter or date.
    const bool dated = HasDate(day.span);
    if (options.nameOfDay && dated) {
        canvas.text({left + 4, layout.bottomArea - 2}, DayLetter(day.span));
    }
    if (options.date && dated) {
        const int dateLine = layout.bottomArea - (options.nameOfDay ? characterHeight + 1 : 0);
        fieldText(canvas, text.characterWidth, left + 4, dateLine - 1, std::to_string(day.span.day), 2);
        if (day.span.day == 1) {
            const std::string_view label = MonthLabel(day.span.month);
            // The month label runs on over the following columns, so it uses the view font instead
            // of the narrowed one. The column font has to be selected again afterwards, because
            // the count and the columns to the right depend on it.
            canvas.setFont(text.viewFont);
            canvas.text({left + 1, dateLine - 2 * characterHeight + 2}, label);
            canvas.moveTo({left, layout.bottomArea - 1});
            canvas.lineTo({left, dateLine - 3 * characterHeight});
            if (day.span.month == 1) {
                fieldText(canvas, layout.characterWidth,
                          left + (static_cast<int>(label.size()) + 1) * layout.characterWidth + 1,
                          dateLine - 2 * characterHeight + 2, std::to_string(day.span.year), 7);
            }
            canvas.setFont(text.columnFont);
        }
    }
    if (options.comments) {
        // One mark at most: a waking reading takes precedence over a first reading on waking.
        if (day.wakingReading) {
            canvas.text({left + 4, text.commentLine}, "W");
        } else if (day.firstReadingOnWaking) {
            canvas.text({left + 4, text.commentLine}, "w");
        }
    }
    if (options.readings) {
        fieldText(canvas, text.characterWidth, left + 4, text.countLine, std::to_string(day.count), 2);
    }
}

// Step 2: every day column, then the box around the plot.
void drawDayColumns(Canvas& canvas, const MaxMinMeanLayout& layout, const MaxMinMeanInput& input,
                    const MaxMinMeanStyle& style, ColumnRange columns) {
    const DaySummaryList& days = *input.summaries;
    const ColumnText text = columnTextOf(canvas, layout, input.options);
    canvas.setFont(text.columnFont);
    DayPoints previous;
    // Runs over all days although only those in range are drawn, so that `previous` is right when
    // the first visible column is joined to its neighbour on the left.
    for (int column = 0; column < layout.dayCount; ++column) {
        const DaySummary& day = days[static_cast<std::size_t>(column)];
        const DayPoints points{layout.y(day.max), layout.y(day.min), layout.y(day.mean),
                               layout.columnLeft(column) + roundToNearest(layout.dayWidth / 2.0), day.count};
        if (column >= columns.first && column < columns.end) {
            drawDayLines(canvas, layout, style, day, column, points, previous);
            drawDayTexts(canvas, layout, input.options, text, day, column);
        }
        previous = points;
    }
    // Back to the view font before leaving, since the strip labels and the axis numbers that
    // follow are spaced by the view's character width.
    canvas.setFont(text.viewFont);
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle(
        {layout.leftStrip, layout.y(layout.scale.top), layout.plotRight(), layout.bottomArea - 1});
}

// Step 3: the diurnal-variation strips that are switched on.
void drawDiurnalVariation(Canvas& canvas, const MaxMinMeanLayout& layout, const MaxMinMeanInput& input,
                          const MaxMinMeanStyle& style) {
    // The order decides what shows where curves cross: the variation against the day's mean is
    // drawn last and lies on top.
    if (input.options.dvOfPredictedPef) {
        drawDvLine(canvas, layout, input, style, DvMode::OfPredictedPef);
    }
    if (input.options.dvOfRecordMean) {
        drawDvLine(canvas, layout, input, style, DvMode::OfRecordMean);
    }
    if (input.options.dvOfDayMean) {
        drawDvLine(canvas, layout, input, style, DvMode::OfDayMean);
    }
}

// Step 4: the predicted PEF as a dashed line, when it falls inside the scale.
void drawPredictedPef(Canvas& canvas, const MaxMinMeanLayout& layout, const MaxMinMeanInput& input) {
    const int predicted = input.record->predictedPef;
    // The limits themselves are excluded, because a line there would run along the plot's own
    // frame.
    if (predicted <= 0 || !input.options.predictedPef || layout.scale.bottom >= predicted ||
        predicted >= layout.scale.top) {
        return;
    }
    canvas.setPen(Pen{PenStyle::Dash, 1, Colour::black()});
    canvas.moveTo({layout.leftStrip + 1, layout.y(predicted)});
    canvas.lineTo({layout.plotRight() - 1, layout.y(predicted)});
}

// Step 6: the value axis, its ticks and numbers, and its caption.
void drawValueAxis(Canvas& canvas, const MaxMinMeanLayout& layout) {
    const int plotLeft = layout.leftStrip;
    const int characterWidth = layout.characterWidth;
    canvas.setPen(Pen::solid(Colour::black()));
    // The step is at least 1, as a scale step of zero would never end the loop.
    for (int value = layout.scale.bottom; value <= layout.scale.top; value += std::max(1, layout.scaleStep)) {
        canvas.moveTo({plotLeft - 1, layout.y(value)});
        canvas.lineTo({plotLeft - characterWidth, layout.y(value)});
        // The field starts six characters left of the plot and is four wide, which leaves one
        // character of space and one for the tick.
        fieldText(canvas, characterWidth, plotLeft - 6 * characterWidth, layout.y(value) + 3,
                  std::to_string(value), 4);
    }
    int captionLine = layout.totalHeight / 2 + layout.bottomArea;
    for (const char* caption : {"Peak", "Expiratory", "Flow", "(l / min)"}) {
        canvas.text({plotLeft - 17 * characterWidth, captionLine}, caption);
        captionLine -= layout.characterHeight;
    }
}

}  // namespace

// The order of the steps is the order of layers, so later ones lie over earlier ones. The layout
// is not const because the first step records the row lines in it.
void drawMaxMinMeanLayout(Canvas& canvas, MaxMinMeanLayout& layout, const MaxMinMeanInput& input,
                          const MaxMinMeanStyle& style) {
    if (!input.summaries || !input.record || layout.dayCount == 0) {
        return;
    }
    // Transparent, so that text written over the hatch does not blank out a box around itself.
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(Colour::black());
    const ColumnRange columns = visibleColumns(layout);
    drawCountAndCommentRows(canvas, layout, input.options, columns);
    drawDayColumns(canvas, layout, input, style, columns);
    drawDiurnalVariation(canvas, layout, input, style);
    drawPredictedPef(canvas, layout, input);
    // Step 5: the significance marks in their display rows.
    drawSignificance(canvas, layout, input);
    drawValueAxis(canvas, layout);
}

MaxMinMeanLayout pictureLayout(const MaxMinMeanInput& input) {
    MaxMinMeanLayout layout;
    layout.dayCount = DayCount(input);
    // Fixed metrics instead of measured ones, so the picture comes out alike on every device and
    // needs no canvas here. The bottom area stays at 2000 whatever is switched on; all rows
    // together take 4 + 300 + 900 + 2 * 320 = 1844 of it.
    layout.characterHeight = 300;
    layout.characterWidth = 200;
    layout.rowHeight = 320;
    layout.leftStrip = 3500;
    layout.bottomArea = 2000;
    layout.stripHeight = 2500;
    layout.plotHeight = kPictureHeight - layout.stripHeight - layout.bottomArea;
    layout.totalHeight = layout.plotHeight + layout.stripHeight + 5;
    layout.scale = scaleOf(input);
    layout.scaleStep = input.scaleStep;
    // Unlike on screen, the bottom area has already been left out of this plot height, so it is
    // not subtracted again.
    layout.unitsPerLitre = static_cast<double>(layout.plotHeight) / (layout.scale.top - layout.scale.bottom);
    // With the fixed axis the days share 19000 - 3500 - 1200 = 14300 units: 28 days get 510 each,
    // while 10 days would get 1430 and are held to 750. Otherwise a day is 200 wide and a long
    // record widens the picture.
    layout.dayWidth = input.options.fixedXAxis
                          ? std::clamp((kPictureWidth - layout.leftStrip - kPictureRightMargin) /
                                           std::max(1, layout.dayCount),
                                       1, kPictureMaximumDayWidth)
                          : kPictureDayWidth;
    // The day numbers and counts, two characters, narrowed to their column.
    layout.columnTextWidth = std::clamp((layout.dayWidth - 8) / 2, 1, layout.characterWidth);
    layout.visibleLeft = 0;
    // Needs the day width, so it has to come after it. The range from 0 to the full picture width
    // makes visibleColumns return all days.
    layout.visibleRight = PictureArea(layout).width;
    return layout;
}

Size PictureArea(const MaxMinMeanLayout& layout) {
    return {std::max(kPictureWidth, layout.plotRight() + kPictureRightMargin), kPictureHeight};
}

void drawMaxMinMeanPicture(Canvas& canvas, Size device, const MaxMinMeanInput& input) {
    MaxMinMeanLayout layout = pictureLayout(input);
    const Size area = PictureArea(layout);
    // Checked before the mapping is set, since a device without extent gives nothing to scale to.
    if (device.width <= 0 || device.height <= 0) {
        return;
    }
    // Puts the origin at the device's lower left corner and stretches each axis on its own. A
    // device with other proportions than PictureArea therefore distorts the picture.
    canvas.setMapping(Mapping::anisotropic({0, 0}, area, {0, device.height}, {device.width, -device.height}));
    canvas.setFont(Font{"Arial", layout.characterHeight, layout.characterWidth});
    drawMaxMinMeanLayout(canvas, layout, input, pictureStyle(stylesOf(input)));
}

// Finds the day column whose readings box lies under a client pixel. The borders do not count as
// hits, and the row must have been shown when the layout was drawn.
std::optional<int> readingsRowColumnAt(const MaxMinMeanLayout& layout, Point pixel) {
    if (!layout.readingsRowShown || layout.dayCount == 0) {
        return std::nullopt;
    }
    const int rowTop = layout.totalHeight - layout.readingsRowLine;
    if (pixel.y <= rowTop || pixel.y >= rowTop + layout.characterHeight + 4) {
        return std::nullopt;
    }
    // Here the scroll offset is taken off, as the pixel comes from the scrolled window. With a
    // strip of 102, an offset of 340 and days 17 wide, left is -238, so x = 100 gives 338 / 17,
    // which is column 19.
    const int left = layout.leftStrip - layout.scrollOffset;
    const int right = left + layout.dayCount * layout.dayWidth;
    if (pixel.x <= left || pixel.x >= right) {
        return std::nullopt;
    }
    return std::min((pixel.x - left) / layout.dayWidth, layout.dayCount - 1);
}

}  // namespace vanto
