#pragma once
// Printing drawn pages on a QPrinter: a system printer (through CUPS) or a
// PDF file. Every page is drawn on the whole sheet, since the pages keep
// their own margins.

#include <QPrinter>
#include <functional>

#include "graphics/Canvas.h"

namespace vanto {

// Draws page `page` (from 1) filling `device` pixels that stand for a sheet
// of `sheet` 0.1 mm.
using PageDrawFunction = std::function<void(Canvas& canvas, Size device, Size sheet, int page)>;

// The sheet of the printer's paper in its orientation, in 0.1 mm.
Size printerSheet(const QPrinter& printer);

// Draws pages 1 to `pageCount` on the printer, or the range chosen in its
// print dialog; false when it cannot be drawn on or a page cannot be started.
bool printPages(QPrinter& printer, int pageCount, const PageDrawFunction& draw);

}  // namespace vanto
