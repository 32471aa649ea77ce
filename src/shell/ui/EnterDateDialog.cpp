/*
 * Asks for a start date in three edits and turns their text into a CalendarDate.
 * initialEnterDateFields supplies the first texts and acceptEnterDateFields judges the final ones,
 * so the window holds no date rules itself. The result waits in m_date until EnterDateDialog has
 * seen how the window closed.
 */
#include "shell/ui/EnterDateDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "records/DateEntry.h"

namespace vanto::shell {

namespace {

QLineEdit* edit(const char* id, const std::string& text, int maxLength, QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setObjectName(id);
    line->setMaxLength(maxLength);
    line->setText(QString::fromStdString(text));
    line->setMaximumWidth(60);
    return line;
}

}  // namespace

EnterDateWindow::EnterDateWindow(const std::optional<CalendarDate>& date, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName("ENTER_DATE");
    setWindowTitle("Enter Start Date");
    const EnterDateFields fields = initialEnterDateFields(date);
    m_day = edit("id101", fields.day, 2, this);
    m_month = edit("id102", fields.month, 2, this);
    m_year = edit("id103", fields.year, 4, this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Day", this), 0, 0);
    grid->addWidget(new QLabel("Month", this), 0, 1);
    grid->addWidget(new QLabel("Year", this), 0, 2);
    grid->addWidget(m_day, 1, 0);
    grid->addWidget(m_month, 1, 1);
    grid->addWidget(m_year, 1, 2);

    // As the default button, Ok also answers the Enter key. It leads to acceptFields rather than
    // straight to accept(), so the window cannot close as accepted without a converted date.
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("id1");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("id2");
    connect(ok, &QPushButton::clicked, this, &EnterDateWindow::acceptFields);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    m_day->setFocus();
}

// The texts go over unchecked, empty ones included, and m_date is set before the window closes
// because the caller reads it afterwards.
void EnterDateWindow::acceptFields() {
    const EnterDateFields fields{m_day->text().toStdString(), m_month->text().toStdString(),
                                 m_year->text().toStdString()};
    m_date = acceptEnterDateFields(fields, m_prompter);
    // A wrong entry is not asked again: the caller gets no date.
    if (m_date) {
        accept();
    } else {
        reject();
    }
}

// The window lives only for this call. Its date() gives a reference to a member, so the date is
// copied into the return value before the window is destroyed.
std::optional<CalendarDate> EnterDateDialog(QWidget* owner, std::optional<CalendarDate> date,
                                            Prompter& prompter) {
    EnterDateWindow window(date, prompter, owner);
    if (window.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return window.date();
}

}  // namespace vanto::shell
