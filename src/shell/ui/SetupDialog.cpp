/*
 * Builds a settings dialog from a SetupValues and reads the edited settings back out of its
 * controls. The constructor fills the controls, and updateOk() ties the Ok button to the path
 * field, the one field whose content can keep Ok disabled. values() makes a fresh SetupValues from
 * the controls on request. Nothing is saved here: Ok and Cancel differ only in the dialog result,
 * so a caller has to check that result before using values().
 */
#include "shell/ui/SetupDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vanto::shell {

namespace {

// Accepts an absolute path; anything else can still be typed on the way to one.
class InstallationPathValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // An embedded NUL is the one input refused outright: Invalid makes the line edit drop the
        // change, so the path check below sees no such text.
        if (input.contains(QChar(0))) {
            return Invalid;
        }
        // Intermediate lets a half-typed path stay in the field while hasAcceptableInput() is
        // false, which is what keeps Ok disabled until the path is accepted.
        return isAcceptedInstallationPath(input.toStdString()) ? Acceptable : Intermediate;
    }
};

// A maxLength of 0 sets no limit of its own, and a null validator leaves the text unrestricted.
// The limit is applied after the text, so a longer starting value is cut to maxLength.
QLineEdit* edit(const char* id, const std::string& text, int maxLength, QValidator* validator,
                QWidget* parent) {
    auto* line = new QLineEdit(QString::fromStdString(text), parent);
    line->setObjectName(id);
    if (maxLength > 0) {
        line->setMaxLength(maxLength);
    }
    if (validator) {
        line->setValidator(validator);
    }
    return line;
}

}  // namespace

SetupDialog::SetupDialog(const SetupValues& values, QWidget* parent) : QDialog(parent) {
    setObjectName("SETUP");
    setWindowTitle("VANTO-Graph Setup");
    // All three patterns match an empty text, so these fields can be left blank. The dialog is the
    // parent of the validators and frees them.
    auto* letters1 = new QRegularExpressionValidator(QRegularExpression("[A-Za-z]{0,1}"), this);
    auto* letters5 = new QRegularExpressionValidator(QRegularExpression("[A-Za-z]{0,5}"), this);
    auto* alnum8 = new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9]{0,8}"), this);

    m_baseLetter = edit("id101", values.BaseLetter, kBaseLetterLength, letters1, this);
    m_hospitalPrefix = edit("id102", values.HospitalPrefix, kHospitalPrefixLength, letters5, this);
    m_userName = edit("id103", values.UserName, kUserNameLength, letters5, this);
    m_installed = edit("id104", values.installed, 0, new InstallationPathValidator(this), this);
    m_baseSystem = new QCheckBox("Base System", this);
    m_baseSystem->setObjectName("id105");
    m_baseSystem->setChecked(values.BaseSystem);
    m_vdbase = new QCheckBox("VANTO-Database", this);
    m_vdbase->setObjectName("id106");
    m_vdbase->setChecked(values.vdbase);
    m_daFileName = edit("id107", values.DAFileName, kDAFileNameLength, alnum8, this);
    m_nnFileName = edit("id108", values.NNFileName, kNNFileNameLength, alnum8, this);
    m_baseLetter->setMaximumWidth(40);

    auto* grid = new QGridLayout;
    // A label and its field share a row, and row moves on after the second of them. The two check
    // boxes sit side by side in row 4, so the analysis files take rows 5 and 6.
    int row = 0;
    grid->addWidget(new QLabel("System Letter e.g. A\n(appended to suggested filenames)", this), row, 0);
    grid->addWidget(m_baseLetter, row++, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Hospital prefix e.g. HPX", this), row, 0);
    grid->addWidget(m_hospitalPrefix, row++, 1);
    grid->addWidget(new QLabel("Username e.g. KWP", this), row, 0);
    grid->addWidget(m_userName, row++, 1);
    grid->addWidget(new QLabel("VANTO directory location e.g. /home/user/VANTO", this), row, 0);
    grid->addWidget(m_installed, row++, 1);
    grid->addWidget(m_baseSystem, row, 0);
    grid->addWidget(m_vdbase, row++, 1);
    grid->addWidget(new QLabel("Discriminant analysis file, e.g da1", this), row, 0);
    grid->addWidget(m_daFileName, row++, 1);
    grid->addWidget(new QLabel("Neural network file, e.g nn1", this), row, 0);
    grid->addWidget(m_nnFileName, row++, 1);
    m_installed->setMinimumWidth(260);

    m_ok = new QPushButton("Ok", this);
    m_ok->setObjectName("id1");
    m_ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("id2");
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_installed, &QLineEdit::textChanged, this, &SetupDialog::updateOk);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The starting path was set before textChanged was connected, so the first state of Ok has to
    // be worked out by this call.
    updateOk();
    m_baseLetter->setFocus();
}

void SetupDialog::updateOk() {
    m_ok->setEnabled(m_installed->hasAcceptableInput());
}

SetupValues SetupDialog::values() const {
    SetupValues values;
    values.BaseLetter = m_baseLetter->text().toStdString();
    values.HospitalPrefix = m_hospitalPrefix->text().toStdString();
    values.UserName = m_userName->text().toStdString();
    values.installed = m_installed->text().toStdString();
    values.BaseSystem = m_baseSystem->isChecked();
    values.vdbase = m_vdbase->isChecked();
    values.DAFileName = m_daFileName->text().toStdString();
    values.NNFileName = m_nnFileName->text().toStdString();
    return values;
}

}  // namespace vanto::shell
