/*
 * Draws the report's pages on a canvas and writes its graph files. drawReportPage is the centre:
 * it looks the page up in the list from reportPages, sets up a grid, draws the common header and
 * hands over to the function for that kind of page. The page functions place text by line and
 * column below the header, with fixed lines where the content has a fixed height and a running
 * line where it varies. The remaining functions wrap drawReportPage for callers that need one
 * drawing per page, or all the sheets side by side and in rows on one canvas.
 */
#include "report/ReportPages.h"

#include <algorithm>
#include <array>
#include <string>

#include "analysis/DiscriminantAnalysis.h"
#include "evaluation/NetAnalysis.h"
#include "platform/Text.h"
#include "report/AbcGraph.h"
#include "report/DayIndexGraph.h"
#include "report/GraphScale.h"
#include "report/TimeOfDayGraph.h"
#include "summaries/DayIndex.h"
#include "summaries/TimeOfDay.h"

namespace vanto {

namespace {

constexpr double kLabelColumn = 2;
constexpr double kIndentColumn = 4;

// Column of the values of a two-column table: the header's value column,
// or further right when a label would run into it.
double valueColumnFor(ReportGrid& grid, std::initializer_list<std::string_view> labels) {
    // Measured in the body font, the one labelled() uses for its labels.
    int widest = 0;
    for (std::string_view label : labels) {
        widest = std::max(widest, grid.columnsOf(label));
    }
    // Labels start at kLabelColumn and keep two columns clear before the value. A widest label of
    // 24 columns still fits the standard column 28; one of 30 moves the values to 2 + 30 + 2 = 34.
    return std::max<double>(kReportValueColumn, kLabelColumn + widest + 2);
}

void line(Canvas& canvas, Point from, Point to) {
    canvas.moveTo(from);
    canvas.lineTo(to);
}

}  // namespace

void drawReportHeader(ReportGrid& grid, const AnalysisReport& report) {
    grid.runs(
        0, 0,
        {{std::string(kReportTitle), ReportFont::Bold}, {std::string(kReportMakers), ReportFont::Body}});
    grid.labelled(2, kLabelColumn, "Name of Patient", report.patientName);
    grid.labelled(3, kLabelColumn, "Hospital Number", report.patientIdentifier);
    grid.labelled(4, kLabelColumn, "Patient predicted PEF", predictedPefText(report.predictedPef));
    grid.labelled(5, kLabelColumn, "Date of Report", report.reportDate);
    grid.labelled(6, kLabelColumn, "VANTO file name", report.fileName);
    grid.labelled(7, kLabelColumn, "Days used", daysUsedText(report.daysUsed));
}

// Works in two passes: the column edges and row count are settled from the texts first, then the
// frame, rules and entries are drawn from them. Returns the line of the lower frame edge, which
// the main page uses to place what follows.
double drawQualityControlTable(ReportGrid& grid, const QualityControlLists& lists, double top) {
    const std::array<std::string_view, 3> headings = {"days with < 5 PEFs", "work PEFs > 99% CI*",
                                                      "rest PEFs > 99% CI*"};
    const std::array<const std::vector<std::string>*, 3> columns = {&lists.fewReadingDays,
                                                                    &lists.workOutliers, &lists.restOutliers};
    std::array<double, 4> edges{};  // column edges, in columns
    edges[0] = kLabelColumn;
    // Starting at 1 keeps one blank row in the frame when all three lists are empty. Otherwise the
    // longest list decides, up to kQualityListLimit.
    std::size_t rows = 1;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // The heading counts as an entry: the column must hold it too.
        int widest = grid.columnsOf(headings[column], ReportFont::Bold);
        for (const std::string& entry : *columns[column]) {
            widest = std::max(widest, grid.columnsOf(entry));
        }
        // The three extra columns are the padding, 1.5 on either side, matching the offset at
        // which the texts are drawn. A widest text of 18 columns puts the edges at 2 and 23.
        edges[column + 1] = edges[column] + widest + 3;
        rows = std::max(rows, std::min(columns[column]->size(), kQualityListLimit));
    }
    // With top at 30.5 the heading lies on 31, the rule on 32.25 and the first entry on 32.5; four
    // rows then give a bottom of 36.75.
    const double headingLine = top + 0.5;
    const double ruleLine = headingLine + 1.25;
    const double firstEntryLine = ruleLine + 0.25;
    const double bottom = firstEntryLine + static_cast<double>(rows) + 0.25;

