/*
 * Turns Qt events and the frame's broadcast codes into calls on a PlotWindowModel, and turns the
 * model's answers into menu, scroll bar and repaint updates. OpenPlotWindow builds the window and
 * opens its model, which has to succeed before the window is handed out. A mouse press leaves a
 * pending drag or comments column, moves may scroll the view, and the release finishes the action.
 * The model holds the position and the scroll bar mirrors it, with m_settingScroll raised while
 * the bar is rebuilt from the model. An active print preview takes over painting and shuts out
 * mouse presses and scrolling.
 */
#include "plot/ui/PlotWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "conversions/WindowConversions.h"
#include "frame/Commands.h"
#include "platform/Prompter.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/Render.h"
#include "platform/qt/SubWindowActivation.h"
#include "records/DateText.h"

namespace vanto::plot {

namespace {

// The clipboard picture is announced as 210 mm x 297 mm; its pictures are
// made at 150 dots per inch of that page.
constexpr double kPictureDotsPerInch = 150;
// At 150 dots per inch, 210 mm / 25.4 * 150 gives 1240 pixels and 297 mm / 25.4 * 150 gives 1754.
constexpr int kPicturePageWidth = 1240;   // 210 mm
constexpr int kPicturePageHeight = 1754;  // 297 mm
// Upper bound on the picture's width, which otherwise grows with the number of logical units to
// show.
constexpr int kPictureMostPixels = 10000;
// The logical width that fills one page width of 1240 pixels; wider pictures get proportionally
// more pixels.
constexpr int kPictureLogicalWidth = 19000;
// The pause between timed scroll steps at an edge: one day per 120 ms, or about eight days a
// second.
constexpr int kDragScrollMilliseconds = 120;

}  // namespace

ViewMode viewModeOf(frame::PlotMode mode) {
    switch (mode) {
        case frame::PlotMode::DateAndTime:
            return ViewMode::IntraDay;
        case frame::PlotMode::InterpretedMaxMinMean:
            return ViewMode::Interpreted;
        case frame::PlotMode::SolarMaxMinMean:
            return ViewMode::Solar;
    }
    // Reached for a value outside the three enumerators. The switch has no default, so a compiler
    // can warn when a new mode is added without a case.
    return ViewMode::Solar;
}

// m_model is declared before m_services, so it reads services.seriesStyles before the move empties
// the parameter. Swapping the two declarations would hand the model moved-from styles, and the
// body must use m_services for the same reason.
PlotWindow::PlotWindow(PefRecord& record, ViewMode mode, PlotWindowServices services, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_model(record, mode, services.seriesStyles),
      m_services(std::move(services)) {
    setWindowTitle(QString::fromStdString(m_model.title()));
    setObjectName(mode == ViewMode::IntraDay ? "Day" : "PlotWindow");
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(mode == ViewMode::Search ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // Qt does not erase the viewport before a paint with this attribute, so both the model's and
    // the preview's paint have to cover the whole client area.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    resize(sizeHint());
    m_dialogs = modalRegionDialogs(this);
    m_dragTimer = new QTimer(this);
    m_dragTimer->setInterval(kDragScrollMilliseconds);
    connect(m_dragTimer, &QTimer::timeout, this, &PlotWindow::dragScroll);
    viewport()->setMouseTracking(false);
    PlotPrintPreview::Hooks hooks;
    hooks.prompter = m_services.prompter;
    hooks.options = m_services.printOptions;
    hooks.choosePrinter = m_services.choosePrinter;
    hooks.redraw = [this] { viewport()->update(); };
    hooks.entered = [this] {
        // The preview does not scroll.
        m_settingScroll = true;
        // Changing the range can move the bar's value to 0 and so call scrollContentsBy. The flag
        // keeps that 0 out of the model, whose position is needed again when the preview is left.
        horizontalScrollBar()->setRange(0, 0);
        m_settingScroll = false;
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            subWindow->showMaximized();
        }
    };
    // Leaving rebuilds the range that entering set to 0, and also catches up with resizes, which
    // resizeEvent passes over during the preview.
    hooks.left = [this] {
        setUpScrolling();
        viewport()->update();
    };
    // The paint, resize, scroll and mouse press handlers use m_preview without a null check, so it
    // has to exist before the window is shown or scrolled.
    m_preview = new PlotPrintPreview(*this, m_model, std::move(hooks));
}

PlotWindow::~PlotWindow() = default;

// Gives 1440 x 780 for an available area of 1920 x 1040, and a fixed size when the widget has no
// screen.
QSize PlotWindow::sizeHint() const {
    const QScreen* shownOn = screen();
    if (!shownOn) {
        return {900, 600};
    }
    return shownOn->availableGeometry().size() * 3 / 4;
}

// Without a prompter the opening fails at once, since the model needs one to report through. Menus
// and scrolling are set after the model has opened because both are read from its state.
bool PlotWindow::open() {
    if (!m_services.prompter) {
        return false;
    }
    // The window's own default-constructed table stands in when the frame supplies none, so the
    // model gets a valid reference either way.
    const DecisionTable& table = m_services.decisionTable ? *m_services.decisionTable : m_noTable;
    if (!m_model.open(*m_services.prompter, table, m_services.diagnostics)) {
        return false;
    }
    applyMenus();
    setUpScrolling();
    m_preview->takeOrientationFromDefaultPrinter();
    return true;
}

// Rebuilds range, steps and value from the model. setRange and setValue can both trigger
// scrollContentsBy, which would write a half-set value back into the model, so the flag stays up
// until the bar is complete. The maximum in a max/min/mean view depends on the viewport width,
// which is why a resize comes through here too.
void PlotWindow::setUpScrolling() {
    QScrollBar* bar = horizontalScrollBar();
    m_settingScroll = true;
    if (m_model.mode() == ViewMode::IntraDay) {
        bar->setRange(0, m_model.intraDayScrollMaximum());
        bar->setSingleStep(1);
        bar->setPageStep(kIntraDayDays);
        bar->setValue(m_model.firstVisibleDay());
    } else if (isMaxMinMeanMode(m_model.mode())) {
        const MaxMinMeanScroll scroll = m_model.maxMinMeanScroll(viewport()->width());
        bar->setRange(0, scroll.maximum);
        bar->setSingleStep(1);
        bar->setPageStep(7);
        // A new maximum may lie below the current position: position 12 with a maximum of 8
        // becomes 8. The model is corrected first so that it and the bar agree.
        m_model.setMaxMinMeanPosition(std::min(m_model.maxMinMeanPosition(), scroll.maximum));
        bar->setValue(m_model.maxMinMeanPosition());
    } else {
        bar->setRange(0, 0);
    }
    m_settingScroll = false;
}

// Replaces Qt's shifting of the contents: the pixel deltas are ignored, the bar's absolute value
// becomes the model's day position, and the whole viewport is redrawn. Changes made by
// setUpScrolling or during the preview are dropped.
void PlotWindow::scrollContentsBy(int, int) {
    if (m_settingScroll || m_preview->active()) {
        return;
    }
    const int value = horizontalScrollBar()->value();
    if (m_model.mode() == ViewMode::IntraDay) {
        m_model.setFirstVisibleDay(value);
    } else {
        m_model.setMaxMinMeanPosition(value);
    }
    viewport()->update();
}

// Items whose checked state is empty keep the mark they have. Both the command state and the speed
// button callback are optional, and one works without the other.
void PlotWindow::applyMenus() {
    if (m_services.commands) {
        for (const MenuItemState& item : m_model.activationMenu()) {
            m_services.commands->setEnabled(item.command, item.enabled);
            if (item.checked) {
                m_services.commands->setChecked(item.command, *item.checked);
            }
        }
    }
    if (m_services.setSpeedButtonEnabled) {
        for (const SpeedButtonState& button : m_model.speedButtons()) {
            m_services.setSpeedButtonEnabled(button.command, button.enabled);
        }
    }
}

void PlotWindow::activate() {
    m_active = true;
    applyMenus();
}

// The callback sets or clears m_active, on which the second half of onBroadcast depends.
void PlotWindow::watchArea() {
    followSubWindowActivation(*this, m_watchedArea, [this](bool active) {
        if (active) {
            activate();
        } else {
            deactivate();
        }
    });
}

void PlotWindow::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    watchArea();
}

// The preview holds the bar at a range of 0, which rebuilding here would undo.
void PlotWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!m_preview->active()) {
        setUpScrolling();
    }
}

