/*
 * Shows the printed pages inside the plot window, with small buttons laid over it for paging,
 * orientation and intra-day layout. request() toggles between enter() and leave(); enter() settles
 * the orientation, keeps the sheet in m_sheet and counts the pages, and paint() later draws the
 * current page on that sheet. Orientation and layout buttons go through reopen(), which runs
 * enter() again because the page count may change. print() builds its own job for the chosen
 * printer and shares only the model, the options and m_portrait with the preview.
 */
#include "plot/ui/PlotPrintPreview.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "platform/Prompter.h"
#include "platform/qt/PrintPages.h"
#include "plot/PagePreview.h"
#include "plot/PlotPrintJob.h"

namespace vanto::plot {

namespace {

constexpr int kMostPanels = 5;
constexpr int kMostDays = 7;

// A printer settings object for the current printer: the system's default
// queue, or a PDF file on A4 paper when there is none.
std::unique_ptr<QPrinter> currentPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A printer object can be valid while the system has no default queue, so both are tested.
    if (!printer->isValid() || QPrinterInfo::defaultPrinter().isNull()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
    }
    if (!printer->isValid()) {
        return nullptr;
    }
    return printer;
}

QPushButton* button(QWidget& parent, const char* text, const char* name, QRect place) {
    // The parent widget owns the control and deletes it.
    auto* control = new QPushButton(text, &parent);
    control->setObjectName(name);
    control->setGeometry(place);
    // Clicking a button must not take the keyboard focus from the plot window.
    control->setFocusPolicy(Qt::NoFocus);
    control->hide();
    return control;
}

QLabel* label(QWidget& parent, const char* name, QRect place) {
    auto* control = new QLabel(&parent);
    control->setObjectName(name);
    control->setGeometry(place);
    // The label lies over the painted page, which would otherwise show through behind its text.
    control->setAutoFillBackground(true);
    control->hide();
    return control;
}

// The labels hold at most 9 characters.
QString labelText(const QString& text) {
    return text.left(9);
}

}  // namespace

PlotPrintPreview::PlotPrintPreview(QWidget& window, PlotWindowModel& model, Hooks hooks)
    : QObject(&window), m_window(window), m_model(model), m_hooks(std::move(hooks)) {
    m_pageLabel = label(window, "previewPage", {4, 12, 33, 16});
    m_previous = button(window, "<", "previewPrevious", {4, 31, 33, 24});
    m_next = button(window, ">", "previewNext", {4, 58, 33, 24});
    m_orientation = button(window, "L", "previewOrientation", {4, 85, 33, 24});
    m_panelsLabel = label(window, "previewPanels", {4, 112, 33, 16});
    m_fewerPanels = button(window, "-", "previewFewerPanels", {4, 129, 16, 16});
    m_morePanels = button(window, "+", "previewMorePanels", {20, 129, 16, 16});
    m_daysLabel = label(window, "previewDays", {4, 148, 33, 16});
    m_fewerDays = button(window, "-", "previewFewerDays", {4, 165, 16, 16});
    m_moreDays = button(window, "+", "previewMoreDays", {20, 165, 16, 16});
    connect(m_previous, &QPushButton::clicked, this, &PlotPrintPreview::previousPage);
    connect(m_next, &QPushButton::clicked, this, &PlotPrintPreview::nextPage);
    connect(m_orientation, &QPushButton::clicked, this, &PlotPrintPreview::switchOrientation);
    connect(m_fewerPanels, &QPushButton::clicked, this, [this] { changePanels(-1); });
    connect(m_morePanels, &QPushButton::clicked, this, [this] { changePanels(+1); });
    connect(m_fewerDays, &QPushButton::clicked, this, [this] { changeDays(-1); });
    connect(m_moreDays, &QPushButton::clicked, this, [this] { changeDays(+1); });
}

frame::GlobalOptions& PlotPrintPreview::options() {
    // Returned by reference, so the panel and day buttons change the caller's options directly
    // when it supplies them.
    return m_hooks.options ? *m_hooks.options : m_ownOptions;
}

ViewMode PlotPrintPreview::pageKind() const {
    return m_model.mode();
}

