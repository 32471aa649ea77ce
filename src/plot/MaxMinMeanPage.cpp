/*
 * Draws one page of a day-by-day plot of the highest, lowest and mean readings, on paper or on a
 * preview sheet, in logical units of 0.1 mm with y growing upward. mmmPageCount splits the days
 * over pages, and mmmPageLayout turns the settings, options and statistics into positions for one
 * page. Both public draw functions end in DrawPage, which computes that layout once and hands it
 * to the drawing helpers, so rows, strip, key and frame agree on where things stand. The helpers
 * share the canvas and do not restore its pen or brush, so a helper has to set what it needs. The
 * day hatching goes down first and the plot's outline after the curves.
 */
#include "plot/MaxMinMeanPage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "plot/PagePreview.h"
#include "plot/SignificanceMarks.h"
#include "records/DateText.h"
#include "records/EventTime.h"

namespace vanto {

namespace {

constexpr int kMarginUnits = 100;      // a margin setting in cm, in 0.1 mm
// The longest header line planned for: the three characters of "Pn:" and twenty of the name.
// mmmPageLayout uses it to keep a calculated font narrow enough for the strip left of the plot.
constexpr int kHeaderCharacters = 23;  // "Pn:12345678901234569999"
// Must equal the number of entries in drawHeader's list, because headerTop uses it to find where
// the header ends.
constexpr int kHeaderLines = 7;
constexpr int kBoxGap = 25;  // the "Boxed" frame lies this far outside the plot
// Length of the day ticks under the plot, 4 mm. rowArea reserves it and the boxed rows start no
// higher than its lower end.
constexpr int kBottomTick = 40;
// Space between the plot's top and the diurnal-variation strip. It is taken out of
// kPageStripHeight, so gap and strip together fill exactly the height the layout reserves.
constexpr int kStripGap = 4;
// The percentage at the strip's upper edge; larger values are drawn on that edge.
constexpr int kDvStripPercent = 50;
constexpr int kDvLevelPercent = 20;

// The default is a function-local static, so the returned reference stays valid after the call
// when the input carries no styles.
const SeriesStyles& stylesOf(const MaxMinMeanPageInput& input) {
    static const SeriesStyles startValues;
    return input.styles ? *input.styles : startValues;
}

int dayCountOf(const MaxMinMeanPageInput& input) {
    return input.summaries ? static_cast<int>(input.summaries->size()) : 0;
}

// Points of the print font in 0.1 mm.
int pointsToTenths(int points) {
    // An inch is 72 points or 254 tenths of a millimetre, so 10 points give 35.28, rounded to 35.
    return roundToNearest(points * 254.0 / 72.0);
}

// Picks axis ends that are whole multiples of the step, so that ticks counted up from the bottom
// also land on the top. With a step of 50 and readings from 230 to 480 the axis runs from 150 to
// 500. The top stays above the highest reading: 500 gives 550. Top is greater than bottom on
// return, which mmmPageLayout relies on when it divides by the range.
PefScale pageScale(const MaxMinMeanPageInput& input) {
    const int step = std::clamp(input.settings.litresPerCm, 1, 1000);
    const int highest = std::max(0, input.statistics.highest);
    PefScale scale;
    scale.top = step * (highest / step + 1);
    // A lowest value above the highest describes no real range, so the axis then starts from 0.
    const int lowest = input.statistics.lowest > highest ? 0 : input.statistics.lowest;
    // One whole step below the step containing the lowest reading, so the curve keeps clear of the
    // plot's lower edge. A lowest of 40 with a step of 50 gives -50, which the next test raises to
    // 0.
    scale.bottom = step * (lowest / step - 1);
    if (scale.bottom < 0 || input.options.zeroYAxisOff) {
        scale.bottom = 0;
    }
    if (scale.top <= scale.bottom) {
        scale.top = scale.bottom + step;
    }
    return scale;
}

// Height of the rows under the plot, the bottom tick included.
int rowArea(const MaxMinMeanPageLayout& layout, const MaxMinMeanOptions& options) {
    // These heights have to match the way mmmPageLayout steps its line down for the same options;
    // a row added in one place needs its height in the other. With a character height of 35 and a
    // row height of 45, day names, dates and readings need 40 + 35 + 70 + 45 = 190 units.
    int area = kBottomTick;
    const bool anyRow = options.nameOfDay || options.date || options.readings || options.comments;
    if (options.nameOfDay) {
        area += layout.characterHeight;
    }
    if (options.date) {
        // Two lines: the day of the month, and below it the month number where the month changes.
        area += 2 * layout.characterHeight;
    }
    if (options.readings) {
        area += layout.rowHeight;
    }
    if (options.comments) {
        area += layout.rowHeight;
    }
    // With no row chosen, drawDayRows prints a running day number under the ticks, which takes one
    // line.
    if (!anyRow) {
        area += layout.characterHeight;
    }
    return area;
}

// The pens and hatches for one page, settled once by styleOf so that the columns and the key show
// the same hatching.
struct PageStyle {
    Pen mean;
    Pen extremes;
    Brush dayShift;
    Brush afternoonShift;
    Brush nightShift;
};

// Paper takes its style from pictureStyle and the preview from screenStyle. In both cases the mean
// line's width is replaced by 5 units and the extremes are black at 3, since widths here are in
// tenths of a millimetre rather than pixels.
PageStyle styleOf(const MaxMinMeanPageInput& input, bool paper) {
    const MaxMinMeanStyle screen = paper ? pictureStyle(stylesOf(input)) : screenStyle(stylesOf(input));
    PageStyle style;
    style.mean = screen.mean;
    style.mean.width = 5;
    style.extremes = Pen::solid(Colour::black(), 3);
    style.dayShift = screen.dayShift;
    style.afternoonShift = screen.afternoonShift;
    style.nightShift = screen.nightShift;
    return style;
}

// A negative day number stands for no date and gives an empty text, so the header line keeps its
// label with nothing after it.
std::string DateText(DayNumber day) {
    if (day < 0) {
        return "";
    }
    const CalendarDate date = DateOfDayNumber(day);
    return text::format("%d/%d/%d", date.day, date.month, date.year);
}

// Accepts both kinds of slash, so a path written on either sort of system is cut down to its last
// part; a path without a slash is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void drawHeader(Canvas& canvas, const MaxMinMeanPageLayout& layout, const MaxMinMeanPageInput& input,
                int page, int pageCount, int left, int top) {
    const PefRecord& record = *input.record;
    // The start and end dates fall back to the date of the first and last event when the record's
    // own day is negative. If that event has no date either, -1 reaches DateText and the date
    // stays blank.
    const std::vector<std::string> lines = {
        input.interpreted ? "*Interpreted" : "*Solar",
        text::format("Pg:%d,%d;1,1 Pr:%d", page, pageCount, static_cast<int>(record.predictedPef)),
        "P#:" + record.patientIdentifier,
        "Pn:" + record.patientName,
        "Sd:" + DateText(record.startDay >= 0 ? record.startDay
                                              : DayNumberOf(record.firstEvent.time).value_or(-1)),
        "Ed:" +
            DateText(record.endDay >= 0 ? record.endDay : DayNumberOf(record.lastEvent.time).value_or(-1)),
        "Fn:" + FileNameOf(record.filePath),
    };
    int line = top;
    for (const std::string& text : lines) {
        canvas.text({left, line}, text);
        // y grows upward, so the next line down has a smaller y.
        line -= layout.characterHeight;
    }
}

// The header's lines stand at the top margin; where the diurnal-variation
// strip rises into them (fit on the y axis, a larger fixed font) they start
// under its caption instead, so the two do not print over each other.
int headerTop(const MaxMinMeanPageLayout& layout, int top) {
    if (!layout.stripShown) {
        return top;
    }
    const int stripTop = layout.stripBottom + kPageStripHeight - kStripGap;
    const int captionBottom = stripTop - 2 * layout.characterHeight;
    const int headerBottom = top - kHeaderLines * layout.characterHeight;
    // No clash when the header ends at or above the strip's top, or begins at or below the
    // caption. For a character height of 40, a top of 2000 and a strip top of 1900, the caption
    // ends at 1820 and the header would end at 1720, so it moves to 1820 - 20 = 1800.
    if (headerBottom >= stripTop || top <= captionBottom) {
        return top;
    }
    return captionBottom - layout.characterHeight / 2;
}

// Fits the box of eight character heights set in mmmPageLayout: the title starts half a line down,
// the four swatches follow at steps of a line and a half, and the last ends seven and a half lines
// down. Another swatch needs a taller box there.
void drawKey(Canvas& canvas, const MaxMinMeanPageLayout& layout, const PageStyle& style) {
    const Rect& box = layout.key;
    const int characterHeight = layout.characterHeight;
    const int characterWidth = layout.characterWidth;
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle(box);
    int line = box.top - characterHeight / 2;
    canvas.text({box.left + characterWidth, line}, "VANTO key :-");
    const Brush none = Brush::none();
    const std::pair<const Brush*, const char*> swatches[] = {{&none, "Rest day"},
                                                             {&style.dayShift, "Day"},
                                                             {&style.afternoonShift, "Afternoon"},
                                                             {&style.nightShift, "Night"}};
    for (const auto& [brush, caption] : swatches) {
        line -= characterHeight * 3 / 2;
        // The outline pen is set again with each brush, and the rest day's empty brush leaves just
        // the outline.
        canvas.setPen(Pen::solid(Colour::black()));
        canvas.setBrush(*brush);
        canvas.rectangle(
            {box.left + characterWidth, line, box.left + 3 * characterWidth, line - characterHeight});
        canvas.text({box.left + 4 * characterWidth, line}, caption);
    }
}

// Where the value labels end: left of the tick, and left of the "Boxed"
// frame too, so its thick line does not run through them.
int valueLabelRight(const MaxMinMeanPageLayout& layout, const MaxMinMeanPageInput& input) {
    const int characterWidth = layout.characterWidth;
    return layout.plotLeft - characterWidth - characterWidth / 2 - (input.settings.boxed ? kBoxGap : 0);
}

// Draws a tick and a label for each step from the bottom of the scale, then the axis caption
// halfway up the plot at the left margin.
void drawValueAxis(Canvas& canvas, const MaxMinMeanPageLayout& layout, const MaxMinMeanPageInput& input,
                   int left) {
    const int step = std::max(1, input.settings.litresPerCm);
    const int characterWidth = layout.characterWidth;
    canvas.setPen(Pen::solid(Colour::black()));
    for (int value = layout.scale.bottom; value <= layout.scale.top; value += step) {
        const int y = layout.y(value);
        canvas.moveTo({layout.plotLeft - characterWidth, y});
        canvas.lineTo({layout.plotLeft, y});
        // Centred on the tick: the text's top half a line above it.
        canvas.text({valueLabelRight(layout, input), y + layout.characterHeight / 2}, std::to_string(value),
                    {HorizontalAlign::Right, VerticalAlign::Top});
    }
    // When the plot is stretched to fit the page, a centimetre no longer stands for one step, so
    // the caption leaves the ratio out.
    const std::string caption = input.settings.fitOnYAxis
                                    ? std::string("PEF (l/m)")
                                    : text::format("PEF (1cm = %d l/m)", input.settings.litresPerCm);
    canvas.text({left, (layout.plotTop + layout.plotBottom) / 2 + layout.characterHeight / 2}, caption);
}

// Writes the caption centred on the row's height and runs a line from 15 characters right of the
// margin to the plot, joining the caption to its row of boxes.
void drawRowCaption(Canvas& canvas, const MaxMinMeanPageLayout& layout, int left, int line,
                    const char* caption) {
    const int middle = line - layout.rowHeight / 2;
    canvas.text({left, middle + layout.characterHeight / 2}, caption);
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.moveTo({left + 15 * layout.characterWidth, middle});
    canvas.lineTo({layout.plotLeft, middle});
}

// Draws what stands under each day column, using the line positions from the layout. A day without
// a valid date gets no name or date, but keeps its tick, its reading count and its comment box.
void drawDayRows(Canvas& canvas, const MaxMinMeanPageLayout& layout, const MaxMinMeanPageInput& input,
                 int left) {
    const DaySummaryList& days = *input.summaries;
    const MaxMinMeanOptions& options = input.options;
    const int characterHeight = layout.characterHeight;
    const bool anyRow = options.nameOfDay || options.date || options.readings || options.comments;
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    // No month is 0, so the first dated column of a page prints its month. After that the month
    // appears only when it changes: 30 April followed by 1 May shows 4 under the 30 and 5 under
    // the 1, with a dividing line between them.
    int previousMonth = 0;
    for (int column = 0; column < layout.dayCount; ++column) {
        const DaySummary& day = days[static_cast<std::size_t>(layout.firstDay + column)];
        const int columnLeft = layout.columnLeft(column);
        const int centre = columnLeft + layout.dayWidth / 2;
        const TextAlign centred{HorizontalAlign::Centre, VerticalAlign::Top};
        const bool dated = IsValidDate(day.span.day, day.span.month, day.span.year);
        canvas.moveTo({columnLeft + layout.dayWidth, layout.plotBottom});
        canvas.lineTo({columnLeft + layout.dayWidth, layout.plotBottom - kBottomTick});
        if (options.nameOfDay && dated) {
            if (const std::optional<DayNumber> number = DayNumberOf(day.span)) {
                canvas.text({centre, layout.dayNameLine},
                            kDayNamesTwoLetters[static_cast<std::size_t>(weekdayOf(*number))], centred);
            }
        }
        if (options.date && dated) {
            canvas.text({centre, layout.dateLine}, std::to_string(day.span.day), centred);
            if (day.span.month != previousMonth) {
                canvas.text({columnLeft + 2, layout.dateLine - characterHeight},
                            std::to_string(day.span.month));
                // The first column needs no divider, as no other month stands to its left on this
                // page.
                if (column > 0) {
                    canvas.moveTo({columnLeft, layout.dateLine});
                    canvas.lineTo({columnLeft, layout.dateLine - 2 * characterHeight});
                }
            }
            previousMonth = day.span.month;
        }
        if (options.readings) {
            canvas.rectangle({columnLeft, layout.readingsLine, columnLeft + layout.dayWidth,
                              layout.readingsLine - layout.rowHeight});
            // Rows are ten units taller than a character, so starting five units down centres the
            // text.
            canvas.text({centre, layout.readingsLine - 5}, std::to_string(day.count), centred);
        }
        if (options.comments) {
            canvas.rectangle({columnLeft, layout.commentsLine, columnLeft + layout.dayWidth,
                              layout.commentsLine - layout.rowHeight});
            // The capital W takes precedence when both flags are set.
            if (day.wakingReading) {
                canvas.text({centre, layout.commentsLine - 5}, "W", centred);
            } else if (day.firstReadingOnWaking) {
                canvas.text({centre, layout.commentsLine - 5}, "w", centred);
            }
        }
        if (!anyRow) {
            // The number counts from the start of the record, not of the page: a page whose
            // firstDay is 14 begins with 15.
            canvas.text({centre, layout.plotBottom - kBottomTick},
                        std::to_string(layout.firstDay + column + 1), centred);
        }
    }
    if (options.readings) {
        drawRowCaption(canvas, layout, left, layout.readingsLine, "Readings");
    }
    if (options.comments) {
        drawRowCaption(canvas, layout, left, layout.commentsLine, "Comments");
    }
}

// Hatches the columns in a first pass and draws the curves in a second, so that no hatch is
// painted over a line. The mean is a level bar across each day, with a vertical step at the column
// edge, while the highest and lowest values are joined from column centre to column centre.
void drawDayColumns(Canvas& canvas, const MaxMinMeanPageLayout& layout, const MaxMinMeanPageInput& input,
                    const PageStyle& style) {
    const DaySummaryList& days = *input.summaries;
    for (int column = 0; column < layout.dayCount; ++column) {
        const DaySummary& day = days[static_cast<std::size_t>(layout.firstDay + column)];
        const int left = layout.columnLeft(column);
        if (const Brush* hatch = shiftHatch(style, day.dayType)) {
            canvas.setPen(Pen::none());
            canvas.setBrush(*hatch);
            canvas.rectangle({left, layout.plotTop, left + layout.dayWidth, layout.plotBottom});
        }
    }
    for (int column = 0; column < layout.dayCount; ++column) {
        const DaySummary& day = days[static_cast<std::size_t>(layout.firstDay + column)];
        // A day without readings leaves a gap, and the next day does not join across it because
        // its predecessor is checked as well.
        if (day.count == 0) {
            continue;
        }
        const int left = layout.columnLeft(column);
        const int mean = layout.y(day.mean);
        canvas.setPen(style.mean);
        canvas.moveTo({left + 3, mean});
        canvas.lineTo({left + layout.dayWidth - 3, mean});
        // The first column has no neighbour on this page, so curves are not continued from the
        // page before.
        if (column == 0) {
            continue;
        }
        const DaySummary& previous = days[static_cast<std::size_t>(layout.firstDay + column - 1)];
        if (previous.count == 0) {
            continue;
        }
        const int centre = left + layout.dayWidth / 2;
        const int previousCentre = centre - layout.dayWidth;
        canvas.moveTo({left, layout.y(previous.mean)});
        canvas.lineTo({left, mean});
        canvas.setPen(style.extremes);
        canvas.moveTo({previousCentre, layout.y(previous.max)});
        canvas.lineTo({centre, layout.y(day.max)});
        canvas.moveTo({previousCentre, layout.y(previous.min)});
        canvas.lineTo({centre, layout.y(day.min)});
    }
}

// Plots the chosen measures of diurnal variation on one axis from 0 to 50%, with a reference line
// at 20%. Solid, dotted and dashed pens tell the three measures apart.
void drawStrip(Canvas& canvas, const MaxMinMeanPageLayout& layout, const MaxMinMeanPageInput& input,
               int left) {
    const int bottom = layout.stripBottom;
    const int height = kPageStripHeight - kStripGap;
    const int top = bottom + height;
    const double unitsPerPercent = static_cast<double>(height) / kDvStripPercent;
    const int level = bottom + roundToNearest(unitsPerPercent * kDvLevelPercent);
    const int characterWidth = layout.characterWidth;
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle({layout.plotLeft, top, layout.plotRight(), bottom});
    canvas.moveTo({layout.plotLeft - characterWidth, level});
    canvas.lineTo({layout.plotRight(), level});
    const TextAlign right{HorizontalAlign::Right, VerticalAlign::Top};
    canvas.text({valueLabelRight(layout, input), top}, "50%", right);
    canvas.text({valueLabelRight(layout, input), level}, "20%", right);
    canvas.text({left, top}, "%Diurnal");
    canvas.text({left, top - layout.characterHeight}, "variation");

    const DaySummaryList& days = *input.summaries;
    const PefRecord& record = *input.record;
    const std::pair<bool, DvMode> modes[] = {{input.options.dvOfDayMean, DvMode::OfDayMean},
                                             {input.options.dvOfRecordMean, DvMode::OfRecordMean},
                                             {input.options.dvOfPredictedPef, DvMode::OfPredictedPef}};
    for (const auto& [on, mode] : modes) {
        if (!on) {
            continue;
        }
        const PenStyle penStyle = mode == DvMode::OfDayMean      ? PenStyle::Solid
                                  : mode == DvMode::OfRecordMean ? PenStyle::Dot
                                                                 : PenStyle::Dash;
        canvas.setPen(Pen{penStyle, 1, Colour::black()});
        std::vector<Point> points;
        for (int column = 0; column < layout.dayCount; ++column) {
            const DaySummary& day = days[static_cast<std::size_t>(layout.firstDay + column)];
            double percent = 0;
            // A measure relative to the predicted value needs one above zero; without it the curve
            // runs along 0%.
            if (mode != DvMode::OfPredictedPef || record.predictedPef > 0) {
                percent = diurnalVariation(mode, day, record);
            }
            // Keeps the curve inside the strip: a variation of 63% is drawn at the 50% edge.
            percent = std::clamp(percent, 0.0, static_cast<double>(kDvStripPercent));
            points.push_back({layout.columnLeft(column) + layout.dayWidth / 2,
                              bottom + roundToNearest(unitsPerPercent * percent)});
        }
        // A single day gives one point, which makes no line.
        if (points.size() > 1) {
            canvas.polyline(points);
        }
    }
}

// On paper a mark is a line from the left of its first day's column to the
// right of its last, with its text in a box two day-widths wide at its start.
// A mark that began on an earlier page starts at the plot's edge without a
// box; one that goes on past the page ends in a small circle at the edge.
void drawPageSignificance(Canvas& canvas, const MaxMinMeanPageLayout& layout,
                          const MaxMinMeanPageInput& input) {
    if (!input.options.significance || !input.significance) {
        return;
    }
    constexpr int kBoxInset = 5;
    const int step = std::max(1, input.settings.litresPerCm);
    const int boxHalfHeight = layout.characterHeight / 2 + kBoxInset;
    const int radius = std::max(1, layout.characterWidth / 2);
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setTextColour(Colour::black());
    for (const SignificanceElement& element : *input.significance) {
        // Both ends become columns of this page, the end being one past the last day covered. On a
        // page that starts at day 14, a mark from 10 to 17 has start -4 and end 3: it runs from
        // the plot's edge across columns 0 to 2 and has no box.
        const int start = element.startDay - layout.firstDay;
        const int end = element.endDay - layout.firstDay;
        if (end <= 0 || start >= layout.dayCount || end <= start) {
            continue;
        }
        // Row n lies n steps of the scale below the plot's top and a further 50 units down. At one
        // centimetre per step, row 1 is 150 units below the top.
        const int line = roundToNearest(layout.unitsPerLitre * (layout.scale.top - layout.scale.bottom -
                                                                element.displayRow * step)) +
                         layout.plotBottom - 50;
        const int left = layout.columnLeft(std::max(0, start));
        const int right = layout.columnLeft(std::min(layout.dayCount, end));
        canvas.setBrush(Brush::none());
        canvas.moveTo({left, line});
        canvas.lineTo({right, line});
        if (start >= 0) {
            const Rect box{left + kBoxInset, line + boxHalfHeight, left + 2 * layout.dayWidth - kBoxInset,
                           line - boxHalfHeight};
            // The white fill hides the mark's own line behind the text, so the box has to be drawn
            // after the line and before the text.
            canvas.setBrush(Brush::solid(Colour::white()));
            canvas.rectangle(box);
            canvas.text({(box.left + box.right) / 2, line - layout.characterHeight / 2},
                        significanceMarkText(element, MarkTexts::Page),
                        {HorizontalAlign::Centre, VerticalAlign::Bottom});
        }
        if (end > layout.dayCount) {
            canvas.setBrush(Brush::none());
            canvas.ellipse({right - radius, line - radius, right + radius, line + radius});
        }
    }
}

// Draws the dashed predicted line only where it falls inside the scale; a value equal to the top
// is left out, where it would coincide with the plot's frame.
void DrawPredicted(Canvas& canvas, const MaxMinMeanPageLayout& layout, const MaxMinMeanPageInput& input) {
    const int predicted = input.record->predictedPef;
    if (!input.options.predictedPef || predicted <= 0 || predicted < layout.scale.bottom ||
        predicted >= layout.scale.top) {
        return;
    }
    canvas.setPen(Pen{PenStyle::Dash, 1, Colour::black()});
    canvas.moveTo({layout.plotLeft, layout.y(predicted)});
    canvas.lineTo({layout.plotRight(), layout.y(predicted)});
}

// Draws the whole page in logical units, so the caller must have set the mapping first. The paper
// flag selects the style and allows the header. Without days, the frame and the value axis are
// still drawn.
void DrawPage(Canvas& canvas, const MaxMinMeanPageInput& input, Size pageSize, int page, int pageCount,
              bool paper) {
    if (!input.summaries || !input.record) {
        return;
    }
    const MaxMinMeanPageLayout layout = mmmPageLayout(input, pageSize, page);
    const int left = input.settings.leftMargin * kMarginUnits;
    // Here top is a y coordinate measured from the page's lower edge, whereas the variable of that
    // name in mmmPageLayout is the size of the margin.
    const int top = pageSize.height - input.settings.topMargin * kMarginUnits;
    const PageStyle style = styleOf(input, paper);
    const frame::PrintFont& printFont = input.settings.font;
    // The font takes its size from the layout, whose row heights and label positions were worked
    // out from the same character size.
    canvas.setFont(Font{printFont.face, layout.characterHeight, layout.characterWidth, printFont.weight,
                        printFont.italic, printFont.underlined});
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(Colour::black());

    if (paper && input.details) {
        drawHeader(canvas, layout, input, page, pageCount, left, headerTop(layout, top));
    }
    if (layout.dayCount > 0) {
        drawDayColumns(canvas, layout, input, style);
        if (layout.stripShown) {
            drawStrip(canvas, layout, input, left);
        }
        DrawPredicted(canvas, layout, input);
        drawPageSignificance(canvas, layout, input);
        drawDayRows(canvas, layout, input, left);
    }
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle({layout.plotLeft, layout.plotTop, layout.plotRight(), layout.plotBottom});
    drawValueAxis(canvas, layout, input, left);
    if (input.key && layout.key.right > layout.key.left) {
        drawKey(canvas, layout, style);
    }
    if (input.settings.boxed) {
        // With the strip shown, the frame encloses it too; this is the same upper edge that
        // drawStrip uses.
        const int boxTop =
            layout.stripShown ? layout.stripBottom + kPageStripHeight - kStripGap : layout.plotTop;
        canvas.setPen(Pen::solid(Colour::black(), 3));
        canvas.setBrush(Brush::none());
        canvas.rectangle({layout.plotLeft - kBoxGap, boxTop + kBoxGap, layout.plotRight() + kBoxGap,
                          layout.plotBottom - kBoxGap});
    }
}

// The page's 0.1 mm, y up, onto a device `device` pixels standing for it.
Mapping paperMapping(Size pageSize, Size device) {
    // The origin goes to the device's lower left and the negative height turns y upward. For a
    // page of 2100 by 2970 on 4200 by 5940 pixels, (0, 0) falls on pixel (0, 5940) and (2100,
    // 2970) on (4200, 0).
    return Mapping::anisotropic({0, 0}, pageSize, {0, device.height}, {device.width, -device.height});
}

}  // namespace