    Canvas& canvas = grid.canvas();
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle({grid.x(edges[0]), grid.y(top), grid.x(edges[3]) + 1, grid.y(bottom) + 1});
    line(canvas, {grid.x(edges[0]), grid.y(ruleLine)}, {grid.x(edges[3]), grid.y(ruleLine)});
    // Only the two inner dividers; the outer edges belong to the rectangle.
    for (std::size_t column = 1; column < 3; ++column) {
        line(canvas, {grid.x(edges[column]), grid.y(top)}, {grid.x(edges[column]), grid.y(bottom)});
    }
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const double at = edges[column] + 1.5;
        grid.text(headingLine, at, headings[column], ReportFont::Bold);
        const std::vector<std::string>& entries = *columns[column];
        for (std::size_t row = 0; row < entries.size() && row < kQualityListLimit; ++row) {
            grid.text(firstEntryLine + static_cast<double>(row), at, entries[row]);
        }
    }
    return bottom;
}

// Draws a bar chart of ten percentages, indexed by digit. It needs a little over 12 lines from
// `top`: ten for the bars, then the digits and the axis title beneath.
void drawNumberPreference(ReportGrid& grid, const std::array<int, 10>& frequencies, double top) {
    Canvas& canvas = grid.canvas();
    constexpr double kAxisColumn = 12;
    constexpr double kBarWidth = 3;
    constexpr double kBarPitch = 4;
    const double bottom = top + 10;  // one line per 10 %
    // The scale runs from 0 at the lower line to 100 at the upper one, so a frequency of 25 rises
    // two and a half lines.
    const ValueScale scale{0, 100, grid.y(bottom), grid.y(top)};
    const int axis = grid.x(kAxisColumn);
    // One column of space after the axis and ten bars at a pitch of 4 end the axis at column 53.
    const int right = grid.x(kAxisColumn + 1 + 10 * kBarPitch);

    canvas.setPen(Pen::solid(Colour::black()));
    line(canvas, {axis, scale.yTop}, {axis, scale.yBottom});
    line(canvas, {axis, scale.yBottom}, {right, scale.yBottom});
    drawValueLabels(grid, scale, axis, 10);
    grid.text((top + bottom) / 2 - 0.5, kLabelColumn, "% Freq.", ReportFont::Small);

    canvas.setBrush(Brush::solid(Colour::rgb(192, 192, 192)));
    // The digits and the axis title go straight to the canvas, which uses whatever font is
    // selected, so the small font is chosen here.
    grid.useFont(ReportFont::Small);
    for (int digit = 0; digit < 10; ++digit) {
        // Bars are 3 columns wide with 1 between them: digit 0 covers columns 13 to 16, digit 9
        // covers 49 to 52.
        const double left = kAxisColumn + 1 + digit * kBarPitch;
        const int x0 = grid.x(left);
        const int x1 = grid.x(left + kBarWidth);
        // Limits the bar to the plot, whatever the frequency holds.
        const int value = std::clamp(frequencies[static_cast<std::size_t>(digit)], 0, 100);
        canvas.setPen(Pen::solid(Colour::black()));
        // A zero gets its digit but no bar; the rectangle would otherwise still show as a sliver
        // on the axis.
        if (value > 0) {
            canvas.rectangle({x0, scale.toY(value), x1 + 1, scale.yBottom + 1});
        }
        canvas.text({(x0 + x1) / 2, grid.y(bottom + 0.2)}, std::to_string(digit),
                    {HorizontalAlign::Centre, VerticalAlign::Top});
    }
    canvas.text({(axis + right) / 2, grid.y(bottom + 1.1)}, "10s digit",
                {HorizontalAlign::Centre, VerticalAlign::Top});
}

