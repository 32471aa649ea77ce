/*
 * Maps shapes to device pixels and builds painter paths from them, which are clipped, filled and
 * then outlined, so that the pen lies over the fill. Filling and stroking depend on the paint
 * engine: SVG gets clips and hatches worked out as geometry, raster devices get rectangles copied
 * from ready tiles, and other cases use a tiled brush. Measuring and drawing text share one
 * realised font, rebuilt when the font or a scale of the mapping changes. The painter's state is
 * saved on construction and restored on destruction; in between, the canvas remembers the clip it
 * last set.
 */
#include "platform/qt/QtCanvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

constexpr double screenDotsPerInch = 96;
// Hatches and patterns repeat every 8 pixels on a screen.
constexpr int patternCell = 8;

QColor toQColor(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int nearest(double value) {
    return static_cast<int>(std::lround(value));
}

// The % operator keeps the sign of the dividend: -3 % 8 is -3, which becomes 5 here. Positions
// left of or above the origin so keep the same tile phase as the others.
int positiveModulo(int value, int modulus) {
    const int remainder = value % modulus;
    return remainder < 0 ? remainder + modulus : remainder;
}

// Rounds down below zero too: -3 with step 8 gives -8, where an integer division would give 0 and
// miss a hatch line.
int floorToMultiple(double value, int step) {
    return static_cast<int>(std::floor(value / step)) * step;
}

QPolygonF devicePolygon(const Mapping& mapping, std::span<const Point> points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& point : points) {
        const Point device = mapping.toDevice(point);
        polygon.append(QPointF(device.x, device.y));
    }
    return polygon;
}

// Dash and gap lengths in pen widths; for a one-pixel pen these are the
// familiar screen dashes.
QList<qreal> dashPattern(PenStyle style) {
    switch (style) {
        case PenStyle::Dash:
            return {18, 6};
        case PenStyle::Dot:
            return {3, 3};
        case PenStyle::DashDot:
            return {9, 6, 3, 6};
        case PenStyle::DashDotDot:
            return {9, 3, 3, 3, 3, 3};
        // An empty list makes devicePen leave the pen solid.
        default:
            return {};
    }
}

// Hatch lines `scale` pixels thick every 8 x scale pixels, aligned to the
// device origin so that neighbouring shapes continue each other's lines.
// Forward lines run down to the right (x - y constant), backward lines up
// to the right (x + y constant).
bool onForwardLine(int x, int y, int scale) {
    // With scale 2 the period is 16: x - y of 0 or 1 lies on the line, 2 to 15 between lines.
    return positiveModulo(x - y, patternCell * scale) < scale;
}
// The added scale shifts the line into the tile's corners: with scale 1, x + y = 7 is on it, so it
// runs from (0, 7) up to (7, 0).
bool onBackwardLine(int x, int y, int scale) {
    return positiveModulo(x + y + scale, patternCell * scale) < scale;
}

// A hatch style other than the two diagonals gets both sets of lines. The tile is one period wide
// and high, so copies join without a seam, and the pixels between the lines stay transparent for
// whatever was painted before.
QImage hatchTile(BrushStyle style, const QColor& colour, int scale) {
    const int size = patternCell * scale;
    QImage tile(size, size, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const QRgb line = colour.rgba();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool forward = style != BrushStyle::BackwardDiagonal && onForwardLine(x, y, scale);
            const bool backward = style != BrushStyle::ForwardDiagonal && onBackwardLine(x, y, scale);
            if (forward || backward) {
                tile.setPixel(x, y, line);
            }
        }
    }
    return tile;
}

// Set bits in the brush colour, clear bits in its pattern background, each
// bit a square of `scale` pixels.
QImage patternTile(const Brush& brush, int scale) {
    const int size = patternCell * scale;
    QImage tile(size, size, QImage::Format_ARGB32_Premultiplied);
    const QRgb foreground = toQColor(brush.colour).rgba();
    const QRgb background = toQColor(brush.patternBackground).rgba();
    for (int y = 0; y < size; ++y) {
        const unsigned row = brush.pattern[static_cast<std::size_t>(y / scale)];
        for (int x = 0; x < size; ++x) {
            // The highest bit is the leftmost pixel. With scale 2, x of 0 and 1 both read bit 7,
            // and x of 14 and 15 read bit 0.
            const bool set = (row >> (7 - x / scale)) & 1u;
            tile.setPixel(x, y, set ? foreground : background);
        }
    }
    return tile;
}

