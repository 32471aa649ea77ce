/*
 * Builds two modal-style forms over print settings, each working on its own copy taken at
 * construction. The constructors fill the widgets from that copy, and accept reads them back.
 * Every number passes through one range check first, and the copy's numbers and switches are
 * written once all checks have succeeded, so a refused Ok leaves them as they were. The font is
 * the exception: it goes into the copy as soon as it is chosen, so a caller should read settings()
 * after an accepted close and not after Cancel.
 */
#include "shell/ui/PrintSetupDialogs.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Prompter.h"

namespace vanto::shell {

namespace {

// Makes an edit that limits length but not content, since no validator is set; checkedNumber does
// the real test when Ok is pressed.
QLineEdit* numberEdit(QWidget* parent, int value, int digits, const char* name) {
    auto* edit = new QLineEdit(QString::number(value), parent);
    edit->setObjectName(name);
    // The digit count must cover the highest value accept allows, such as 3 for 100. QLineEdit
    // cuts text that is already too long, so a stored 120 in a two-digit edit would show as 12.
    edit->setMaxLength(digits);
    edit->setFixedWidth(digits * 14 + 12);
    return edit;
}

// The edit's whole number when it lies in the range; otherwise the message
// is shown, the edit gets the focus and nothing is returned.
std::optional<int> checkedNumber(QLineEdit* edit, const std::string& field, int lowest, int highest,
                                 Prompter& prompter, const char* caption) {
    // toInt clears ok for empty text, letters, fractions such as 2.5 and numbers too large for an
    // int, so these take the same path as a number out of range. Trimming lets " 7 " count as 7.
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (ok && value >= lowest && value <= highest) {
        return value;
    }
    // The caller must stop on the empty result, as the message has been given here. Selecting the
    // whole text lets the next keystroke replace the rejected entry.
    prompter.message(rangeMessage(field, lowest, highest), caption, MessageIcon::Exclamation);
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}

// The connection names QDialog::accept, but that slot is virtual, so Ok runs the checking override
// of the dialog passed in. Cancel goes straight to reject and checks nothing.
QDialogButtonBox* okCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Ok)->setText("Ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    buttons->button(QDialogButtonBox::Cancel)->setText("Cancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Widths are in hundredths of a centimetre, so 75 stands for 0.75 cm. kWidthTexts must keep the
// same order and length, because one index reads both.
constexpr int kWidthsPerDay[] = {50, 75, 100, 200};
constexpr const char* kWidthTexts[] = {"0.5 cm", "0.75 cm", "1 cm", "2 cm"};
// The first limit is also the one selected when the stored limit is not in this list.
constexpr int kYAxisLimits[] = {800, 700, 600, 500};

}  // namespace

// With "Left", 0 and 10 this gives "Left: please enter a whole number from 0 to 10."
std::string rangeMessage(const std::string& field, int lowest, int highest) {
    return field + ": please enter a whole number from " + std::to_string(lowest) + " to " +
           std::to_string(highest) + ".";
}

// Starts from the current font, so whatever the chooser has no say in is carried over unchanged.
frame::PrintFont printFontOf(const QFont& chosen, const frame::PrintFont& current) {
    frame::PrintFont font = current;
    font.face = chosen.family().toStdString();
    // pointSize is -1 for a font sized in pixels; the current height is kept then.
    font.height = chosen.pointSize() > 0 ? chosen.pointSize() : current.height;
    // Scales the width by new height over old height, with half the divisor added to round to
    // nearest. From height 10 and width 4, a chosen 15 gives (60 + 5) / 10 = 6. A chosen 1 gives
    // 0, which is raised to 1. With a current height or width of 0 there is no ratio to keep, so
    // the width stays as it was, and the test also prevents a division by zero.
    if (current.height > 0 && current.width > 0) {
        font.width = std::max(1, (font.height * current.width + current.height / 2) / current.height);
    }
    // The weight is reduced to two values, so a current weight between them does not survive a new
    // choice.
    font.weight = chosen.bold() ? 700 : 400;
    font.italic = chosen.italic();
    font.underlined = chosen.underline();
    return font;
}

MmmPrintSetupDialog::MmmPrintSetupDialog(const frame::MmmPrintSettings& settings, Prompter& prompter,
                                         QWidget* parent, FontChooser chooseFont)
    : QDialog(parent), m_settings(settings), m_prompter(prompter), m_chooseFont(std::move(chooseFont)) {
    setWindowTitle(kMmmPrintSetupCaption);
    auto* layout = new QVBoxLayout(this);

    auto* margins = new QGroupBox("Margins (cm)", this);
    auto* marginForm = new QFormLayout(margins);
    // The order left, right, top, bottom fixes what each index of m_margins means. accept relies
    // on the same order for its labels and when it copies the results.
    const int values[4] = {settings.leftMargin, settings.rightMargin, settings.topMargin,
                           settings.bottomMargin};
    const char* names[4] = {"left", "right", "top", "bottom"};
    const char* labels[4] = {"Left", "Right", "Top", "Bottom"};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = numberEdit(margins, values[i], 2, names[i]);
        marginForm->addRow(labels[i], m_margins[i]);
    }
    layout->addWidget(margins);

