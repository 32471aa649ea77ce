#pragma once
// The record plot window as a child of the frame's window area: a scroll
// area whose viewport shows the PlotWindowModel's view, a horizontal scroll
// bar (one unit per day), the zoom from a max/min/mean day into the
// Intra-Day view and back, the menus and speed-bar buttons it sets when it
// becomes the active child, and the frame's broadcast requests.

#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>
#include <memory>

#include "conversions/WindowConversions.h"
#include "frame/ChildWindow.h"
#include "frame/CommandState.h"
#include "frame/GlobalOptions.h"
#include "frame/WindowFactories.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretDays.h"
#include "plot/PlotWindowModel.h"
#include "plot/ui/PlotPrintPreview.h"
#include "plot/ui/RegionDialogs.h"
#include "report/AnalysisCommand.h"

class QMdiArea;
class QTimer;
class QMdiSubWindow;
class QMimeData;
class QPrinter;

namespace vanto {
class Prompter;
}

namespace vanto::plot {

// What the window needs of the frame.
struct PlotWindowServices {
    Prompter* prompter = nullptr;                  // messages and questions; required
    const DecisionTable* decisionTable = nullptr;  // for the interpreted view
    frame::CommandState* commands = nullptr;       // the frame's menu items; null: none
    std::function<void(int command, bool enabled)> setSpeedButtonEnabled;
    DiagnosticSink diagnostics = standardErrorDiagnostics();
    SeriesStyles seriesStyles;  // the program's, set at start-up
    // The analysis command (506), handed in by the program: it scores what the
    // window holds and shows the report in a window that closes with
    // `recordWindow`; true when it analysed. Null: the command does nothing.
    std::function<bool(RecordWindowAnalysis window, QObject* recordWindow)> runAnalysis;
    // The same by neural net (broadcast 56), with the input configuration the frame loaded.
    std::function<bool(RecordWindowAnalysis window, const NeuralInputConfiguration& configuration,
                       QObject* recordWindow)>
        runNetAnalysis;
    // The program's print settings, which the preview's P and D buttons change
    // in place; null: the window's own defaults.
    frame::GlobalOptions* printOptions = nullptr;
    // The print dialog; null shows the platform's. False: cancelled.
    std::function<bool(QPrinter& printer)> choosePrinter;
};

ViewMode viewModeOf(frame::PlotMode mode);

class PlotWindow : public QAbstractScrollArea, public frame::ChildWindow {
    Q_OBJECT
public:
    PlotWindow(PefRecord& record, ViewMode mode, PlotWindowServices services, QWidget* parent = nullptr);
    ~PlotWindow() override;

    // The opening: interpretation source, days, summaries, scroll set-up and
    // menus. False when the window must close (the prompter has said why).
    bool open();

    long onBroadcast(int code, frame::BroadcastArg arg) override;
    frame::ChildKind childKind() const override { return frame::ChildKind::PlotWindow; }

    // The window becomes the active child: menus and speed bar from its
    // tables. A window is active from its creation until another child of
    // its window area is activated.
    void activate();
    void deactivate() { m_active = false; }
    bool isActiveWindowOfArea() const { return m_active; }

    PlotWindowModel& model() { return m_model; }
    // The print preview state and the printing (broadcast 33 and 28).
    PlotPrintPreview& printPreview() { return *m_preview; }
    const PlotWindowModel& model() const { return m_model; }
    // Paints done so far, for tests that wait for a redraw.
    int paintCount() const { return m_paints; }
    // The clipboard contents the copy request makes: SVG and PNG of the
    // max/min/mean picture.
    std::unique_ptr<QMimeData> pictureMimeData();

    // Three quarters of the screen: the views are laid out for a large
    // client area.
    QSize sizeHint() const override;

    // How the window asks about regions, factors and days; tests answer in
    // place of the modal dialogs.
    void setRegionDialogs(RegionDialogs dialogs) { m_dialogs = std::move(dialogs); }
    // Command 330: the next drag across the day columns (or click on one)
    // marks a factor over its days.
    void markConfoundingFactor();
    // The close query; false keeps the window open.
    bool queryClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void setUpScrolling();
    void applyMenus();
    // Into the Intra-Day view or back: menus, scroll bar and picture anew.
    void viewChanged();
    void copyPicture();
    void watchArea();
    void analyse();
    void analyseByNet(const NeuralInputConfiguration& configuration);
    // The conversion commands 500-504 of broadcast code 1.
    void convert(int command);
    // Command 312 in a max/min/mean view: splicing mode on or off.
    void switchSplicing();
    ConversionWindow conversionWindow();
    // The end of a drag: a region (SIGN dialog or a splice region) or, with
    // Shift held or after command 330, a factor.
    void finishDrag(int endColumn);
    void editRegionAt(Point pixel);
    void openDayDetails(int column);
    void dragScroll();

    PlotWindowModel m_model;
    PlotPrintPreview* m_preview = nullptr;
    PlotWindowServices m_services;
    DecisionTable m_noTable;
    bool m_active = true;
    bool m_settingScroll = false;
    int m_paints = 0;
    QPointer<QMdiArea> m_watchedArea;
    RegionDialogs m_dialogs;
    // A drag across day columns: its first column (1-based) while the
    // button is held, and whether it marks a factor.
    std::optional<int> m_dragStart;
    bool m_factorDrag = false;
    bool m_markFactorNext = false;
    int m_dragEdge = 0;  // -1, +1: the pointer is beyond an edge and the view scrolls
    QTimer* m_dragTimer = nullptr;
    // A press in the comments row: the column, opened on release over it.
    std::optional<int> m_commentColumn;
};

// Creates and opens a plot window; null when the opening closed it again.
std::unique_ptr<PlotWindow> OpenPlotWindow(PefRecord& record, ViewMode mode, PlotWindowServices services);

}  // namespace vanto::plot
