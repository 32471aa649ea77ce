#include "platform/qt/PrinterChoice.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace vanto {

bool choosePrinter(QPrinter& printer, const QString& pdfFile, const std::function<bool(QPrinter&)>& choose,
                   QWidget* parent) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer here: a PDF file always can be made.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    }
    if (choose) {
        return choose(printer);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Print");
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vanto