// The upper part stands on fixed lines, down to the quality table at 30.5. Only the number
// preference block beneath that table can move.
void drawMainPage(ReportGrid& grid, const AnalysisReport& report) {
    grid.labelled(8, kLabelColumn, "VANTO work effect index",
                  workEffectIndexText(report.workEffectIndex, report.complexes));
    if (report.unscoredComplexes > 0) {
        grid.text(9, kIndentColumn, unscoredComplexesText(report.unscoredComplexes));
    }

    // All five labels are measured together so that their values share one column. A label added
    // to this table belongs in the list too, or it may run into its value. The variability table
    // below has its own column for the same reason.
    const double periodColumn =
        valueColumnFor(grid, {"Dates of PEF record", "Average length of work period (range)",
                              "Average length of rest period (range)", "Total number of work days",
                              "Total number of rest days"});
    grid.labelled(10, kLabelColumn, "Dates of PEF record", report.firstDate + " to " + report.lastDate,
                  periodColumn);
    grid.labelled(11, kLabelColumn, "Average length of work period (range)",
                  dayRunsText(report.workRuns, "No work periods"), periodColumn);
    grid.labelled(12, kLabelColumn, "Average length of rest period (range)",
                  dayRunsText(report.restRuns, "No rest periods"), periodColumn);
    grid.labelled(13, kLabelColumn, "Total number of work days", std::to_string(report.workDays),
                  periodColumn);
    grid.labelled(14, kLabelColumn, "Total number of rest days", std::to_string(report.restDays),
                  periodColumn);

    grid.text(17, kLabelColumn, "About the record", ReportFont::BoldUnderlined);
    // Only the bold verb differs; the unlinearised line once read "has has not".
    grid.runs(19, kLabelColumn,
              {{"This record ", ReportFont::Body},
               {report.linearised ? "has" : "has not", ReportFont::Bold},
               {" been linearised using the Rendal correction", ReportFont::Body}});
    grid.text(20, kIndentColumn,
              "NB the correction, when used, is only valid for Mini-Wright peak flow meters");

    grid.text(22, kLabelColumn, "Diurnal Variability (DV)", ReportFont::BoldUnderlined);
    const double dvColumn = valueColumnFor(
        grid, {"Mean DV (% predicted) whole record (range)", "Mean DV (% predicted) work days (range)",
               "Mean DV (% predicted) rest days (range)"});
    grid.labelled(24, kLabelColumn, "Mean DV (% predicted) whole record (range)",
                  dvText(report.dvWholeRecord, report.predictedPef), dvColumn);
    grid.labelled(25, kLabelColumn, "Mean DV (% predicted) work days (range)",
                  dvText(report.dvWorkDays, report.predictedPef), dvColumn);
    grid.labelled(26, kLabelColumn, "Mean DV (% predicted) rest days (range)",
                  dvText(report.dvRestDays, report.predictedPef), dvColumn);

    grid.text(29, kLabelColumn, "Quality control (* CI = confidence interval)", ReportFont::BoldUnderlined);
    const double below = drawQualityControlTable(grid, report.quality.lists, 30.5);

    const double preference = std::max(49.0, below + 1.25);
    grid.text(preference, kLabelColumn,
              "Number preference (if 0 & 5 prominant the patient may be rounding PEFs to nearest 50 l/m)",
              ReportFont::BoldUnderlined);
    drawNumberPreference(grid, report.quality.tensDigits, preference + 2);
    grid.text(preference + 15, kIndentColumn, "NB only valid for hand written & entered PEF records");
}

