#pragma once
// "Measurements Configurer" (MEASUREMENT): the formula lists, the library,
// the edit with its syntax check, the score groups and "Save", over a
// MeasurementConfigurer. Controls carry their resource numbers as object
// names ("list101", "edit100", "button104", ...).

#include <QDialog>
#include <string>

#include "evaluation/MeasurementConfigurer.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vanto {
class Prompter;
}

namespace vanto::evaluation {

class MeasurementConfigurerDialog : public QDialog {
    Q_OBJECT
public:
    MeasurementConfigurerDialog(MeasurementConfigurer& configurer, std::string installed, Prompter& prompter,
                                QWidget* parent = nullptr);

protected:
    // The Enter key does nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillFormulaList(bool wrw, int selected);
    void fillGroups(int selected);
    void addFormula(bool wrw);
    void replaceFormula(bool wrw);
    void removeFormula(bool wrw);
    void addGroup();
    void removeGroup();
    void save();
    void message(const std::string& text);

    MeasurementConfigurer& m_configurer;
    std::string m_installed;
    Prompter& m_prompter;
    QLineEdit* m_formula = nullptr;
    QListWidget* m_wrw = nullptr;
    QListWidget* m_rwr = nullptr;
    QListWidget* m_library = nullptr;
    QListWidget* m_groups = nullptr;
    QLineEdit* m_lowest = nullptr;
    QLineEdit* m_highest = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_groupLow = nullptr;
    QLineEdit* m_groupHigh = nullptr;
    QPushButton* m_removeWrw = nullptr;
    QPushButton* m_replaceWrw = nullptr;
    QPushButton* m_removeRwr = nullptr;
    QPushButton* m_replaceRwr = nullptr;
    QPushButton* m_removeGroup = nullptr;
};

}  // namespace vanto::evaluation