// The hatch lines over `bounds` as filled strips, the same pixels the tile
// gives.
QPainterPath hatchGeometry(BrushStyle style, const QRectF& bounds, int scale) {
    const int period = patternCell * scale;
    // One pixel more at top and bottom puts the strips' level ends outside the shape; the caller
    // cuts the strips to its area.
    const double top = std::floor(bounds.top()) - 1;
    const double bottom = std::ceil(bounds.bottom()) + 1;
    QPainterPath strips;
    // Crossing strips overlap. Their corners are listed in the same turning direction, so the
    // windings add up and the crossings are filled; an odd-even fill would leave holes there.
    strips.setFillRule(Qt::WindingFill);
    if (style != BrushStyle::BackwardDiagonal) {
        // Here c is the x - y of a strip's left edge. It runs from the smallest value in the box,
        // at the lower left corner, to the largest, at the upper right, so the corners are hatched
        // as well.
        for (int c = floorToMultiple(bounds.left() - bottom, period); c <= bounds.right() - top;
             c += period) {
            strips.addPolygon(QPolygonF({{c + top, top},
                                         {c + scale + top, top},
                                         {c + scale + bottom, bottom},
                                         {c + bottom, bottom}}));
            strips.closeSubpath();
        }
    }
    if (style != BrushStyle::ForwardDiagonal) {
        // x + y + scale within [c, c + scale) for c a multiple of the period.
        for (int c = floorToMultiple(bounds.left() + top, period); c <= bounds.right() + bottom + scale;
             c += period) {
            strips.addPolygon(QPolygonF({{c - scale - top, top},
                                         {c - top, top},
                                         {c - bottom, bottom},
                                         {c - scale - bottom, bottom}}));
            strips.closeSubpath();
        }
    }
    return strips;
}

// The geometry a shape is drawn with: with an outline the pen runs along
// the outermost covered pixels, without one the fill covers them.
QRectF shapeGeometry(const Rect& device, bool outlined) {
    // The limit at 0 keeps an empty rectangle from getting a negative size once the pen's pixel is
    // taken off.
    const double inset = outlined ? 1 : 0;
    return QRectF(device.left, device.top, std::max(0.0, device.width() - inset),
                  std::max(0.0, device.height() - inset));
}

QPainterPath rectanglePath(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter)
    : QtCanvas(painter, Resolution{static_cast<double>(painter.device()->logicalDpiX()),
                                   static_cast<double>(painter.device()->logicalDpiY())}) {}

QtCanvas::QtCanvas(QPainter& painter, Resolution resolution) : m_painter(painter), m_resolution(resolution) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    const QPaintEngine* engine = m_painter.paintEngine();
    // Without an engine both flags stay false, and shapes take the general route through the
    // painter.
    m_geometricDevice = engine && engine->type() == QPaintEngine::SVG;
    m_rasterDevice = engine && engine->type() == QPaintEngine::Raster;
}

// Saved painter states form a stack, so canvases on the same painter must end in the reverse order
// of their construction.
QtCanvas::~QtCanvas() {
    m_painter.restore();
}

// At 600 dpi, 600 / 96 = 6.25 gives 6 device pixels for one screen pixel. The result is at least
// 1, so the tile period used as a divisor is never zero.
int QtCanvas::patternScale() const {
    return std::max(1, nearest(m_resolution.y / screenDotsPerInch));
}

bool QtCanvas::opaque() const {
    return state().backgroundMode == BackgroundMode::Opaque;
}