    auto* scale = new QFormLayout;
    m_litresPerCm = numberEdit(this, settings.litresPerCm, 3, "litresPerCm");
    scale->addRow("Litres / 1 cm Ratio", m_litresPerCm);
    layout->addLayout(scale);

    m_boxed = new QCheckBox("Boxed", this);
    m_centreYAxis = new QCheckBox("Centre y-axis", this);
    m_fitOnYAxis = new QCheckBox("Fit on y-axis", this);
    m_fixedFont = new QCheckBox("Fixed Font", this);
    const std::pair<QCheckBox*, bool> checks[] = {
        {m_boxed, settings.boxed},
        {m_centreYAxis, settings.centreYAxis},
        {m_fitOnYAxis, settings.fitOnYAxis},
        {m_fixedFont, settings.fixedFont},
    };
    for (const auto& [box, on] : checks) {
        box->setChecked(on);
        layout->addWidget(box);
    }

    auto* widths = new QGroupBox("Width per day (cm)", this);
    auto* widthRow = new QHBoxLayout(widths);
    m_widths = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(kWidthTexts[i], widths);
        button->setObjectName(QString("width%1").arg(kWidthsPerDay[i]));
        button->setChecked(settings.widthPerDay == kWidthsPerDay[i]);
        // The width itself serves as the button's id, so accept can store checkedId() without a
        // lookup.
        m_widths->addButton(button, kWidthsPerDay[i]);
        widthRow->addWidget(button);
    }
    // A stored width that matches no button, say 60, would leave the group unchecked, and
    // checkedId() would then return -1. Falling back to 50 ensures there is a width to store.
    if (m_widths->checkedButton() == nullptr) {
        m_widths->button(kWidthsPerDay[0])->setChecked(true);
    }
    layout->addWidget(widths);

    auto* font = new QPushButton("Set font...", this);
    font->setObjectName("setFont");
    connect(font, &QPushButton::clicked, this, &MmmPrintSetupDialog::setFont);
    layout->addWidget(font);
    layout->addWidget(okCancel(this));
}

void MmmPrintSetupDialog::setFont() {
    std::optional<frame::PrintFont> chosen;
    // A supplied chooser replaces the platform dialog entirely. Its answer is stored as it comes,
    // without passing through printFontOf, so it has to deliver a complete font, width included.
    if (m_chooseFont) {
        chosen = m_chooseFont(m_settings.font);
    } else {
        QFont current(QString::fromStdString(m_settings.font.face), m_settings.font.height);
        // The same threshold that printFontOf writes for bold. A stored weight of 600 therefore
        // opens as not bold, and confirming the dialog turns it into 400.
        current.setBold(m_settings.font.weight >= 700);
        current.setItalic(m_settings.font.italic);
        current.setUnderline(m_settings.font.underlined);
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this, "Font");
        if (ok) {
            chosen = printFontOf(font, m_settings.font);
        }
    }
    // Empty when the font dialog was cancelled or the chooser returned nothing; the font then
    // stays as it was.
    if (chosen) {
        // Kept with the others: Cancel drops it too.
        m_settings.font = *chosen;
    }
}

