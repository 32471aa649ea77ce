/*
 * Runs the window in which a record's readings and markers are typed, and its second mode, in
 * which the same record is divided into interpreted days and edited as a picture. Cell edits go to
 * m_grid at once, and commitAll() carries them into the record, autosaves and redraws; actions
 * that leave the shown cells call it first. In interpretation mode the cells are hidden,
 * commitAll() does nothing and the day list kept with the record is edited directly. open() has to
 * run before the window is used, as it builds the widgets.
 */
#include "interpretation/ui/RecordEntryWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "frame/Commands.h"
#include "interpretation/InterpretedDayStore.h"
#include "interpretation/MarkerCheck.h"
#include "interpretation/RecordSheet.h"
#include "interpretation/ui/EntryDialogs.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "platform/Text.h"
#include "platform/qt/PrinterChoice.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/SubWindowActivation.h"
#include "records/ConfirmCloseRecord.h"
#include "records/DateText.h"
#include "records/RecordFile.h"

namespace vanto::entry {

namespace {

// Geometry of the grid, in pixels.
constexpr int kColumnsLeft = 138;
// A step of 72 holds the cell (40), a gap of 1 and the marker box (21), which leaves 10 pixels
// between columns.
constexpr int kColumnStep = 72;
constexpr int kCellWidth = 40;
constexpr int kRowsTop = 33;
constexpr int kRowStep = 20;
// One pixel more than the row step, so that neighbouring cells overlap by a pixel and their
// borders fall together.
constexpr int kCellHeight = 21;
constexpr int kHourLabelX = 74;
constexpr int kBoxWidth = 21;
constexpr int kBoxHeight = 19;
// Right edge of the column with index 6, plus a margin: 138 + 432 + 40 + 21 + 12 = 643.
constexpr int kGridRight = kColumnsLeft + 6 * kColumnStep + kCellWidth + kBoxWidth + 12;

// Falls back to day number 1 when the clock's date has none, so the grid gets a usable first date
// in any case.
DayNumber todayOf(const Clock& clock) {
    const LocalDateTime now = clock.now();
    return DayNumberOf(now.day, now.month, now.year).value_or(1);
}

// A record whose file is still called "new", in any case of letters, has not been given a name of
// its own. save() then asks for one, and closeEvent() writes no days beside it.
bool isNewName(const std::string& path) {
    return files::equalsIgnoringCase(files::baseNameOf(path), "new");
}

}  // namespace

// The picture of the interpreted days, drawn by DrawInterpretationView.
class InterpretationView : public QWidget {
public:
    // The view paints its own white ground. Without the fill the window beneath would show through
    // between the drawn parts.
    InterpretationView(RecordEntryWindow& window, QWidget* parent) : QWidget(parent), m_window(window) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
    }
    // Set by the window after construction; while it is empty, clicks do nothing.
    std::function<void(QPoint)> clicked;

protected:
    // Holds no copy of what it draws: days, start date and selection are fetched from the window
    // at each paint. After a change to any of them, update() is enough.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QtCanvas canvas(painter);
        drawInterpretationView(canvas, recordInterpretedDays(m_window.record()), m_window.viewStart(),
                               m_window.selectedDay());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked) {
            clicked(event->position().toPoint());
        }
    }

private:
    RecordEntryWindow& m_window;
};

// The grid is built from m_services because the parameter has been moved from by then. Members are
// set up in the order of their declaration, so the class must declare m_services before m_grid.
// The clock must be set, as it is used here.
RecordEntryWindow::RecordEntryWindow(PefRecord& record, frame::EntryStart start, RecordEntryServices services,
                                     QWidget* parent)
    : QWidget(parent),
      m_record(record),
      m_start(start),
      m_services(std::move(services)),
      m_grid(record, m_services.rows, todayOf(*m_services.clock)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

RecordEntryWindow::~RecordEntryWindow() = default;

// The 80 pixels below the rows hold both rows of buttons: the second begins 40 below the last row
// and is 24 high, so it ends at 64.
QSize RecordEntryWindow::sizeHint() const {
    return {kGridRight + 8, kRowsTop + m_grid.rowCount() * kRowStep + 80};
}

// Files the button in m_buttons under its id, where the connections, showMode() and button() look
// it up. An id used twice would replace the earlier entry.
QPushButton* RecordEntryWindow::addButton(int id, const QString& text, int x, int y, int width) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    button->setGeometry(x, y, width, 24);
    button->setFocusPolicy(Qt::NoFocus);  // the keys stay in the cells
    m_buttons[id] = button;
    return button;
}

