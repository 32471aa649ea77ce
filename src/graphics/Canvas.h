#pragma once
// The drawing surface every plot, page and report is written against. One
// drawing function per view takes a Canvas and the device size it may fill
// (a window's client area, a page); the same function then serves the
// screen, the printer, PDF, SVG, PNG, the clipboard and the tests.
//
// Coordinates are logical and pass through the mapping in force (see
// Mapping.h). The state (pen, brush, font, text colour, background, mapping,
// clip, current position) lives here; surfaces only draw. Defaults: a
// one-pixel black solid pen, a white solid brush, 16-unit Arial, black text,
// opaque white background, identity mapping, no clip.
//
// Shapes are given by two opposite corners in either order. Mapped to device
// pixels, a shape covers the pixels from the smaller corner up to, not
// including, the larger one, so rectangles sharing an edge tile without
// overlap. Rectangles, ellipses, rounded rectangles and polygons are filled
// with the brush and outlined with the pen; a Null pen or brush leaves that
// part out. Polygons fill by the even-odd rule.

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/Brush.h"
#include "graphics/Colour.h"
#include "graphics/Font.h"
#include "graphics/Geometry.h"
#include "graphics/Mapping.h"
#include "graphics/Pen.h"

namespace vanto {

// Opaque fills the gaps of hatches and styled pens and the cell behind text
// with the background colour; transparent leaves them untouched.
enum class BackgroundMode { Transparent, Opaque };

enum class HorizontalAlign { Left, Centre, Right };
// Which line of the text's character cell passes through the given point.
// Text always reads upright, whichever way y points.
enum class VerticalAlign { Top, Baseline, Bottom };

struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    friend bool operator==(const TextAlign&, const TextAlign&) = default;
};

// Metrics of a realised font, in logical units.
struct FontMetrics {
    int height = 0;  // character cell: ascent + descent
    int ascent = 0;
    int descent = 0;
    int averageCharacterWidth = 0;
    friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

struct Resolution {
    double x = 96;  // dots per inch
    double y = 96;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct CanvasState {
    Pen pen;
    Brush brush;
    Font font;
    Colour textColour = Colour::black();
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    Colour backgroundColour = Colour::white();
    Mapping mapping;
    // Device pixels, normalized, right and bottom edge excluded. Kept in
    // device terms: a later change of mapping does not move it.
    std::optional<Rect> clip;
    Point position;  // logical; where lineTo starts
    friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

class Canvas {
public:
    Canvas() = default;
    // A canvas stands for one surface; a copy would draw on it twice over.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // --- State -----------------------------------------------------------
    void setPen(const Pen& pen) { m_state.pen = pen; }
    void setBrush(const Brush& brush) { m_state.brush = brush; }
    void setFont(const Font& font) { m_state.font = font; }
    void setTextColour(Colour colour) { m_state.textColour = colour; }
    void setBackgroundMode(BackgroundMode mode) { m_state.backgroundMode = mode; }
    void setBackgroundColour(Colour colour) { m_state.backgroundColour = colour; }
    // A mapping with a zero extent is refused (false) and the old one kept.
    bool setMapping(const Mapping& mapping);
    // Replaces the clip by the rectangle, converted to device pixels with the
    // mapping in force now.
    void setClipRect(const Rect& logical);
    void setDeviceClipRect(const Rect& device);
    void clearClip() { m_state.clip.reset(); }

    const Pen& pen() const { return m_state.pen; }
    const Brush& brush() const { return m_state.brush; }
    const Font& font() const { return m_state.font; }
    const Mapping& mapping() const { return m_state.mapping; }
    const CanvasState& state() const { return m_state; }
    // Puts a whole state in force at once (display-list replay).
    void setState(const CanvasState& state) { m_state = state; }

    // Pushes the whole state; restore pops it. False when nothing was saved.
    void save() { m_saved.push_back(m_state); }
    bool restore();

    Point logicalToDevice(Point logical) const { return m_state.mapping.toDevice(logical); }
    Point deviceToLogical(Point device) const { return m_state.mapping.toLogical(device); }
    Rect logicalToDevice(const Rect& logical) const { return m_state.mapping.toDevice(logical); }
    Rect deviceToLogical(const Rect& device) const { return m_state.mapping.toLogical(device); }

    // --- Device and font metrics --------------------------------------------
    virtual Resolution dotsPerInch() const = 0;
    // Of the current font under the current mapping.
    virtual FontMetrics fontMetrics() const = 0;
    int characterHeight() const { return fontMetrics().height; }
    int averageCharacterWidth() const { return fontMetrics().averageCharacterWidth; }
    // Width of the string's advance and the cell height (UTF-8 text).
    virtual Size textExtent(std::string_view text) const = 0;

    // --- Drawing ---------------------------------------------------------
    void moveTo(Point point) { m_state.position = point; }
    // A line from the current position, which then moves to the point.
    void lineTo(Point point);
    Point currentPosition() const { return m_state.position; }
    // Lines through the points; the current position is neither used nor moved.
    void polyline(std::span<const Point> points);
    void polyline(std::initializer_list<Point> points) { polyline(std::span(points.begin(), points.size())); }
    // Closed: the last point is joined to the first.
    void polygon(std::span<const Point> points);
    void polygon(std::initializer_list<Point> points) { polygon(std::span(points.begin(), points.size())); }
    void rectangle(const Rect& rect) { drawRectangle(rect); }
    // The ellipse that fits the rectangle.
    void ellipse(const Rect& rect) { drawEllipse(rect); }
    // Corners are quarter ellipses of `corner` (full width and height of the
    // corner ellipse, logical).
    void roundedRectangle(const Rect& rect, Size corner) { drawRoundedRectangle(rect, corner); }
    // One line of text in the current font and text colour; `at` is the
    // reference point chosen by the alignment.
    void text(Point at, std::string_view text, TextAlign align = {}) { drawText(at, text, align); }

protected:
    // Called with the state in force; coordinates logical, as given.
    virtual void drawLine(Point from, Point to) = 0;
    virtual void drawPolyline(std::span<const Point> points) = 0;
    virtual void drawPolygon(std::span<const Point> points) = 0;
    virtual void drawRectangle(const Rect& rect) = 0;
    virtual void drawEllipse(const Rect& rect) = 0;
    virtual void drawRoundedRectangle(const Rect& rect, Size corner) = 0;
    virtual void drawText(Point at, std::string_view text, TextAlign align) = 0;

private:
    CanvasState m_state;
    std::vector<CanvasState> m_saved;
};

// What a view or a page is written as: draw on the canvas, filling a device
// of the given size (pixels of the client area or the page).
using DrawFunction = std::function<void(Canvas&, Size)>;

}  // namespace vanto