void PlotWindow::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    {
        QtCanvas canvas(painter);
        const Size client{viewport()->width(), viewport()->height()};
        if (m_preview->active()) {
            m_preview->paint(canvas, client);
        } else {
            m_model.paint(canvas, client);
        }
    }
    // Raised after the drawing calls have returned, so a waiting caller does not see the count of
    // a paint that is still under way.
    ++m_paints;
}

// The order of the tests decides what a left press means in a max/min/mean view: first a zoom,
// then the comments row, then the start of a drag. The last two need the layout of an earlier
// paint, and without one the press does nothing more.
void PlotWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Point pixel{at.x(), at.y()};
    event->accept();
    if (m_preview->active()) {
        return;
    }
    const bool maxMinMean = isMaxMinMeanMode(m_model.mode());
    if (event->button() == Qt::LeftButton && maxMinMean) {
        if (m_model.zoomAt(pixel)) {
            viewChanged();
            return;
        }
        const std::optional<MaxMinMeanLayout>& layout = m_model.lastLayout();
        if (!layout) {
            return;
        }
        if (m_model.toggles().isActive(toggle::Comments)) {
            // This column counts from 0, as openDayDetails expects, while m_dragStart counts from
            // 1.
            m_commentColumn = commentsRowColumnAt(*layout, pixel);
            if (m_commentColumn) {
                return;
            }
        }
        // Either the pending command or Shift marks a factor, and marking allows a drag even with
        // the significance rows switched off.
        const bool marking = m_markFactorNext || (event->modifiers() & Qt::ShiftModifier);
        if ((m_model.toggles().isActive(toggle::Significance) || marking) && inPlotArea(*layout, pixel)) {
            m_dragStart = dayColumnAt(*layout, pixel.x);
            // In splicing mode the drag makes a splice region even when marking was asked for. The
            // pending mark is used up here, by a press inside the plot area; one outside it leaves
            // the mark for the next press.
            m_factorDrag = marking && !m_model.splicing();
            m_markFactorNext = false;
        }
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (maxMinMean && !m_model.zoomed() && m_model.toggles().isActive(toggle::Significance) &&
            !m_model.significance().empty()) {
            editRegionAt(pixel);
        }
        if (m_model.returnFromZoom()) {
            viewChanged();
        }
    }
}

