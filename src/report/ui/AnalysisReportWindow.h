#pragma once
// The analysis report window: a child of the frame's window area that shows
// every page of an AnalysisReport one under the other, prints them one page
// per sheet and copies them to the clipboard as SVG and PNG. The pages are
// drawn once, on the first paint, into a picture that later paints replay.

#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "frame/ChildWindow.h"
#include "frame/CommandState.h"
#include "report/AnalysisReport.h"
#include "report/ReportGrid.h"

class QImage;
class QMdiArea;
class QMimeData;
class QPainter;
class QPrinter;

namespace vanto {

class Prompter;
class QtCanvas;
class RecordingCanvas;

// Sent to every child window before a new report of a record opens: report
// windows of that record (arg.record()) answer by closing.
inline constexpr int kCloseRecordReports = 40;
inline constexpr long kReportClosed = 40;

// What report windows need of the frame.
struct ReportWindowServices {
    Prompter* prompter = nullptr;             // print failures; may be null
    frame::CommandState* commands = nullptr;  // the frame's menu items; null: none
    std::function<void(int command, bool enabled)> setSpeedButtonEnabled;
    // The frame's child windows, for closing earlier reports of a record.
    std::function<std::vector<frame::ChildWindow*>()> childWindows;
    // Puts a new window into the frame's window area; null: a window of its own.
    std::function<void(QWidget*)> addChildWindow;
    // The print dialog on the printer: false when cancelled. Null: QPrintDialog.
    std::function<bool(QPrinter&)> choosePrinter;
};

class AnalysisReportWindow : public QAbstractScrollArea, public frame::ChildWindow {
    Q_OBJECT
public:
    // `record` only tells which record the report is of; it is not read.
    AnalysisReportWindow(const PefRecord* record, AnalysisReport report, ReportWindowServices services,
                         QWidget* parent = nullptr);
    ~AnalysisReportWindow() override;

    long onBroadcast(int code, frame::BroadcastArg arg) override;
    frame::ChildKind childKind() const override { return frame::ChildKind::Other; }

    const AnalysisReport& report() const { return m_report; }
    const PefRecord* recordKey() const { return m_record; }
    int pageCount() const;
    // The picture, drawn when first needed; null before.
    const RecordingCanvas* picture() const { return m_picture.get(); }
    int pageColumns() const { return m_columns; }

    // Menus and speed bar as the active report window wants them.
    void activate();
    void deactivate() { m_active = false; }
    bool isActiveWindowOfArea() const { return m_active; }

    // Prints every page, one per sheet; false when the printer failed.
    bool printOn(QPrinter& printer);
    // Runs the print dialog and prints.
    void print();
    // SVG and PNG of all pages as the window shows them.
    std::unique_ptr<QMimeData> pictureMimeData();
    void copyPicture();

    // The report closes with its record window.
    void closeWith(QObject* recordWindow);
    // Closes the window, or its frame window when it has one.
    void closeReport();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void drawPicture();
    void setUpScrolling();
    void watchArea();
    // The first show in a window area: a page wide and as tall as the area allows.
    void placeInArea();

    const PefRecord* m_record;
    AnalysisReport m_report;
    ReportWindowServices m_services;
    ReportPageGeometry m_geometry;
    // The picture measures its text like the screen.
    std::unique_ptr<QImage> m_metricsImage;
    std::unique_ptr<QPainter> m_metricsPainter;
    std::unique_ptr<QtCanvas> m_metricsCanvas;
    std::unique_ptr<RecordingCanvas> m_picture;
    bool m_active = true;
    bool m_placed = false;
    int m_columns = 1;  // pages side by side: as many as the window's width holds
    bool m_graphFilesWritten = false;
    QPointer<QMdiArea> m_watchedArea;
};

// "VANTO Analysis Report, work effect index = " with the index.
QString analysisReportWindowTitle(const AnalysisReport& report);

// Closes the report windows of the record among `services.childWindows`,
// then opens a report window for it and puts it into the window area.
AnalysisReportWindow* openAnalysisReport(const PefRecord& record, AnalysisReport report,
                                         const ReportWindowServices& services);

// The menu items the active report window enables (true) and greys (false).
const std::vector<std::pair<int, bool>>& reportWindowMenuItems();

}  // namespace vanto