void drawTimeOfDayPage(ReportGrid& grid, const AnalysisReport& report, DayType shift) {
    grid.text(9, kIndentColumn,
              "Graph title : Average PEF for time of day, for both rest & work (by shift) days");
    // A null result means the report holds no graph for this shift; the page then shows just the
    // header and the title.
    if (const TimeOfDayGraph* graph = timeOfDayGraphOf(report, shift)) {
        drawTimeOfDayGraph(grid, *graph, report.qualityControl);
    }
}

void drawDayIndexPage(ReportGrid& grid, const AnalysisReport& report) {
    grid.text(9, kIndentColumn, "Graph title : Mean PEF for both rest & work days");
    drawDayIndexGraph(grid, report.dayIndex, report.qualityControl);
}

void drawDataQualityPage(ReportGrid& grid, const AnalysisReport& report) {
    grid.text(9, 0, "Analysis & data quality section", ReportFont::BoldUnderlined);
    // One line per entry of kQualitySectionHeadings, by index: the loop below would read past this
    // array if there were more than seven headings. The gaps are sized for the text under each
    // heading, so moving a heading means checking the lines written beneath it.
    constexpr std::array<double, 7> kHeadingLines = {11, 13, 15, 17, 19, 24, 31};
    for (std::size_t section = 0; section < kQualitySectionHeadings.size(); ++section) {
        grid.text(kHeadingLines[section], kLabelColumn, kQualitySectionHeadings[section], ReportFont::Bold);
    }
    // B, C and D: a line under each heading.
    for (std::size_t section = 0; section < report.factorLines.size(); ++section) {
        grid.text(kHeadingLines[section + 1] + 1, kIndentColumn, report.factorLines[section]);
    }
    const auto readings = readingsPerDayLines(report.quality.readings);
    grid.text(21, kIndentColumn, readings[0]);
    grid.text(22, kIndentColumn, readings[1]);
    const auto length = recordLengthLines(report.quality.length);
    // Starts on 26, and the next heading is on 31, so there is room for five lines here.
    for (std::size_t i = 0; i < length.size(); ++i) {
        grid.text(26 + static_cast<double>(i), kIndentColumn, length[i]);
    }
    const auto overall = overallQualityLines(report.quality.score.percent);
    grid.text(33, kIndentColumn, overall[0]);
    grid.text(35, kIndentColumn, overall[1]);
}

