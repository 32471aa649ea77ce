/*
 * Runs a whole print job through one painter, laying a fresh canvas over it for each page.
 */
#include "platform/qt/PrintPages.h"

#include <QPainter>
#include <algorithm>

#include "platform/qt/QtCanvas.h"

namespace vanto {

Size printerSheet(const QPrinter& printer) {
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // Tenths of a millimetre, rounded: 210 mm gives 2100.
    return {static_cast<int>(paper.width() * 10 + 0.5), static_cast<int>(paper.height() * 10 + 0.5)};
}

bool printPages(QPrinter& printer, int pageCount, const PageDrawFunction& draw) {
    printer.setFullPage(true);
    const Size sheet = printerSheet(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRect device = printer.pageLayout().fullRectPixels(printer.resolution());
    int first = 1;
    int last = pageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        // With 5 pages, a chosen range of 4 to 9 prints 4 and 5.
        last = std::min(pageCount, std::max(first, printer.toPage()));
    }
    for (int page = first; page <= last; ++page) {
        // The painter begins on the first sheet, so only later pages ask for one. The previous
        // canvas has restored the painter by then.
        if (page > first && !printer.newPage()) {
            painter.end();
            return false;
        }
        QtCanvas canvas(painter);
        draw(canvas, {device.width(), device.height()}, sheet, page);
    }
    return painter.end();
}

}  // namespace vanto
