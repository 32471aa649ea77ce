/*
 * Connects a window to its area's activation signal and tells it whether its own sub-window is the
 * active one.
 */
#include "platform/qt/SubWindowActivation.h"

#include <QMdiSubWindow>
#include <utility>

namespace vanto {

void followSubWindowActivation(QWidget& window, QPointer<QMdiArea>& watchedArea,
                               std::function<void(bool)> activated) {
    auto* subWindow = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    QMdiArea* area = subWindow ? subWindow->mdiArea() : nullptr;
    // Returning for the area already watched keeps repeated calls from stacking connections, which
    // would report each change several times.
    if (!area || area == watchedArea) {
        return;
    }
    watchedArea = area;
    QObject::connect(area, &QMdiArea::subWindowActivated, &window,
                     [subWindow, activated = std::move(activated)](QMdiSubWindow* now) {
                         if (now) {
                             activated(now == subWindow);
                         }
                     });
}

}  // namespace vanto
