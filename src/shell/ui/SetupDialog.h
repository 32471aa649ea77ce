#pragma once
// "VANTO-Graph Setup" (SETUP): the settings of the profile section "vanto".

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "shell/SystemSetup.h"

namespace vanto::shell {

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(const SetupValues& values, QWidget* parent = nullptr);

    // The values of the controls as they stand.
    SetupValues values() const;

private:
    void updateOk();

    QLineEdit* m_baseLetter;
    QLineEdit* m_hospitalPrefix;
    QLineEdit* m_userName;
    QLineEdit* m_installed;
    QCheckBox* m_baseSystem;
    QCheckBox* m_vdbase;
    QLineEdit* m_daFileName;
    QLineEdit* m_nnFileName;
    QPushButton* m_ok;
};

}  // namespace vanto::shell
