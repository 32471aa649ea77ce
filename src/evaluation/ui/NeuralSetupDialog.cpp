/*
 * Lays out the neural net inputs dialog and ties its controls to one NeuralSetup, which holds the
 * state. A typical handler reads the edits it needs into the model, changes the model and then
 * calls refresh, which copies the model back into the controls. That order matters, because
 * refresh overwrites the Number edit and rebuilds the description list. The drawing widget works
 * on the same NeuralSetup by reference: it passes mouse positions in and reports through
 * selectionChanged, which also ends in refresh. Loading and saving ask the Prompter for a path and
 * show failures through it.
 */
#include "evaluation/ui/NeuralSetupDialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "evaluation/InputItemDescription.h"
#include "evaluation/ui/DialogControls.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "platform/qt/QtCanvas.h"

namespace vanto::evaluation {

namespace {

QRadioButton* radio(const QString& text, int number, QWidget* parent) {
    return numbered(new QRadioButton(text, parent), "radio", number);
}

// Used for the lengths and the day count, with 0 and 99 as the limits.
QLineEdit* digitsEdit(int number, QWidget* parent) {
    return wholeNumberEdit(number, 0, 99, 2, 36, parent);
}

// An empty edit, or one that holds no number, reads as 1 and shows "1".
int readNumber(QLineEdit* edit) {
    // toInt clears ok for text that is no number. "07" gives 7, and "0" passes through as 0, so
    // the fallback to 1 does not act as a lower limit.
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    if (edit->text().isEmpty() || !ok) {
        // The fallback is written back so that the edit shows the same value the model is about to
        // receive.
        edit->setText("1");
        return 1;
    }
    return value;
}

// The order is fixed by the model's numbering: the text at index i belongs to baseline type i + 1,
// so "avg(cntr)" at index 1 is type 2.
const std::array<const char*, 4> kBaselineTexts{"(avg(pre)+avg(post))/2", "avg(cntr)", "avg(cmplx)",
                                                "avg(pre+post)"};

// Serves both directions with the same filters and start directory. The title and mustExist are
// what differ, since a file to be saved may not exist yet.
FileDialogRequest configurationRequest(const std::string& installed, bool open) {
    FileDialogRequest request;
    request.title = open ? "File Open" : "File Save As";
    request.filters = {{"Neural configure(*.STM)", "*.stm"}, {"Any (*.*)", "*.*"}};
    request.initialDirectory = installed;
    request.initialName = "*.stm";
    request.mustExist = open;
    return request;
}

}  // namespace

// Equal minimum and maximum sizes pin the widget to sizeHint, because the model hit-tests against
// fixed pixel areas. The lower area ends at y 184, so the height of 190 just holds it.
NeuralSetupDrawings::NeuralSetupDrawings(NeuralSetup& setup, QWidget* parent)
    : QWidget(parent), m_setup(setup) {
    setObjectName("drawings");
    setMinimumSize(sizeHint());
    setMaximumSize(sizeHint());
    // Without tracking, Qt delivers move events only while a mouse button is held, so
    // mouseMoveEvent sees drags and not idle pointer movement.
    setMouseTracking(false);
}

// Draws wholly from the model and keeps no picture of its own, so any change to the model needs an
// update() to become visible.
void NeuralSetupDrawings::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter);
    drawNeuralSetup(canvas, m_setup);
}

void NeuralSetupDrawings::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The position is relative to this widget, the same coordinates in which upperArea and
        // lowerArea were given to the model.
        m_setup.press({event->position().toPoint().x(), event->position().toPoint().y()});
        update();
        emit selectionChanged();
    }
}

// Repaints during a drag but does not emit selectionChanged, so the description list and the other
// controls catch up at the release. update() merely schedules a paint, so a burst of moves can
// share one.
void NeuralSetupDrawings::mouseMoveEvent(QMouseEvent* event) {
    m_setup.move({event->position().toPoint().x(), event->position().toPoint().y()});
    update();
}

void NeuralSetupDrawings::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_setup.release({event->position().toPoint().x(), event->position().toPoint().y()});
        update();
        emit selectionChanged();
    }
}