// Returns the cached font while the request and both scales are unchanged. The reference points
// into m_font, so a later call with another font or scale overwrites what it refers to.
const QtCanvas::RealisedFont& QtCanvas::realisedFont() const {
    const Font& requested = font();
    const Mapping& mapping = this->mapping();
    if (m_font && m_font->font == requested && m_font->xScale == mapping.xScale() &&
        m_font->yScale == mapping.yScale()) {
        return *m_font;
    }
    RealisedFont realised;
    realised.font = requested;
    realised.xScale = mapping.xScale();
    realised.yScale = mapping.yScale();

    QFont qfont(QString::fromStdString(requested.faceName));
    // Qt accepts weights from 1 to 1000, so a request of 0 becomes 1.
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(requested.weight, 1, 1000)));
    qfont.setItalic(requested.italic);
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferNoHinting);

    // The request names the cell height; Qt sizes fonts by the em, so the
    // face's cell-to-em ratio is measured first.
    const double cellHeight = std::max(1.0, std::abs(requested.height * mapping.yScale()));
    QPaintDevice* device = m_painter.device();
    // Qt turns points into pixels by the device's own logical resolution, which may differ from
    // the one given to the constructor, so the device is asked here.
    const double pointsPerPixel = 72.0 / device->logicalDpiY();
    // The probe uses an em of 100 pixels. If its ascent and descent add up to 115, the cell is
    // 1.15 em, and a cell of 23 pixels needs an em of 20 pixels, which is 15 points at 96 dpi.
    qfont.setPointSizeF(100 * pointsPerPixel);
    const QFontMetricsF probe(qfont, device);
    const double cellPerEm = (probe.ascent() + probe.descent()) / 100;
    qfont.setPointSizeF(cellHeight / (cellPerEm > 0 ? cellPerEm : 1) * pointsPerPixel);

    const QFontMetricsF metrics(qfont, device);
    realised.qfont = qfont;
    realised.metrics = metrics;
    realised.ascent = metrics.ascent();
    realised.descent = metrics.descent();
    realised.underlinePosition = metrics.underlinePos();
    realised.lineWidth = std::max(1.0, metrics.lineWidth());
    const double naturalWidth = metrics.averageCharWidth();
    // Width 0 keeps the face's natural proportions. Otherwise a request for 12 device pixels from
    // a face that averages 8 gives a stretch of 1.5, which measuring multiplies in and drawText
    // applies as a horizontal scale.
    if (requested.width != 0 && naturalWidth > 0) {
        realised.stretch = std::abs(requested.width * mapping.xScale()) / naturalWidth;
    }
    realised.averageCharacterWidth = naturalWidth * realised.stretch;
    m_font = realised;
    return *m_font;
}

// Divides device measures by the scales to get back to the caller's units, so neither scale may be
// zero. The sign is dropped because y may point either way.
FontMetrics QtCanvas::fontMetrics() const {
    const RealisedFont& realised = realisedFont();
    const double yScale = std::abs(mapping().yScale());
    FontMetrics metrics;
    metrics.height = nearest((realised.ascent + realised.descent) / yScale);
    metrics.ascent = nearest(realised.ascent / yScale);
    // Taken as the remainder so that ascent and descent add up to the height after rounding: 10.4
    // and 3.4 give height 14, ascent 10 and descent 4, where rounding the descent by itself would
    // give 3.
    metrics.descent = metrics.height - metrics.ascent;
    metrics.averageCharacterWidth = nearest(realised.averageCharacterWidth / std::abs(mapping().xScale()));
    return metrics;
}

// The text is read as UTF-8. The height is that of the font's cell whatever the text, so an empty
// text has width 0 but full height.
Size QtCanvas::textExtent(std::string_view text) const {
    const RealisedFont& realised = realisedFont();
    const double width = realised.metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return {nearest(width * realised.stretch / std::abs(mapping().xScale())), fontMetrics().height};
}

QString QtCanvas::resolvedFamily() const {
    return QFontInfo(realisedFont().qfont).family();
}

// Has to run before painting, and touches the painter only when the clip differs from the last one
// set. m_clipApplied tells the first call from a remembered absence of a clip, as m_appliedClip is
// empty in both cases. A clip set directly on the painter in the meantime goes unnoticed here.
void QtCanvas::applyClip() {
    const std::optional<Rect>& clip = state().clip;
    if (m_geometricDevice || (m_clipApplied && m_appliedClip == clip)) {
        return;
    }
    if (clip) {
        m_painter.setClipRect(QRect(clip->left, clip->top, clip->width(), clip->height()));
    } else {
        m_painter.setClipping(false);
    }
    m_appliedClip = clip;
    m_clipApplied = true;
}

