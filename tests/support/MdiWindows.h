#pragma once
// What a window area holds, for Qt tests of record windows, reports and the
// frame: the windows of one kind, and the deletions that closing them queued.

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <vector>

namespace vanto::testing {

// The area's windows whose widget is a Window, in the order they were opened.
template <typename Window>
std::vector<Window*> windowsIn(const QMdiArea& area) {
    std::vector<Window*> found;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (auto* window = dynamic_cast<Window*>(sub->widget())) {
            found.push_back(window);
        }
    }
    return found;
}

// Closed windows are deleted later; this runs those deletions now.
inline void processDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace vanto::testing