namespace {

std::string abcValueText(const AbcScore& abc) {
    // Without a score there is no verdict to add, so the score text stands alone.
    if (!abc.available) {
        return abcScoreText(abc);
    }
    // The verdict comes from the flag, while the limit of 15 is only wording here. A change of the
    // limit where the flag is set has to be repeated in this text.
    return abcScoreText(abc) + (abc.positive ? " - positive (15 or more)" : " - negative (below 15)");
}

std::string dayMeanText(double mean, int days) {
    // Only exactly one day takes the singular; zero reads "(0 days)".
    return text::fixed(mean, 1) + " l/min (" + std::to_string(days) + (days == 1 ? " day)" : " days)");
}

// The mean slope of the runs of one class that have a trend.
std::string runSlopesText(const SlopeFigures& slope, bool work) {
    double sum = 0;
    int runs = 0;
    for (const RunTrend& run : slope.runs) {
        // Runs of the other class are passed over, as are those without a trend, so the count
        // reported is that of the runs averaged and not of all runs.
        if (run.work == work && run.trend.available) {
            sum += run.trend.slope;
            ++runs;
        }
    }
    // Catches the empty case before the division by `runs` below.
    if (runs == 0) {
        return "no run of 2 days or more with readings";
    }
    // Each run counts once, however long it is: slopes of 1.00 and -0.50 give a mean of 0.25 over
    // 2 runs.
    return "mean " + text::fixed(sum / runs, 2) + " l/min per day over " + std::to_string(runs) +
           (runs == 1 ? " run" : " runs");
}

// The time-point table from `line`: one row per used bin; returns the line under it.
double drawTimePointTable(ReportGrid& grid, const AbcScore& abc, double top) {
    double line = top;
    struct Column {
        double at;
        const char* heading;
    };
    // Only the first position is final. The zeros are placeholders that the loop below replaces
    // from left to right, each position building on the one before. The order must match that of
    // the cells in each row.
    std::array<Column, 8> columns = {{{kIndentColumn, "Hours"},
                                      {0, "Rest days"},
                                      {0, "Rest mean"},
                                      {0, "Work days"},
                                      {0, "Work mean"},
                                      {0, "Rest - work"},
                                      {0, "p"},
                                      {0, "Significant"}}};
    // Each column as wide as its heading or a number such as "< 0.001", and two cells apart.
    const int number = grid.columnsOf("< 0.001");
    for (std::size_t c = 1; c < columns.size(); ++c) {
        // The wider of heading and sample number decides. If "Hours" takes 5 columns and the
        // number 7, the second column starts at 4 + 7 + 2 = 13.
        columns[c].at = columns[c - 1].at +
                        std::max(grid.columnsOf(columns[c - 1].heading, ReportFont::Bold), number) + 2;
    }
    const double right = columns.back().at + grid.columnsOf(columns.back().heading, ReportFont::Bold);
    for (const Column& column : columns) {
        grid.text(line, column.at, column.heading, ReportFont::Bold);
    }
    Canvas& canvas = grid.canvas();
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.moveTo({grid.x(kIndentColumn), grid.y(line + 1.1)});
    canvas.lineTo({grid.x(right), grid.y(line + 1.1)});
    // The rule lies at 1.1 below the heading's line, so the first row at 1.25 clears it.
    line += 1.25;
    for (const AbcBin& bin : abc.bins) {
        // Skipped bins take no row, so the table's height depends on the data and the caller has
        // to continue from the returned line.
        if (!bin.used) {
            continue;
        }
        // A bin is labelled with a span of two hours, so a start of 8 reads "8-10". A p of 0.0004
        // becomes "< 0.001" instead of rounding to 0.000, 0.0123 becomes 0.012, and a test that is
        // not valid shows a dash.
        const std::array<std::string, 8> cells = {
            std::to_string(bin.startHour) + "-" + std::to_string(bin.startHour + 2),
            std::to_string(bin.rest.days),
            text::fixed(bin.rest.mean, 1),
            std::to_string(bin.work.days),
            text::fixed(bin.work.mean, 1),
            text::fixed(bin.difference, 1),
            bin.test.valid ? (bin.test.p < 0.001 ? std::string("< 0.001") : text::fixed(bin.test.p, 3)) : "-",
            bin.significant ? "yes" : "no"};
        for (std::size_t c = 0; c < cells.size(); ++c) {
            grid.text(line, columns[c].at, cells[c]);
        }
        line += 1;
    }
    // Puts a sentence where the rows would be, and counts it as a row so the next text does not
    // land on it.
    if (abc.usedBins == 0) {
        grid.text(line, kIndentColumn, "No bin has readings on 3 rest and 3 work days");
        line += 1;
    }
    return line;
}

}  // namespace

