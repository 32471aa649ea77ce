#pragma once
// Choosing where a window's Print goes: a system printer, or a PDF file when
// the system has none.

#include <QPrinter>
#include <QString>
#include <functional>

class QWidget;

namespace vanto {

// Sets `printer` to the PDF file `pdfFile` when no printer is installed, then
// lets `choose` (when set: tests and scripted runs) or the "Print" dialog
// over `parent` pick the printer; false when the choice is cancelled.
bool choosePrinter(QPrinter& printer, const QString& pdfFile, const std::function<bool(QPrinter&)>& choose,
                   QWidget* parent);

}  // namespace vanto
