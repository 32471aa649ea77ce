/*
 * Shows an analysis report in a scrolling window, prints it and copies it to the clipboard. The
 * first paint records all pages into m_picture and later paints replay it, shifted by the scroll
 * bars; a change in the number of page columns drops the picture, so the next paint records it
 * anew. Printing and copying draw the pages again for their own size instead of using that
 * picture. The frame reaches the window through broadcasts, and m_active decides whether it
 * answers those for printing and copying. Opening a report first closes the earlier ones of the
 * same record.
 */
#include "report/ui/AnalysisReportWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>

#include "analysis/DiscriminantAnalysis.h"
#include "frame/Commands.h"
#include "graphics/RecordingCanvas.h"
#include "platform/Prompter.h"
#include "platform/qt/PrinterChoice.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/Render.h"
#include "platform/qt/SubWindowActivation.h"
#include "report/ReportPages.h"

namespace vanto {

namespace {

namespace command = frame::command;

// Pixels between the pages on screen.
constexpr int kPageGap = 16;

const std::vector<int>& reportSpeedButtonsOff() {
    static const std::vector<int> buttons = {command::PrintPreview, command::AnalysisReport,
                                             command::ShortReport, command::AdjustedPef};
    return buttons;
}

}  // namespace

// The list is built once, on the first call, and activate applies it item by item to the frame's
// menus.
const std::vector<std::pair<int, bool>>& reportWindowMenuItems() {
    static const std::vector<std::pair<int, bool>> items = [] {
        std::vector<std::pair<int, bool>> list = {
            {command::Print, true},           {command::PrintPreview, false},
            {command::AnalysisReport, false}, {command::ShortReport, false},
            {command::AdjustedPef, false},    {command::Save, false},
            {command::SaveAs, false},         {208, false}};
        // The record views and conversions have nothing to act on here.
        for (int command = command::FirstDisplayToggle; command <= command::LastDisplayToggle; ++command) {
            list.emplace_back(command, false);
        }
        for (int command : {command::IncrementalHour, command::DataExport, command::SolarMmmExport,
                            command::InterpretedMmmExport, command::PrologExport, 520}) {
            list.emplace_back(command, false);
        }
        return list;
    }();
    return items;
}

QString analysisReportWindowTitle(const AnalysisReport& report) {
    return QString::fromStdString(analysisReportTitle(report.workEffectIndex, report.complexes));
}

AnalysisReportWindow::AnalysisReportWindow(const PefRecord* record, AnalysisReport report,
                                           ReportWindowServices services, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_record(record),
      m_report(std::move(report)),
      m_services(std::move(services)),
      m_geometry(screenPageGeometry()) {
    // The title must come from m_report, since the parameter has been moved from by now.
    setWindowTitle(analysisReportWindowTitle(m_report));
    // The window owns itself: closing it deletes it, so a pointer kept elsewhere goes stale.
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
    // The starting width holds one column of pages, a gap on both sides and the scroll bar, up to
    // 900 pixels.
    const Size stacked = stackedReportSize(m_report, m_geometry, kPageGap);
    resize(std::min(stacked.width + 2 * kPageGap + verticalScrollBar()->sizeHint().width(), 900), 700);
}

AnalysisReportWindow::~AnalysisReportWindow() {
    // The picture refers to the metrics canvas, which refers to its painter.
    m_picture.reset();
    m_metricsCanvas.reset();
    if (m_metricsPainter) {
        m_metricsPainter->end();
    }
}

int AnalysisReportWindow::pageCount() const {
    return static_cast<int>(reportPages(m_report).size());
}

// Does nothing while a picture exists. setUpScrolling drops only the picture, so the canvas,
// painter and image behind it may still be there and are taken down here in order of dependence.
void AnalysisReportWindow::drawPicture() {
    if (m_picture) {
        return;
    }
    m_picture.reset();
    m_metricsCanvas.reset();
    if (m_metricsPainter) {
        // The painter must end before the next assignment destroys the image it paints on.
        m_metricsPainter->end();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The tiny image only gives the painter a device, so that text can be measured at 96 dpi; the
    // pages themselves go into the picture.
    m_metricsImage = std::make_unique<QImage>(8, 8, QImage::Format_RGB32);
    m_metricsPainter = std::make_unique<QPainter>(m_metricsImage.get());
    m_metricsCanvas = std::make_unique<QtCanvas>(*m_metricsPainter, Resolution{96, 96});
    m_picture = std::make_unique<RecordingCanvas>(m_metricsCanvas.get());
    drawStackedReport(*m_picture, m_report, m_geometry, kPageGap, m_columns);
    // The graphs write their data files as they are drawn; a file that cannot
    // be written leaves the graph as it is.
    if (!m_graphFilesWritten) {
        writeReportGraphFiles(m_report);
        m_graphFilesWritten = true;
    }
    QApplication::restoreOverrideCursor();
}

void AnalysisReportWindow::paintEvent(QPaintEvent*) {
    drawPicture();
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(160, 160, 160));
    // At scroll position 0 the pages start one gap in from the corner; scrolled by 100, they start
    // at 16 - 100 = -84.
    painter.translate(kPageGap - horizontalScrollBar()->value(), kPageGap - verticalScrollBar()->value());
    QtCanvas canvas(painter);
    m_picture->replay(canvas);
}

// Fits the columns and the scroll ranges to the viewport. The picture and the ranges must use the
// same m_columns, or part of the pages could not be reached.
void AnalysisReportWindow::setUpScrolling() {
    // A wide window (maximised, say) shows pages side by side instead of one
    // page beside an empty grey band; the picture is drawn again for it.
    const int columns = reportColumnsFitting(m_report, m_geometry, kPageGap, viewport()->width());
    if (columns != m_columns) {
        m_columns = columns;
        m_picture.reset();
        viewport()->update();
    }
    const Size stacked = stackedReportSize(m_report, m_geometry, kPageGap, m_columns);
    const QSize client = viewport()->size();
    // The range is what the viewport cannot show: pages 3000 high with two gaps of 16 in a client
    // of 700 give 2332. It is 0 when everything fits.
    horizontalScrollBar()->setRange(0, std::max(0, stacked.width + 2 * kPageGap - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setSingleStep(m_geometry.lineHeight);
    verticalScrollBar()->setRange(0, std::max(0, stacked.height + 2 * kPageGap - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(m_geometry.lineHeight);
}

void AnalysisReportWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    setUpScrolling();
}

// Repaints everything instead of shifting pixels, as paintEvent reads the new position from the
// scroll bars.
void AnalysisReportWindow::scrollContentsBy(int, int) {
    viewport()->update();
}

// Placing comes first because it can change the size that setUpScrolling measures.
void AnalysisReportWindow::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    placeInArea();
    setUpScrolling();
    watchArea();
}

// Sizes and moves the frame window once. Without a window area m_placed stays false, so a later
// show inside one still places it; after that, the user's own size and position are kept.
void AnalysisReportWindow::placeInArea() {
    auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = subWindow ? subWindow->mdiArea() : nullptr;
    if (m_placed || !area) {
        return;
    }
    m_placed = true;
    const QSize room = area->viewport()->size();
    const Size stacked = stackedReportSize(m_report, m_geometry, kPageGap);
    // What the frame window adds around this widget, so that the width can be given for the frame
    // window as a whole.
    const int frameWidth = subWindow->width() - width();
    const int width =
        std::min(room.width(), stacked.width + 2 * kPageGap + verticalScrollBar()->sizeHint().width() +
                                   frameWidth + 2 * this->frameWidth() + kPageGap);
    // Nine tenths of the room, at least 200 but never more than the room: 600 gives 540, while 150
    // gives 150.
    const int height = std::max(200, room.height() * 9 / 10);
    subWindow->resize(width, std::min(height, room.height()));
    // Pulls the window back inside the area: in a room 1000 wide, a window 800 wide at x = 300
    // moves to 200.
    subWindow->move(std::max(0, std::min(subWindow->x(), room.width() - subWindow->width())),
                    std::max(0, std::min(subWindow->y(), room.height() - subWindow->height())));
}

// Losing activation only clears m_active; the menus and speed buttons stay as activate left them.
void AnalysisReportWindow::watchArea() {
    followSubWindowActivation(*this, m_watchedArea, [this](bool active) {
        if (active) {
            activate();
        } else {
            deactivate();
        }
    });
}

void AnalysisReportWindow::activate() {
    m_active = true;
    if (m_services.commands) {
        for (const auto& [command, enabled] : reportWindowMenuItems()) {
            m_services.commands->setEnabled(command, enabled);
        }
    }
    if (m_services.setSpeedButtonEnabled) {
        m_services.setSpeedButtonEnabled(command::Print, true);
        m_services.setSpeedButtonEnabled(command::CopyPlot, true);
        for (int command : reportSpeedButtonsOff()) {
            m_services.setSpeedButtonEnabled(command, false);
        }
    }
}

// A close request goes by the record's address alone, and a null record matches no window. Copy
// and print reach every child window, so only the active one answers and the others return NotMe.
long AnalysisReportWindow::onBroadcast(int code, frame::BroadcastArg arg) {
    switch (code) {
        case kCloseRecordReports:
            if (arg.record() != nullptr && arg.record() == m_record) {
                // Qt puts off the deletion until control is back in the event loop, so returning
                // from here is still valid.
                closeReport();
                return kReportClosed;
            }
            return frame::broadcast::NotMe;
        case frame::broadcast::CopyPlot:
            if (m_active) {
                copyPicture();
                return 0;
            }
            return frame::broadcast::NotMe;
        case frame::broadcast::Print:
            if (m_active) {
                print();
                return 0;
            }
            return frame::broadcast::NotMe;
        default:
            return frame::broadcast::NotMe;
    }
}

bool AnalysisReportWindow::printOn(QPrinter& printer) {
    // The pages keep their own margins: draw on the whole sheet.
    printer.setFullPage(true);
    printer.setDocName(windowTitle());
    // The geometry takes tenths of a millimetre, rounded: a sheet 215.9 mm wide gives 2159.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const ReportPageGeometry geometry = paperPageGeometry(
        {static_cast<int>(paper.width() * 10 + 0.5), static_cast<int>(paper.height() * 10 + 0.5)});
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The full sheet in printer pixels, matching the full-page mode set above.
    const QRect device = printer.pageLayout().fullRectPixels(printer.resolution());
    const int count = pageCount();
    for (int page = 0; page < count; ++page) {
        // Starting the painter already opens the first sheet, so a new one is asked for only from
        // the second page on.
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        QtCanvas canvas(painter);
        // Each page is drawn into a picture that is then played on the printer.
        RecordingCanvas picture(&canvas);
        drawReportPage(picture, {0, 0, device.width(), device.height()}, m_report, page, geometry);
        picture.replay(canvas);
    }
    return painter.end();
}

void AnalysisReportWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled dialog ends here without a message; only a failed print is reported.
    if (!choosePrinter(printer, QString::fromStdString(m_report.fileName) + ".report.pdf",
                       m_services.choosePrinter, this)) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = printOn(printer);
    // The cursor is restored before the failure message, which waits for the user.
    QApplication::restoreOverrideCursor();
    if (!printed && m_services.prompter) {
        m_services.prompter->message("Unable to print the report", "Print", MessageIcon::Exclamation);
    }
}

// Draws the pages afresh in one column, so the copy does not depend on the window's width or on a
// paint having happened.
std::unique_ptr<QMimeData> AnalysisReportWindow::pictureMimeData() {
    const Size stacked = stackedReportSize(m_report, m_geometry, kPageGap);
    return renderToMimeData(
        [this](Canvas& canvas, Size) { drawStackedReport(canvas, m_report, m_geometry, kPageGap); },
        RenderSize{stacked, 96});
}

void AnalysisReportWindow::copyPicture() {
    std::unique_ptr<QMimeData> data = pictureMimeData();
    // An empty PNG counts as failure, and the clipboard then keeps what it had.
    if (!data || data->data("image/png").isEmpty()) {
        if (m_services.prompter) {
            m_services.prompter->message("out of memory", "", MessageIcon::None);
        }
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // The clipboard takes ownership of the data, hence the release.
        clipboard->setMimeData(data.release());
    }
}

void AnalysisReportWindow::closeWith(QObject* recordWindow) {
    if (recordWindow) {
        // With this window as the context object, Qt drops the connection if the report is closed
        // first.
        connect(recordWindow, &QObject::destroyed, this, [this] { closeReport(); });
    }
}

void AnalysisReportWindow::closeReport() {
    // Inside a window area the frame window is closed, and it closes this widget along with it.
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        subWindow->close();
    } else {
        close();
    }
}

// The earlier reports are closed before the new window exists, so the broadcast cannot reach the
// new one, which has the same record address.
AnalysisReportWindow* openAnalysisReport(const PefRecord& record, AnalysisReport report,
                                         const ReportWindowServices& services) {
    if (services.childWindows) {
        for (frame::ChildWindow* child : services.childWindows()) {
            // The cast only fits the argument's type; report windows compare the address and do
            // not change the record.
            child->onBroadcast(kCloseRecordReports,
                               frame::BroadcastArg::withRecord(const_cast<PefRecord*>(&record)));
        }
    }
    auto* window = new AnalysisReportWindow(&record, std::move(report), services);
    if (services.addChildWindow) {
        services.addChildWindow(window);
    } else {
        window->show();
    }
    // Sets the menus and speed buttons at once, whichever way the window was shown.
    window->activate();
    return window;
}

}  // namespace vanto