// Builds the controls first, then connects them, then fills them from the model. The model must
// exist before the drawings, which keep a reference to it.
NeuralSetupDialog::NeuralSetupDialog(std::string installed, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      m_setup(upperArea(), lowerArea()),
      m_installed(std::move(installed)),
      m_prompter(prompter) {
    setWindowTitle("Neural net inputs setup");
    setObjectName("NNSETUP");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* typeBox = new QGroupBox("Complex", this);
    auto* typeGrid = new QGridLayout(typeBox);
    m_rwr = radio("RWR", 101, typeBox);
    m_wrw = radio("WRW", 105, typeBox);
    typeGrid->addWidget(m_rwr, 0, 0);
    typeGrid->addWidget(m_wrw, 1, 0);
    for (int i = 0; i < 3; ++i) {
        // The numbers run on from each type's radio: 102 to 104 for RWR after 101, and 106 to 108
        // for WRW after 105.
        m_rwrLengths[static_cast<std::size_t>(i)] = digitsEdit(102 + i, typeBox);
        m_wrwLengths[static_cast<std::size_t>(i)] = digitsEdit(106 + i, typeBox);
        typeGrid->addWidget(m_rwrLengths[static_cast<std::size_t>(i)], 0, 1 + i);
        typeGrid->addWidget(m_wrwLengths[static_cast<std::size_t>(i)], 1, 1 + i);
    }
    top->addWidget(typeBox);

    auto* measureBox = new QGroupBox("Measure", this);
    auto* measureLayout = new QVBoxLayout(measureBox);
    const std::array<const char*, 3> measureTexts{"Max", "Mean", "Min"};
    // The radios share the group box as parent, so Qt's auto-exclusive rule keeps one of them
    // checked without a button group. The order Max, Mean, Min matches the model's measures 1, 2
    // and 3.
    for (int i = 0; i < 3; ++i) {
        m_measures[static_cast<std::size_t>(i)] =
            radio(measureTexts[static_cast<std::size_t>(i)], 109 + i, measureBox);
        measureLayout->addWidget(m_measures[static_cast<std::size_t>(i)]);
    }
    top->addWidget(measureBox);

    auto* periodBox = new QGroupBox("Period", this);
    auto* periodGrid = new QGridLayout(periodBox);
    for (int i = 0; i < 3; ++i) {
        // Radios and name edits alternate in number: the radios get 112, 114 and 116, the names
        // 113, 115 and 117.
        m_periods[static_cast<std::size_t>(i)] = radio("", 112 + 2 * i, periodBox);
        m_periodNames[static_cast<std::size_t>(i)] = new QLineEdit(periodBox);
        m_periodNames[static_cast<std::size_t>(i)]->setObjectName(QString("edit%1").arg(113 + 2 * i));
        // The names come from the model's periodNames in refresh and cannot be typed here.
        m_periodNames[static_cast<std::size_t>(i)]->setReadOnly(true);
        m_periodNames[static_cast<std::size_t>(i)]->setMaximumWidth(40);
        periodGrid->addWidget(m_periods[static_cast<std::size_t>(i)], i, 0);
        periodGrid->addWidget(m_periodNames[static_cast<std::size_t>(i)], i, 1);
    }
    top->addWidget(periodBox);

    auto* numberBox = new QGroupBox("Number", this);
    auto* numberLayout = new QHBoxLayout(numberBox);
    m_number = digitsEdit(119, numberBox);
    auto* plus = dialogButton("+", 128, numberBox);
    auto* minus = dialogButton("-", 129, numberBox);
    numberLayout->addWidget(m_number);
    numberLayout->addWidget(plus);
    numberLayout->addWidget(minus);
    top->addWidget(numberBox);
    layout->addLayout(top);

    layout->addWidget(new QLabel("Example complex format :-", this));
    m_drawings = new NeuralSetupDrawings(m_setup, this);
    layout->addWidget(m_drawings);

    layout->addWidget(new QLabel("Descriptions :-", this));
    auto* listRow = new QHBoxLayout;
    m_descriptions = new QComboBox(this);
    m_descriptions->setObjectName("combo121");
    m_descriptions->setMinimumWidth(280);
    listRow->addWidget(m_descriptions, 1);
    auto* updateButton = dialogButton("Update", 120, this);
    auto* deleteButton = dialogButton("Delete", 122, this);
    auto* copyButton = dialogButton("Copy All", 125, this);
    auto* deriveButton = dialogButton("Xa>Xb", 126, this);
    for (QPushButton* each : {updateButton, deleteButton, copyButton, deriveButton}) {
        listRow->addWidget(each);
    }
    layout->addLayout(listRow);

    auto* baselineBox = new QGroupBox("Baseline", this);
    auto* baselineGrid = new QGridLayout(baselineBox);
    baselineGrid->addWidget(new QLabel("RWR", baselineBox), 0, 0);
    baselineGrid->addWidget(new QLabel("WRW", baselineBox), 1, 0);
    // Both baseline rows have the same parent, so without separate groups Qt would treat all eight
    // radios as one exclusive set, and choosing a WRW baseline would clear the RWR one.
    auto* rwrBaselineGroup = new QButtonGroup(this);
    auto* wrwBaselineGroup = new QButtonGroup(this);
    // The fourth number in each row does not follow on from the third, so the numbers are listed
    // rather than computed.
    const std::array<int, 4> rwrNumbers{132, 133, 134, 138};
    const std::array<int, 4> wrwNumbers{135, 136, 137, 139};
    for (std::size_t i = 0; i < 4; ++i) {
        m_rwrBaselines[i] = radio(kBaselineTexts[i], rwrNumbers[i], baselineBox);
        m_wrwBaselines[i] = radio(kBaselineTexts[i], wrwNumbers[i], baselineBox);
        // The group id is the baseline type itself, 1 to 4, and idClicked hands it straight to
        // setBaseline.
        rwrBaselineGroup->addButton(m_rwrBaselines[i], static_cast<int>(i) + 1);
        wrwBaselineGroup->addButton(m_wrwBaselines[i], static_cast<int>(i) + 1);
        baselineGrid->addWidget(m_rwrBaselines[i], 0, static_cast<int>(i) + 1);
        baselineGrid->addWidget(m_wrwBaselines[i], 1, static_cast<int>(i) + 1);
    }
    layout->addWidget(baselineBox);

    auto* bottom = new QHBoxLayout;
    auto* loadButton = dialogButton("Load ...", 123, this);
    auto* saveButton = dialogButton("Save ...", 124, this);
    auto* listingButton = dialogButton("c", 127, this);
    auto* okButton = dialogButton("Ok", 1, this);
    auto* cancelButton = dialogButton("Cancel", 2, this);
    for (QPushButton* each : {loadButton, saveButton, listingButton}) {
        bottom->addWidget(each);
    }
    bottom->addStretch();
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);
    layout->addLayout(bottom);

    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(m_rwr);
    typeGroup->addButton(m_wrw);
    // clicked is emitted for user clicks but not for setChecked, so refresh can set the radios
    // without running these handlers again. Typing in a length edit changes nothing in the model
    // by itself; the text is taken up here.
    connect(m_rwr, &QRadioButton::clicked, this, [this] {
        readLengths(kConfigurationRwr);
        m_setup.setComplexType(kConfigurationRwr);
        refresh();
    });
    connect(m_wrw, &QRadioButton::clicked, this, [this] {
        readLengths(kConfigurationWrw);
        m_setup.setComplexType(kConfigurationWrw);
        refresh();
    });
    for (std::size_t i = 0; i < 3; ++i) {
        // Enter in a length edit also selects that edit's complex type, even if the other type was
        // in force.
        connect(m_rwrLengths[i], &QLineEdit::returnPressed, this, [this] {
            readLengths(kConfigurationRwr);
            m_setup.setComplexType(kConfigurationRwr);
            refresh();
        });
        connect(m_wrwLengths[i], &QLineEdit::returnPressed, this, [this] {
            readLengths(kConfigurationWrw);
            m_setup.setComplexType(kConfigurationWrw);
            refresh();
        });
        // The index is captured by value because the loop variable is gone by the time the radio
        // is clicked.
        connect(m_measures[i], &QRadioButton::clicked, this, [this, i] {
            m_setup.setMeasure(static_cast<int>(i) + 1);
            refresh();
        });
        connect(m_periods[i], &QRadioButton::clicked, this, [this, i] {
            // Pending text is read before the period changes; otherwise refresh would replace a
            // typed Number with the model's old count.
            readLengths(m_setup.complexType());
            readDayCount();
            m_setup.setPeriod(static_cast<int>(i) + 1);
            refresh();
        });
    }
    connect(m_number, &QLineEdit::returnPressed, this, [this] {
        readLengths(m_setup.complexType());
        readDayCount();
        refresh();
    });
    connect(plus, &QPushButton::clicked, this, [this] {
        // Stepping starts from what the edit shows: after typing 5, "+" steps from 5 and not from
        // the count the model held before.
        readDayCount();
        m_setup.incrementDayCount();
        refresh();
    });
    connect(minus, &QPushButton::clicked, this, [this] {
        readDayCount();
        m_setup.decrementDayCount();
        refresh();
    });
    // The clicked radio already shows the choice, so this stores the type without a refresh.
    connect(rwrBaselineGroup, &QButtonGroup::idClicked, this,
            [this](int type) { m_setup.setBaseline(true, type); });
    connect(wrwBaselineGroup, &QButtonGroup::idClicked, this,
            [this](int type) { m_setup.setBaseline(false, type); });
    connect(m_drawings, &NeuralSetupDrawings::selectionChanged, this, &NeuralSetupDialog::refresh);
    connect(m_descriptions, &QComboBox::activated, this, [this](int line) {
        if (line > 0) {
            m_setup.chooseLine(static_cast<std::size_t>(line));
            refresh();
            m_descriptions->setCurrentIndex(line);
        }
    });
    // update returns a text when it refuses, and nothing when it succeeds. The controls are
    // refreshed in both cases; "Copy All" and "Xa>Xb" follow the same pattern.
    connect(updateButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<std::string> refused = m_setup.update()) {
            message(*refused);
        }
        refresh();
    });
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        // currentIndex is -1 when nothing is selected, which would turn into a huge number as
        // std::size_t, so it is raised to 0 first.
        m_setup.deleteLine(static_cast<std::size_t>(std::max(0, m_descriptions->currentIndex())));
        refresh();
    });
    connect(copyButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<std::string> refused = m_setup.copyAll()) {
            message(*refused);
        }
        refresh();
    });
    connect(deriveButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<std::string> refused = m_setup.deriveOtherPeriods()) {
            message(*refused);
        }
        refresh();
    });
    connect(loadButton, &QPushButton::clicked, this, &NeuralSetupDialog::load);
    connect(saveButton, &QPushButton::clicked, this, &NeuralSetupDialog::save);
    connect(listingButton, &QPushButton::clicked, this, &NeuralSetupDialog::writeListing);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // refresh does not write the length edits, so they get their starting values here.
    for (std::int16_t type : {kConfigurationRwr, kConfigurationWrw}) {
        const std::array<int, 3>& lengths = m_setup.lengths(type);
        for (std::size_t i = 0; i < 3; ++i) {
            (type == kConfigurationRwr ? m_rwrLengths : m_wrwLengths)[i]->setText(
                QString::number(lengths[i]));
        }
    }
    refresh();
}

