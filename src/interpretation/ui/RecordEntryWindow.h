#pragma once
// The record editor window: a week of hourly cells for typing a paper diary
// (EntryGrid does the work), and its "view and edit day interpretation" mode
// (DayEditor), as a child of the frame's window area.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/ChildWindow.h"
#include "frame/CommandState.h"
#include "frame/WindowFactories.h"
#include "interpretation/DayEditor.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/EntryGrid.h"
#include "interpretation/InterpretDays.h"
#include "platform/Clock.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QMdiArea;
class QPrinter;

namespace vanto {
class Prompter;
}

namespace vanto::entry {

// What the window needs of the frame.
struct RecordEntryServices {
    Prompter* prompter = nullptr;                  // required
    const DecisionTable* decisionTable = nullptr;  // "Interpret" is disabled without a loaded one
    frame::CommandState* commands = nullptr;       // the frame's menu items; null: none
    std::function<void(int command, bool enabled)> setSpeedButtonEnabled;
    std::string installationDirectory;  // where VENTRY.TMP goes
    std::string hospitalPrefix;
    const Clock* clock = &systemClock();
    int rows = 24;  // 19 on small screens
    // "Enter Start Date" with the date shown first; nullopt: cancelled or invalid.
    std::function<std::optional<CalendarDate>(std::optional<CalendarDate>)> askDate;
    DiagnosticSink diagnostics = standardErrorDiagnostics();
    // The print dialog on the printer: false when cancelled. Null: QPrintDialog.
    std::function<bool(QPrinter&)> choosePrinter;
};

// Control numbers of the window's buttons.
namespace control {
inline constexpr int NextDate = 120;
inline constexpr int PreviousDate = 121;
inline constexpr int SetDate = 122;
inline constexpr int OneAm = 123;
inline constexpr int SixAm = 124;
inline constexpr int TimesTen = 127;
inline constexpr int NextWeek = 128;
inline constexpr int PreviousWeek = 129;
inline constexpr int Below60 = 130;
inline constexpr int Below90 = 131;
inline constexpr int Details = 132;
inline constexpr int Interpret = 133;
inline constexpr int MoveStart = 134;
inline constexpr int MoveEnd = 135;
inline constexpr int PreviousDay = 136;
inline constexpr int NextDay = 137;
inline constexpr int Direction = 138;
inline constexpr int DayDetails = 139;
inline constexpr int InsertDay = 140;
inline constexpr int DeleteDay = 141;
inline constexpr int Pattern = 142;  // the event-pattern generator
}  // namespace control

class InterpretationView;

class RecordEntryWindow : public QWidget, public frame::ChildWindow {
    Q_OBJECT
public:
    RecordEntryWindow(PefRecord& record, frame::EntryStart start, RecordEntryServices services,
                      QWidget* parent = nullptr);
    ~RecordEntryWindow() override;

    // The opening: events onto the cell scheme, the first week, the menus.
    bool open();

    long onBroadcast(int code, frame::BroadcastArg arg) override;
    frame::ChildKind childKind() const override { return frame::ChildKind::RecordEntryWindow; }

    // The window becomes the active child: the frame's menus follow it.
    void activate();
    bool isActiveWindowOfArea() const { return m_active; }

    PefRecord& record() { return m_record; }
    EntryGrid& grid() { return m_grid; }
    bool interpreting() const { return m_interpreting; }
    std::optional<DayRef> selectedDay() const { return m_selected; }
    DayNumber viewStart() const { return m_viewStart; }

    // The window's controls, for the frame's tests and screenshots.
    QPushButton* button(int id) const;
    QLineEdit* cellEdit(int column, int rowIndex) const;
    QLabel* markerBox(int column, int rowIndex) const;
    QWidget* interpretationView() const;
    QCheckBox* timesTenBox() const { return m_timesTen; }

    // Every cell into the record, then the autosave.
    void commitAll();
    // "&Save" (false: "Save &As..." first asks for a name). True when written.
    bool save(bool askName);

    // The record sheet of every week of the record, one page each; false
    // when the printer failed.
    bool printOn(QPrinter& printer);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QPushButton* addButton(int id, const QString& text, int x, int y, int width);
    void refresh();
    void focusCurrentCell();
    void cellKey(int column, int rowIndex, QKeyEvent* key, bool& handled);
    void moveDates(int days);
    void setDate();
    void setFirstRow(int row);
    void details();
    void pattern();
    void autosave();
    void updateTitle();
    void print();

    // The day interpretation mode.
    void toggleInterpretation();
    void enterInterpretation();
    void leaveInterpretation();
    void showMode();
    void moveBoundary(Boundary boundary);
    void selectNext(int step);
    void dayDetails();
    void insertDay();
    void deleteDay();
    void viewWeek(int days);
    void viewClicked(QPoint at);
    std::vector<DayRef> shownDays();

    PefRecord& m_record;
    frame::EntryStart m_start;
    RecordEntryServices m_services;
    EntryGrid m_grid;

    std::vector<QLineEdit*> m_cells;
    std::vector<QLabel*> m_boxes;
    std::vector<QLabel*> m_rowLabels;
    std::vector<QLabel*> m_columnLabels;
    std::map<int, QPushButton*> m_buttons;
    QCheckBox* m_timesTen = nullptr;
    QRadioButton* m_below60 = nullptr;
    QRadioButton* m_below90 = nullptr;
    InterpretationView* m_view = nullptr;

    bool m_interpreting = false;
    DayNumber m_viewStart = 0;
    std::optional<DayRef> m_selected;
    int m_selectedIndex = -1;
    Direction m_direction = Direction::Outward;

    bool m_committing = false;
    bool m_refreshing = false;
    bool m_active = true;
    bool m_closed = false;
    bool m_shown = false;
    QPointer<QMdiArea> m_watchedArea;
};

}  // namespace vanto::entry
