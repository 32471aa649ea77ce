/*
 * Translates line and column positions into logical page coordinates and writes text there. A page
 * geometry is computed first, for paper or screen; the grid's constructor then puts it in force as
 * the canvas mapping and measures the column width that x() multiplies by. Text calls select their
 * font on the shared canvas and leave it selected, so code that draws on the canvas directly has
 * to choose its font itself.
 */
#include "report/ReportGrid.h"

#include <algorithm>
#include <cmath>

namespace vanto {

ReportPageGeometry paperPageGeometry(Size sheet, int margin) {
    ReportPageGeometry geometry;
    geometry.sheet = sheet;
    margin = std::clamp(margin, 0, std::min(sheet.width, sheet.height) / 4);
    geometry.lineHeight = std::max(1, (sheet.height - 2 * margin) / kReportLinesPerPage);
    // The bottom follows from whole lines, not from the sheet's lower margin: A4 gives 2730 / 66 =
    // 41 units a line, so the body ends at 120 + 2706 = 2826 instead of 2850.
    geometry.body = {margin, margin, sheet.width - margin,
                     margin + geometry.lineHeight * kReportLinesPerPage};
    return geometry;
}

ReportPageGeometry a4PageGeometry() {
    return paperPageGeometry({2100, 2970});
}

ReportPageGeometry screenPageGeometry() {
    ReportPageGeometry geometry;
    geometry.lineHeight = kReportScreenLineHeight;
    const int bodyHeight = kReportScreenLineHeight * kReportLinesPerPage;
    const int sheetHeight = bodyHeight + 2 * kReportScreenLineHeight;
    // 66 lines of 16 and two margin lines make 1088 units of height, hence 1088 * 210 / 297 = 769
    // of width.
    const int sheetWidth = sheetHeight * 210 / 297;
    geometry.sheet = {sheetWidth, sheetHeight};
    geometry.body = {kReportScreenLineHeight, kReportScreenLineHeight, sheetWidth - kReportScreenLineHeight,
                     kReportScreenLineHeight + bodyHeight};
    return geometry;
}

ReportGrid::ReportGrid(Canvas& canvas, const ReportPageGeometry& geometry, const Rect& devicePage,
                       std::string fontFace)
    : m_canvas(canvas), m_geometry(geometry), m_fontFace(std::move(fontFace)) {
    const Rect page = devicePage.normalized();
    canvas.setMapping(Mapping::isotropic({0, 0}, geometry.sheet, {page.left, page.top},
                                         {std::max(1, page.width()), std::max(1, page.height())}));
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(Colour::black());
    // The body font must be selected before the measurement below. Building it does not read
    // m_cellWidth, which still holds its initial 1 here; the small font would.
    useFont(ReportFont::Body);
    m_cellWidth = std::max(1, canvas.textExtent("y8").width / 2);
}

int ReportGrid::x(double column) const {
    return m_geometry.body.left + static_cast<int>(std::lround(column * m_cellWidth));
}

int ReportGrid::y(double line) const {
    return m_geometry.body.top + static_cast<int>(std::lround(line * m_geometry.lineHeight));
}

Font ReportGrid::font(ReportFont kind) const {
    Font font;
    font.faceName = m_fontFace;
    font.height = m_geometry.lineHeight;
    switch (kind) {
        case ReportFont::Body:
            break;
        case ReportFont::Bold:
            font.weight = static_cast<int>(FontWeight::Bold);
            break;
        case ReportFont::BoldUnderlined:
            font.weight = static_cast<int>(FontWeight::Bold);
            font.underline = true;
            break;
        case ReportFont::Small:
            font.height = std::max(1, m_geometry.lineHeight * 2 / 3);
            font.width = std::max(1, m_cellWidth * 2 / 3);
            break;
    }
    return font;
}

void ReportGrid::useFont(ReportFont kind) {
    m_canvas.setFont(font(kind));
}

int ReportGrid::columnsOf(std::string_view text, ReportFont kind) {
    useFont(kind);
    const int width = m_canvas.textExtent(text).width;
    // Rounds up: a width of 41 with cells of 20 takes 3 columns.
    return (width + m_cellWidth - 1) / m_cellWidth;
}

void ReportGrid::text(double line, double column, std::string_view text, ReportFont kind) {
    useFont(kind);
    m_canvas.text({x(column), y(line)}, text);
}

void ReportGrid::labelled(double line, double column, std::string_view label, std::string_view value,
                          double valueColumn) {
    text(line, column, label);
    text(line, valueColumn, value);
}

int ReportGrid::runs(double line, double column, const std::vector<TextRun>& runs) {
    int at = x(column);
    for (const TextRun& run : runs) {
        useFont(run.font);
        m_canvas.text({at, y(line)}, run.text);
        // Advances by the measured width, not by whole columns, so runs join without gaps. The
        // run's own font must still be selected here.
        at += m_canvas.textExtent(run.text).width;
    }
    return at;
}

}  // namespace vanto
