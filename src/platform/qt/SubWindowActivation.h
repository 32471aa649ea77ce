#pragma once
// A child window of the frame's window area follows which window is active,
// as the frame's menus and buttons are the active window's.

#include <QMdiArea>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace vanto {

// Once `window` sits in a sub-window of an area, calls `activated(true)` when
// that sub-window becomes the area's active one and `activated(false)` when
// another does; no active window (the program lost the focus) changes
// nothing. Called each time the window is shown, it connects once per area,
// kept in `watchedArea`; the connection ends with the window.
void followSubWindowActivation(QWidget& window, QPointer<QMdiArea>& watchedArea,
                               std::function<void(bool)> activated);

}  // namespace vanto