void PlotPrintPreview::takeOrientationFromDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer the present orientation stands.
    if (info.isNull()) {
        return;
    }
    QPrinter printer(info);
    m_portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
}

void PlotPrintPreview::request(int argument) {
    if (m_active) {
        // A preview already open can be closed even when the model is zoomed; zooming only blocks
        // opening.
        leave();
    } else if (!m_model.zoomed()) {
        enter(argument);
    }
}

bool PlotPrintPreview::enter(int argument) {
    m_next->setEnabled(true);
    std::unique_ptr<QPrinter> printer = currentPrinter();
    if (!printer) {
        if (m_hooks.prompter) {
            m_hooks.prompter->message(kNoPrinterSettingsMessage, "", MessageIcon::Exclamation);
        }
        return false;
    }
    // Three cases: a cleared m_keepOrientation turns the page the other way; argument 1 puts the
    // present orientation on the new printer object; otherwise the printer's own setting is
    // adopted. So after a switch to landscape, changing the panels stays landscape, while
    // reopening with argument 0 follows the printer again.
    if (!m_keepOrientation) {
        m_portrait = !m_portrait;
        printer->setPageOrientation(m_portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    } else {
        if (argument == 1) {
            printer->setPageOrientation(m_portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        }
        m_portrait = printer->pageLayout().orientation() == QPageLayout::Portrait;
    }
    // The flip is good for one call; leaving the flag cleared would turn the page at each later
    // opening.
    m_keepOrientation = true;
    m_orientation->setText(m_portrait ? "P" : "L");
    // Must follow the orientation steps, since the sheet is taken from the printer as now set.
    // paint() uses it until the next enter().
    m_sheet = printerSheet(*printer);
    const PlotPrintJob job = makePlotPrintJob(m_model, pageKind(), m_sheet, options());
    // Failing here leaves m_active and the page numbers untouched; reopen() relies on the false
    // result to close the preview.
    if (!job) {
        if (m_hooks.prompter) {
            m_hooks.prompter->message(job.error, "", MessageIcon::Exclamation);
        }
        return false;
    }
    // At least one page is counted, so the label never reads "1:0".
    m_pageCount = std::max(1, job.pages);
    m_active = true;
    // Each entry starts at the first page, as the old page number may not exist in the new layout.
    m_currentPage = 1;
    showPage();
    m_panelsLabel->setText(labelText(QString("P:%1").arg(options().dayPrint.panelsPerPage)));
    m_daysLabel->setText(labelText(QString("D:%1").arg(options().dayPrint.daysPerPanel)));
    m_next->setEnabled(m_pageCount > 1);
    m_previous->setEnabled(false);
    // Panels and days per panel apply only to the intra-day pages, so their controls stay hidden
    // for the other views.
    const bool intraDay = pageKind() == ViewMode::IntraDay;
    for (QWidget* control : std::initializer_list<QWidget*>{m_pageLabel, m_previous, m_next, m_orientation}) {
        control->show();
        control->raise();
    }
    for (QWidget* control : std::initializer_list<QWidget*>{m_panelsLabel, m_fewerPanels, m_morePanels,
                                                            m_daysLabel, m_fewerDays, m_moreDays}) {
        control->setVisible(intraDay);
        control->raise();
    }
    if (m_hooks.entered) {
        m_hooks.entered();
    }
    if (m_hooks.redraw) {
        m_hooks.redraw();
    }
    return true;
}

void PlotPrintPreview::leave() {
    m_previous->setEnabled(true);
    m_next->setEnabled(true);
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_pageLabel, m_previous, m_next, m_orientation, m_panelsLabel,
                                         m_fewerPanels, m_morePanels, m_daysLabel, m_fewerDays, m_moreDays}) {
        control->hide();
    }
    // Cleared before the `left` hook runs, so the hook finds the preview already closed.
    m_active = false;
    m_keepOrientation = true;
    if (m_hooks.left) {
        m_hooks.left();
    }
}

void PlotPrintPreview::showPage() {
    m_pageLabel->setText(labelText(QString("%1:%2").arg(m_currentPage).arg(m_pageCount)));
}

