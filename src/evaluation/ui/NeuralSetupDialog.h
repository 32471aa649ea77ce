#pragma once
// "Neural net inputs setup" (NNSETUP) over a NeuralSetup: the type, length,
// measure, period and Number controls, the two drawings of the example
// complex in which drags choose inputs and days, the descriptions, the
// buttons and the baseline radios. Controls carry their resource numbers as
// object names ("radio101", "edit119", "button120", "combo121", "drawings").

#include <QDialog>
#include <QWidget>
#include <array>
#include <string>

#include "evaluation/NeuralSetup.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vanto {
class Prompter;
}

namespace vanto::evaluation {

// The owner-drawn areas 130 (upper) and 131 (lower) as one widget.
class NeuralSetupDrawings : public QWidget {
    Q_OBJECT
public:
    NeuralSetupDrawings(NeuralSetup& setup, QWidget* parent);
    QSize sizeHint() const override { return {560, 190}; }

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    NeuralSetup& m_setup;
};

class NeuralSetupDialog : public QDialog {
    Q_OBJECT
public:
    NeuralSetupDialog(std::string installed, Prompter& prompter, QWidget* parent = nullptr);
    NeuralSetup& setup() { return m_setup; }
    NeuralSetupDrawings* drawings() const { return m_drawings; }

    // The areas of the drawings within their widget.
    static Rect upperArea() { return {4, 4, 556, 84}; }
    static Rect lowerArea() { return {4, 104, 556, 184}; }

protected:
    // Enter closes the dialog, except in the length and "Number" edits,
    // which act on it themselves; a focused button is pressed.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void readLengths(std::int16_t type);
    void readDayCount();
    void load();
    void save();
    void writeListing();
    void message(const std::string& text);

    NeuralSetup m_setup;
    std::string m_installed;
    Prompter& m_prompter;
    NeuralSetupDrawings* m_drawings = nullptr;
    QRadioButton* m_rwr = nullptr;
    QRadioButton* m_wrw = nullptr;
    std::array<QLineEdit*, 3> m_rwrLengths{};
    std::array<QLineEdit*, 3> m_wrwLengths{};
    std::array<QRadioButton*, 3> m_measures{};
    std::array<QRadioButton*, 3> m_periods{};
    std::array<QLineEdit*, 3> m_periodNames{};
    QLineEdit* m_number = nullptr;
    QComboBox* m_descriptions = nullptr;
    std::array<QRadioButton*, 4> m_rwrBaselines{};
    std::array<QRadioButton*, 4> m_wrwBaselines{};
};

}  // namespace vanto::evaluation
