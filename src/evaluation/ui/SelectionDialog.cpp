/*
 * Shows search criteria as a form and reads them back from the controls. The widgets themselves
 * hold the edited values: the constructor names each by kind and number, and criteria() finds them
 * again by those names, so the numbers on both sides must agree. The conversion format has no
 * control in the main dialog; it lives in the m_criteria copy and changes when the Convert dialog
 * is accepted. ConvertDialog works the same way, with the enum value as the radio's number.
 */
#include "evaluation/ui/SelectionDialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "evaluation/ui/DialogControls.h"

namespace vanto::evaluation {

namespace {

// Bounds are whole numbers with 0 and 999 as limits, the same range boundOf enforces on reading.
QLineEdit* boundEdit(int number, int value, QWidget* parent) {
    auto* edit = wholeNumberEdit(number, 0, 999, 3, 48, parent);
    edit->setText(QString::number(value));
    return edit;
}

// Finds the edit by its object name at any depth below the dialog. A missing edit or text that is
// no number gives 0, and other values are clamped, so "1200" reads as 999 and "-5" as 0.
int boundOf(const QWidget* dialog, int number) {
    const auto* edit = dialog->findChild<QLineEdit*>(QString("edit%1").arg(number));
    bool ok = false;
    const int value = edit ? edit->text().toInt(&ok) : 0;
    return ok ? std::clamp(value, 0, 999) : 0;
}

// QAbstractButton covers check boxes and radios alike, so kind serves purely as the name prefix. A
// button that is not found counts as unchecked.
bool checked(const QWidget* dialog, const char* kind, int number) {
    const auto* box = dialog->findChild<QAbstractButton*>(QString("%1%2").arg(kind).arg(number));
    return box && box->isChecked();
}

// One criterion row: its check box, the three comparison radios and the two bounds.
void addBoundRow(QGridLayout* grid, int row, QWidget* parent, const char* text, int first,
                 const BoundCriterion& criterion) {
    // A row takes six numbers in sequence. With first at 101 these are check101, radio102 to
    // radio104, edit105 and edit106; boundRow relies on the same offsets.
    auto* box = numbered(new QCheckBox(text, parent), "check", first);
    box->setChecked(criterion.on);
    grid->addWidget(box, row, 0);
    // The radios of all rows have the dialog as parent, so each row needs its own group. Without
    // it, choosing a comparison in one row would clear the choice in another.
    auto* group = new QButtonGroup(parent);
    // Texts and comparisons are paired by index, so a change in one order needs the same change in
    // the other.
    const std::array<const char*, 3> texts{">", "<", "> <"};
    const std::array<Comparison, 3> comparisons{Comparison::Above, Comparison::Below, Comparison::Between};
    for (int i = 0; i < 3; ++i) {
        auto* radio =
            numbered(new QRadioButton(texts[static_cast<std::size_t>(i)], parent), "radio", first + 1 + i);
        radio->setChecked(criterion.comparison == comparisons[static_cast<std::size_t>(i)]);
        group->addButton(radio);
        grid->addWidget(radio, row, 1 + i);
    }
    grid->addWidget(boundEdit(first + 4, criterion.low, parent), row, 4);
    grid->addWidget(boundEdit(first + 5, criterion.high, parent), row, 5);
}

// The reverse of addBoundRow, and it must be given the same first number. The bounds are read even
// when the row is switched off, so they survive being unticked.
BoundCriterion boundRow(const QWidget* dialog, int first) {
    BoundCriterion criterion;
    criterion.on = checked(dialog, "check", first);
    // Between is also the result when no radio of the row is checked.
    criterion.comparison = checked(dialog, "radio", first + 1)   ? Comparison::Above
                           : checked(dialog, "radio", first + 2) ? Comparison::Below
                                                                 : Comparison::Between;
    criterion.low = boundOf(dialog, first + 4);
    criterion.high = boundOf(dialog, first + 5);
    return criterion;
}

}  // namespace

// Works on a copy of the criteria, so the caller's object does not change; the result has to be
// fetched with criteria() after the dialog closes.
SelectionDialog::SelectionDialog(const SearchCriteria& criteria, QWidget* parent)
    : QDialog(parent), m_criteria(criteria) {
    setWindowTitle("File search criteria");
    setObjectName("SELECTION");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    addBoundRow(grid, 0, this, "Complex variation", 101, criteria.complexVariation);
    auto* valueGroup = new QButtonGroup(this);
    const std::array<const char*, 3> values{"Mean", "Maximum", "Minimum"};
    const std::array<VariationValue, 3> variations{VariationValue::Mean, VariationValue::Maximum,
                                                   VariationValue::Minimum};
    // Numbers 107 to 109 fill the gap between the first row, which ends at 106, and the second,
    // which starts at 110. criteria() tests 108 for Maximum and 109 for Minimum.
    for (int i = 0; i < 3; ++i) {
        auto* radio = numbered(new QRadioButton(values[static_cast<std::size_t>(i)], this), "radio", 107 + i);
        radio->setChecked(criteria.variationOf == variations[static_cast<std::size_t>(i)]);
        valueGroup->addButton(radio);
        grid->addWidget(radio, 1, 1 + i);
    }
    addBoundRow(grid, 2, this, "Predicted PEF", 110, criteria.predictedPef);
    addBoundRow(grid, 3, this, "PEF range", 116, criteria.pefRange);
    layout->addLayout(grid);

    auto* shifts = new QHBoxLayout;
    const std::array<std::pair<const char*, bool>, 3> shiftBoxes{
        std::pair{"Day shift", criteria.dayShift}, std::pair{"Afternoon shift", criteria.afternoonShift},
        std::pair{"Night shift", criteria.nightShift}};
    // Independent check boxes 122 to 124, so any combination of shifts can be chosen, including
    // none.
    for (int i = 0; i < 3; ++i) {
        auto* box =
            numbered(new QCheckBox(shiftBoxes[static_cast<std::size_t>(i)].first, this), "check", 122 + i);
        box->setChecked(shiftBoxes[static_cast<std::size_t>(i)].second);
        shifts->addWidget(box);
    }
    layout->addLayout(shifts);

    auto* days = new QHBoxLayout;
    // These two have no button group. They are the only radios left ungrouped in the dialog, so
    // Qt's auto-exclusive rule pairs them; a further ungrouped radio with the same parent would
    // join that pair.
    auto* solar = numbered(new QRadioButton("Solar days", this), "radio", 125);
    auto* interpreted = numbered(new QRadioButton("Interpreted days", this), "radio", 126);
    solar->setChecked(criteria.solarDays);
    interpreted->setChecked(!criteria.solarDays);
    days->addWidget(solar);
    days->addWidget(interpreted);
    layout->addLayout(days);

    auto* attached = numbered(new QCheckBox("Files with attached scores", this), "check", 127);
    attached->setChecked(criteria.attachedScores);
    layout->addWidget(attached);
    auto* convertRow = new QHBoxLayout;
    auto* convert = numbered(new QCheckBox("Convert to ->", this), "check", 128);
    convert->setChecked(criteria.convert);
    auto* format = numbered(new QPushButton("Format ...", this), "button", 129);
    // Push buttons in a QDialog are auto-default, which could let Enter open the Convert dialog
    // instead of confirming this one.
    format->setAutoDefault(false);
    convertRow->addWidget(convert);
    convertRow->addWidget(format);
    layout->addLayout(convertRow);
    auto* directoryRow = new QHBoxLayout;
    auto* specific = numbered(new QCheckBox("Specific Dir ->", this), "check", 130);
    specific->setChecked(criteria.specificDirectory);
    auto* directory = numbered(new QLineEdit(QString::fromStdString(criteria.directory), this), "edit", 131);
    // Qt cuts longer text at this limit, so criteria() returns at most 79 characters.
    directory->setMaxLength(79);
    directoryRow->addWidget(specific);
    directoryRow->addWidget(directory, 1);
    layout->addLayout(directoryRow);

    layout->addLayout(okCancelRow(this));
    // The choice goes into m_criteria, not into a control. Reopening the Convert dialog starts
    // from the last accepted format, and cancelling it keeps that format.
    connect(format, &QPushButton::clicked, this, [this] {
        ConvertDialog dialog(m_criteria.format, this);
        if (dialog.exec() == QDialog::Accepted) {
            m_criteria.format = dialog.format();
        }
    });
}

// Starts from the stored copy so that values without a control here, such as the format, are
// carried through. The rest is overwritten from the controls, which can be read at any time while
// the dialog exists.
SearchCriteria SelectionDialog::criteria() const {
    SearchCriteria criteria = m_criteria;
    criteria.complexVariation = boundRow(this, 101);
    // Mean is the fallback, so radio 107 itself is not tested.
    criteria.variationOf = checked(this, "radio", 108)   ? VariationValue::Maximum
                           : checked(this, "radio", 109) ? VariationValue::Minimum
                                                         : VariationValue::Mean;
    criteria.predictedPef = boundRow(this, 110);
    criteria.pefRange = boundRow(this, 116);
    criteria.dayShift = checked(this, "check", 122);
    criteria.afternoonShift = checked(this, "check", 123);
    criteria.nightShift = checked(this, "check", 124);
    // Reading the one radio is enough, since "Interpreted days" is its opposite.
    criteria.solarDays = checked(this, "radio", 125);
    criteria.attachedScores = checked(this, "check", 127);
    criteria.convert = checked(this, "check", 128);
    criteria.specificDirectory = checked(this, "check", 130);
    if (const auto* directory = findChild<QLineEdit*>("edit131")) {
        criteria.directory = directory->text().toStdString();
    }
    return criteria;
}

ConvertDialog::ConvertDialog(ConvertFormat format, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Convert");
    setObjectName("SELECTION_CONVERT");
    auto* layout = new QVBoxLayout(this);
    const std::array<std::pair<const char*, ConvertFormat>, 4> choices{
        std::pair{"NNet evaluate (see RWR file/s)", ConvertFormat::Evaluate},
        std::pair{"NNet W-R-W, R-W-R files", ConvertFormat::WrwRwr},
        std::pair{"NNet *.VDF (*.DID) only PEFR data", ConvertFormat::VdfOnly},
        std::pair{"Incremental Hour", ConvertFormat::IncrementalHour}};
    for (const auto& [text, choice] : choices) {
        // The enum value becomes part of the object name, so the values must differ from one
        // another for format() to tell the radios apart.
        auto* radio = numbered(new QRadioButton(text, this), "radio", static_cast<int>(choice));
        radio->setChecked(choice == format);
        layout->addWidget(radio);
    }
    auto* individual = numbered(new QCheckBox("Individual files", this), "check", 105);
    individual->setEnabled(false);
    layout->addWidget(individual);
    layout->addLayout(okCancelRow(this));
}

// Tests the radios in a fixed order and returns the first one checked. With none checked the
// result is WrwRwr.
ConvertFormat ConvertDialog::format() const {
    for (ConvertFormat choice : {ConvertFormat::Evaluate, ConvertFormat::WrwRwr, ConvertFormat::VdfOnly,
                                 ConvertFormat::IncrementalHour}) {
        if (checked(this, "radio", static_cast<int>(choice))) {
            return choice;
        }
    }
    return ConvertFormat::WrwRwr;
}

}  // namespace vanto::evaluation
