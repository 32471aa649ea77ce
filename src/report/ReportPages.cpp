#include "report/ReportPages.h"

#include <algorithm>
#include <array>

#include "analysis/DiscriminantAnalysis.h"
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
    int widest = 0;
    for (std::string_view label : labels) {
        widest = std::max(widest, grid.columnsOf(label));
    }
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

double drawQualityControlTable(ReportGrid& grid, const QualityControlLists& lists, double top) {
    const std::array<std::string_view, 3> headings = {"days with < 5 PEFs", "work PEFs > 99% CI*",
                                                      "rest PEFs > 99% CI*"};
    const std::array<const std::vector<std::string>*, 3> columns = {&lists.fewReadingDays,
                                                                    &lists.workOutliers, &lists.restOutliers};
    std::array<double, 4> edges{};  // column edges, in columns
    edges[0] = kLabelColumn;
    std::size_t rows = 1;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // The heading counts as an entry: the column must hold it too.
        int widest = grid.columnsOf(headings[column], ReportFont::Bold);
        for (const std::string& entry : *columns[column]) {
            widest = std::max(widest, grid.columnsOf(entry));
        }
        edges[column + 1] = edges[column] + widest + 3;
        rows = std::max(rows, std::min(columns[column]->size(), kQualityListLimit));
    }
    const double headingLine = top + 0.5;
    const double ruleLine = headingLine + 1.25;
    const double firstEntryLine = ruleLine + 0.25;
    const double bottom = firstEntryLine + static_cast<double>(rows) + 0.25;

    Canvas& canvas = grid.canvas();
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle({grid.x(edges[0]), grid.y(top), grid.x(edges[3]) + 1, grid.y(bottom) + 1});
    line(canvas, {grid.x(edges[0]), grid.y(ruleLine)}, {grid.x(edges[3]), grid.y(ruleLine)});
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

void drawNumberPreference(ReportGrid& grid, const std::array<int, 10>& frequencies, double top) {
    Canvas& canvas = grid.canvas();
    constexpr double kAxisColumn = 12;
    constexpr double kBarWidth = 3;
    constexpr double kBarPitch = 4;
    const double bottom = top + 10;  // one line per 10 %
    const ValueScale scale{0, 100, grid.y(bottom), grid.y(top)};
    const int axis = grid.x(kAxisColumn);
    const int right = grid.x(kAxisColumn + 1 + 10 * kBarPitch);

    canvas.setPen(Pen::solid(Colour::black()));
    line(canvas, {axis, scale.yTop}, {axis, scale.yBottom});
    line(canvas, {axis, scale.yBottom}, {right, scale.yBottom});
    drawValueLabels(grid, scale, axis, 10);
    grid.text((top + bottom) / 2 - 0.5, kLabelColumn, "% Freq.", ReportFont::Small);

    canvas.setBrush(Brush::solid(Colour::rgb(192, 192, 192)));
    grid.useFont(ReportFont::Small);
    for (int digit = 0; digit < 10; ++digit) {
        const double left = kAxisColumn + 1 + digit * kBarPitch;
        const int x0 = grid.x(left);
        const int x1 = grid.x(left + kBarWidth);
        const int value = std::clamp(frequencies[static_cast<std::size_t>(digit)], 0, 100);
        canvas.setPen(Pen::solid(Colour::black()));
        if (value > 0) {
            canvas.rectangle({x0, scale.toY(value), x1 + 1, scale.yBottom + 1});
        }
        canvas.text({(x0 + x1) / 2, grid.y(bottom + 0.2)}, std::to_string(digit),
                    {HorizontalAlign::Centre, VerticalAlign::Top});
    }
    canvas.text({(axis + right) / 2, grid.y(bottom + 1.1)}, "10s digit",
                {HorizontalAlign::Centre, VerticalAlign::Top});
}