// Returns the area unchanged where the painter clips by itself, so callers need not ask which
// device they have. The result is empty when the clip misses the area.
QPainterPath QtCanvas::clippedByHand(const QPainterPath& area) const {
    const std::optional<Rect>& clip = state().clip;
    if (!m_geometricDevice || !clip) {
        return area;
    }
    return area.intersected(rectanglePath(QRectF(clip->left, clip->top, clip->width(), clip->height())));
}

QPen QtCanvas::devicePen() const {
    const Pen& current = pen();
    // Width 0 is a cosmetic one-pixel pen; its dashes grow with the device
    // resolution so that they look alike on screen and paper.
    const int width =
        current.width == 0 ? 0 : std::max(1, nearest(std::abs(current.width * mapping().xScale())));
    QPen qpen(toQColor(current.colour));
    qpen.setWidth(width);
    qpen.setCosmetic(current.width == 0);
    if (width > 1) {
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    } else {
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setJoinStyle(Qt::MiterJoin);
    }
    QList<qreal> pattern = dashPattern(current.style);
    if (!pattern.isEmpty()) {
        // Qt counts dashes in pen widths, so wider pens scale them by themselves. A cosmetic pen
        // counts single pixels: at 600 dpi the dots of 3 on and 3 off have to become 18 and 18.
        if (width == 0) {
            for (qreal& length : pattern) {
                length *= patternScale();
            }
        }
        // A round cap adds half a pen width to each end of a dash and would shrink a gap of 3
        // widths to 2. Wide dashed pens therefore return to flat caps but keep their round joins.
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setDashPattern(pattern);
    }
    return qpen;
}

void QtCanvas::paintShape(const QPainterPath& shape, const std::optional<QRect>& pixels) {
    applyClip();
    fill(shape, pixels);
    outline(shape);
}

void QtCanvas::fillSolid(const QPainterPath& area, const QColor& colour) {
    if (!area.isEmpty()) {
        m_painter.fillPath(area, colour);
    }
}

void QtCanvas::fill(const QPainterPath& shape, const std::optional<QRect>& pixels) {
    const Brush& current = brush();
    if (current.style == BrushStyle::Null) {
        return;
    }
    const QPainterPath area = clippedByHand(shape);
    if (area.isEmpty()) {
        return;
    }
    if (current.style == BrushStyle::Solid) {
        fillSolid(area, toQColor(current.colour));
        return;
    }
    // Hatch tiles are transparent between the lines, so an opaque background must be laid down
    // first. Patterns carry their own background colour and need none.
    if (current.isHatch() && opaque()) {
        fillSolid(area, toQColor(state().backgroundColour));
    }
    if (m_geometricDevice && current.isHatch()) {
        const QPainterPath lines = hatchGeometry(current.style, area.boundingRect(), patternScale());
        fillSolid(lines.intersected(area), toQColor(current.colour));
    } else if (m_geometricDevice) {
        // As a picture of the filled area: vector output has no repeating fills.
        const QRect bounds = area.boundingRect().toAlignedRect();
        QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // The shift moves the brush together with the area, so the pattern in the picture stays
        // aligned to the device origin and not to the picture's corner.
        painter.translate(-bounds.topLeft());
        painter.fillPath(area, tiledBrush(current));
        painter.end();
        m_painter.drawImage(bounds.topLeft(), picture);
    } else if (m_rasterDevice && pixels) {
        fillByTiles(*pixels, current);
    } else {
        m_painter.fillPath(area, tiledBrush(current));
    }
}

// Finds the brush among at most 8 kept entries; a ninth replaces the one made first, however
// recently it was used. The scale is no part of the key, since the resolution is fixed at
// construction. Adding or removing an entry can move the others, so a returned reference holds
// only until the next call that makes tiles.
QtCanvas::Tiles& QtCanvas::tilesFor(const Brush& brush) {
    for (Tiles& tiles : m_tiles) {
        if (tiles.brush == brush) {
            return tiles;
        }
    }
    if (m_tiles.size() >= 8) {
        m_tiles.erase(m_tiles.begin());
    }
    const int scale = patternScale();
    const QImage tile =
        brush.isHatch() ? hatchTile(brush.style, toQColor(brush.colour), scale) : patternTile(brush, scale);
    return m_tiles.emplace_back(Tiles{brush, QBrush(tile), QImage()});
}

