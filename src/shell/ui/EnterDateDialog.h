#pragma once
// "Enter Start Date" (ENTER_DATE): asks for a day, month and year. The record
// details editor and meter import use it for the start date of a record.

#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "platform/Prompter.h"
#include "records/EventTime.h"

namespace vanto::shell {

class EnterDateWindow : public QDialog {
    Q_OBJECT
public:
    // The edits show `date`, else 1 January 1994.
    EnterDateWindow(const std::optional<CalendarDate>& date, Prompter& prompter, QWidget* parent = nullptr);

    // The date accepted with "Ok"; nullopt after "Cancel" or when the fields
    // did not make a valid date (the message has then been shown).
    const std::optional<CalendarDate>& date() const { return m_date; }

private:
    void acceptFields();

    Prompter& m_prompter;
    QLineEdit* m_day;
    QLineEdit* m_month;
    QLineEdit* m_year;
    std::optional<CalendarDate> m_date;
};

// Shows the dialog modally over `owner`. An invalid entry shows "Invalid date"
// through `prompter` and gives nullopt without asking again, as does "Cancel".
std::optional<CalendarDate> EnterDateDialog(QWidget* owner, std::optional<CalendarDate> date,
                                            Prompter& prompter);

}  // namespace vanto::shell