// Mouse tracking is off, so moves arrive while a button is held. Beyond an edge the view scrolls
// at once and then by timer; start() restarts a running timer, so the 120 ms count from the latest
// move. Back inside, the timer stops.
void PlotWindow::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_dragStart || !m_model.lastLayout()) {
        return;
    }
    const int edge = dragEdgeAt(*m_model.lastLayout(), event->position().toPoint().x(), viewport()->width());
    m_dragEdge = edge;
    if (edge != 0) {
        dragScroll();
        m_dragTimer->start();
    } else {
        m_dragTimer->stop();
    }
}

// Moves the view one day towards the edge. With the bar at 40 and an edge of +1 the next value is
// 41; if 41 is the maximum, the following call finds nothing to change and stops the timer.
void PlotWindow::dragScroll() {
    QScrollBar* bar = horizontalScrollBar();
    const int next = std::clamp(bar->value() + m_dragEdge, bar->minimum(), bar->maximum());
    if (!m_dragStart || m_dragEdge == 0 || next == bar->value()) {
        m_dragTimer->stop();
        return;
    }
    // m_settingScroll is left down here on purpose: scrollContentsBy has to carry the new value
    // into the model. The drag's start needs no adjusting, since columns index the record's days
    // and not places on the screen.
    bar->setValue(next);
    // Draws immediately, where update() would queue the paint and could merge several steps into
    // one.
    viewport()->repaint();
}

void PlotWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_dragTimer->stop();
    m_dragEdge = 0;
    const QPoint at = event->position().toPoint();
    const std::optional<MaxMinMeanLayout>& layout = m_model.lastLayout();
    if (m_commentColumn) {
        const int column = *m_commentColumn;
        // Cleared before the details dialog opens, so events handled meanwhile find no pending
        // press.
        m_commentColumn.reset();
        // Releasing over another column, or off the row, cancels: an empty optional does not equal
        // a column number.
        if (layout && commentsRowColumnAt(*layout, Point{at.x(), at.y()}) == column) {
            openDayDetails(column);
        }
        return;
    }
    if (m_dragStart && layout) {
        // finishDrag reads m_dragStart and m_factorDrag, so both are reset after it returns.
        finishDrag(dragColumnAt(*layout, at.x(), viewport()->width()));
    }
    m_dragStart.reset();
    m_factorDrag = false;
}

// Requires m_dragStart to be set. A factor drag asks for the kind and adds a factor; otherwise the
// model turns the two columns into a region, which is added as a splice region in splicing mode or
// after the sign dialog gives a score.
void PlotWindow::finishDrag(int endColumn) {
    const int startColumn = *m_dragStart;
    Prompter* prompter = m_services.prompter;
    if (m_factorDrag) {
        // A drag may run leftwards: from column 9 to column 5 gives first 5 and last 9.
        const int first = std::min(startColumn, endColumn);
        const int last = std::max(startColumn, endColumn);
        const DaySummaryList& days = m_model.summaries();
        // Column 1 is days[0]. A column outside the summaries, or a day without a valid date, is
        // shown by number, such as "day 12".
        auto dateOf = [&days](int column) {
            const DaySummary* day = column >= 1 && column <= static_cast<int>(days.size())
                                        ? &days[static_cast<std::size_t>(column - 1)]
                                        : nullptr;
            return day && IsValidDate(day->span.day, day->span.month, day->span.year)
                       ? QString::fromStdString(FormatDate(day->span, "/"))
                       : QString("day %1").arg(column);
        };
        const QString range = first == last ? dateOf(first) : dateOf(first) + " to " + dateOf(last);
        const auto answer = m_dialogs.factorKind ? m_dialogs.factorKind(range) : std::nullopt;
        // A missing dialog counts as a cancelled one. The order of the conditions matters: the
        // factor is added before the prompter is tested, so the prompter affects the message
        // alone.
        if (answer && m_model.addHandFactor(answer->kind, first, last, answer->exclude) == nullptr &&
            prompter) {
            prompter->message(kInvalidRegionMessage, "", MessageIcon::Exclamation);
        }
        viewport()->update();
        return;
    }
    std::optional<SignificanceElement> region = m_model.regionOfDrag(startColumn, endColumn);
    if (!region) {
        if (prompter) {
            prompter->message(kInvalidRegionMessage, "", MessageIcon::Exclamation);
        }
        return;
    }
    if (m_model.splicing()) {
        // The region is added before the prompter is looked at, so a missing prompter suppresses
        // the overlap message and not the addition.
        if (m_model.addSpliceRegion(*region) == RegionAdd::Overlaps && prompter) {
            prompter->message(kSpliceOverlapMessage, "", MessageIcon::Exclamation);
        }
        viewport()->update();
        return;
    }
    if (!m_dialogs.sign) {
        return;
    }
    const SignAnswer answer = m_dialogs.sign(signDialogContentFor(*region, false, false));
    if (answer.choice == SignChoice::Ok) {
        m_model.addRegion(*region, answer.score);
        viewport()->update();
    }
}