void QtCanvas::fillByTiles(QRect pixels, const Brush& brush) {
    // Cutting to the device spares the loop below the blocks nobody would see. Only under an
    // identity transform are these coordinates the device's own pixels; otherwise the cut could
    // remove visible parts.
    if (m_painter.transform().isIdentity()) {
        pixels &= QRect(0, 0, m_painter.device()->width(), m_painter.device()->height());
    }
    if (const std::optional<Rect>& clip = state().clip) {
        pixels &= QRect(clip->left, clip->top, clip->width(), clip->height());
    }
    if (pixels.isEmpty()) {
        return;
    }
    constexpr int block = 256;
    const int period = patternCell * patternScale();
    Tiles& tiles = tilesFor(brush);
    if (tiles.sheet.isNull()) {
        // One period larger than a block, so that a full block can be cut at any phase: with scale
        // 1 the sheet is 264 pixels wide, and a cut from phase 7 ends at 263.
        tiles.sheet = QImage(block + period, block + period, QImage::Format_ARGB32_Premultiplied);
        // A new image starts with undefined pixels, and hatch tiles paint only their lines, so the
        // sheet is cleared first.
        tiles.sheet.fill(Qt::transparent);
        QPainter sheet(&tiles.sheet);
        sheet.fillRect(tiles.sheet.rect(), tiles.tiled);
    }
    // Each block is cut from the sheet at the device position's phase, so
    // the tiles stay aligned to the device origin.
    for (int y = pixels.top(); y <= pixels.bottom(); y += block) {
        for (int x = pixels.left(); x <= pixels.right(); x += block) {
            // QRect::right() is the last pixel inside, hence the + 1: pixels 0 to 299 are drawn as
            // blocks of 256 and 44.
            const int width = std::min(block, pixels.right() + 1 - x);
            const int height = std::min(block, pixels.bottom() + 1 - y);
            m_painter.drawImage(QPoint(x, y), tiles.sheet,
                                QRect(positiveModulo(x, period), positiveModulo(y, period), width, height));
        }
    }
}

void QtCanvas::stroke(const QPainterPath& path, const QPen& qpen) {
    if (m_geometricDevice && state().clip) {
        // The line is turned into the area its pen would cover, dashes included, which can then be
        // cut to the clip and filled. A cosmetic pen's width of 0 would cover nothing, so it
        // counts as 1.
        QPainterPathStroker stroker(qpen);
        stroker.setWidth(std::max(1.0, qpen.widthF()));
        fillSolid(clippedByHand(stroker.createStroke(path)), qpen.color());
    } else {
        m_painter.strokePath(path, qpen);
    }
}

void QtCanvas::outline(const QPainterPath& path) {
    if (pen().style == PenStyle::Null) {
        return;
    }
    const QPen qpen = devicePen();
    // Setting a dash pattern in devicePen changes the pen's style to CustomDashLine, which marks
    // dashed pens here. The whole line is first drawn solid in the background colour, and the
    // dashes then go over it, leaving that colour in the gaps.
    if (opaque() && qpen.style() == Qt::CustomDashLine) {
        QPen gaps = qpen;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(toQColor(state().backgroundColour));
        stroke(path, gaps);
    }
    stroke(path, qpen);
}

void QtCanvas::drawLine(Point from, Point to) {
    const Point a = mapping().toDevice(from);
    const Point b = mapping().toDevice(to);
    QPainterPath path(QPointF(a.x, a.y));
    path.lineTo(b.x, b.y);
    applyClip();
    outline(path);
}

void QtCanvas::drawPolyline(std::span<const Point> points) {
    QPainterPath path;
    path.addPolygon(devicePolygon(mapping(), points));
    applyClip();
    outline(path);
}

void QtCanvas::drawPolygon(std::span<const Point> points) {
    QPainterPath path;
    // Areas enclosed twice stay empty: a five-pointed star drawn in one stroke keeps a hollow
    // centre.
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(devicePolygon(mapping(), points));
    path.closeSubpath();
    paintShape(path);
}

