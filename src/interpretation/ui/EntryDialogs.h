#pragma once
// The dialogs of the record entry window: "Enter Record Details" with its
// predicted-PEF calculation, "Interpreted Day Details" and the event-pattern
// generator.

#include <QDialog>
#include <optional>

#include "interpretation/DayEditor.h"
#include "interpretation/EventPattern.h"
#include "interpretation/RecordDetails.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vanto {
class Prompter;
}

namespace vanto::entry {

// "RECORD_DETAILS" ("Enter Record Details"): controls 101-104 and the
// "Calculate..." button beside the predicted PEF.
class RecordDetailsDialog : public QDialog {
    Q_OBJECT
public:
    RecordDetailsDialog(PefRecord& record, bool isNew, const RecordDetailsFields& fields, Prompter& prompter,
                        QWidget* parent = nullptr);
    QLineEdit* field(int control) const;
    QPushButton* calculateButton() const { return m_calculate; }
    // Test hook: the calculation dialog runs through this when set.
    std::function<std::optional<int>(QWidget*)> runCalculation;

    void accept() override;

private:
    void calculate();

    PefRecord& m_record;
    bool m_isNew;
    Prompter& m_prompter;
    QLineEdit* m_identifier;
    QLineEdit* m_predicted;
    QLineEdit* m_startDate;
    QLineEdit* m_name;
    QPushButton* m_calculate;
};

// Sex, age and height, and the predicted PEF of the reference equation.
class PredictedPefDialog : public QDialog {
    Q_OBJECT
public:
    explicit PredictedPefDialog(QWidget* parent = nullptr);
    QRadioButton* maleButton() const { return m_male; }
    QRadioButton* femaleButton() const { return m_female; }
    QSpinBox* ageBox() const { return m_age; }
    QSpinBox* heightBox() const { return m_height; }
    QLabel* resultLabel() const { return m_result; }
    // The value shown, or nullopt when there is none.
    std::optional<int> value() const { return m_value; }

private:
    void recalculate();

    QRadioButton* m_male;
    QRadioButton* m_female;
    QSpinBox* m_age;
    QSpinBox* m_height;
    QLabel* m_result;
    QPushButton* m_ok;
    std::optional<int> m_value;
};

// Runs the calculation; the value on "Ok".
std::optional<int> runPredictedPefDialog(QWidget* parent);

// Shows the dialog modally; true when the record's details were accepted.
bool RunRecordDetailsDialog(PefRecord& record, bool isNew, const std::string& hospitalPrefix,
                            const CalendarDate& today, Prompter& prompter, QWidget* parent);

// "INTERPRETED_DAY" ("Interpreted Day Details"): the day's readings and
// figures; its type is chosen with the radio buttons 104-108.
class InterpretedDayDialog : public QDialog {
    Q_OBJECT
public:
    InterpretedDayDialog(const PefRecord& record, const InterpretedDay& day, QWidget* parent = nullptr);
    DayType chosenType() const;
    QLabel* text(int control) const;
    QRadioButton* typeButton(DayType type) const;

private:
    std::map<int, QLabel*> m_texts;
    std::map<DayType, QRadioButton*> m_types;
};

// The event-pattern generator: the days, the times of each marker and
// whether markers already in the record are replaced.
class EventPatternDialog : public QDialog {
    Q_OBJECT
public:
    EventPatternDialog(DayNumber first, DayNumber last, QWidget* parent = nullptr);
    EventPattern pattern() const;
    // nullopt when a date does not read (the dialog says so on "Ok").
    std::optional<PatternRange> range() const;

    QRadioButton* weekdaysButton() const { return m_weekdays; }
    QRadioButton* rotationButton() const { return m_rotation; }
    QSpinBox* daysOnBox() const { return m_daysOn; }
    QSpinBox* daysOffBox() const { return m_daysOff; }
    QLineEdit* fromEdit() const { return m_from; }
    QLineEdit* toEdit() const { return m_to; }
    QLineEdit* rotationStartEdit() const { return m_rotationStart; }
    // Hour rows; 0 is no marker. Work day: wake-up, start, end, bed; rest day: wake-up, bed.
    QSpinBox* workTime(int index) const { return m_work[static_cast<std::size_t>(index)]; }
    QSpinBox* restTime(int index) const { return m_rest[static_cast<std::size_t>(index)]; }
    QCheckBox* replaceBox() const { return m_replace; }
    QCheckBox* weekdayBox(int weekday) const { return m_days[static_cast<std::size_t>(weekday)]; }

    void accept() override;

private:
    QRadioButton* m_weekdays;
    QRadioButton* m_rotation;
    std::array<QCheckBox*, 7> m_days{};
    QSpinBox* m_daysOn;
    QSpinBox* m_daysOff;
    QLineEdit* m_rotationStart;
    QLineEdit* m_from;
    QLineEdit* m_to;
    std::array<QSpinBox*, 4> m_work{};
    std::array<QSpinBox*, 2> m_rest{};
    QCheckBox* m_replace;
};

}  // namespace vanto::entry
