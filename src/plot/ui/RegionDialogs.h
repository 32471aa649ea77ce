#pragma once
// The dialogs of the significance regions: "SIGN" (a region's score),
// "COMMENT" ("Details" of one day), "CFACTOR" (a confounding factor) and
// the choice of kind for a factor marked by hand. Each is a QDialog whose
// controls carry the resource's ids as object names ("id102"), filled from
// and read back into the core's structs; the window runs them through
// RegionDialogs so tests can answer in their place.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "analysis/ConfoundingFactor.h"
#include "plot/SignificanceRegions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vanto::plot {

class SignDialog : public QDialog {
    Q_OBJECT
public:
    SignDialog(const SignDialogContent& content, QWidget* parent = nullptr);
    SignAnswer answer() const { return m_answer; }
    QScrollBar* scrollBar() const { return m_bar; }
    QLabel* textLine() const { return m_text; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    SignDialogContent m_content;
    SignAnswer m_answer;
    QScrollBar* m_bar = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_delete = nullptr;
};

struct DayDetailsAnswer {
    std::string comment;
    bool included = true;
};

class CommentDialog : public QDialog {
    Q_OBJECT
public:
    CommentDialog(const DayDetails& details, QWidget* parent = nullptr);
    DayDetailsAnswer answer() const;
    // The value shown by control `id` (114 to 122).
    QString valueOf(int id) const;

private:
    QLineEdit* m_comment = nullptr;
    QCheckBox* m_included = nullptr;
};

class ConfoundingFactorDialog : public QDialog {
    Q_OBJECT
public:
    ConfoundingFactorDialog(const FactorDialogContent& content, QWidget* parent = nullptr);
    FactorDialogAnswer answer() const;

private:
    QCheckBox* m_exclude = nullptr;
    QCheckBox* m_discard = nullptr;
};

struct FactorKindAnswer {
    ConfoundingKind kind = ConfoundingKind::RespiratoryTractInfection;
    bool exclude = false;
};

class FactorKindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FactorKindDialog(const QString& days, QWidget* parent = nullptr);
    FactorKindAnswer answer() const;

private:
    QRadioButton* m_kinds[3] = {};
    QCheckBox* m_exclude = nullptr;
};

// How the window asks; each defaults to the dialog above, run modally.
struct RegionDialogs {
    std::function<SignAnswer(const SignDialogContent&)> sign;
    std::function<std::optional<DayDetailsAnswer>(const DayDetails&)> details;
    FactorDialog factor;
    // The kind of a factor over the days named; nullopt is "Cancel".
    std::function<std::optional<FactorKindAnswer>(const QString& days)> factorKind;
};
RegionDialogs modalRegionDialogs(QWidget* parent);

}  // namespace vanto::plot
