/*
 * Builds the modal dialogs of record entry and turns what is typed into values for the caller. Two
 * of them override accept() and close on "Ok" only when the input reads, so a caller may use the
 * result without checking it again. The predicted-PEF dialog instead disables "Ok" while it has no
 * value, and the day dialog only shows figures and reports the chosen type. The record is handed
 * on for changing only by the details dialog, through acceptRecordDetails; the others leave
 * changes to their caller.
 */
#include "interpretation/ui/EntryDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/Prompter.h"
#include "records/DateText.h"

namespace vanto::entry {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Both signals go through the dialog's virtual accept() and reject(), so an override of accept()
// can keep the dialog open on "Ok".
QDialogButtonBox* okCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText("Ok");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// A spin box shows its special text at the minimum, so 0 reads "none" and stands for no marker.
// hourOf() turns that 0 back into an empty value.
QSpinBox* hourBox(QWidget* parent, int value) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, 24);
    box->setSpecialValueText("none");
    box->setValue(value);
    return box;
}

std::optional<int> hourOf(const QSpinBox* box) {
    return box->value() == 0 ? std::nullopt : std::optional<int>(box->value());
}

}  // namespace

// Record details ---------------------------------------------------------------

RecordDetailsDialog::RecordDetailsDialog(PefRecord& record, bool isNew, const RecordDetailsFields& fields,
                                         Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_record(record), m_isNew(isNew), m_prompter(prompter) {
    setObjectName("RECORD_DETAILS");
    setWindowTitle("Enter Record Details");
    auto* form = new QFormLayout;
    m_identifier = new QLineEdit(qs(fields.identifier), this);
    m_identifier->setMaxLength(static_cast<int>(kPatientIdentifierLength));
    m_predicted = new QLineEdit(qs(fields.predictedPef), this);
    m_predicted->setMaxLength(static_cast<int>(kPredictedPefDigits));
    // The pattern admits an empty text as well as one to three digits, so the predicted value can
    // be left out while typing.
    m_predicted->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), m_predicted));
    m_startDate = new QLineEdit(qs(fields.startDate), this);
    m_startDate->setMaxLength(10);
    m_name = new QLineEdit(qs(fields.name), this);
    m_name->setMaxLength(static_cast<int>(kPatientNameLength));
    m_calculate = new QPushButton("Calculate...", this);
    connect(m_calculate, &QPushButton::clicked, this, &RecordDetailsDialog::calculate);
    auto* predictedRow = new QHBoxLayout;
    predictedRow->addWidget(m_predicted);
    predictedRow->addWidget(m_calculate);
    form->addRow("Patient identifier e.g HPX 123/4646", m_identifier);
    form->addRow("Predicted PEF e.g 560", predictedRow);
    form->addRow("Record start date e.g 14/10/1993", m_startDate);
    form->addRow("Patient Name", m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
    m_identifier->setFocus();
}

// Maps 101 to 103 to their edits; any other number, 104 included, gives the name field, so the
// result is never null.
QLineEdit* RecordDetailsDialog::field(int control) const {
    switch (control) {
        case 101:
            return m_identifier;
        case 102:
            return m_predicted;
        case 103:
            return m_startDate;
        default:
            return m_name;
    }
}

// Uses the hook when one is set and the real dialog otherwise. A cancelled calculation returns no
// value and leaves the typed text as it was.
void RecordDetailsDialog::calculate() {
    const std::optional<int> value = runCalculation ? runCalculation(this) : runPredictedPefDialog(this);
    if (value) {
        // The cap keeps the text within the three digits the validator admits: a result of 1012 is
        // entered as 999.
        m_predicted->setText(QString::number(std::min(*value, 999)));
    }
}

// Passes the raw texts on and leaves both the checking and the storing to acceptRecordDetails.
// When that returns false the dialog stays open with the texts as typed.
void RecordDetailsDialog::accept() {
    const RecordDetailsFields fields{m_identifier->text().toStdString(), m_predicted->text().toStdString(),
                                     m_startDate->text().toStdString(), m_name->text().toStdString()};
    if (acceptRecordDetails(m_record, fields, m_isNew, m_prompter)) {
        QDialog::accept();
    }
}

