#include "platform/qt/QtCanvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

constexpr double screenDotsPerInch = 96;

QColor toQColor(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

int nearest(double value) {
    return static_cast<int>(std::lround(value));
}

QPolygon devicePolygon(const Mapping& mapping, std::span<const Point> points) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& point : points) {
        const Point device = mapping.toDevice(point);
        polygon.append(QPoint(device.x, device.y));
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
        default:
            return {};
    }
}

Qt::BrushStyle hatchStyle(BrushStyle style) {
    switch (style) {
        case BrushStyle::ForwardDiagonal:
            return Qt::FDiagPattern;
        case BrushStyle::BackwardDiagonal:
            return Qt::BDiagPattern;
        case BrushStyle::DiagonalCross:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

QImage patternImage(const Brush& brush) {
    QImage image(8, 8, QImage::Format_RGB32);
    const QRgb foreground = toQColor(brush.colour).rgb();
    const QRgb background = toQColor(brush.patternBackground).rgb();
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool set = (brush.pattern[static_cast<std::size_t>(row)] >> (7 - column)) & 1;
            image.setPixel(column, row, set ? foreground : background);
        }
    }
    return image;
}

// The geometry a shape is drawn with: with an outline the pen runs along
// the outermost covered pixels, without one the fill covers them.
QRectF shapeGeometry(const Rect& device, bool outlined) {
    const double inset = outlined ? 1 : 0;
    return QRectF(device.left, device.top, std::max(0.0, device.width() - inset),
                  std::max(0.0, device.height() - inset));
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter)
    : QtCanvas(painter, Resolution{static_cast<double>(painter.device()->logicalDpiX()),
                                   static_cast<double>(painter.device()->logicalDpiY())}) {}

QtCanvas::QtCanvas(QPainter& painter, Resolution resolution) : m_painter(painter), m_resolution(resolution) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QPaintEngine* engine = m_painter.paintEngine();
    m_vectorDevice = engine && engine->type() == QPaintEngine::SVG;
}

QtCanvas::~QtCanvas() {
    m_painter.restore();
}

int QtCanvas::patternScale() const {
    return std::max(1, nearest(m_resolution.y / screenDotsPerInch));
}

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
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(requested.weight, 1, 1000)));
    qfont.setItalic(requested.italic);
    qfont.setUnderline(requested.underline);
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferNoHinting);

    // The request names the cell height; Qt sizes fonts by the em, so the
    // face's cell-to-em ratio is measured first.
    const double cellHeight = std::max(1.0, std::abs(requested.height * mapping.yScale()));
    QPaintDevice* device = m_painter.device();
    const double pointsPerPixel = 72.0 / device->logicalDpiY();
    qfont.setPointSizeF(100 * pointsPerPixel);
    const QFontMetricsF probe(qfont, device);
    const double cellPerEm = (probe.ascent() + probe.descent()) / 100;
    qfont.setPointSizeF(cellHeight / (cellPerEm > 0 ? cellPerEm : 1) * pointsPerPixel);

    const QFontMetricsF metrics(qfont, device);
    realised.qfont = qfont;
    realised.ascent = metrics.ascent();
    realised.descent = metrics.descent();
    const double naturalWidth = metrics.averageCharWidth();
    if (requested.width != 0 && naturalWidth > 0) {
        realised.stretch = std::abs(requested.width * mapping.xScale()) / naturalWidth;
    }
    realised.averageCharacterWidth = naturalWidth * realised.stretch;
    m_font = realised;
    return *m_font;
}

FontMetrics QtCanvas::fontMetrics() const {
    const RealisedFont& realised = realisedFont();
    const double yScale = std::abs(mapping().yScale());
    FontMetrics metrics;
    metrics.height = nearest((realised.ascent + realised.descent) / yScale);
    metrics.ascent = nearest(realised.ascent / yScale);
    metrics.descent = metrics.height - metrics.ascent;
    metrics.averageCharacterWidth = nearest(realised.averageCharacterWidth / std::abs(mapping().xScale()));
    return metrics;
}

Size QtCanvas::textExtent(std::string_view text) const {
    const RealisedFont& realised = realisedFont();
    const QFontMetricsF metrics(realised.qfont, m_painter.device());
    const double width =
        metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return {nearest(width * realised.stretch / std::abs(mapping().xScale())), fontMetrics().height};
}

QString QtCanvas::resolvedFamily() const {
    return QFontInfo(realisedFont().qfont).family();
}

