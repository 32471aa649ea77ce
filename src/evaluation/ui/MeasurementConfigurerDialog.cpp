/*
 * Lets the user edit two lists of formulae and a set of score groups that a MeasurementConfigurer
 * holds. The widgets are a view: a button hands the edits' text and the current row to the
 * configurer, which returns a refusal to show or makes the change, and the list is then refilled
 * from it. List rows serve as the configurer's indices, so a list must be refilled after every
 * change. Edits take effect in the configurer at once; Save checks and writes them, and Close
 * undoes nothing.
 */
#include "evaluation/ui/MeasurementConfigurerDialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "evaluation/ui/DialogControls.h"
#include "platform/Prompter.h"

namespace vanto::evaluation {

namespace {

// The validator limits what is typed but still lets unfinished text such as "-" stand, so the
// values are read through numberOf.
QLineEdit* numberEdit(int number, int low, int high, int length, QWidget* parent) {
    return wholeNumberEdit(number, low, high, length, 70, parent);
}

// Text that is no whole number, such as an empty edit or a lone "-", gives the fallback: numberOf
// on "" with 0 is 0, on "25" it is 25.
long numberOf(const QLineEdit* edit, long fallback) {
    bool ok = false;
    const long value = edit->text().toLong(&ok);
    return ok ? value : fallback;
}

}  // namespace

// The configurer and the prompter are held by reference and must outlive the dialog.
MeasurementConfigurerDialog::MeasurementConfigurerDialog(MeasurementConfigurer& configurer,
                                                         std::string installed, Prompter& prompter,
                                                         QWidget* parent)
    : QDialog(parent), m_configurer(configurer), m_installed(std::move(installed)), m_prompter(prompter) {
    setWindowTitle("Measurements Configurer");
    setObjectName("MEASUREMENT");
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel("Work-Rest-Work Complex formulae", this), 0, 0);
    grid->addWidget(new QLabel("Rest-Work-Rest Complex formulae", this), 0, 1);
    m_wrw = new QListWidget(this);
    m_wrw->setObjectName("list101");
    m_rwr = new QListWidget(this);
    m_rwr->setObjectName("list102");
    grid->addWidget(m_wrw, 1, 0);
    grid->addWidget(m_rwr, 1, 1);

    auto* wrwButtons = new QHBoxLayout;
    // The add button stays a local because it is always enabled; replace and remove are members,
    // since their state follows the current row.
    auto* addWrw = dialogButton("+ wrw", 104, this);
    m_replaceWrw = dialogButton("> wrw", 108, this);
    m_removeWrw = dialogButton("- wrw", 106, this);
    for (QPushButton* each : {addWrw, m_replaceWrw, m_removeWrw}) {
        wrwButtons->addWidget(each);
    }
    auto* rwrButtons = new QHBoxLayout;
    auto* addRwr = dialogButton("+ rwr", 105, this);
    m_replaceRwr = dialogButton("> rwr", 109, this);
    m_removeRwr = dialogButton("- rwr", 107, this);
    for (QPushButton* each : {addRwr, m_replaceRwr, m_removeRwr}) {
        rwrButtons->addWidget(each);
    }
    grid->addLayout(wrwButtons, 2, 0);
    grid->addLayout(rwrButtons, 2, 1);

    m_formula = new QLineEdit(this);
    m_formula->setObjectName("edit100");
    // The limit holds for setText too, so a longer formula picked from a list would be cut to it.
    m_formula->setMaxLength(static_cast<int>(kFormulaTextLimit));
    grid->addWidget(m_formula, 3, 0, 1, 2);

    grid->addWidget(new QLabel("Formulae library", this), 4, 0);
    m_library = new QListWidget(this);
    m_library->setObjectName("list120");
    grid->addWidget(m_library, 5, 0);

    auto* groupings = new QGroupBox("Groupings", this);
    auto* groupGrid = new QGridLayout(groupings);
    m_groups = new QListWidget(groupings);
    m_groups->setObjectName("list116");
    groupGrid->addWidget(m_groups, 0, 0, 5, 1);
    m_lowest = numberEdit(110, -1000, 1000, 5, groupings);
    m_highest = numberEdit(111, -1000, 1000, 5, groupings);
    // Two characters are enough for the upper limit of 10, as five are for -1000 in the bounds.
    m_count = numberEdit(112, 1, 10, 2, groupings);
    m_groupLow = numberEdit(113, -1000, 1000, 5, groupings);
    m_groupHigh = numberEdit(114, -1000, 1000, 5, groupings);
    groupGrid->addWidget(new QLabel("Range", groupings), 0, 1);
    groupGrid->addWidget(m_lowest, 0, 2);
    groupGrid->addWidget(m_highest, 0, 3);
    groupGrid->addWidget(new QLabel("No. of groups", groupings), 1, 1);
    groupGrid->addWidget(m_count, 1, 2);
    groupGrid->addWidget(new QLabel("Current group :", groupings), 2, 1);
    groupGrid->addWidget(m_groupLow, 2, 2);
    groupGrid->addWidget(m_groupHigh, 2, 3);
    auto* addGroupButton = dialogButton("+", 115, groupings);
    m_removeGroup = dialogButton("-", 117, groupings);
    groupGrid->addWidget(addGroupButton, 3, 2);
    groupGrid->addWidget(m_removeGroup, 3, 3);
    grid->addWidget(groupings, 5, 1);