// Takes Enter away from QDialog, which would otherwise press its default button. Other keys, such
// as Escape, keep their normal dialog behaviour.
void NeuralSetupDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    QWidget* focus = focusWidget();
    if (auto* button = qobject_cast<QPushButton*>(focus)) {
        button->click();
        return;
    }
    // A QLineEdit emits returnPressed and then lets the key travel on to the dialog. These edits
    // have already acted by then, so they must be recognised here or the dialog would close. Focus
    // on a radio, the list or nothing at all leads to accept.
    const bool ownEdit = focus == m_number ||
                         std::find(m_rwrLengths.begin(), m_rwrLengths.end(), focus) != m_rwrLengths.end() ||
                         std::find(m_wrwLengths.begin(), m_wrwLengths.end(), focus) != m_wrwLengths.end();
    if (!ownEdit) {
        accept();
    }
}

// Any type other than WRW reads the RWR edits. Blank edits count as 1, so "3", "" and "4" store
// the lengths 3, 1 and 4.
void NeuralSetupDialog::readLengths(std::int16_t type) {
    const std::array<QLineEdit*, 3>& edits = type == kConfigurationWrw ? m_wrwLengths : m_rwrLengths;
    m_setup.setLengths(type, {readNumber(edits[0]), readNumber(edits[1]), readNumber(edits[2])});
}