// Factor elements go to the factor dialog, and in splicing mode the click itself removes the
// region. Other regions go to the sign dialog, whose Ok and Delete take effect only while the
// analysis detail is not shown.
void PlotWindow::editRegionAt(Point pixel) {
    const auto region = m_model.regionAt(pixel);
    if (region == m_model.significance().end()) {
        return;
    }
    if (isConfoundingFactorElement(*region)) {
        if (m_dialogs.factor) {
            m_model.editFactorElement(region, m_dialogs.factor);
        }
        viewport()->update();
        return;
    }
    if (m_model.splicing()) {
        m_model.significance().erase(region);
        viewport()->update();
        return;
    }
    if (!m_dialogs.sign) {
        return;
    }
    const SignAnswer answer = m_dialogs.sign(signDialogContentFor(*region, true, m_model.analysisDetail()));
    if (answer.choice == SignChoice::Ok && !m_model.analysisDetail()) {
        // Clamping before the narrowing cast keeps the score within 0 to 100, so an entry of 250
        // is stored as 100.
        region->score = static_cast<std::int16_t>(std::clamp(answer.score, 0, 100));
        m_model.setSignificanceChanged();
    } else if (answer.choice == SignChoice::Delete && !m_model.analysisDetail()) {
        m_model.deleteRegion(region);
    }
    viewport()->update();
}

void PlotWindow::openDayDetails(int column) {
    if (!m_dialogs.details || column < 0 || column >= static_cast<int>(m_model.summaries().size())) {
        return;
    }
    const auto answer = m_dialogs.details(dayDetailsFor(m_model.record(), m_model.summaries(), column));
    if (answer) {
        m_model.setDayDetails(column, answer->comment, answer->included);
        viewport()->update();
    }
}

void PlotWindow::markConfoundingFactor() {
    // The next drag across the day columns marks the factor.
    m_markFactorNext = true;
}

bool PlotWindow::queryClose() {
    if (!m_model.needsCloseQuery() || !m_services.prompter) {
        return true;
    }
    const Answer answer = m_services.prompter->message(kSignificanceSaveQuestion, kSignificanceSaveCaption,
                                                       MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == Answer::Cancel) {
        return false;
    }
    if (answer == Answer::Yes && !m_model.saveSignificance(*m_services.prompter)) {
        return false;  // the write failed and has been said: the regions stay with the open window
    }
    // Reached after a successful save and after No. Clearing the mark in both cases keeps a second
    // close query from asking about changes already dealt with.
    m_model.setSignificanceChanged(false);
    return true;
}

void PlotWindow::closeEvent(QCloseEvent* event) {
    if (!queryClose()) {
        event->ignore();
        return;
    }
    QAbstractScrollArea::closeEvent(event);
}

void PlotWindow::viewChanged() {
    applyMenus();
    setUpScrolling();
    viewport()->update();
}

std::unique_ptr<QMimeData> PlotWindow::pictureMimeData() {
    const Size area = m_model.pictureArea();
    // A width of 38000 logical units gives 1240 * 38000 / 19000 = 2480 pixels. Anything up to
    // 19000 stays at one page width, and the cap of 10000 applies from about 153000 units. The
    // height is fixed.
    const int width = std::clamp(static_cast<int>(std::lround(static_cast<double>(kPicturePageWidth) *
                                                              area.width / kPictureLogicalWidth)),
                                 kPicturePageWidth, kPictureMostPixels);
    const RenderSize size{Size{width, kPicturePageHeight}, kPictureDotsPerInch};
    return renderToMimeData([this](Canvas& canvas, Size device) { m_model.drawPicture(canvas, device); },
                            size);
}

void PlotWindow::copyPicture() {
    std::unique_ptr<QMimeData> data = pictureMimeData();
    if (!data || !data->hasImage() || data->data("image/png").isEmpty()) {
        if (m_services.prompter) {
            m_services.prompter->message("out of memory", "", MessageIcon::None);
        }
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // The clipboard takes ownership of the data, hence release(); without a clipboard the
        // unique_ptr frees it.
        clipboard->setMimeData(data.release());
    }
    viewport()->update();
}

