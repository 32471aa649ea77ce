#pragma once
// A Canvas that draws nothing and keeps every drawing call as an entry of a
// display list, with the logical coordinates given and the whole state in
// force. Tests assert what is drawn where with it; views that draw once and
// show many times keep a display list and replay it.
//
// Font metrics are fixed by a simple model (so text extents in tests are
// predictable), or taken from a reference canvas, so that a layout recorded
// for a device measures its text like that device.

#include <string>
#include <string_view>
#include <vector>

#include "graphics/Canvas.h"

namespace vanto {

enum class DrawKind { Line, Polyline, Polygon, Rectangle, Ellipse, RoundedRectangle, Text };

struct DrawEntry {
    DrawKind kind = DrawKind::Line;
    // Logical, as given: a line's two ends, a shape's two corners, the
    // points of a polyline or polygon, a text's reference point.
    std::vector<Point> points;
    Size corner;       // rounded rectangle only
    std::string text;  // text only
    TextAlign align;   // text only
    CanvasState state;

    // The points as the mapping of this entry puts them on the device.
    std::vector<Point> devicePoints() const;
    // Two-corner entries: the covered device rectangle, normalized.
    Rect deviceRect() const;

    friend bool operator==(const DrawEntry&, const DrawEntry&) = default;
};

// Metrics of the fixed model, as multiples of the font height (all results
// rounded to whole logical units). A font with a width of its own uses that
// width as its average character width. Every character, counted as a UTF-8
// code point, advances by the average width.
struct FixedFontMetrics {
    double heightPerFontHeight = 1.0;
    double ascentPerHeight = 0.8;
    double widthPerFontHeight = 0.5;
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(FixedFontMetrics metrics = {}, Resolution resolution = {});
    // Metrics and resolution come from `reference` (not null), which must
    // outlive this canvas; its state is overwritten while measuring.
    explicit RecordingCanvas(Canvas* reference);

    Resolution dotsPerInch() const override;
    FontMetrics fontMetrics() const override;
    Size textExtent(std::string_view text) const override;

    const std::vector<DrawEntry>& entries() const { return m_entries; }
    void clearEntries() { m_entries.clear(); }
    std::vector<const DrawEntry*> entriesOfKind(DrawKind kind) const;
    // Every text drawn, in drawing order.
    std::vector<std::string> texts() const;
    // The first text entry with exactly this text, or nullptr.
    const DrawEntry* findText(std::string_view text) const;
    // Text entries whose text contains the fragment.
    std::vector<const DrawEntry*> findTextsContaining(std::string_view fragment) const;

    // Draws the display list onto another canvas, each entry with its own
    // state; the target's state afterwards is that of the last entry.
    void replay(Canvas& target) const;

protected:
    void drawLine(Point from, Point to) override;
    void drawPolyline(std::span<const Point> points) override;
    void drawPolygon(std::span<const Point> points) override;
    void drawRectangle(const Rect& rect) override;
    void drawEllipse(const Rect& rect) override;
    void drawRoundedRectangle(const Rect& rect, Size corner) override;
    void drawText(Point at, std::string_view text, TextAlign align) override;

private:
    DrawEntry& add(DrawKind kind, std::vector<Point> points);

    FixedFontMetrics m_metrics;
    Resolution m_resolution;
    Canvas* m_reference = nullptr;
    std::vector<DrawEntry> m_entries;
};

}  // namespace vanto