void QtCanvas::drawRectangle(const Rect& rect) {
    const Rect device = mapping().toDevice(rect);
    const bool outlined = pen().style != PenStyle::Null;
    // With an outline the fill reaches up to the pen on the far edges.
    const int inset = outlined ? 1 : 0;
    // A rectangle 10 pixels wide from x = 5 is filled over 5 to 13 when outlined, and the pen
    // takes 14. Without an outline the fill covers 5 to 14.
    const QRect pixels(device.left, device.top, device.width() - inset, device.height() - inset);
    paintShape(rectanglePath(shapeGeometry(device, outlined)), pixels);
}

void QtCanvas::drawEllipse(const Rect& rect) {
    QPainterPath path;
    path.addEllipse(shapeGeometry(mapping().toDevice(rect), pen().style != PenStyle::Null));
    paintShape(path);
}

void QtCanvas::drawRoundedRectangle(const Rect& rect, Size corner) {
    // The corner gives the full width and height of the rounding ellipse, while Qt wants radii: a
    // corner width of 8 at scale 3 gives a radius of 12.
    const double radiusX = std::abs(corner.width * mapping().xScale()) / 2;
    const double radiusY = std::abs(corner.height * mapping().yScale()) / 2;
    QPainterPath path;
    path.addRoundedRect(shapeGeometry(mapping().toDevice(rect), pen().style != PenStyle::Null), radiusX,
                        radiusY);
    paintShape(path);
}

void QtCanvas::drawText(Point at, std::string_view text, TextAlign align) {
    const RealisedFont& realised = realisedFont();
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const double width = realised.metrics.horizontalAdvance(string) * realised.stretch;
    const Point anchor = mapping().toDevice(at);

    double left = anchor.x;
    if (align.horizontal == HorizontalAlign::Centre) {
        left -= width / 2;
    } else if (align.horizontal == HorizontalAlign::Right) {
        left -= width;
    }
    // Text is drawn from its baseline, and device y grows downwards. For an anchor at y = 100 with
    // ascent 12 and descent 3, Top puts the baseline at 112 and Bottom at 97; other alignments
    // leave it at the anchor.
    double baseline = anchor.y;
    if (align.vertical == VerticalAlign::Top) {
        baseline += realised.ascent;
    } else if (align.vertical == VerticalAlign::Bottom) {
        baseline -= realised.descent;
    }

    applyClip();
    const QRectF cell(left, baseline - realised.ascent, width, realised.ascent + realised.descent);
    if (opaque()) {
        fillSolid(clippedByHand(rectanglePath(cell)), toQColor(state().backgroundColour));
    }
    const QColor colour = toQColor(state().textColour);
    const std::optional<Rect>& clip = state().clip;
    const QRectF clipRect = clip ? QRectF(clip->left, clip->top, clip->width(), clip->height()) : QRectF();
    // Text whose cell lies wholly inside the clip is drawn as ordinary text below, and text wholly
    // outside is left out.
    if (m_geometricDevice && clip && !clipRect.contains(cell)) {
        // Partly clipped text on a device that cannot clip: cut outlines.
        if (clipRect.intersects(cell)) {
            QPainterPath glyphs;
            glyphs.addText(0, 0, realised.qfont, string);
            // Stretches the glyphs from their start and then moves them to the baseline, matching
            // the translate and scale of the other branch.
            fillSolid(clippedByHand(QTransform(realised.stretch, 0, 0, 1, left, baseline).map(glyphs)),
                      colour);
        }
    } else {
        m_painter.save();
        // The scale must come after the translation: the later call acts on the text first, so the
        // glyphs are stretched about their own start and the position itself is not.
        m_painter.translate(left, baseline);
        m_painter.scale(realised.stretch, 1);
        m_painter.setFont(realised.qfont);
        m_painter.setPen(colour);
        m_painter.drawText(QPointF(0, 0), string);
        m_painter.restore();
    }
    // The font passed to Qt never has its underline set; the line is a filled strip here, as wide
    // as the stretched text and cut by the same clip.
    if (realised.font.underline) {
        const QRectF underline(left, baseline + realised.underlinePosition, width, realised.lineWidth);
        fillSolid(clippedByHand(rectanglePath(underline)), colour);
    }
}

}  // namespace vanto