// The starting texts are worked out before the dialog exists, from the record, the prefix and
// today's date. The record is held by reference, so it has to outlive the dialog, which ends with
// this call.
bool RunRecordDetailsDialog(PefRecord& record, bool isNew, const std::string& hospitalPrefix,
                            const CalendarDate& today, Prompter& prompter, QWidget* parent) {
    RecordDetailsDialog dialog(record, isNew, initialRecordDetails(record, isNew, hospitalPrefix, today),
                               prompter, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Predicted PEF ----------------------------------------------------------------

PredictedPefDialog::PredictedPefDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("PREDICTED_PEF");
    setWindowTitle("Calculate Predicted PEF");
    auto* sexBox = new QGroupBox("Sex", this);
    m_male = new QRadioButton("male", sexBox);
    m_female = new QRadioButton("female", sexBox);
    // The starting values are set before any signal is connected, because recalculate() needs the
    // result label and the "Ok" button, which do not exist yet. The call at the end of the
    // constructor then fills in the first result.
    m_male->setChecked(true);
    auto* sexLayout = new QHBoxLayout(sexBox);
    sexLayout->addWidget(m_male);
    sexLayout->addWidget(m_female);
    m_age = new QSpinBox(this);
    m_age->setRange(1, 120);
    m_age->setValue(40);
    m_age->setSuffix(" years");
    m_height = new QSpinBox(this);
    m_height->setRange(100, 250);
    m_height->setValue(170);
    m_height->setSuffix(" cm");
    m_result = new QLabel(this);
    auto* source =
        new QLabel(QString("%1 (adults 18 to 70 years):\nmen (6.14 H - 0.043 A + 0.15) x 60, "
                           "women (5.50 H - 0.030 A - 1.11) x 60 l/min,\nH height in metres, A age "
                           "in years.\n%2.")
                       .arg(kPredictedPefEquation, kPredictedPefSource),
                   this);
    source->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(sexBox);
    form->addRow("Age", m_age);
    form->addRow("Height", m_height);
    form->addRow("Predicted PEF", m_result);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(source);
    auto* buttons = okCancel(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    // A change of sex toggles both buttons, so recalculate() runs twice. It only reads the widgets
    // and sets the result anew, so the repeat changes nothing.
    for (QRadioButton* button : {m_male, m_female}) {
        connect(button, &QRadioButton::toggled, this, &PredictedPefDialog::recalculate);
    }
    connect(m_age, &QSpinBox::valueChanged, this, &PredictedPefDialog::recalculate);
    connect(m_height, &QSpinBox::valueChanged, this, &PredictedPefDialog::recalculate);
    recalculate();
}

// Keeps the stored value, the label and the state of "Ok" in step; they should change nowhere
// else. A result outside the reference range is still a value and can be accepted, with a note
// beside it.
void PredictedPefDialog::recalculate() {
    const std::optional<PredictedPefResult> result =
        PredictedPef(m_male->isChecked() ? Sex::Male : Sex::Female, m_age->value(), m_height->value());
    m_value = result ? std::optional<int>(result->litresPerMinute) : std::nullopt;
    if (!result) {
        m_result->setText("no value");
    } else {
        m_result->setText(QString("%1 l/min%2")
                              .arg(result->litresPerMinute)
                              .arg(result->outsideReferenceRange
                                       ? " (outside the ages and heights the equation was made from)"
                                       : ""));
    }
    m_ok->setEnabled(m_value.has_value());
}

// The value is read while the dialog still exists. Cancel gives nullopt even though a value was on
// show.
std::optional<int> runPredictedPefDialog(QWidget* parent) {
    PredictedPefDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted ? dialog.value() : std::nullopt;
}

// Interpreted day ----------------------------------------------------------------

InterpretedDayDialog::InterpretedDayDialog(const PefRecord& record, const InterpretedDay& day,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName("INTERPRETED_DAY");
    setWindowTitle("Interpreted Day Details");
    const DayFigures figures = countDay(record, day);
    auto* grid = new QGridLayout;
    // Adds one row of caption and value. The value label is kept under its control number, both as
    // object name and in m_texts, which is how text() finds it later.
    auto addText = [&](int control, const QString& label, const QString& value, int row) {
        grid->addWidget(new QLabel(label, this), row, 0);
        auto* text = new QLabel(value, this);
        text->setObjectName(QString::number(control));
        grid->addWidget(text, row, 1);
        m_texts[control] = text;
    };
    addText(101, "First reading ->", qs(readingText(day.start)), 0);
    addText(102, "Last reading <-", qs(readingText(day.end)), 1);
    addText(103, "Substitute waking reading", qs(readingText(day.substituteWakingReading)), 2);
    addText(109, "No. of readings", QString::number(figures.count), 3);
    addText(110, "Mean", QString::number(figures.mean), 4);
    addText(111, "Maximum", QString::number(figures.maximum), 5);
    addText(112, "Minimum", QString::number(figures.minimum), 6);
    auto* asow = new QCheckBox("1st reading ASOW", this);
    asow->setChecked(day.firstReadingAsow != 0);
    // Shown for information: the box is disabled and its state is never read back.
    asow->setEnabled(false);
    grid->addWidget(asow, 7, 0, 1, 2);

    auto* types = new QGroupBox("Day type", this);
    auto* typesLayout = new QVBoxLayout(types);
    // One button per type, in this order down the group. They share a parent, so Qt lets one at
    // most be checked.
    const std::pair<DayType, const char*> names[] = {{DayType::Day, "day shift"},
                                                     {DayType::Afternoon, "afternoon shift"},
                                                     {DayType::Night, "night shift"},
                                                     {DayType::Off, "rest day"},
                                                     {DayType::Blank, "blank day"}};
    for (const auto& [type, name] : names) {
        auto* button = new QRadioButton(name, types);
        // A day whose type is not in the table leaves all buttons unchecked, and chosenType() then
        // returns DayType::None until one is picked.
        button->setChecked(type == day.dayType);
        typesLayout->addWidget(button);
        m_types[type] = button;
    }
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addLayout(grid);
    row->addWidget(types);
    layout->addLayout(row);
    layout->addWidget(okCancel(this));
}

// Looks for the checked button in the map. The fallback is reached only when no button is checked.
DayType InterpretedDayDialog::chosenType() const {
    for (const auto& [type, button] : m_types) {
        if (button->isChecked()) {
            return type;
        }
    }
    return DayType::None;
}

// Gives null for a control number that addText() did not register, so a caller has to test the
// result.
QLabel* InterpretedDayDialog::text(int control) const {
    auto found = m_texts.find(control);
    return found == m_texts.end() ? nullptr : found->second;
}

QRadioButton* InterpretedDayDialog::typeButton(DayType type) const {
    auto found = m_types.find(type);
    return found == m_types.end() ? nullptr : found->second;
}

// Event pattern ----------------------------------------------------------------

EventPatternDialog::EventPatternDialog(DayNumber first, DayNumber last, QWidget* parent) : QDialog(parent) {
    setObjectName("EVENT_PATTERN");
    setWindowTitle("Event Pattern");
    // Writes dates with slashes, the day/month/year form that the warning in accept() asks for and
    // that parseStartDate reads back.
    auto dateText = [](DayNumber date) { return qs(FormatDate(DateOfDayNumber(date), "/")); };
    m_from = new QLineEdit(dateText(first), this);
    m_to = new QLineEdit(dateText(last), this);

    // Both kinds of work pattern have this group as parent, so their radio buttons exclude each
    // other. The inputs of the kind not chosen stay enabled and keep their values.
    auto* kind = new QGroupBox("Work days", this);
    auto* kindLayout = new QGridLayout(kind);
    m_weekdays = new QRadioButton("regular shift on", kind);
    m_weekdays->setChecked(true);
    kindLayout->addWidget(m_weekdays, 0, 0);
    auto* days = new QHBoxLayout;
    for (int weekday = 0; weekday < 7; ++weekday) {
        m_days[static_cast<std::size_t>(weekday)] =
            new QCheckBox(qs(std::string(kDayNamesShort[static_cast<std::size_t>(weekday)])), kind);
        // Monday to Friday start checked. The index of a box is the weekday number, and pattern()
        // copies the boxes to workDays by the same index.
        m_days[static_cast<std::size_t>(weekday)]->setChecked(weekday >= Monday && weekday <= Friday);
        days->addWidget(m_days[static_cast<std::size_t>(weekday)]);
    }
    kindLayout->addLayout(days, 0, 1);
    m_rotation = new QRadioButton("rotation of", kind);
    kindLayout->addWidget(m_rotation, 1, 0);
    auto* rotation = new QHBoxLayout;
    m_daysOn = new QSpinBox(kind);
    m_daysOn->setRange(1, 28);
    m_daysOn->setValue(4);
    m_daysOff = new QSpinBox(kind);
    // Days off may be 0, a rotation without rest days, while days on starts at 1, so a rotation is
    // never zero days long.
    m_daysOff->setRange(0, 28);
    m_daysOff->setValue(4);
    m_rotationStart = new QLineEdit(dateText(first), kind);
    rotation->addWidget(m_daysOn);
    rotation->addWidget(new QLabel("days on,", kind));
    rotation->addWidget(m_daysOff);
    rotation->addWidget(new QLabel("days off, first day on", kind));
    rotation->addWidget(m_rotationStart);
    kindLayout->addLayout(rotation, 1, 1);

    auto* times = new QGroupBox("Times (hour rows of the grid)", this);
    auto* timesLayout = new QGridLayout(times);
    const char* markers[] = {"Wake up", "Start work", "End work", "Go to bed"};
    // Default hours in the order of the captions above: up at 7, work from 9 to 17, bed at 23.
    // pattern() relies on the same order.
    const int workDefaults[] = {7, 9, 17, 23};
    timesLayout->addWidget(new QLabel("work day", times), 1, 0);
    timesLayout->addWidget(new QLabel("rest day", times), 2, 0);
    for (int index = 0; index < 4; ++index) {
        timesLayout->addWidget(new QLabel(markers[index], times), 0, index + 1);
        m_work[static_cast<std::size_t>(index)] = hourBox(times, workDefaults[index]);
        timesLayout->addWidget(m_work[static_cast<std::size_t>(index)], 1, index + 1);
    }
    // A rest day has no work markers, so it needs two boxes only. They go in columns 1 and 4,
    // beneath "Wake up" and "Go to bed".
    m_rest[0] = hourBox(times, 8);
    m_rest[1] = hourBox(times, 23);
    timesLayout->addWidget(m_rest[0], 2, 1);
    timesLayout->addWidget(m_rest[1], 2, 4);

    m_replace = new QCheckBox("Replace the markers already entered on these days", this);
    auto* form = new QFormLayout;
    form->addRow("From", m_from);
    form->addRow("To", m_to);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(kind);
    layout->addWidget(times);
    layout->addWidget(m_replace);
    layout->addWidget(okCancel(this));
}

// Reads the inputs of both kinds whichever is chosen; the kind field tells the receiver which of
// them count.
EventPattern EventPatternDialog::pattern() const {
    EventPattern pattern;
    pattern.kind = m_rotation->isChecked() ? EventPattern::Kind::Rotation : EventPattern::Kind::Weekdays;
    for (int weekday = 0; weekday < 7; ++weekday) {
        pattern.workDays[static_cast<std::size_t>(weekday)] =
            m_days[static_cast<std::size_t>(weekday)]->isChecked();
    }
    pattern.daysOn = m_daysOn->value();
    pattern.daysOff = m_daysOff->value();
    // A start date that does not read leaves the pattern's own default in place. accept() refuses
    // such a date when a rotation is chosen, so this matters only for the weekday kind or before
    // "Ok".
    if (std::optional<CalendarDate> start = parseStartDate(m_rotationStart->text().toStdString())) {
        pattern.rotationStart = *DayNumberOf(start->day, start->month, start->year);
    }
    pattern.workDay = {hourOf(m_work[0]), hourOf(m_work[1]), hourOf(m_work[2]), hourOf(m_work[3])};
    // Widens the two rest-day hours to the four marker places, with start and end of work left
    // empty.
    pattern.restDay = {hourOf(m_rest[0]), std::nullopt, std::nullopt, hourOf(m_rest[1])};
    return pattern;
}

// Also gives nullopt when the last date lies before the first. Equal dates are allowed and make a
// range of one day, as both ends belong to it.
std::optional<PatternRange> EventPatternDialog::range() const {
    const std::optional<CalendarDate> from = parseStartDate(m_from->text().toStdString());
    const std::optional<CalendarDate> to = parseStartDate(m_to->text().toStdString());
    if (!from || !to) {
        return std::nullopt;
    }
    PatternRange range;
    // The dereference needs every date that parseStartDate accepts to have a day number.
    range.first = *DayNumberOf(from->day, from->month, from->year);
    range.last = *DayNumberOf(to->day, to->month, to->year);
    range.replace = m_replace->isChecked();
    if (range.last < range.first) {
        return std::nullopt;
    }
    return range;
}

// Closes only when range() has a value, which lets the caller dereference it afterwards. The
// rotation's start date is tested only when a rotation is chosen, so a stray text there does not
// block a weekday pattern.
void EventPatternDialog::accept() {
    const bool rotationStartReads =
        !m_rotation->isChecked() || parseStartDate(m_rotationStart->text().toStdString()).has_value();
    if (!range() || !rotationStartReads) {
        QMessageBox::warning(this, "Event Pattern",
                             "Enter the dates as day/month/year, the first not after the last");
        return;
    }
    QDialog::accept();
}

}  // namespace vanto::entry