// Checks run in the order of the form and end at the first failure, so one message appears per
// press of Ok. Returning without QDialog::accept is what keeps the dialog open.
void MmmPrintSetupDialog::accept() {
    const char* labels[4] = {"Left", "Right", "Top", "Bottom"};
    // Values are collected here first. Writing them straight to m_settings would leave it half
    // changed if, say, the third margin were refused.
    int margins[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> value =
            checkedNumber(m_margins[i], labels[i], 0, 10, m_prompter, kMmmPrintSetupCaption);
        if (!value) {
            return;
        }
        margins[i] = *value;
    }
    const std::optional<int> litres =
        checkedNumber(m_litresPerCm, "Litres / 1 cm Ratio", 10, 100, m_prompter, kMmmPrintSetupCaption);
    if (!litres) {
        return;
    }
    m_settings.leftMargin = margins[0];
    m_settings.rightMargin = margins[1];
    m_settings.topMargin = margins[2];
    m_settings.bottomMargin = margins[3];
    m_settings.litresPerCm = *litres;
    m_settings.boxed = m_boxed->isChecked();
    m_settings.centreYAxis = m_centreYAxis->isChecked();
    m_settings.fitOnYAxis = m_fitOnYAxis->isChecked();
    m_settings.fixedFont = m_fixedFont->isChecked();
    m_settings.widthPerDay = m_widths->checkedId();
    QDialog::accept();
}

DayPrintSetupDialog::DayPrintSetupDialog(const frame::DayPrintSettings& settings, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter) {
    setWindowTitle(kDayPrintSetupCaption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_panels = numberEdit(this, settings.panelsPerPage, 1, "panels");
    m_days = numberEdit(this, settings.daysPerPanel, 1, "days");
    form->addRow("No. of Panels Per Page", m_panels);
    form->addRow("No. of Days Per Panel", m_days);
    layout->addLayout(form);

    auto* text = new QGroupBox("Text Size", this);
    auto* textRow = new QHBoxLayout(text);
    m_proportional = new QRadioButton("Proportional", text);
    m_proportional->setObjectName("proportional");
    m_fixed = new QRadioButton("Fixed", text);
    m_fixed->setObjectName("fixed");
    m_textSize = numberEdit(text, settings.textSize, 2, "textSize");
    (settings.fixedTextSize ? m_fixed : m_proportional)->setChecked(true);
    m_textSize->setEnabled(settings.fixedTextSize);
    // toggled reports later changes only, which is why the enabled state for the initial choice is
    // set by hand above. The two radio buttons share a parent and so exclude each other; picking
    // Proportional unchecks Fixed and disables the size edit.
    connect(m_fixed, &QRadioButton::toggled, m_textSize, &QLineEdit::setEnabled);
    textRow->addWidget(m_proportional);
    textRow->addWidget(m_fixed);
    textRow->addWidget(m_textSize);
    layout->addWidget(text);

    auto* limitForm = new QFormLayout;
    m_yAxisLimit = new QComboBox(this);
    m_yAxisLimit->setObjectName("yAxisLimit");
    for (const int limit : kYAxisLimits) {
        m_yAxisLimit->addItem(QString::number(limit), limit);
    }
    // findData returns -1 for a limit not on offer, and max turns that into index 0. A stored 550
    // thus shows as 800, and Ok would save 800.
    m_yAxisLimit->setCurrentIndex(std::max(0, m_yAxisLimit->findData(settings.yAxisLimit)));
    limitForm->addRow("y-Axis limit", m_yAxisLimit);
    layout->addLayout(limitForm);
    layout->addWidget(okCancel(this));
}

void DayPrintSetupDialog::accept() {
    const std::optional<int> panels =
        checkedNumber(m_panels, "No. of Panels Per Page", 1, 5, m_prompter, kDayPrintSetupCaption);
    if (!panels) {
        return;
    }
    const std::optional<int> days =
        checkedNumber(m_days, "No. of Days Per Panel", 1, 7, m_prompter, kDayPrintSetupCaption);
    if (!days) {
        return;
    }
    // Starts with the stored size, so it holds a value even when the check is skipped. With
    // Proportional chosen the disabled edit is ignored, and a bad number left in it cannot block
    // Ok.
    std::optional<int> size = m_settings.textSize;
    if (m_fixed->isChecked()) {
        size = checkedNumber(m_textSize, "Text Size", 8, 72, m_prompter, kDayPrintSetupCaption);
        if (!size) {
            return;
        }
    }
    m_settings.panelsPerPage = *panels;
    m_settings.daysPerPanel = *days;
    m_settings.fixedTextSize = m_fixed->isChecked();
    m_settings.textSize = *size;
    // Reads the number attached to the item, not its displayed text.
    m_settings.yAxisLimit = m_yAxisLimit->currentData().toInt();
    QDialog::accept();
}

}  // namespace vanto::shell