    auto* closing = new QHBoxLayout;
    auto* saveButton = dialogButton("Save", 103, this);
    auto* closeButton = dialogButton("Close", 2, this);
    closing->addStretch();
    closing->addWidget(saveButton);
    closing->addWidget(closeButton);
    grid->addLayout(closing, 6, 0, 1, 2);

    for (const std::string& text : m_configurer.libraryTexts()) {
        m_library->addItem(QString::fromStdString(text));
    }
    fillFormulaList(true, -1);
    fillFormulaList(false, -1);
    m_lowest->setText(QString::number(m_configurer.lowestBound()));
    m_highest->setText(QString::number(m_configurer.highestBound()));
    m_count->setText(QString::number(m_configurer.rememberedCount()));
    // Selecting the first group below does not fill these edits, because fillGroups blocks the
    // list's signals, so its bounds are put in here.
    if (!m_configurer.groups().empty()) {
        m_groupLow->setText(QString::number(m_configurer.groups().groups().front().lowest));
        m_groupHigh->setText(QString::number(m_configurer.groups().groups().front().highest));
    }
    fillGroups(m_configurer.groups().empty() ? -1 : 0);
    for (QPushButton* each : {m_replaceWrw, m_removeWrw, m_replaceRwr, m_removeRwr}) {
        each->setEnabled(false);
    }
    // A list that takes the focus first makes its first formula current,
    // which would enable the buttons above; the dialog opens on the edit.
    m_formula->setFocus();

    // The two formula lists and the library share one edit, and choosing in one list leaves the
    // others' current rows alone. So a library formula can be picked while a wrw row stays
    // current, and "> wrw" then puts it there. A row of -1 means nothing is current: the edit
    // keeps its text and the buttons go off. Clicking the row that is already current sends no
    // signal and does not bring its text back.
    connect(m_wrw, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            m_formula->setText(m_wrw->item(row)->text());
        }
        m_replaceWrw->setEnabled(row >= 0);
        m_removeWrw->setEnabled(row >= 0);
    });
    connect(m_rwr, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            m_formula->setText(m_rwr->item(row)->text());
        }
        m_replaceRwr->setEnabled(row >= 0);
        m_removeRwr->setEnabled(row >= 0);
    });
    // A library entry is only copied to the edit; it joins a list when an add or replace button is
    // pressed.
    connect(m_library, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            m_formula->setText(m_library->item(row)->text());
        }
    });
    connect(m_groups, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is checked against the stored groups as well, so a line with no group behind it
        // leaves the edits unchanged instead of reading past the end.
        if (row >= 0 && static_cast<std::size_t>(row) < m_configurer.groups().size()) {
            const ScoreGroup& group = m_configurer.groups().groups()[static_cast<std::size_t>(row)];
            m_groupLow->setText(QString::number(group.lowest));
            m_groupHigh->setText(QString::number(group.highest));
        }
        m_removeGroup->setEnabled(row >= 0);
    });
    connect(addWrw, &QPushButton::clicked, this, [this] { addFormula(true); });
    connect(addRwr, &QPushButton::clicked, this, [this] { addFormula(false); });
    connect(m_replaceWrw, &QPushButton::clicked, this, [this] { replaceFormula(true); });
    connect(m_replaceRwr, &QPushButton::clicked, this, [this] { replaceFormula(false); });
    connect(m_removeWrw, &QPushButton::clicked, this, [this] { removeFormula(true); });
    connect(m_removeRwr, &QPushButton::clicked, this, [this] { removeFormula(false); });
    connect(addGroupButton, &QPushButton::clicked, this, &MeasurementConfigurerDialog::addGroup);
    connect(m_removeGroup, &QPushButton::clicked, this, &MeasurementConfigurerDialog::removeGroup);
    connect(saveButton, &QPushButton::clicked, this, &MeasurementConfigurerDialog::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    resize(820, 560);
}