// Works out how many days fit on a page and how many pages that takes. Without a fixed x axis the
// days are squeezed onto one page. The usable width is calculated as in mmmPageLayout, and the two
// must stay in step or days would be skipped or repeated between pages.
MaxMinMeanPageCount mmmPageCount(int dayCount, int pageWidth, const frame::MmmPrintSettings& settings,
                                 bool fixedXAxis) {
    MaxMinMeanPageCount count;
    if (!fixedXAxis) {
        count.ok = true;
        count.daysPerPage = std::max(1, dayCount);
        count.pages = 1;
        return count;
    }
    const int usable =
        pageWidth - (settings.leftMargin + settings.rightMargin) * kMarginUnits - kPageLeftStrip;
    // A page narrower than its margins and a day width of zero or less both end as no days per
    // page, reported as the page being too narrow.
    count.daysPerPage = settings.widthPerDay > 0 ? std::max(0, usable) / settings.widthPerDay : 0;
    if (count.daysPerPage <= 0) {
        count.daysPerPage = 0;
        count.error = kPageTooNarrowMessage;
        return count;
    }
    count.ok = true;
    // Rounds up, so a part-filled last page counts: 60 days at 28 a page give 87 / 28 = 3 pages.
    // An empty record still has one page.
    count.pages = std::max(1, (dayCount + count.daysPerPage - 1) / count.daysPerPage);
    return count;
}