// Creates all child widgets once, so the row count must not change afterwards. The order of
// creation matters twice: it fixes the index that cellEdit() computes, and it decides which widget
// lies over which.
void RecordEntryWindow::build() {
    const int rows = m_grid.rowCount();
    for (int column = 0; column < kDaysShown; ++column) {
        auto* label = new QLabel(this);
        label->setGeometry(kColumnsLeft + column * kColumnStep, kRowsTop - 22, kColumnStep - 4, 18);
        m_columnLabels.push_back(label);
    }
    for (int rowIndex = 0; rowIndex < rows; ++rowIndex) {
        auto* label = new QLabel(this);
        label->setGeometry(kHourLabelX, kRowsTop + rowIndex * kRowStep, kColumnsLeft - kHourLabelX - 4,
                           kCellHeight);
        m_rowLabels.push_back(label);
    }
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), this);
    for (int column = 0; column < kDaysShown; ++column) {
        for (int rowIndex = 0; rowIndex < rows; ++rowIndex) {
            auto* cell = new QLineEdit(this);
            cell->setObjectName(QString("cell %1 %2").arg(column).arg(rowIndex));
            cell->setGeometry(kColumnsLeft + column * kColumnStep, kRowsTop + rowIndex * kRowStep, kCellWidth,
                              kCellHeight);
            cell->setValidator(digits);
            cell->setMaxLength(static_cast<int>(kCellDigits));
            cell->installEventFilter(this);
            // textEdited reports typing only, not setText(). With textChanged, the texts that
            // refresh() writes into the cells would be sent back to the grid as if they had been
            // entered.
            connect(cell, &QLineEdit::textEdited, this, [this, column, rowIndex](const QString& text) {
                m_grid.setCellText(column, rowIndex, text.toStdString());
            });
            m_cells.push_back(cell);
            auto* box = new QLabel(this);
            box->setFrameStyle(QFrame::Box | QFrame::Plain);
            box->setAlignment(Qt::AlignCenter);
            box->setGeometry(kColumnsLeft + column * kColumnStep + kCellWidth + 1,
                             kRowsTop + rowIndex * kRowStep + 1, kBoxWidth, kBoxHeight);
            m_boxes.push_back(box);
        }
    }

    // The day editor's buttons down the left; the grid's along the bottom.
    int y = kRowsTop;
    for (const auto& [id, text] :
         std::initializer_list<std::pair<int, const char*>>{{control::MoveStart, "S"},
                                                            {control::MoveEnd, "E"},
                                                            {control::Direction, "<>"},
                                                            {control::DayDetails, "i"},
                                                            {control::PreviousDay, "<"},
                                                            {control::NextDay, ">"},
                                                            {control::InsertDay, "I+"},
                                                            {control::DeleteDay, "I-"}}) {
        addButton(id, text, 8, y, 48);
        y += 30;
    }
    const int bottom = kRowsTop + rows * kRowStep + 10;
    int x = 8;
    // Hands out the next free x and moves on by the width plus a gap of 4: the first button, 32
    // wide, gets 8 and the second gets 44.
    auto next = [&x](int width) {
        const int at = x;
        x += width + 4;
        return at;
    };
    addButton(control::PreviousWeek, "<<", next(32), bottom, 32);
    addButton(control::PreviousDate, "<", next(28), bottom, 28);
    addButton(control::NextDate, ">", next(28), bottom, 28);
    addButton(control::NextWeek, ">>", next(32), bottom, 32);
    addButton(control::SetDate, "Set date", next(70), bottom, 70);
    // "1am" and "6am" only take room on the short grid, which shows them.
    const bool shortGrid = rows == kShortGridRows;
    addButton(control::OneAm, "1am", shortGrid ? next(44) : 0, bottom, 44);
    addButton(control::SixAm, "6am", shortGrid ? next(44) : 0, bottom, 44);
    m_timesTen = new QCheckBox("x 10", this);
    m_timesTen->setObjectName(QString::number(control::TimesTen));
    m_timesTen->setGeometry(next(56), bottom, 56, 24);
    m_timesTen->setFocusPolicy(Qt::NoFocus);
    m_below60 = new QRadioButton("< 60", this);
    m_below60->setObjectName(QString::number(control::Below60));
    m_below60->setGeometry(next(56), bottom, 56, 24);
    m_below60->setFocusPolicy(Qt::NoFocus);
    m_below90 = new QRadioButton("< 90", this);
    m_below90->setObjectName(QString::number(control::Below90));
    m_below90->setGeometry(next(56), bottom, 56, 24);
    m_below90->setFocusPolicy(Qt::NoFocus);
    // The second row of buttons starts again from the left edge, so x is set back and next() goes
    // on from there.
    const int secondRow = bottom + 30;
    x = 8;
    addButton(control::Details, "Details", next(70), secondRow, 70);
    addButton(control::Interpret, "Interpret", next(80), secondRow, 80);
    addButton(control::Pattern, "Pattern...", next(80), secondRow, 80);

    m_view = new InterpretationView(*this, this);
    // The picture uses the window's own coordinates; the day editor's buttons lie over it.
    m_view->setGeometry(0, 0, kGridRight, kRowsTop + 24 * kRowStep + 6);
    m_view->clicked = [this](QPoint at) { viewClicked(at); };
    m_view->hide();
    // The picture was created after these buttons, and a later sibling lies on top. Unless raised,
    // they would be covered and get no clicks.
    for (int id : {control::MoveStart, control::MoveEnd, control::Direction, control::DayDetails,
                   control::PreviousDay, control::NextDay, control::InsertDay, control::DeleteDay}) {
        m_buttons[id]->raise();
    }

    // The week buttons serve both modes: they move the grid's dates while entering, and the
    // picture's first date while interpreting.
    connect(m_buttons[control::PreviousWeek], &QPushButton::clicked, this,
            [this] { m_interpreting ? viewWeek(-7) : moveDates(-7); });
    connect(m_buttons[control::NextWeek], &QPushButton::clicked, this,
            [this] { m_interpreting ? viewWeek(7) : moveDates(7); });
    connect(m_buttons[control::PreviousDate], &QPushButton::clicked, this, [this] { moveDates(-1); });
    connect(m_buttons[control::NextDate], &QPushButton::clicked, this, [this] { moveDates(1); });
    connect(m_buttons[control::SetDate], &QPushButton::clicked, this, &RecordEntryWindow::setDate);
    connect(m_buttons[control::OneAm], &QPushButton::clicked, this, [this] { setFirstRow(1); });
    connect(m_buttons[control::SixAm], &QPushButton::clicked, this, [this] { setFirstRow(6); });
    connect(m_buttons[control::Details], &QPushButton::clicked, this, &RecordEntryWindow::details);
    connect(m_buttons[control::Interpret], &QPushButton::clicked, this,
            &RecordEntryWindow::toggleInterpretation);
    connect(m_buttons[control::Pattern], &QPushButton::clicked, this, &RecordEntryWindow::pattern);
    connect(m_buttons[control::MoveStart], &QPushButton::clicked, this,
            [this] { moveBoundary(Boundary::Start); });
    connect(m_buttons[control::MoveEnd], &QPushButton::clicked, this,
            [this] { moveBoundary(Boundary::End); });
    // Only sets the direction for the next press of "S" or "E"; no boundary moves here. The text
    // on the button shows the direction now in force.
    connect(m_buttons[control::Direction], &QPushButton::clicked, this, [this] {
        m_direction = m_direction == Direction::Outward ? Direction::Inward : Direction::Outward;
        m_buttons[control::Direction]->setText(m_direction == Direction::Outward ? "<>" : "><");
    });
    connect(m_buttons[control::DayDetails], &QPushButton::clicked, this, &RecordEntryWindow::dayDetails);
    connect(m_buttons[control::PreviousDay], &QPushButton::clicked, this, [this] { selectNext(-1); });
    connect(m_buttons[control::NextDay], &QPushButton::clicked, this, [this] { selectNext(1); });
    connect(m_buttons[control::InsertDay], &QPushButton::clicked, this, &RecordEntryWindow::insertDay);
    connect(m_buttons[control::DeleteDay], &QPushButton::clicked, this, &RecordEntryWindow::deleteDay);
    connect(m_timesTen, &QCheckBox::toggled, this, [this](bool on) { m_grid.setTimesTen(on); });
    // Both radio buttons report each switch, one going off and one coming on. Acting only on the
    // one coming on sets the range once.
    connect(m_below60, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_grid.setTensRange(TensRange::Below60);
        }
    });
    connect(m_below90, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_grid.setTensRange(TensRange::Below90);
        }
    });
}

