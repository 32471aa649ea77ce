#pragma once
// A Canvas that paints through a QPainter, on whatever the painter paints:
// a widget, a QImage, a QPrinter, a QPdfWriter or a QSvgGenerator.
//
// The mapping is applied here, point by point, to whole device pixels of
// the painter's coordinate system; the painter itself keeps its own
// transform. So pens of width 0 stay one pixel wide and text stays upright
// whichever way y points. Shapes are drawn without antialiasing, like the
// one-pixel lines and hatches of the plots they show; text is smoothed.
//
// Fonts are looked up by face name through fontconfig ("Arial" and "Times
// New Roman" resolve to their metric-compatible Liberation faces). Hatches,
// patterns and the dashes of one-pixel pens keep the size they have on a
// 96 dpi screen on finer devices. The opaque background (behind hatches,
// dashes and text) is painted here rather than left to the paint engine, so
// that every device shows it alike; SVG output, which knows neither clipping
// nor pattern fills, gets both as plain geometry.

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <optional>
#include <vector>

#include "graphics/Canvas.h"

class QPainter;
class QPainterPath;
class QPen;

namespace vanto {

class QtCanvas : public Canvas {
public:
    // The painter must be active and outlive the canvas. The resolution
    // defaults to the painter's device's logical resolution.
    explicit QtCanvas(QPainter& painter);
    QtCanvas(QPainter& painter, Resolution resolution);
    ~QtCanvas() override;

    Resolution dotsPerInch() const override { return m_resolution; }
    FontMetrics fontMetrics() const override;
    Size textExtent(std::string_view text) const override;

    // The face the current font resolved to, for tests and font choosers.
    QString resolvedFamily() const;

protected:
    void drawLine(Point from, Point to) override;
    void drawPolyline(std::span<const Point> points) override;
    void drawPolygon(std::span<const Point> points) override;
    void drawRectangle(const Rect& rect) override;
    void drawEllipse(const Rect& rect) override;
    void drawRoundedRectangle(const Rect& rect, Size corner) override;
    void drawText(Point at, std::string_view text, TextAlign align) override;

private:
    // A font as Qt realises it for the current font and mapping; device units.
    struct RealisedFont {
        Font font;
        double xScale = 0;
        double yScale = 0;
        QFont qfont;
        QFontMetricsF metrics{QFont()};
        double stretch = 1;  // horizontal scale applied when drawing, for a requested width
        double ascent = 0;
        double descent = 0;
        double averageCharacterWidth = 0;
        double underlinePosition = 0;  // below the baseline
        double lineWidth = 0;
    };

    const RealisedFont& realisedFont() const;
    void applyClip();
    bool opaque() const;
    QPen devicePen() const;
    // Device path of a shape with its fill and outline; `pixels` is the
    // area the fill covers when the shape is an upright rectangle.
    void paintShape(const QPainterPath& shape, const std::optional<QRect>& pixels = std::nullopt);
    // With the current brush, hatches and patterns included.
    void fill(const QPainterPath& shape, const std::optional<QRect>& pixels);
    // An upright rectangle filled from a ready sheet of tiles: the same
    // pixels as the tiled brush, many times faster on raster devices for the
    // tall narrow columns plots are made of.
    void fillByTiles(QRect pixels, const Brush& brush);
    void fillSolid(const QPainterPath& area, const QColor& colour);
    void outline(const QPainterPath& path);
    void stroke(const QPainterPath& path, const QPen& qpen);
    // The clip as geometry, for devices that cannot clip.
    QPainterPath clippedByHand(const QPainterPath& area) const;
    int patternScale() const;
    // The tiled brush of a hatch or pattern and its sheet, kept for the few
    // brushes a drawing alternates between.
    struct Tiles {
        Brush brush;
        QBrush tiled;
        QImage sheet;  // made when first needed
    };
    Tiles& tilesFor(const Brush& brush);
    const QBrush& tiledBrush(const Brush& brush) { return tilesFor(brush).tiled; }

    QPainter& m_painter;
    Resolution m_resolution;
    // The device lacks clipping and pattern fills (SVG).
    bool m_geometricDevice = false;
    bool m_rasterDevice = false;
    std::optional<Rect> m_appliedClip;
    bool m_clipApplied = false;
    mutable std::optional<RealisedFont> m_font;
    std::vector<Tiles> m_tiles;
};

}  // namespace vanto
