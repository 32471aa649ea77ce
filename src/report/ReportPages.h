#pragma once
// The pages of the analysis report, drawn on the character grid: the header
// on every page, the main page, a time-of-day page per shift, the day-index
// page, the data-quality page and the "Other measures" page. Screen, printer, PDF, PNG, SVG and the
// clipboard all draw them through these functions.

#include <string>
#include <vector>

#include "graphics/Canvas.h"
#include "report/AnalysisReport.h"
#include "report/ReportGrid.h"

namespace vanto {

// Draws page `pageIndex` (0-based, in the order of reportPages) with the
// sheet filling `devicePage`. A page beyond the set draws nothing.
void drawReportPage(Canvas& canvas, const Rect& devicePage, const AnalysisReport& report, int pageIndex,
                    const ReportPageGeometry& geometry);

// The page as a drawing function over the whole device; it refers to
// `report`, which must outlive it.
DrawFunction reportPageDrawing(const AnalysisReport& report, int pageIndex,
                               const ReportPageGeometry& geometry);
// Every page, one drawing function each.
std::vector<DrawFunction> reportPageDrawings(const AnalysisReport& report,
                                             const ReportPageGeometry& geometry);

// The pages as the report window shows them, one device pixel per logical
// unit of the geometry and `gap` pixels apart: in rows of `columns` pages,
// left to right and top to bottom (one column: one under the other).
Size stackedReportSize(const AnalysisReport& report, const ReportPageGeometry& geometry, int gap,
                       int columns = 1);
void drawStackedReport(Canvas& canvas, const AnalysisReport& report, const ReportPageGeometry& geometry,
                       int gap, int columns = 1);
// How many pages side by side fit a width that keeps `gap` at both edges;
// at least one, and no more than the report has.
int reportColumnsFitting(const AnalysisReport& report, const ReportPageGeometry& geometry, int gap,
                         int width);

// Parts of the pages, for the pages above and their tests.
void drawReportHeader(ReportGrid& grid, const AnalysisReport& report);
void drawMainPage(ReportGrid& grid, const AnalysisReport& report);
void drawTimeOfDayPage(ReportGrid& grid, const AnalysisReport& report, DayType shift);
void drawDayIndexPage(ReportGrid& grid, const AnalysisReport& report);
void drawDataQualityPage(ReportGrid& grid, const AnalysisReport& report);
void drawOtherMeasuresPage(ReportGrid& grid, const AnalysisReport& report);
// The quality-control table from `line`; returns the line under its frame.
double drawQualityControlTable(ReportGrid& grid, const QualityControlLists& lists, double line);
// The tens-digit histogram with the 100 % line at `line`.
void drawNumberPreference(ReportGrid& grid, const std::array<int, 10>& frequencies, double line);

// The graphs' data files beside the record (.DHD, .DHA, .DHN per shift and
// .DAW), written afresh as the graphs are drawn. A file that cannot be
// written is left out; the errors are returned.
std::vector<std::string> writeReportGraphFiles(const AnalysisReport& report);

}  // namespace vanto