// Return and Enter are swallowed so that finishing a formula or number cannot press a button
// through QDialog. Other keys go on to it, and Escape therefore still closes the dialog.
void MeasurementConfigurerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MeasurementConfigurerDialog::message(const std::string& text) {
    m_prompter.message(text, "", MessageIcon::Exclamation);
}

void MeasurementConfigurerDialog::fillFormulaList(bool wrw, int selected) {
    QListWidget* list = wrw ? m_wrw : m_rwr;
    // Without the blocker, clear() and setCurrentRow() would run the row handler and overwrite the
    // formula in the edit. Since that handler also switches the buttons, their state is set by
    // hand below.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const std::string& text : m_configurer.listTexts(wrw)) {
        list->addItem(QString::fromStdString(text));
    }
    list->setCurrentRow(selected);
    (wrw ? m_replaceWrw : m_replaceRwr)->setEnabled(selected >= 0);
    (wrw ? m_removeWrw : m_removeRwr)->setEnabled(selected >= 0);
}

void MeasurementConfigurerDialog::fillGroups(int selected) {
    const QSignalBlocker blocker(m_groups);
    m_groups->clear();
    for (const std::string& text : m_configurer.groupTexts()) {
        m_groups->addItem(QString::fromStdString(text));
    }
    m_groups->setCurrentRow(selected);
    // Remove needs a selected row and a stored group, so passing row 0 with no groups still leaves
    // the button off.
    m_removeGroup->setEnabled(selected >= 0 && !m_configurer.groups().empty());
}

void MeasurementConfigurerDialog::addFormula(bool wrw) {
    int row = -1;
    if (const std::optional<std::string> refused =
            m_configurer.add(wrw, m_formula->text().toStdString(), row)) {
        // A refusal leaves both the list and the edit untouched, so the user can correct the text
        // and try again.
        message(*refused);
        return;
    }
    // The configurer reports the row through `row`, and that row is made current, so nothing here
    // assumes the formula went to the end.
    fillFormulaList(wrw, row);
}

void MeasurementConfigurerDialog::replaceFormula(bool wrw) {
    const int row = (wrw ? m_wrw : m_rwr)->currentRow();
    if (row < 0) {
        return;
    }
    if (const std::optional<std::string> refused =
            m_configurer.replace(wrw, row, m_formula->text().toStdString())) {
        message(*refused);
        return;
    }
    // The same row stays current, so the formula can be changed and replaced again without
    // choosing it anew.
    fillFormulaList(wrw, row);
}

void MeasurementConfigurerDialog::removeFormula(bool wrw) {
    const int row = (wrw ? m_wrw : m_rwr)->currentRow();
    if (row >= 0) {
        m_configurer.remove(wrw, row);
    }
    // Nothing is current afterwards, so a second press cannot remove the neighbour that moved up.
    // The edit keeps its text: a formula chosen in the wrw list and removed there can go straight
    // into the other list with "+ rwr".
    fillFormulaList(wrw, -1);
}

void MeasurementConfigurerDialog::addGroup() {
    int row = -1;
    // The overall range goes along with the new group's bounds. An unreadable edit counts as 0: an
    // empty low bound, a high bound of 50 and a range of 0 to 100 arrive as 0, 50, 0, 100.
    const std::optional<std::string> refused =
        m_configurer.addGroup(numberOf(m_groupLow, 0), numberOf(m_groupHigh, 0), numberOf(m_lowest, 0),
                              numberOf(m_highest, 0), row);
    if (refused) {
        message(*refused);
        return;
    }
    fillGroups(row);
}

void MeasurementConfigurerDialog::removeGroup() {
    const int row = m_groups->currentRow();
    if (row >= 0) {
        m_configurer.removeGroup(row);
    }
    // The bounds of the removed group stay in their edits, ready to be altered and added again.
    fillGroups(-1);
}

void MeasurementConfigurerDialog::save() {
    // The count falls back to -1, not 0 as the bounds do, a value outside the 1 to 10 its edit
    // allows. This is also the one call that hands the number of groups to the configurer, as
    // save() receives only m_installed; it has to come first, and a refusal means nothing is
    // written.
    if (const std::optional<std::string> refused =
            m_configurer.checkSave(numberOf(m_count, -1), numberOf(m_lowest, 0), numberOf(m_highest, 0))) {
        message(*refused);
        return;
    }
    // A failed write is reported with its reason, a successful one silently; the dialog stays open
    // either way, and the edits remain in the configurer for another try.
    if (const WriteResult written = m_configurer.save(m_installed); !written) {
        message("Unable to save the measurements configuration: " + written.error);
    }
}

}  // namespace vanto::evaluation