// The grid is opened first, since build() asks it for the row count, and the controls are set
// after build() has connected them. showMode() and refresh() use the widgets and so come last.
bool RecordEntryWindow::open() {
    m_grid.open();
    // The window's interpretation starts empty; the editor fills it.
    FreeDays(recordInterpretedDays(m_record));
    if (m_start != frame::EntryStart::Opened) {
        m_grid.setModified(true);  // the details just entered, or the recovered readings
    }
    build();
    m_timesTen->setChecked(m_grid.timesTen());
    // Goes through the connection made in build(), so checking the button also puts the grid on
    // the range below 60.
    m_below60->setChecked(true);
    showMode();
    refresh();
    updateTitle();
    activate();
    return true;
}

// Gives null for an id that was never added.
QPushButton* RecordEntryWindow::button(int id) const {
    auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// Cells lie column after column in one vector: with 24 rows, column 2 and row 5 is index 2 * 24 +
// 5 = 53. Neither index is checked, so both must be within the grid.
QLineEdit* RecordEntryWindow::cellEdit(int column, int rowIndex) const {
    return m_cells[static_cast<std::size_t>(column * m_grid.rowCount() + rowIndex)];
}

// Uses the same index as cellEdit(), which holds because build() adds a cell and its box in the
// same pass.
QLabel* RecordEntryWindow::markerBox(int column, int rowIndex) const {
    return m_boxes[static_cast<std::size_t>(column * m_grid.rowCount() + rowIndex)];
}

QWidget* RecordEntryWindow::interpretationView() const {
    return m_view;
}

// A record still titled "Untitled" is shown by its patient identifier instead.
void RecordEntryWindow::updateTitle() {
    setWindowTitle(
        QString::fromStdString(m_record.title == "Untitled" ? m_record.patientIdentifier : m_record.title));
}

// Copies the grid's state to the widgets, never the other way. While m_refreshing is set, a cell
// losing the focus does not queue another commit.
void RecordEntryWindow::refresh() {
    m_refreshing = true;
    for (int column = 0; column < kDaysShown; ++column) {
        m_columnLabels[static_cast<std::size_t>(column)]->setText(
            QString::fromStdString(columnLabel(m_grid.firstDate() + column)));
        for (int rowIndex = 0; rowIndex < m_grid.rowCount(); ++rowIndex) {
            QLineEdit* cell = cellEdit(column, rowIndex);
            const QString text = QString::fromStdString(m_grid.cell(column, rowIndex).text);
            // Setting an equal text would still move the cursor to the end and drop the selection
            // in the cell being edited.
            if (cell->text() != text) {
                cell->setText(text);
            }
            const char letter = m_grid.markerLetter(column, rowIndex);
            markerBox(column, rowIndex)->setText(letter ? QString(QChar(letter)) : QString());
        }
    }
    for (int rowIndex = 0; rowIndex < m_grid.rowCount(); ++rowIndex) {
        m_rowLabels[static_cast<std::size_t>(rowIndex)]->setText(
            QString::fromStdString(rowLabel(m_grid.rowAt(rowIndex))));
    }
    m_refreshing = false;
}

void RecordEntryWindow::focusCurrentCell() {
    const EntryGrid::Position current = m_grid.current();
    QLineEdit* cell = cellEdit(current.column, current.rowIndex);
    cell->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, the next digit typed replaces the old reading.
    cell->selectAll();
}

// Writes nothing for a record without events or without changes, so opening and looking through a
// record leaves no autosave.
void RecordEntryWindow::autosave() {
    if (!m_record.events.empty() && m_grid.modified()) {
        // A failure goes unreported: editing goes on, the last autosave stays.
        writeAutosave(m_record, m_services.installationDirectory);
    }
}

// Carries pending cell texts into the record. The guard on m_committing is needed because the
// question below takes the focus from a cell, which queues another call that can run while the
// question is still open.
void RecordEntryWindow::commitAll() {
    // A closed window's cells lose the focus as it goes: nothing more to keep.
    if (m_committing || m_interpreting || m_closed) {
        return;
    }
    m_committing = true;
    // Asks about a reading outside the meter's range; the grid calls it back during commit. A
    // "Yes" alone returns true.
    auto confirm = [this](int value, DayNumber date, int row) {
        const CalendarDate day = DateOfDayNumber(date);
        const std::string text = "The reading " + std::to_string(value) + " l/min on " +
                                 FormatDate(day, "/") + " at " + std::string(text::trim(rowLabel(row))) +
                                 " is outside the meter's range of " + std::to_string(kMeterRangeLow) +
                                 " to " + std::to_string(kMeterRangeHigh) + " l/min. Store it ?";
        return m_services.prompter->message(text, "Reading out of range", MessageIcon::Question,
                                            MessageButtons::YesNo) == Answer::Yes;
    };
    // The order counts: the record has to hold the readings before it is autosaved, and the cells
    // are redrawn from the grid once the commit is done.
    m_grid.commit(confirm);
    autosave();
    refresh();
    m_committing = false;
}

// Watches the cells for focus and keys. The test for an empty vector covers events that arrive
// before build() has stored the first cell.
bool RecordEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<QLineEdit*>(watched);
    if (!cell || m_cells.empty()) {
        return QWidget::eventFilter(watched, event);
    }
    const auto found = std::find(m_cells.begin(), m_cells.end(), cell);
    if (found == m_cells.end()) {
        return QWidget::eventFilter(watched, event);
    }
    // Undoes the index of cellEdit(): with 24 rows, 53 / 24 gives column 2 and 53 % 24 gives row
    // 5.
    const int index = static_cast<int>(found - m_cells.begin());
    const int column = index / m_grid.rowCount();
    const int rowIndex = index % m_grid.rowCount();
    if (event->type() == QEvent::FocusIn) {
        m_grid.setCurrent({column, rowIndex});
    } else if (event->type() == QEvent::FocusOut && !m_refreshing) {
        // The focus goes while its taker (a menu bar opened by Alt+letter) is
        // in the middle of its own change: the question about a reading out
        // of range waits until that is over.
        QMetaObject::invokeMethod(
            this, [this] { commitAll(); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
        bool handled = false;
        cellKey(column, rowIndex, static_cast<QKeyEvent*>(event), handled);
        // Returning true keeps the key from the line edit, so a marker letter is not typed and Tab
        // does not move the focus by Qt's own order. Digits and editing keys stay unhandled and
        // reach the cell.
        if (handled) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Marker letters are looked at first and act at once on the cell's box, without a commit. The box
// is read back from the grid, because the key may also clear a marker or leave it unchanged. Of
// the other keys, only the moving ones listed here commit the cells.
void RecordEntryWindow::cellKey(int column, int rowIndex, QKeyEvent* key, bool& handled) {
    const QString text = key->text();
    if (text.size() == 1 && markerKeyOf(text[0].toLatin1()) != MarkerKey::None) {
        m_grid.markerKey(column, rowIndex, text[0].toLatin1());
        const char letter = m_grid.markerLetter(column, rowIndex);
        markerBox(column, rowIndex)->setText(letter ? QString(QChar(letter)) : QString());
        handled = true;
        return;
    }
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    bool forward = false;
    bool backward = false;
    switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            forward = true;
            break;
        // Shift+Tab can arrive as Tab with the modifier or as Backtab, so both forms lead
        // backwards.
        case Qt::Key_Tab:
            forward = !shift;
            backward = shift;
            break;
        case Qt::Key_Backtab:
        case Qt::Key_Up:
            backward = true;
            break;
        case Qt::Key_Insert:
        case Qt::Key_Delete:
            // Jumps to rows from 1 or from 6 on the short grid. On a grid of another size the keys
            // stay unhandled, so Delete keeps its usual effect in the cell.
            if (m_grid.rowCount() == kShortGridRows) {
                setFirstRow(key->key() == Qt::Key_Insert ? 1 : 6);
                handled = true;
            }
            return;
        default:
            return;
    }
    handled = true;
    if (forward || backward) {
        commitAll();
        // Sets the position again after the commit, which may have shown a question and moved the
        // focus. The step then starts from the cell where the key was pressed.
        m_grid.setCurrent({column, rowIndex});
        // A true result is treated as a change in the dates or hours on show, which needs the
        // buttons and all texts brought up to date. The focus is moved in either case.
        if (forward ? m_grid.moveNext() : m_grid.movePrevious()) {
            showMode();
            refresh();
        }
        focusCurrentCell();
    }
}

// Commits first, while the texts still belong to the dates on show; after the move the same cells
// stand for other dates.
void RecordEntryWindow::moveDates(int days) {
    commitAll();
    m_grid.moveDates(days);
    refresh();
}

// Without an askDate service the call ends after the commit. A cancelled question leaves the dates
// as they are.
void RecordEntryWindow::setDate() {
    commitAll();
    if (!m_services.askDate) {
        return;
    }
    const CalendarDate first = DateOfDayNumber(m_grid.firstDate());
    if (std::optional<CalendarDate> date = m_services.askDate(first)) {
        m_grid.setFirstDate(*DayNumberOf(date->day, date->month, date->year));
        refresh();
    }
}

// showMode() is needed as well as refresh(), because it disables the "1am" or "6am" button that
// matches the new first row.
void RecordEntryWindow::setFirstRow(int row) {
    commitAll();
    m_grid.setFirstRow(row);
    showMode();
    refresh();
}

// The record counts as new only while it has no events. After the first reading or marker the
// dialog treats it as an existing record, and its start date no longer moves the grid.
void RecordEntryWindow::details() {
    commitAll();
    const bool isNew = m_start == frame::EntryStart::New && m_record.events.empty();
    const LocalDateTime now = m_services.clock->now();
    if (RunRecordDetailsDialog(m_record, isNew, m_services.hospitalPrefix, {now.day, now.month, now.year},
                               *m_services.prompter, this)) {
        m_grid.setModified(true);
        if (isNew) {
            m_grid.setFirstDate(m_record.startDay);
        }
        autosave();
        updateTitle();
        refresh();
    }
}

void RecordEntryWindow::pattern() {
    commitAll();
    // Proposes the dates on show. The range includes its last day, hence the minus one: seven
    // columns from day 100 run to day 106.
    EventPatternDialog dialog(m_grid.firstDate(), m_grid.firstDate() + kDaysShown - 1, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // range() can be dereferenced because the dialog closes with "Ok" only when it has a value.
    const PatternResult result = applyEventPattern(m_record, dialog.pattern(), *dialog.range());
    if (result.added > 0 || result.removed > 0) {
        m_grid.setModified(true);
    }
    // The pattern was applied to the record behind the grid's back, so the grid has to read the
    // markers again before they are drawn.
    m_grid.reload();
    autosave();
    refresh();
}

// Brings visibility and enabled states in line with m_interpreting and the grid's first row. Call
// it after either changes; it does not touch the texts in the cells.
void RecordEntryWindow::showMode() {
    const bool grid = !m_interpreting;
    for (QLineEdit* cell : m_cells) {
        cell->setVisible(grid);
    }
    for (QLabel* box : m_boxes) {
        box->setVisible(grid);
    }
    for (QLabel* label : m_rowLabels) {
        label->setVisible(grid);
    }
    for (QLabel* label : m_columnLabels) {
        label->setVisible(grid);
    }
    m_view->setVisible(!grid);
    for (int id : {control::MoveStart, control::MoveEnd, control::Direction, control::DayDetails,
                   control::PreviousDay, control::NextDay, control::InsertDay, control::DeleteDay}) {
        m_buttons[id]->setVisible(!grid);
    }
    // These work on the grid and are disabled while the picture is shown. The week buttons are
    // left out, as they also page through the picture.
    for (int id :
         {control::SetDate, control::Details, control::PreviousDate, control::NextDate, control::Pattern}) {
        m_buttons[id]->setEnabled(grid);
    }
    const bool shortGrid = m_grid.rowCount() == kShortGridRows;
    m_buttons[control::OneAm]->setVisible(shortGrid);
    m_buttons[control::SixAm]->setVisible(shortGrid);
    m_buttons[control::OneAm]->setEnabled(grid && m_grid.firstRow() != 1);
    m_buttons[control::SixAm]->setEnabled(grid && m_grid.firstRow() != 6);
    m_buttons[control::Interpret]->setText(m_interpreting ? "Restore" : "Interpret");
    // Interpreting needs a loaded decision table, so without one the button stays disabled.
    m_buttons[control::Interpret]->setEnabled(m_services.decisionTable &&
                                              m_services.decisionTable->isLoaded());
    if (m_view->isVisible()) {
        m_view->update();
    }
}

// Sets the menu commands and speed buttons to what this window can do. It runs on activation and
// again at each change of mode, because the two interpreted-day commands depend on m_interpreting.
// The services may be absent, so each is tested.
void RecordEntryWindow::activate() {
    m_active = true;
    if (m_services.commands) {
        frame::CommandState& commands = *m_services.commands;
        commands.setEnabled(frame::command::viewCommands(), false);
        commands.setEnabled(frame::command::recordCommands(), false);
        for (int command :
             {frame::command::NewRecord, frame::command::EditRecord, frame::command::NewRecordOpen}) {
            commands.setEnabled(command, false);
        }
        for (int command : {frame::command::Save, frame::command::SaveAs, 208}) {
            commands.setEnabled(command, true);
        }
        commands.setEnabled(frame::command::Print, true);
        commands.setEnabled(frame::command::DeleteInterpretedDay, m_interpreting);
        commands.setEnabled(frame::command::InsertInterpretedDay, m_interpreting);
    }
    if (m_services.setSpeedButtonEnabled) {
        for (int button : frame::command::plotSpeedButtons()) {
            m_services.setSpeedButtonEnabled(button, button == frame::command::Print);
        }
    }
}

// Puts the focus in a cell on the first show only; later shows leave it alone. Losing activation
// just clears m_active, which stops this window from answering save and print requests.
void RecordEntryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        // Typing starts at once, in the first cell.
        m_shown = true;
        if (!m_interpreting) {
            focusCurrentCell();
        }
    }
    followSubWindowActivation(*this, m_watchedArea, [this](bool active) {
        if (active) {
            activate();
        } else {
            m_active = false;
        }
    });
}

// Questions about a record are answered by any window that holds it, active or not. Requests to
// act are taken only by the active window, since the same broadcast reaches others too; the rest
// get NotMe. A return of 0 means the request was taken, not that it succeeded.
long RecordEntryWindow::onBroadcast(int code, frame::BroadcastArg arg) {
    namespace broadcast = frame::broadcast;
    switch (code) {
        case broadcast::EditsRecord:
            return arg.record() == &m_record ? broadcast::Editing : broadcast::NotMe;
        case broadcast::ShowsRecord:
            return arg.record() == &m_record ? broadcast::Yes : broadcast::NotMe;
        case broadcast::Save:
        case broadcast::SaveAs:
            if (!m_active) {
                return broadcast::NotMe;
            }
            save(code == broadcast::SaveAs);
            return 0;
        case broadcast::Print:
            if (!m_active) {
                return broadcast::NotMe;
            }
            print();
            return 0;
        case broadcast::DeleteInterpretedDay:
        case broadcast::InsertInterpretedDay:
            // Outside interpretation mode there are no days to insert or delete, so the request is
            // declined.
            if (!m_active || !m_interpreting) {
                return broadcast::NotMe;
            }
            code == broadcast::DeleteInterpretedDay ? deleteDay() : insertDay();
            return 0;
        default:
            return broadcast::NotMe;
    }
}

// Returns false when the name is not chosen or the file is not written. The modified mark and the
// autosave are cleared only after that point, so a save that did not happen leaves the changes
// recoverable.
bool RecordEntryWindow::save(bool askName) {
    commitAll();
    if (askName || isNewName(m_record.filePath)) {
        std::optional<std::string> chosen =
            FileSaveAsDialog(*m_services.prompter, files::directoryOf(m_record.filePath),
                             files::fileNameOf(m_record.filePath));
        if (!chosen) {
            return false;
        }
        m_record.filePath = *chosen;
    }
    if (!SaveRecordFile(m_record, SaveMode::RecordPath, m_services.prompter)) {
        return false;
    }
    // The days are written only while interpreting. In grid mode the list has been emptied, and
    // saving it would replace a stored interpretation with nothing.
    if (m_interpreting) {
        SaveDays(recordInterpretedDays(m_record), m_record);
    }
    m_grid.setModified(false);
    removeAutosave(m_services.installationDirectory);
    // The caption is worked out again after the save, since the path may just have changed.
    m_record.title = recordCaption(m_record);
    updateTitle();
    return true;
}

// A cancelled printer choice is silent; the message appears only when printing itself fails.
void RecordEntryWindow::print() {
    commitAll();
    QPrinter printer(QPrinter::HighResolution);
    const bool chosen = choosePrinter(
        printer, QString::fromStdString(files::replaceExtension(m_record.filePath, "sheet.pdf")),
        m_services.choosePrinter, this);
    if (chosen && !printOn(printer)) {
        m_services.prompter->message("Unable to print the record sheet", "Print", MessageIcon::Exclamation);
    }
}

bool RecordEntryWindow::printOn(QPrinter& printer) {
    // Full-page mode puts the origin at the paper's edge, which fits the whole-page size passed
    // below; the sheet keeps its own margin.
    printer.setFullPage(true);
    printer.setDocName(windowTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    bool first = true;
    for (DayNumber week : recordSheetWeeks(m_record, m_grid.firstDate())) {
        // Beginning to paint already opens the first page, so a new page is asked for only between
        // sheets: three weeks need two calls.
        if (!first && !printer.newPage()) {
            painter.end();
            return false;
        }
        first = false;
        QtCanvas canvas(painter);
        drawRecordSheet(canvas, m_record, week, Size{page.width(), page.height()});
    }
    return painter.end();
}

// Commits first, so a reading still being typed counts as a change. A record without events closes
// without a question even when it is marked as modified.
void RecordEntryWindow::closeEvent(QCloseEvent* event) {
    commitAll();
    if (m_grid.modified() && !m_record.events.empty()) {
        CloseRecordHooks hooks;
        hooks.initialDirectory = files::directoryOf(m_record.filePath);
        hooks.bringWindowToTop = [this] {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                sub->raise();
            }
        };
        // Refusing leaves the window open with its days and autosave untouched, because everything
        // that discards state comes after this point.
        if (!ConfirmCloseRecord(m_record, *m_services.prompter, hooks)) {
            event->ignore();
            return;
        }
        // A record let go without ever being saved has no file for the days
        // to go beside: a "new" one would be offered to the next new record.
        if (m_interpreting && !isNewName(m_record.filePath)) {
            SaveDays(recordInterpretedDays(m_record), m_record);
        }
        // Saved, or the changes were let go: nothing is left to recover.
        removeAutosave(m_services.installationDirectory);
    }
    // The day list is kept with the record and not with the window, so it is emptied here and does
    // not outlast the session.
    FreeDays(recordInterpretedDays(m_record));
    m_record.title = recordCaption(m_record);
    m_closed = true;
    event->accept();
}

// The day interpretation mode ----------------------------------------------------

void RecordEntryWindow::toggleInterpretation() {
    m_interpreting ? leaveInterpretation() : enterInterpretation();
}

// Has to commit before m_interpreting is set, as commitAll() does nothing in that mode. Work
// markers are checked next, and a faulty sequence keeps the window in grid mode with the first
// flagged marker brought into view. Otherwise the days come from the saved interpretation, if
// wanted and readable, or are worked out anew.
void RecordEntryWindow::enterInterpretation() {
    commitAll();
    if (!m_services.decisionTable || !m_services.decisionTable->isLoaded()) {
        return;
    }
    if (!CheckMarkerSequence(m_record)) {
        m_services.prompter->message(kCapitalisedMarkersMessage, kCapitalisedMarkersCaption,
                                     MessageIcon::None);
        std::vector<EventRef> flagged = flaggedMarkers(m_record);
        if (!flagged.empty()) {
            const std::optional<CellPlace> place = cellOfEvent(*flagged.front());
            const DayNumber date = DayNumberOf(flagged.front()->time).value_or(m_grid.firstDate());
            // Puts the flagged marker's date in the first column. The date of its cell is
            // preferred; without a cell its own date serves, and failing that the view stays.
            m_grid.setFirstDate(place ? place->date : date);
            // A marker at 3:00 lies above the rows that start at 6, so the rows are moved to start
            // at 1.
            if (flagged.front()->time.hour < 6) {
                m_grid.setFirstRow(1);
            }
            m_grid.setCurrent({0, 0});
        }
        m_grid.reload();
        showMode();
        refresh();
        return;
    }
    m_interpreting = true;
    m_direction = Direction::Outward;
    m_buttons[control::Direction]->setText("<>");
    m_viewStart = m_record.events.empty()
                      ? m_grid.firstDate()
                      : DayNumberOf(m_record.events.begin()->time).value_or(m_grid.firstDate());
    // The selection refers into the day list, so it is dropped before the list is emptied.
    m_selected.reset();
    m_selectedIndex = -1;
    InterpretedDayList& days = recordInterpretedDays(m_record);
    FreeDays(days);
    bool interpret = true;
    if (DidExists(m_record) &&
        m_services.prompter->message("Do you wish to use the saved interpretation ?", "Interpretation Source",
                                     MessageIcon::Question, MessageButtons::YesNo) == Answer::Yes) {
        if (LoadDays(days, m_record) == kLoadDaysRead) {
            interpret = false;
        } else {
            m_services.prompter->message(kInterpretationFileCorruptedMessage, "", MessageIcon::Exclamation);
        }
    }
    // Also reached after a failed load, so the list is emptied once more to remove any days read
    // before the failure.
    if (interpret) {
        FreeDays(days);
        InterpretDays(m_record, days, *m_services.decisionTable, m_services.diagnostics);
    }
    showMode();
    // Runs after the mode has changed, so that the commands for inserting and deleting a day
    // become enabled.
    activate();
}

// Empties the day list without writing it; days are stored by save() or on closing. The selection
// refers to a freed day and is dropped with it.
void RecordEntryWindow::leaveInterpretation() {
    m_interpreting = false;
    FreeDays(recordInterpretedDays(m_record));
    m_selected.reset();
    m_selectedIndex = -1;
    m_grid.reload();
    showMode();
    refresh();
    activate();
}

// Worked out afresh at each call, as inserting, deleting and paging all change it. m_selectedIndex
// is a position in this vector, not in the whole list.
std::vector<DayRef> RecordEntryWindow::shownDays() {
    return daysInView(recordInterpretedDays(m_record), m_viewStart);
}

// Moves one end of the selected day in the direction set by the "<>" button. A beep means that no
// day is selected or the boundary could not move.
void RecordEntryWindow::moveBoundary(Boundary boundary) {
    if (!m_selected) {
        m_services.prompter->beep();
        return;
    }
    if (MoveBoundary(m_record, **m_selected, boundary, m_direction)) {
        m_grid.setModified(true);
    } else {
        m_services.prompter->beep();
    }
    m_view->update();
}

void RecordEntryWindow::selectNext(int step) {
    const std::vector<DayRef> days = shownDays();
    if (days.empty()) {
        m_selected.reset();
        m_selectedIndex = -1;
    } else {
        const int count = static_cast<int>(days.size());
        // Without a usable position, stepping forward starts at the first day on show and stepping
        // back at the last.
        if (m_selectedIndex < 0 || m_selectedIndex >= count) {
            m_selectedIndex = step > 0 ? 0 : count - 1;
        } else {
            // Adding the count keeps the sum from going below zero, so the selection wraps: with 5
            // days, one step back from 0 gives (0 - 1 + 5) % 5 = 4.
            m_selectedIndex = (m_selectedIndex + step + count) % count;
        }
        m_selected = days[static_cast<std::size_t>(m_selectedIndex)];
    }
    m_view->update();
}

// Selects the first day of the new week, so that the selection does not stay on a day out of view.
// A week without days leaves nothing selected.
void RecordEntryWindow::viewWeek(int days) {
    m_viewStart += days;
    m_selectedIndex = 0;
    const std::vector<DayRef> shown = shownDays();
    m_selected = shown.empty() ? std::nullopt : std::optional<DayRef>(shown.front());
    m_view->update();
}

void RecordEntryWindow::dayDetails() {
    if (!m_selected) {
        m_services.prompter->beep();
        return;
    }
    InterpretedDayDialog dialog(m_record, **m_selected, this);
    // "Ok" with the type unchanged alters nothing and does not mark the record as modified.
    if (dialog.exec() == QDialog::Accepted && dialog.chosenType() != (*m_selected)->dayType) {
        (*m_selected)->dayType = dialog.chosenType();
        // Has to follow the assignment, so that the day is dated with its new type in place.
        redateDay(**m_selected);
        m_grid.setModified(true);
    }
    m_view->update();
}

// Passes the selection as the place to insert at; it may be empty. Each refusal has its own
// message and leaves the selection as it was.
void RecordEntryWindow::insertDay() {
    InsertOutcome outcome = InsertDay(m_record, recordInterpretedDays(m_record), m_selected);
    switch (outcome.result) {
        case InsertResult::NoEvents:
            m_services.prompter->message(kNoEventsMessage, kNoEventsCaption, MessageIcon::Exclamation);
            break;
        case InsertResult::NoReadings:
            m_services.prompter->message(kNoReadingsMessage, kNoReadingsCaption, MessageIcon::Exclamation);
            break;
        case InsertResult::Inserted: {
            m_selected = outcome.day;
            const std::vector<DayRef> shown = shownDays();
            auto at = std::find(shown.begin(), shown.end(), outcome.day);
            // A day inserted outside the dates on show is selected all the same but gets no
            // position, so the next step starts from an end of the view.
            m_selectedIndex = at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
            m_grid.setModified(true);
            break;
        }
    }
    m_view->update();
}

// The deleted day's reference is no longer valid, so the selection goes to the day that DeleteDay
// returns, or to none after the last one. The position is kept, because the following day moves up
// into the gap: after deleting position 2, the next day is at 2.
void RecordEntryWindow::deleteDay() {
    if (!m_selected) {
        m_services.prompter->beep();
        return;
    }
    InterpretedDayList& days = recordInterpretedDays(m_record);
    const DayRef next = DeleteDay(days, *m_selected);
    m_selected = next == days.end() ? std::nullopt : std::optional<DayRef>(next);
    if (!m_selected) {
        m_selectedIndex = -1;
    }
    m_grid.setModified(true);
    m_view->update();
}

// Reacts only to the two handles of the selected day; a click elsewhere does not select a day. The
// start handle is tested first and wins if the two overlap.
void RecordEntryWindow::viewClicked(QPoint at) {
    if (!m_selected) {
        return;
    }
    const Point point{at.x(), at.y()};
    for (Boundary handle : {Boundary::Start, Boundary::End}) {
        const std::optional<Rect> box = handleRect(**m_selected, handle, m_viewStart);
        if (box && point.x >= box->left && point.x < box->right && point.y >= box->top &&
            point.y < box->bottom) {
            // The half that was clicked gives the direction: in a box from 100 to 120, y = 109 is
            // the upper half and y = 110 the lower.
            const bool upper = point.y < (box->top + box->bottom) / 2;
            if (moveByHandle(m_record, **m_selected, handle, upper)) {
                m_grid.setModified(true);
            } else {
                m_services.prompter->beep();
            }
            m_view->update();
            return;
        }
    }
}

}  // namespace vanto::entry