// Callers that also read lengths do so first. With an unchanged count the layout is still redone,
// so new lengths take effect even though the Number stayed the same.
void NeuralSetupDialog::readDayCount() {
    const int count = readNumber(m_number);
    if (count != m_setup.dayCount()) {
        m_setup.setDayCount(count);
    } else {
        m_setup.layOut();
    }
}

// Brings the controls into line with the model and is safe to repeat, since it changes nothing in
// the model. The length edits are left as they are.
void NeuralSetupDialog::refresh() {
    // Qt ignores unchecking the checked button of an exclusive group. Going from RWR to WRW, the
    // first call therefore has no effect and the second one checks WRW and clears RWR.
    m_rwr->setChecked(m_setup.complexType() == kConfigurationRwr);
    m_wrw->setChecked(m_setup.complexType() == kConfigurationWrw);
    // Measure and period count from 1 and are used as indexes unchecked, so the model must keep
    // both within 1 to 3.
    m_measures[static_cast<std::size_t>(m_setup.measure() - 1)]->setChecked(true);
    m_periods[static_cast<std::size_t>(m_setup.period() - 1)]->setChecked(true);
    const std::array<std::string, 3> names = m_setup.periodNames();
    for (std::size_t i = 0; i < 3; ++i) {
        m_periodNames[i]->setText(QString::fromStdString(names[i]));
    }
    m_number->setText(QString::number(m_setup.dayCount()));
    const BaselineTypes baselines = m_setup.baselines();
    // Out-of-range types are pulled in for display only: 0 shows the first radio and 6 the fourth,
    // while the model keeps its value.
    m_rwrBaselines[static_cast<std::size_t>(std::clamp(baselines.rwr, 1, 4) - 1)]->setChecked(true);
    m_wrwBaselines[static_cast<std::size_t>(std::clamp(baselines.wrw, 1, 4) - 1)]->setChecked(true);
    // Remembered before clear(), which resets the current index to -1.
    const int shown = m_descriptions->currentIndex();
    const QSignalBlocker blocker(m_descriptions);
    m_descriptions->clear();
    for (const std::string& line : m_setup.descriptions()) {
        m_descriptions->addItem(QString::fromStdString(line));
    }
    m_descriptions->setCurrentIndex(
        m_setup.preview() || shown <= 0 ? 0 : std::min(shown, m_descriptions->count() - 1));
    m_drawings->update();
}

