#pragma once
// The frame's two print set-ups: "Max, Min, Mean Print Setup" (command 121)
// and "Day Plot Print Configure" (command 120). "Ok" checks every edit
// against its range and names the range when one is outside it (the dialog
// stays open on that edit); "Cancel" keeps the old settings.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <optional>

#include "frame/GlobalOptions.h"

namespace vanto {
class Prompter;
}

namespace vanto::shell {

inline constexpr const char* kMmmPrintSetupCaption = "Max, Min, Mean Print Setup";
inline constexpr const char* kDayPrintSetupCaption = "Day Plot Print Configure";

// The message for an edit outside its range.
std::string rangeMessage(const std::string& field, int lowest, int highest);

// The font chooser's answer as the print font: its face, size and style, and
// a width in the proportion of the current one, so a larger size is not
// drawn squeezed.
frame::PrintFont printFontOf(const QFont& chosen, const frame::PrintFont& current);

class MmmPrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    // The font chooser "Set font..." opens; null: the platform's.
    using FontChooser = std::function<std::optional<frame::PrintFont>(const frame::PrintFont&)>;

    MmmPrintSetupDialog(const frame::MmmPrintSettings& settings, Prompter& prompter,
                        QWidget* parent = nullptr, FontChooser chooseFont = {});
    // The settings Ok accepted.
    const frame::MmmPrintSettings& settings() const { return m_settings; }

    void accept() override;

private:
    void setFont();

    frame::MmmPrintSettings m_settings;
    Prompter& m_prompter;
    FontChooser m_chooseFont;
    QLineEdit* m_margins[4];
    QLineEdit* m_litresPerCm;
    QCheckBox* m_boxed;
    QCheckBox* m_centreYAxis;
    QCheckBox* m_fitOnYAxis;
    QCheckBox* m_fixedFont;
    QButtonGroup* m_widths;
};

class DayPrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    DayPrintSetupDialog(const frame::DayPrintSettings& settings, Prompter& prompter,
                        QWidget* parent = nullptr);
    const frame::DayPrintSettings& settings() const { return m_settings; }

    void accept() override;

private:
    frame::DayPrintSettings m_settings;
    Prompter& m_prompter;
    QLineEdit* m_panels;
    QLineEdit* m_days;
    QRadioButton* m_proportional;
    QRadioButton* m_fixed;
    QLineEdit* m_textSize;
    QComboBox* m_yAxisLimit;
};

}  // namespace vanto::shell