// Keeps a running `line`, because the shift scores, the time-point rows and the caution vary in
// number. Each block leaves `line` where the next one starts, so a row added to a block must also
// be added to the step after it.
void drawOtherMeasuresPage(ReportGrid& grid, const AnalysisReport& report) {
    const OtherMeasures& measures = report.otherMeasures;
    grid.text(9, 0, "Other measures", ReportFont::BoldUnderlined);
    constexpr double kColumn = 34;
    // Without complexes the index gets a fixed text and no verdict. Otherwise it must exceed
    // kWorkEffectIndexPositive, so an index equal to the limit reads negative. The 2.5 in the
    // texts is written out and has to follow the constant.
    grid.labelled(11, kLabelColumn, "VANTO work effect index",
                  report.complexes == 0 ? std::string(kNoComplexesIndexText)
                                        : formatWorkEffectIndex(report.workEffectIndex) +
                                              (report.workEffectIndex > kWorkEffectIndexPositive
                                                   ? " - positive (above 2.5)"
                                                   : " - negative (2.5 or below)"),
                  kColumn);
    grid.labelled(12, kLabelColumn, "ABC score (area between curves)", abcValueText(measures.abc), kColumn);
    double line = 13;
    for (const AbcScore& shift : measures.abcByShift) {
        grid.labelled(line, kIndentColumn, "ABC score, " + std::string(dayTypeName(shift.shift)) + " shift",
                      abcValueText(shift), kColumn);
        line += 1;
    }
    grid.text(line + 0.5, kLabelColumn,
              agreementStatement(report.workEffectIndex, measures.abc, report.complexes), ReportFont::Bold);

    // With two shift rows `line` is 15 here: the agreement statement stands on 15.5, the graph
    // spans 18.5 to 31.5, the key lies on 34.7 and the next heading on 36.7.
    const double top = line + 3.5;
    const GraphFrame frame{12, 60, top, top + 13};
    drawAbcGraph(grid, measures.abc, frame);
    const double keys = frame.bottom + 3.2;
    drawSeriesKey(grid, keys, frame.left, SeriesStyle::Rest, "Rest days");
    drawSeriesKey(grid, keys, frame.left + 18, SeriesStyle::Work, "Work days");
    Canvas& canvas = grid.canvas();
    // The shaded area is no series, so its sample is drawn by hand, in the same colour constant as
    // its key text refers to. Pen and brush are set just before the rectangle because drawing on
    // the shared canvas may have left others selected.
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::solid(kAbcAreaColour));
    canvas.rectangle(
        {grid.x(frame.left + 36), grid.y(keys + 0.15), grid.x(frame.left + 40), grid.y(keys + 0.85)});
    grid.text(keys, frame.left + 41, "area between, bins on 3 days or more each");

    line = keys + 2;
    grid.text(line, kLabelColumn, "Time points (Welch t-test of the day means in each bin)",
              ReportFont::BoldUnderlined);
    // From here on positions depend on how many bins were used.
    line = drawTimePointTable(grid, measures.abc, line + 1.25);
    grid.text(line + 0.25, kIndentColumn,
              std::to_string(measures.abc.significantBins) + " of " + std::to_string(measures.abc.usedBins) +
                  " time points significant: " + (measures.abc.timePointsPositive ? "positive" : "negative"));
    grid.text(line + 1.25, kIndentColumn, "The record is " + timePointCriterionText(), ReportFont::Small);

    line += 3;
    const WorkRestTable& workRest = measures.workRest;
    grid.text(line, kLabelColumn, "Work-rest table (mean of the day means)", ReportFont::BoldUnderlined);
    grid.labelled(line + 1, kIndentColumn, "Rest days", dayMeanText(workRest.restMean, workRest.restDays),
                  kColumn);
    grid.labelled(line + 2, kIndentColumn, "Work days", dayMeanText(workRest.workMean, workRest.workDays),
                  kColumn);
    // Stays in place unless both kinds of day have a mean to compare. When they do, the bracket
    // holds either the percentage of predicted or the text saying there is no predicted PEF, and
    // the indicative flag adds the verdict.
    std::string difference = "n/a (no work or no rest days with readings)";
    if (workRest.available) {
        difference = text::fixed(workRest.difference, 1) + " l/min (" +
                     (workRest.hasPredicted ? text::fixed(workRest.percentPredicted, 1) + " % of predicted"
                                            : std::string(kNoPredictedPef)) +
                     ")" + (workRest.indicative ? " - indicative" : " - not indicative");
    }
    grid.labelled(line + 3, kIndentColumn, "Rest - work", difference, kColumn);

    // Heading and three rows take four lines; the fifth is the space before the next block.
    line += 5;
    const SlopeFigures& slope = measures.slope;
    grid.text(line, kLabelColumn, "Slope (least-squares trend of the day means)", ReportFont::BoldUnderlined);
    grid.labelled(line + 1, kIndentColumn, "Whole record",
                  slope.record.available ? text::fixed(slope.record.slope, 2) + " l/min per day"
                                         : std::string("n/a (fewer than 2 days with readings)"),
                  kColumn);
    grid.labelled(line + 2, kIndentColumn, "Runs of work days", runSlopesText(slope, true), kColumn);
    grid.labelled(line + 3, kIndentColumn, "Runs of rest days", runSlopesText(slope, false), kColumn);
    line += 4;
    // The caution takes a line of its own only when needed, so the rounding block below starts one
    // line lower with it.
    if (slope.caution) {
        grid.text(line, kIndentColumn,
                  "Caution: the record's trend exceeds 2 l/min per day; a trend confounds the work-rest "
                  "comparison",
                  ReportFont::Bold);
        line += 1;
    }

    line += 1;
    const RoundingFigures& rounding = measures.rounding;
    grid.text(line, kLabelColumn, "Rounding (units digit)", ReportFont::BoldUnderlined);
    grid.labelled(line + 1, kIndentColumn, "Readings ending in 0 and in 5",
                  text::fixed(rounding.percent0, 0) + " % and " + text::fixed(rounding.percent5, 0) +
                      " % of " + std::to_string(rounding.readings),
                  kColumn);
    // The flag alone decides; the 70 % is wording and must agree with the rule that sets it.
    // Nothing follows on the page, so `line` is not advanced any further.
    if (rounding.warning) {
        grid.text(line + 2, kIndentColumn,
                  "Warning: more than 70 % of readings end in 0; the patient may be rounding PEFs",
                  ReportFont::Bold);
    }
}

