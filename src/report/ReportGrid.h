#pragma once
// The character grid the report pages are laid out on. A line is one body
// text height (the page's body height / 66 on paper, 16 units on screen), a
// column is half the measured width of "y8" in the body font. Every text of
// a page is placed by line and column; graphs take their frames from the
// same grid.

#include <string>
#include <string_view>
#include <vector>

#include "graphics/Canvas.h"

namespace vanto {

inline constexpr int kReportLinesPerPage = 66;
inline constexpr int kReportScreenLineHeight = 16;
// Column of the values beside the header's labels.
inline constexpr int kReportValueColumn = 28;

// A page in logical units: y grows downward from the sheet's top edge, the
// 66 lines lie in `body`.
struct ReportPageGeometry {
    Size sheet;
    Rect body;
    int lineHeight = kReportScreenLineHeight;
    friend bool operator==(const ReportPageGeometry&, const ReportPageGeometry&) = default;
};

// A sheet of paper in 0.1 mm with a margin on every side; the line height is
// the body height / 66.
ReportPageGeometry paperPageGeometry(Size sheetTenthsOfMillimetre, int marginTenthsOfMillimetre = 120);
// A4 portrait with the default margin.
ReportPageGeometry a4PageGeometry();
// A page on screen: 16-unit lines, one unit a pixel, A4 proportions and a
// one-line margin.
ReportPageGeometry screenPageGeometry();

enum class ReportFont {
    Body,            // weight 400
    Bold,            // weight 700
    BoldUnderlined,  // captions and titles
    Small,           // graph texts: two thirds of the cell
};

// A piece of a line in one font.
struct TextRun {
    std::string text;
    ReportFont font = ReportFont::Body;
};

class ReportGrid {
public:
    // Puts the page's mapping in force: the sheet fills `devicePage`
    // (device pixels), with equal scales so text keeps its proportions.
    ReportGrid(Canvas& canvas, const ReportPageGeometry& geometry, const Rect& devicePage,
               std::string fontFace);

    Canvas& canvas() { return m_canvas; }
    const ReportPageGeometry& geometry() const { return m_geometry; }
    int lineHeight() const { return m_geometry.lineHeight; }
    int cellWidth() const { return m_cellWidth; }

    // Logical coordinates of a grid position; fractions of lines and
    // columns are allowed for rules and frames.
    int x(double column) const;
    int y(double line) const;
    // Columns (rounded up) that a text takes in a font.
    int columnsOf(std::string_view text, ReportFont font = ReportFont::Body);

    Font font(ReportFont font) const;
    void useFont(ReportFont font);

    // Text with its cell's top at the line.
    void text(double line, double column, std::string_view text, ReportFont font = ReportFont::Body);
    // Label at `column`, value at `valueColumn`.
    void labelled(double line, double column, std::string_view label, std::string_view value,
                  double valueColumn = kReportValueColumn);
    // Runs one after the other from the column; returns the x after the last.
    int runs(double line, double column, const std::vector<TextRun>& runs);

private:
    Canvas& m_canvas;
    ReportPageGeometry m_geometry;
    std::string m_fontFace;
    int m_cellWidth = 1;
};

}  // namespace vanto