void drawMainPage(ReportGrid& grid, const AnalysisReport& report) {
    grid.labelled(8, kLabelColumn, "VANTO work effect index", formatWorkEffectIndex(report.workEffectIndex));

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
    constexpr std::array<double, 7> kHeadingLines = {11, 13, 15, 17, 19, 24, 31};
    for (std::size_t section = 0; section < kQualitySectionHeadings.size(); ++section) {
        grid.text(kHeadingLines[section], kLabelColumn, kQualitySectionHeadings[section], ReportFont::Bold);
    }
    const auto readings = readingsPerDayLines(report.quality.readings);
    grid.text(21, kIndentColumn, readings[0]);
    grid.text(22, kIndentColumn, readings[1]);
    const auto length = recordLengthLines(report.quality.length);
    for (std::size_t i = 0; i < length.size(); ++i) {
        grid.text(26 + static_cast<double>(i), kIndentColumn, length[i]);
    }
    const auto overall = overallQualityLines();
    grid.text(33, kIndentColumn, overall[0]);
    grid.text(35, kIndentColumn, overall[1]);
}

void drawReportPage(Canvas& canvas, const Rect& devicePage, const AnalysisReport& report, int pageIndex,
                    const ReportPageGeometry& geometry) {
    const std::vector<ReportPage> pages = reportPages(report);
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) {
        return;
    }
    canvas.save();
    ReportGrid grid(canvas, geometry, devicePage, report.fontFace);
    drawReportHeader(grid, report);
    const ReportPage& page = pages[static_cast<std::size_t>(pageIndex)];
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
    }
    canvas.restore();
}

DrawFunction reportPageDrawing(const AnalysisReport& report, int pageIndex,
                               const ReportPageGeometry& geometry) {
    return [&report, pageIndex, geometry](Canvas& canvas, Size device) {
        drawReportPage(canvas, {0, 0, device.width, device.height}, report, pageIndex, geometry);
    };
}

std::vector<DrawFunction> reportPageDrawings(const AnalysisReport& report,
                                             const ReportPageGeometry& geometry) {
    std::vector<DrawFunction> drawings;
    const int count = static_cast<int>(reportPages(report).size());
    for (int page = 0; page < count; ++page) {
        drawings.push_back(reportPageDrawing(report, page, geometry));
    }
    return drawings;
}

Size stackedReportSize(const AnalysisReport& report, const ReportPageGeometry& geometry, int gap) {
    const int count = static_cast<int>(reportPages(report).size());
    return {geometry.sheet.width, count * geometry.sheet.height + std::max(0, count - 1) * gap};
}

void drawStackedReport(Canvas& canvas, const AnalysisReport& report, const ReportPageGeometry& geometry,
                       int gap) {
    const int count = static_cast<int>(reportPages(report).size());
    for (int page = 0; page < count; ++page) {
        const int top = page * (geometry.sheet.height + gap);
        const Rect sheet{0, top, geometry.sheet.width, top + geometry.sheet.height};
        // Each page on its own white sheet, so the gaps between them show.
        canvas.save();
        canvas.setMapping(Mapping::identity());
        canvas.setPen(Pen::solid(Colour::rgb(128, 128, 128)));
        canvas.setBrush(Brush::solid(Colour::white()));
        canvas.rectangle(sheet);
        canvas.restore();
        drawReportPage(canvas, sheet, report, page, geometry);
    }
}

std::vector<std::string> writeReportGraphFiles(const AnalysisReport& report) {
    std::vector<std::string> errors;
    for (const TimeOfDayGraph& graph : report.timeOfDay) {
        const WriteResult written = WriteTimeOfDayFile(report.fileName, graph, report.qualityControl);
        if (!written.ok) {
            errors.push_back(written.error);
        }
    }
    const WriteResult written = WriteDayIndexFile(report.fileName, report.dayIndex, report.qualityControl);
    if (!written.ok) {
        errors.push_back(written.error);
    }
    return errors;
}

}  // namespace vanto