void NeuralSetupDialog::message(const std::string& text) {
    m_prompter.message(text, "", MessageIcon::Exclamation);
}

// A cancelled file dialog leaves the setup untouched. After a failed load the message comes first,
// and the controls are refreshed either way.
void NeuralSetupDialog::load() {
    const std::optional<std::string> path = m_prompter.openFile(configurationRequest(m_installed, true));
    if (!path) {
        return;
    }
    if (!m_setup.load(loadNeuralInputConfiguration(*path))) {
        message(kNeuralConfigurationLoadMessage);
    }
    refresh();
}

void NeuralSetupDialog::save() {
    std::string refused;
    // The setup is checked before a path is asked for, so the user does not pick a file name for
    // something that is then refused. The reason comes back through the string argument.
    const std::optional<NeuralInputConfiguration> saved = m_setup.toSave(refused);
    if (!saved) {
        message(refused);
        return;
    }
    const std::optional<std::string> path = m_prompter.saveFile(configurationRequest(m_installed, false));
    // Cancelling yields no path and ends quietly; the message is for a write that failed.
    if (path && !saveNeuralInputConfiguration(*path, *saved)) {
        message(kNeuralConfigurationSaveMessage);
    }
}

// Writes to a fixed name in the installed directory without asking, unlike save.
void NeuralSetupDialog::writeListing() {
    // A listing that cannot be written is left unsaid.
    (void)writeFileAtomically(files::join(m_installed, kNnconfigFileName), m_setup.nnconfigText());
}

}  // namespace vanto::evaluation
