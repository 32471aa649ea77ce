/*
 * Implements the state changes and argument checks shared by the surfaces, and passes the drawing
 * itself to the virtual draw functions.
 */
#include "graphics/Canvas.h"

namespace vanto {

bool Canvas::setMapping(const Mapping& mapping) {
    if (!mapping.isValid()) {
        return false;
    }
    m_state.mapping = mapping;
    return true;
}

void Canvas::setClipRect(const Rect& logical) {
    // Converted once, now; a mapping set later leaves this clip where it is.
    m_state.clip = m_state.mapping.toDevice(logical);
}

void Canvas::setDeviceClipRect(const Rect& device) {
    m_state.clip = device.normalized();
}

bool Canvas::restore() {
    if (m_saved.empty()) {
        return false;
    }
    m_state = m_saved.back();
    m_saved.pop_back();
    return true;
}

void Canvas::lineTo(Point point) {
    // Drawn before the position moves, since the line starts at the old one.
    drawLine(m_state.position, point);
    m_state.position = point;
}

void Canvas::polyline(std::span<const Point> points) {
    if (points.size() >= 2) {
        drawPolyline(points);
    }
}

void Canvas::polygon(std::span<const Point> points) {
    if (points.size() >= 2) {
        drawPolygon(points);
    }
}

}  // namespace vanto