void PlotPrintPreview::previousPage() {
    // The bound is checked here as well as by the button's enabled state, so a direct call cannot
    // go below page 1.
    if (m_currentPage > 1) {
        --m_currentPage;
        showPage();
        m_next->setEnabled(true);
        if (m_hooks.redraw) {
            m_hooks.redraw();
        }
    }
    m_previous->setEnabled(m_currentPage != 1);
}

void PlotPrintPreview::nextPage() {
    if (m_currentPage < m_pageCount) {
        ++m_currentPage;
        showPage();
        m_previous->setEnabled(true);
        if (m_hooks.redraw) {
            m_hooks.redraw();
        }
    }
    // Set even when the page did not move, so the button always matches the position.
    m_next->setEnabled(m_currentPage != m_pageCount);
}

void PlotPrintPreview::reopen(bool keepOrientation, int argument) {
    m_active = false;
    m_keepOrientation = keepOrientation;
    if (!enter(argument)) {
        // The pages do not fit the other way round: back to the window's
        // view, not its controls over it.
        leave();
    }
}

void PlotPrintPreview::switchOrientation() {
    // Passing false makes enter() flip the orientation; the argument is not read on that path.
    reopen(false, 0);
}

void PlotPrintPreview::changePanels(int step) {
    int& panels = options().dayPrint.panelsPerPage;
    // At a limit the value stays put, for example 5 + 1 gives 5, but the preview is still rebuilt
    // and returns to page 1.
    panels = std::clamp(panels + step, 1, kMostPanels);
    reopen(true, 1);
}

void PlotPrintPreview::changeDays(int step) {
    int& days = options().dayPrint.daysPerPanel;
    days = std::clamp(days + step, 1, kMostDays);
    // Argument 1 carries the present orientation over to the new printer object.
    reopen(true, 1);
}

void PlotPrintPreview::paint(Canvas& canvas, Size client) {
    // The job is rebuilt at each paint, so changes to the model or options show without entering
    // again. The page count, however, dates from the last enter().
    const PlotPrintJob job = makePlotPrintJob(m_model, pageKind(), m_sheet, options());
    if (job.drawPreview) {
        job.drawPreview(canvas, client, m_sheet, m_currentPage);
    } else {
        // Settings changed during the preview leave no page to show: an
        // empty sheet rather than whatever the window held before.
        drawPreviewSheet(canvas, client, m_sheet, false);
    }
}

void PlotPrintPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer here: a PDF file always can be made.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The PDF goes beside the record and only the last extension is replaced: /data/r12.a.rec
        // becomes /data/r12.a.pdf.
        const QFileInfo record(QString::fromStdString(m_model.record().filePath));
        printer.setOutputFileName(record.absolutePath() + "/" + record.completeBaseName() + ".pdf");
    }
    // Only a starting value: the dialog may change it, and m_portrait is not updated from the
    // outcome.
    printer.setPageOrientation(m_portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName("vanto");
    bool chosen = false;
    // The hook replaces the dialog entirely and its result counts as the user's answer.
    if (m_hooks.choosePrinter) {
        chosen = m_hooks.choosePrinter(printer);
    } else {
        QPrintDialog dialog(&printer, &m_window);
        dialog.setWindowTitle("Print");
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (!chosen) {
        return;
    }
    // The sheet of the printer chosen, in the orientation chosen there.
    const PlotPrintJob job = makePlotPrintJob(m_model, pageKind(), printerSheet(printer), options());
    if (!job) {
        if (m_hooks.prompter) {
            m_hooks.prompter->message(job.error, "Print", MessageIcon::Exclamation);
        }
        return;
    }
    // Nothing is sent to the printer for an empty job, whereas the preview counts it as one page.
    if (job.pages <= 0) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = printPages(printer, job.pages, job.drawPage);
    // Restored before any message appears, so the message box does not show the wait cursor. Each
    // override needs its own restore, since Qt stacks them.
    QApplication::restoreOverrideCursor();
    if (!printed && m_hooks.prompter) {
        m_hooks.prompter->message("Unable to print the record", "Print", MessageIcon::Exclamation);
    }
}

}  // namespace vanto::plot