// Draws one page into `devicePage`. An index outside the page list draws nothing, and that check
// comes before save(), so save and restore stay paired on both paths.
void drawReportPage(Canvas& canvas, const Rect& devicePage, const AnalysisReport& report, int pageIndex,
                    const ReportPageGeometry& geometry) {
    const std::vector<ReportPage> pages = reportPages(report);
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) {
        return;
    }
    // The grid's constructor changes the mapping, background mode, text colour and font, and the
    // page functions change pen and brush. Saving first keeps these changes from the caller's
    // later drawing.
    canvas.save();
    ReportGrid grid(canvas, geometry, devicePage, report.fontFace);
    drawReportHeader(grid, report);
    const ReportPage& page = pages[static_cast<std::size_t>(pageIndex)];
    // The list entry decides what is drawn, not the index: time-of-day pages share one function
    // and differ by the shift stored in their entry.
    switch (page.kind) {
        case ReportPageKind::Main:
            drawMainPage(grid, report);
            break;
        case ReportPageKind::TimeOfDay:
            drawTimeOfDayPage(grid, report, page.shift);
            break;
        case ReportPageKind::DayIndex:
            drawDayIndexPage(grid, report);
            break;
        case ReportPageKind::DataQuality:
            drawDataQualityPage(grid, report);
            break;
        case ReportPageKind::OtherMeasures:
            drawOtherMeasuresPage(grid, report);
            break;
    }
    canvas.restore();
}

DrawFunction reportPageDrawing(const AnalysisReport& report, int pageIndex,
                               const ReportPageGeometry& geometry) {
    // The report is held by reference and must outlive the returned function, and changes made to
    // it in between show when the page is drawn. The index and the geometry are copied. The page
    // is fitted to the whole device size given at the call.
    return [&report, pageIndex, geometry](Canvas& canvas, Size device) {
        drawReportPage(canvas, {0, 0, device.width, device.height}, report, pageIndex, geometry);
    };
}