// Works in two stages. Questions about which record a window shows are answered whether or not the
// window is active; the remaining codes act on the active window, and an inactive one returns
// NotMe before reaching them.
long PlotWindow::onBroadcast(int code, frame::BroadcastArg arg) {
    PefRecord* shown = &m_model.record();
    switch (code) {
        case frame::broadcast::ShowsRecord:
            return arg.record() == shown ? frame::broadcast::Yes : frame::broadcast::NotMe;
        case frame::broadcast::ShowsRecordSolar:
            // The mode the window was created in counts here, not the one on view, so a solar
            // window zoomed into a day still answers.
            if (arg.record() == shown && m_model.creationMode() == ViewMode::Solar) {
                if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
                    subWindow && subWindow->mdiArea()) {
                    subWindow->mdiArea()->setActiveSubWindow(subWindow);
                }
                raise();
                return frame::broadcast::Yes;
            }
            return frame::broadcast::NotMe;
        case frame::broadcast::ShowsRecordInterpreted:
            return arg.record() == shown && m_model.creationMode() == ViewMode::Interpreted
                       ? frame::broadcast::Yes
                       : frame::broadcast::NotMe;
        default:
            break;
    }
    if (!m_active) {
        return frame::broadcast::NotMe;
    }
    switch (code) {
        case frame::broadcast::MaxMinMeanRecord:
            // The record of the window being analysed, for the patient-database request.
            if (frame::RecordRequest* request = arg.recordRequest();
                request && (m_model.mode() == ViewMode::Interpreted || m_model.mode() == ViewMode::Solar)) {
                request->record = shown;
                return 0;
            }
            return frame::broadcast::NotMe;
        case frame::broadcast::ScoreWithNet:
            // Where the analysis command applies, the analysis by net does.
            if (arg.neuralConfiguration() == nullptr ||
                m_model.applyCommand(frame::command::AnalyseViaBroadcast) != CommandOutcome::Conversion) {
                return frame::broadcast::NotMe;
            }
            analyseByNet(*arg.neuralConfiguration());
            return 0;
        case frame::broadcast::Print:
            m_preview->print();
            return 0;
        case frame::broadcast::PrintPreview:
            m_preview->request(static_cast<int>(arg.number()));
            return 0;
        case frame::broadcast::ApplyCommand: {
            const int command = static_cast<int>(arg.number());
            if (m_preview->active() && command >= frame::command::FirstDisplayToggle &&
                command <= frame::command::LastDisplayToggle) {
                return 0;  // the preview shows the pages as they stand
            }
            if (command == frame::command::MarkConfoundingFactor) {
                if (!isMaxMinMeanMode(m_model.mode()) || m_model.zoomed()) {
                    return frame::broadcast::NotMe;
                }
                markConfoundingFactor();
                return 0;
            }
            // The model applies what it can by itself, and the outcome names what is left to the
            // window: a conversion or analysis, the splicing dialogue, or a new check mark and
            // redraw.
            const CommandOutcome outcome = m_model.applyCommand(command);
            if (outcome == CommandOutcome::Ignored) {
                return frame::broadcast::NotMe;
            }
            // The analysis command shares the Conversion outcome, so it must be picked out before
            // convert(), which has no case for it and would do nothing.
            if (outcome == CommandOutcome::Conversion && command == frame::command::AnalyseViaBroadcast) {
                analyse();
                return 0;
            }
            if (outcome == CommandOutcome::Conversion) {
                convert(command);
                return 0;
            }
            if (outcome == CommandOutcome::Splicing) {
                switchSplicing();
                return 0;
            }
            if (outcome == CommandOutcome::Toggled) {
                if (m_services.commands) {
                    m_services.commands->setChecked(command, m_model.toggles().isOn(command));
                }
                setUpScrolling();
                viewport()->update();
            }
            return 0;
        }
        case frame::broadcast::CopyPlot:
            if (!isMaxMinMeanMode(m_model.mode())) {
                return frame::broadcast::NotMe;
            }
            copyPicture();
            return 0;
        case frame::broadcast::Save:
            if (m_services.prompter) {
                m_model.save(*m_services.prompter);
            }
            return 0;
        case frame::broadcast::ReleaseDerivedData:
            m_model.release();
            viewport()->update();
            return 0;
        default:
            return frame::broadcast::NotMe;
    }
}

// Windows created in a mode other than Solar are reported with interpreted days. A successful run
// turns on the analysis detail, after which editRegionAt takes no more changes from the sign
// dialog.
void PlotWindow::analyse() {
    if (!m_services.runAnalysis) {
        return;
    }
    const ReportDaysUsed daysUsed =
        m_model.creationMode() == ViewMode::Solar ? ReportDaysUsed::Solar : ReportDaysUsed::Interpreted;
    if (m_services.runAnalysis(
            {m_model.record(), m_model.summaries(), m_model.significance(), m_model.factors(), daysUsed},
            this)) {
        // The complexes' scores show in the significance rows; their dialog
        // shows the discriminant values.
        m_model.setAnalysisDetail();
        viewport()->update();
    }
}