// Works in a fixed order, as each stage needs the one before: day width, character size, row
// heights, scale, plot position, and last the rows and the key. Pages count from 1, and smaller
// numbers are taken as 1.
MaxMinMeanPageLayout mmmPageLayout(const MaxMinMeanPageInput& input, Size pageSize, int page) {
    MaxMinMeanPageLayout layout;
    const frame::MmmPrintSettings& settings = input.settings;
    const MaxMinMeanOptions& options = input.options;
    layout.page = pageSize;
    const int left = settings.leftMargin * kMarginUnits;
    const int right = settings.rightMargin * kMarginUnits;
    const int top = settings.topMargin * kMarginUnits;
    const int bottom = settings.bottomMargin * kMarginUnits;
    const int total = dayCountOf(input);
    layout.plotLeft = left + kPageLeftStrip;
    const int usable = std::max(0, pageSize.width - right - layout.plotLeft);
    if (options.fixedXAxis) {
        layout.dayWidth = std::max(1, settings.widthPerDay);
        const int perPage = usable / layout.dayWidth;
        // At 28 days a page, page 3 of 60 days starts at day 56 and holds the remaining 4. A page
        // beyond the end starts at the total and holds none.
        layout.firstDay = std::clamp((std::max(1, page) - 1) * perPage, 0, total);
        layout.dayCount = std::clamp(total - layout.firstDay, 0, perPage);
    } else {
        // All days share the width: 1430 units over 60 days give 24 each. Counting at least one
        // day avoids a division by zero for an empty record.
        layout.dayWidth = std::max(1, roundToNearest(static_cast<double>(usable) / std::max(1, total)));
        layout.dayCount = total;
    }

    if (settings.fixedFont) {
        layout.characterHeight = std::max(1, pointsToTenths(settings.font.height));
        layout.characterWidth = std::max(1, pointsToTenths(settings.font.width));
    } else {
        // Sizes the font so that two characters and 20 units of space fill a day column, then caps
        // it to fit the header. The floor of 12 is applied last and so wins: a day width of 50
        // gives 15 wide and 21 high, while 24 gives 2, raised to 12, and a height of 17.
        layout.characterWidth = (layout.dayWidth - 20) / 2;
        if (layout.characterWidth * kHeaderCharacters > kPageLeftStrip) {
            layout.characterWidth = kPageLeftStrip / kHeaderCharacters;
        }
        layout.characterWidth = std::max(12, layout.characterWidth);
        layout.characterHeight = roundToNearest(layout.characterWidth * 1.4);
    }
    layout.rowHeight = layout.characterHeight + 10;

    layout.scale = pageScale(input);
    const int range = layout.scale.top - layout.scale.bottom;
    const int rows = rowArea(layout, options);
    const int step = std::max(1, settings.litresPerCm);
    // One step of the scale takes 100 units, a centimetre; with 50 litres per step that is 2 units
    // per litre.
    layout.unitsPerLitre = 100.0 / step;
    const int freeHeight = pageSize.height - top - bottom - rows;
    if (settings.fitOnYAxis) {
        // The strip's height is set aside before stretching, which is why the strip can be shown
        // without a further check when the plot is fitted.
        const int height = freeHeight - (options.anyDv() ? kPageStripHeight : 0);
        layout.unitsPerLitre = std::max(0.0, static_cast<double>(height) / range);
    }
    const int plotHeight = roundToNearest(layout.unitsPerLitre * range);
    layout.stripShown =
        options.anyDv() && (settings.fitOnYAxis || freeHeight - plotHeight >= kPageStripHeight);
    layout.plotBottom = bottom + rows;
    // What remains after plot and strip. If the plot is taller than the free height this is
    // negative and the plot keeps its place above the rows; with 600 to spare, centring raises it
    // by 300, and the rows move with it.
    int spare = freeHeight - plotHeight - (layout.stripShown ? kPageStripHeight : 0);
    if (settings.centreYAxis && spare > 0) {
        layout.plotBottom += spare / 2;
    }
    // Taken only now that the scale, the units per litre and the centred bottom are final, because
    // the strip is placed from it.
    layout.plotTop = layout.y(layout.scale.top);
    layout.stripBottom = layout.plotTop + kStripGap;

    // The rows begin under the "Boxed" frame's bottom line, not across it.
    int line = layout.plotBottom - 5 - (settings.boxed ? kBoxGap : 0);
    if (options.nameOfDay) {
        layout.dayNameLine = line;
        line -= layout.characterHeight;
    }
    if (options.date) {
        layout.dateLine = line;
        line -= 2 * layout.characterHeight;
    }
    // The boxed rows must not cross the day ticks. Without names or dates the line is still near
    // the plot's bottom and is lowered to the end of the ticks; otherwise the text above may
    // already have taken it further down.
    line = std::min(line, layout.plotBottom - kBottomTick);
    if (options.readings) {
        layout.readingsLine = line;
        line -= layout.rowHeight;
    }
    if (options.comments) {
        layout.commentsLine = line;
    }

    if (input.key) {
        // The title and four swatch lines a line and a half apart, with room under the last.
        const int keyHeight = 8 * layout.characterHeight;
        // The key stands at the left margin with its lower edge one character height above the
        // plot's bottom.
        const int keyTop = layout.plotBottom + keyHeight + layout.characterHeight;
        layout.key = {left, keyTop, left + 15 * layout.characterWidth, keyTop - keyHeight};
    }
    return layout;
}

void drawMaxMinMeanPage(Canvas& canvas, Size device, Size pageSize, const MaxMinMeanPageInput& input,
                        int page, int pageCount) {
    // An empty page or device cannot form a mapping, so nothing is drawn.
    if (device.width <= 0 || device.height <= 0 || pageSize.width <= 0 || pageSize.height <= 0) {
        return;
    }
    canvas.setMapping(paperMapping(pageSize, device));
    DrawPage(canvas, input, pageSize, page, pageCount, true);
}

// Shares DrawPage with the paper version but passes false for paper, so the header is left out and
// the screen style applies. The page is drawn only if drawPreviewSheet returns true.
void drawMaxMinMeanPreview(Canvas& canvas, Size client, Size pageSize, const MaxMinMeanPageInput& input,
                           int page, int pageCount) {
    if (drawPreviewSheet(canvas, client, pageSize, true)) {
        DrawPage(canvas, input, pageSize, page, pageCount, false);
    }
}

}  // namespace vanto
