/*
 * Turns each drawing hook into an entry that pairs the given logical points with a copy of the
 * canvas state at that moment. Because every entry carries its own state, it can later be mapped
 * to device pixels, searched, or replayed on another canvas without regard to what was drawn
 * before it. Measuring takes one of two paths: the fixed model computes from the current font,
 * while a reference canvas is first given this canvas's state and then asked.
 */
#include "graphics/RecordingCanvas.h"

#include <cmath>

namespace vanto {

namespace {

int nearest(double value) {
    return static_cast<int>(std::lround(value));
}

// Counts the bytes that begin a UTF-8 sequence, so an accented letter stored as C3 A9 counts once.
// The text is not validated.
std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes 10xxxxxx do not start a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

std::vector<Point> DrawEntry::devicePoints() const {
    std::vector<Point> mapped;
    mapped.reserve(points.size());
    for (const Point& point : points) {
        mapped.push_back(state.mapping.toDevice(point));
    }
    return mapped;
}

// Uses the first two points whatever the kind, so the result is meaningful only for two-corner
// entries. With fewer than two points it is the all-zero rectangle.
Rect DrawEntry::deviceRect() const {
    if (points.size() < 2) {
        return {};
    }
    return state.mapping.toDevice(Rect::fromCorners(points[0], points[1]));
}

RecordingCanvas::RecordingCanvas(FixedFontMetrics metrics, Resolution resolution)
    : m_metrics(metrics), m_resolution(resolution) {}

RecordingCanvas::RecordingCanvas(Canvas* reference) : m_reference(reference) {}

Resolution RecordingCanvas::dotsPerInch() const {
    return m_reference ? m_reference->dotsPerInch() : m_resolution;
}

FontMetrics RecordingCanvas::fontMetrics() const {
    if (m_reference) {
        // The reference measures with whatever font and mapping it holds, so the current state
        // must be handed over before each query.
        m_reference->setState(state());
        return m_reference->fontMetrics();
    }
    // With the default model a font of height 15 gives height 15, ascent 12, descent 3 and average
    // width 8 (7.5 rounded up).
    const Font& current = font();
    FontMetrics metrics;
    metrics.height = nearest(current.height * m_metrics.heightPerFontHeight);
    metrics.ascent = nearest(metrics.height * m_metrics.ascentPerHeight);
    // Taken as the remainder rather than rounded separately, so ascent and descent always add up
    // to the height.
    metrics.descent = metrics.height - metrics.ascent;
    metrics.averageCharacterWidth =
        current.width != 0 ? current.width : nearest(current.height * m_metrics.widthPerFontHeight);
    return metrics;
}

Size RecordingCanvas::textExtent(std::string_view text) const {
    if (m_reference) {
        m_reference->setState(state());
        return m_reference->textExtent(text);
    }
    const FontMetrics metrics = fontMetrics();
    return {static_cast<int>(codePointCount(text)) * metrics.averageCharacterWidth, metrics.height};
}

// The pointers refer into m_entries: recording another entry may reallocate the vector and
// clearEntries destroys the entries, so use them before either happens. The same holds for
// findText and findTextsContaining.
std::vector<const DrawEntry*> RecordingCanvas::entriesOfKind(DrawKind kind) const {
    std::vector<const DrawEntry*> found;
    for (const DrawEntry& entry : m_entries) {
        if (entry.kind == kind) {
            found.push_back(&entry);
        }
    }
    return found;
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> found;
    for (const DrawEntry& entry : m_entries) {
        if (entry.kind == DrawKind::Text) {
            found.push_back(entry.text);
        }
    }
    return found;
}

const DrawEntry* RecordingCanvas::findText(std::string_view text) const {
    for (const DrawEntry& entry : m_entries) {
        if (entry.kind == DrawKind::Text && entry.text == text) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<const DrawEntry*> RecordingCanvas::findTextsContaining(std::string_view fragment) const {
    std::vector<const DrawEntry*> found;
    for (const DrawEntry& entry : m_entries) {
        if (entry.kind == DrawKind::Text && entry.text.find(fragment) != std::string::npos) {
            found.push_back(&entry);
        }
    }
    return found;
}

void RecordingCanvas::replay(Canvas& target) const {
    for (const DrawEntry& entry : m_entries) {
        // Set before the drawing call, since the entry's coordinates only make sense under its own
        // mapping, pen, brush and font.
        target.setState(entry.state);
        switch (entry.kind) {
            case DrawKind::Line:
                target.moveTo(entry.points[0]);
                target.lineTo(entry.points[1]);
                break;
            case DrawKind::Polyline:
                target.polyline(entry.points);
                break;
            case DrawKind::Polygon:
                target.polygon(entry.points);
                break;
            case DrawKind::Rectangle:
                target.rectangle(Rect::fromCorners(entry.points[0], entry.points[1]));
                break;
            case DrawKind::Ellipse:
                target.ellipse(Rect::fromCorners(entry.points[0], entry.points[1]));
                break;
            case DrawKind::RoundedRectangle:
                target.roundedRectangle(Rect::fromCorners(entry.points[0], entry.points[1]), entry.corner);
                break;
            case DrawKind::Text:
                target.text(entry.points[0], entry.text, entry.align);
                break;
        }
    }
}

// Appends an entry stamped with the current state and returns it so the caller can fill in the
// fields particular to its kind. The reference is good only until the next entry is added.
DrawEntry& RecordingCanvas::add(DrawKind kind, std::vector<Point> points) {
    DrawEntry& entry = m_entries.emplace_back();
    entry.kind = kind;
    entry.points = std::move(points);
    entry.state = state();
    return entry;
}

void RecordingCanvas::drawLine(Point from, Point to) {
    add(DrawKind::Line, {from, to});
}

void RecordingCanvas::drawPolyline(std::span<const Point> points) {
    add(DrawKind::Polyline, {points.begin(), points.end()});
}

void RecordingCanvas::drawPolygon(std::span<const Point> points) {
    add(DrawKind::Polygon, {points.begin(), points.end()});
}

void RecordingCanvas::drawRectangle(const Rect& rect) {
    // Corners are kept in the order given, not normalized, so replay passes on the same rectangle.
    add(DrawKind::Rectangle, {{rect.left, rect.top}, {rect.right, rect.bottom}});
}

void RecordingCanvas::drawEllipse(const Rect& rect) {
    add(DrawKind::Ellipse, {{rect.left, rect.top}, {rect.right, rect.bottom}});
}

void RecordingCanvas::drawRoundedRectangle(const Rect& rect, Size corner) {
    add(DrawKind::RoundedRectangle, {{rect.left, rect.top}, {rect.right, rect.bottom}}).corner = corner;
}

void RecordingCanvas::drawText(Point at, std::string_view text, TextAlign align) {
    DrawEntry& entry = add(DrawKind::Text, {at});
    // Copied, because the viewed characters need not outlive the call.
    entry.text = std::string(text);
    entry.align = align;
}

}  // namespace vanto