// Unlike analyse(), a successful run redraws without turning on the analysis detail.
void PlotWindow::analyseByNet(const NeuralInputConfiguration& configuration) {
    if (!m_services.runNetAnalysis) {
        return;
    }
    const ReportDaysUsed daysUsed =
        m_model.creationMode() == ViewMode::Solar ? ReportDaysUsed::Solar : ReportDaysUsed::Interpreted;
    if (m_services.runNetAnalysis(
            {m_model.record(), m_model.summaries(), m_model.significance(), m_model.factors(), daysUsed},
            configuration, this)) {
        viewport()->update();
    }
}

// Built afresh for each conversion from the model's present state. The view now shown decides the
// days, so a window zoomed into a day passes Other.
ConversionWindow PlotWindow::conversionWindow() {
    WindowDays days = WindowDays::Other;
    if (m_model.mode() == ViewMode::Solar) {
        days = WindowDays::Solar;
    } else if (m_model.mode() == ViewMode::Interpreted) {
        days = WindowDays::Interpreted;
    }
    std::vector<SpliceRegion> regions;
    for (const auto& [first, end] : m_model.spliceStretches()) {
        regions.push_back({first, end});
    }
    return ConversionWindow{m_model.record(), m_model.summaries(), days, std::move(regions)};
}

void PlotWindow::switchSplicing() {
    if (!m_services.prompter) {
        return;
    }
    Prompter& prompter = *m_services.prompter;
    if (!m_model.splicing()) {
        if (askStartSplicing(prompter) && isMaxMinMeanMode(m_model.mode())) {
            m_model.setSplicing(true);
        }
    } else {
        // The write comes before the mode ends because conversionWindow() takes the splice
        // stretches from the model. Splicing then ends whatever the write reported.
        reportConversionWrite(finishSplicing(conversionWindow(), prompter), prompter);
        m_model.setSplicing(false);
    }
    if (m_services.commands) {
        // Set from the model on both paths, so a refused start leaves the menu item unchecked.
        m_services.commands->setChecked(frame::command::Splicing, m_model.splicing());
    }
    viewport()->update();
}

void PlotWindow::convert(int command) {
    if (!m_services.prompter) {
        return;
    }
    Prompter& prompter = *m_services.prompter;
    const ConversionWindow window = conversionWindow();
    switch (command) {
        case frame::command::IncrementalHour:
            reportConversionWrite(runIncrementalHourCommand(window), prompter);
            break;
        case frame::command::DataExport:
            reportConversionWrite(runCsvExportCommand(window), prompter);
            break;
        case frame::command::SolarMmmExport:
        case frame::command::InterpretedMmmExport:
            reportConversionWrite(runMaxMinMeanCommand(command, window), prompter);
            break;
        case frame::command::AdjustedPef:
            // This conversion takes the record itself and not the window's days. After a
            // correction in memory the summaries no longer match the record, so the derived data
            // is rebuilt and menus, scroll bar and picture follow.
            if (runAdjustedPefCommand(m_model.record(), prompter) == AdjustedPefOutcome::CorrectedInMemory) {
                const DecisionTable& table = m_services.decisionTable ? *m_services.decisionTable : m_noTable;
                m_model.rebuildDerivedData(prompter, table, m_services.diagnostics);
                viewChanged();
            }
            break;
        default:
            break;
    }
}

// The window is created without a parent, so the returned pointer owns it until the caller passes
// it on; a failed opening destroys it here.
std::unique_ptr<PlotWindow> OpenPlotWindow(PefRecord& record, ViewMode mode, PlotWindowServices services) {
    auto window = std::make_unique<PlotWindow>(record, mode, std::move(services));
    if (!window->open()) {
        return nullptr;
    }
    return window;
}

}  // namespace vanto::plot