void QtCanvas::applyClip() {
    const std::optional<Rect>& clip = state().clip;
    if (m_clipApplied && m_appliedClip == clip) {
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

QPen QtCanvas::devicePen() const {
    const Pen& current = pen();
    if (current.style == PenStyle::Null) {
        return QPen(Qt::NoPen);
    }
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
        if (width == 0) {
            for (qreal& length : pattern) {
                length *= patternScale();
            }
        }
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setDashPattern(pattern);
    }
    return qpen;
}

void QtCanvas::fill(const QPainterPath& path) {
    const Brush& current = brush();
    if (current.style == BrushStyle::Null) {
        return;
    }
    const int scale = patternScale();
    QBrush qbrush;
    if (current.style == BrushStyle::Solid) {
        qbrush = QBrush(toQColor(current.colour));
    } else if (current.isHatch()) {
        qbrush = QBrush(toQColor(current.colour), hatchStyle(current.style));
    } else {
        qbrush = QBrush(patternImage(current));
    }
    if (scale > 1 && current.style != BrushStyle::Solid) {
        qbrush.setTransform(QTransform::fromScale(scale, scale));
    }
    m_painter.setBackgroundMode(state().backgroundMode == BackgroundMode::Opaque ? Qt::OpaqueMode
                                                                                 : Qt::TransparentMode);
    m_painter.setBackground(QBrush(toQColor(state().backgroundColour)));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(qbrush);
    m_painter.drawPath(path);
}

void QtCanvas::outline(const QPainterPath& path) {
    if (pen().style == PenStyle::Null) {
        return;
    }
    m_painter.setBackgroundMode(state().backgroundMode == BackgroundMode::Opaque ? Qt::OpaqueMode
                                                                                 : Qt::TransparentMode);
    m_painter.setBackground(QBrush(toQColor(state().backgroundColour)));
    m_painter.setPen(devicePen());
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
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
    path.addPolygon(QPolygonF(devicePolygon(mapping(), points)));
    applyClip();
    outline(path);
}

void QtCanvas::drawPolygon(std::span<const Point> points) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(devicePolygon(mapping(), points)));
    path.closeSubpath();
    applyClip();
    fill(path);
    outline(path);
}

void QtCanvas::drawRectangle(const Rect& rect) {
    const bool outlined = pen().style != PenStyle::Null;
    QPainterPath path;
    path.addRect(shapeGeometry(mapping().toDevice(rect), outlined));
    applyClip();
    fill(path);
    outline(path);
}

void QtCanvas::drawEllipse(const Rect& rect) {
    const bool outlined = pen().style != PenStyle::Null;
    QPainterPath path;
    path.addEllipse(shapeGeometry(mapping().toDevice(rect), outlined));
    applyClip();
    fill(path);
    outline(path);
}

void QtCanvas::drawRoundedRectangle(const Rect& rect, Size corner) {
    const bool outlined = pen().style != PenStyle::Null;
    const double radiusX = std::abs(corner.width * mapping().xScale()) / 2;
    const double radiusY = std::abs(corner.height * mapping().yScale()) / 2;
    QPainterPath path;
    path.addRoundedRect(shapeGeometry(mapping().toDevice(rect), outlined), radiusX, radiusY);
    applyClip();
    fill(path);
    outline(path);
}

void QtCanvas::drawText(Point at, std::string_view text, TextAlign align) {
    const RealisedFont& realised = realisedFont();
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetricsF metrics(realised.qfont, m_painter.device());
    const double width = metrics.horizontalAdvance(string) * realised.stretch;
    const Point anchor = mapping().toDevice(at);

    double left = anchor.x;
    if (align.horizontal == HorizontalAlign::Centre) {
        left -= width / 2;
    } else if (align.horizontal == HorizontalAlign::Right) {
        left -= width;
    }
    double baseline = anchor.y;
    if (align.vertical == VerticalAlign::Top) {
        baseline += realised.ascent;
    } else if (align.vertical == VerticalAlign::Bottom) {
        baseline -= realised.descent;
    }

    applyClip();
    m_painter.save();
    m_painter.translate(left, baseline);
    m_painter.scale(realised.stretch, 1);
    m_painter.setFont(realised.qfont);
    m_painter.setPen(toQColor(state().textColour));
    m_painter.setBackgroundMode(state().backgroundMode == BackgroundMode::Opaque ? Qt::OpaqueMode
                                                                                 : Qt::TransparentMode);
    m_painter.setBackground(QBrush(toQColor(state().backgroundColour)));
    m_painter.drawText(QPointF(0, 0), string);
    m_painter.restore();
}

}  // namespace vanto