// One function per page, in page order. They all refer to the same report, which must outlive the
// whole vector.
std::vector<DrawFunction> reportPageDrawings(const AnalysisReport& report,
                                             const ReportPageGeometry& geometry) {
    std::vector<DrawFunction> drawings;
    const int count = static_cast<int>(reportPages(report).size());
    for (int page = 0; page < count; ++page) {
        drawings.push_back(reportPageDrawing(report, page, geometry));
    }
    return drawings;
}

Size stackedReportSize(const AnalysisReport& report, const ReportPageGeometry& geometry, int gap,
                       int columns) {
    const int count = static_cast<int>(reportPages(report).size());
    // Never more columns than pages, so no empty column is added to the width; the inner max keeps
    // the range valid for an empty page list.
    const int across = std::clamp(columns, 1, std::max(1, count));
    // Rounds up so that a partly filled last row counts. Five pages in 2 columns need 3 rows; on
    // 769 x 1088 sheets with a gap of 10 that gives 1548 x 3284.
    const int rows = (count + across - 1) / across;
    return {across * geometry.sheet.width + (across - 1) * gap,
            rows * geometry.sheet.height + std::max(0, rows - 1) * gap};
}

int reportColumnsFitting(const AnalysisReport& report, const ReportPageGeometry& geometry, int gap,
                         int width) {
    const int count = static_cast<int>(reportPages(report).size());
    // Allows for a gap at both outer edges as well as between the sheets. A width of 1600 with
    // sheets of 769 and a gap of 10 gives 1590 / 779 = 2 columns. The max avoids a division by
    // zero, and the clamp below still yields one column when not even one sheet fits.
    const int fitting = (width - gap) / std::max(1, geometry.sheet.width + gap);
    return std::clamp(fitting, 1, std::max(1, count));
}

void drawStackedReport(Canvas& canvas, const AnalysisReport& report, const ReportPageGeometry& geometry,
                       int gap, int columns) {
    const int count = static_cast<int>(reportPages(report).size());
    // Must be the same clamp as in stackedReportSize, or the sheets would not fill the size
    // computed there.
    const int across = std::clamp(columns, 1, std::max(1, count));
    for (int page = 0; page < count; ++page) {
        // Fills row by row: with 2 columns, 769 x 1088 sheets and a gap of 10, page 3 goes to left
        // 779 and top 1098.
        const int left = (page % across) * (geometry.sheet.width + gap);
        const int top = (page / across) * (geometry.sheet.height + gap);
        const Rect sheet{left, top, left + geometry.sheet.width, top + geometry.sheet.height};
        // Each page on its own white sheet, so the gaps between them show.
        canvas.save();
        // The sheet's rectangle is already in the stack's own units, one logical unit to one
        // pixel, so it is drawn unmapped. It has to come before the page, since its white fill
        // would cover the text.
        canvas.setMapping(Mapping::identity());
        canvas.setPen(Pen::solid(Colour::rgb(128, 128, 128)));
        canvas.setBrush(Brush::solid(Colour::white()));
        canvas.rectangle(sheet);
        canvas.restore();
        drawReportPage(canvas, sheet, report, page, geometry);
    }
}

// Writes one file per time-of-day graph and then the day index file. A failure is noted and the
// rest are still attempted, so an empty result means that every file was written.
std::vector<std::string> writeReportGraphFiles(const AnalysisReport& report) {
    std::vector<std::string> errors;
    for (const TimeOfDayGraph& graph : report.timeOfDay) {
        const WriteResult written = writeTimeOfDayFile(report.fileName, graph, report.qualityControl);
        if (!written.ok) {
            errors.push_back(written.error);
        }
    }
    const WriteResult written = writeDayIndexFile(report.fileName, report.dayIndex, report.qualityControl);
    if (!written.ok) {
        errors.push_back(written.error);
    }
    return errors;
}

}  // namespace vanto
