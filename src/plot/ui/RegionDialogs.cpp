/*
 * Builds the four modal dialogs of the significance regions and hands them out as callbacks. Each
 * constructor fills its controls from a content struct or, for the kind choice, a text naming the
 * days. SignDialog stores its answer in the button handlers, while the other three read their
 * controls when answer() is called and so report edits even after a cancel. That is why
 * modalRegionDialogs() checks the result of exec() for those three and turns anything but Accepted
 * into nullopt. The widgets belong to their dialog through Qt parenting, so the raw member
 * pointers are never deleted by hand.
 */
#include "plot/ui/RegionDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vanto::plot {

namespace {

// Result code for done(). It differs from QDialog::Rejected (0) and QDialog::Accepted (1), so a
// caller of exec() can tell a deletion from both.
constexpr int kDeleteButton = 102;
constexpr int kFeatureChecksLength = 1000;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would then press
// whichever one has the focus. Switching that off leaves Enter to the one button a dialog marks
// with setDefault().
QPushButton* button(const QString& text, const char* id, QWidget* parent) {
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(id);
    pushButton->setAutoDefault(false);
    return pushButton;
}

// The Ok (id1, the default) and Cancel (id2) row that accepts or rejects the dialog.
void addOkCancel(QBoxLayout& layout, QDialog& dialog) {
    // Created without a parent, because addLayout() below hands the row to the outer layout, which
    // then owns it.
    auto* buttons = new QHBoxLayout();
    QPushButton* ok = button("Ok", "id1", &dialog);
    ok->setDefault(true);
    QPushButton* cancel = button("Cancel", "id2", &dialog);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

// The object name is built from the number, so id 114 becomes "id114"; CommentDialog::valueOf()
// finds its labels by that name.
QLabel* value(const QString& text, int id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString("id%1").arg(id));
    label->setFont(QFont("Monospace"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// Works in two modes. Before analysis the bar is live and the text follows it; once
// content.analysed is set, the bar and Delete are disabled and Ok returns the score that came in.
SignDialog::SignDialog(const SignDialogContent& content, QWidget* parent)
    : QDialog(parent), m_content(content) {
    setObjectName("SIGN");
    setWindowTitle("Significance");
    auto* layout = new QVBoxLayout(this);
    m_bar = new QScrollBar(Qt::Horizontal, this);
    m_bar->setObjectName("scoreBar");
    // The range has to be set before the value: a new scroll bar ends at 99 and would cut a score
    // of 100. Scores outside 0 to 100 are clamped by setValue() in the display.
    m_bar->setRange(0, 100);
    m_bar->setPageStep(10);
    m_bar->setValue(content.score);
    m_bar->setMinimumWidth(260);
    m_text = new QLabel(qs(content.text), this);
    m_text->setObjectName("scoreText");
    m_text->setFont(QFont("Monospace"));
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    auto* buttons = new QHBoxLayout();
    QPushButton* ok = button("Ok", "id1", this);
    ok->setDefault(true);
    m_delete = button("Delete", "id102", this);
    QPushButton* cancel = button("Cancel", "id2", this);
    buttons->addWidget(ok);
    buttons->addWidget(m_delete);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    m_bar->setEnabled(!content.analysed);
    // Deletion needs both conditions: the caller allows it and the region has not been analysed.
    m_delete->setEnabled(content.deleteEnabled && !content.analysed);
    // Connected only after setValue() above, so opening the dialog shows content.text as given.
    // The text is first recomputed by signPercentText() when the user moves the bar.
    if (!content.analysed) {
        connect(m_bar, &QScrollBar::valueChanged, this,
                [this](int position) { m_text->setText(qs(signPercentText(position))); });
    }
    connect(ok, &QPushButton::clicked, this, [this] {
        // An analysed score is taken from the stored content and not from the bar, because the bar
        // may have clamped it. A score of 130, for example, shows as 100 but is returned as 130.
        m_answer = {SignChoice::Ok, m_content.analysed ? m_content.score : m_bar->value()};
        accept();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_answer = {SignChoice::Delete, m_bar->value()};
        done(kDeleteButton);
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_answer = {SignChoice::Cancel, m_bar->value()};
        reject();
    });
}

CommentDialog::CommentDialog(const DayDetails& details, QWidget* parent) : QDialog(parent) {
    setObjectName("COMMENT");
    setWindowTitle("Details");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    // The ids become the labels' object names, so changing one changes what valueOf() finds. The
    // text members are references into `details`, which is fine because the table does not outlive
    // the constructor.
    const struct {
        int id;
        const char* caption;
        const std::string& text;
    } rows[] = {
        {114, "Highest Reading =", details.highest},      {115, "Lowest Reading =", details.lowest},
        {116, "Mean of Readings =", details.mean},        {117, "No. of Readings =", details.readings},
        {118, "Shift Type =", details.shiftType},         {119, "Date =", details.date},
        {120, "Start Reading =", details.startReading},   {121, "End Reading =", details.endReading},
        {122, "Waking Reading =", details.wakingReading},
    };
    for (const auto& row : rows) {
        form->addRow(row.caption, value(qs(row.text), row.id, this));
    }
    layout->addLayout(form);
    layout->addWidget(new QLabel("Comments :", this));
    m_comment = new QLineEdit(qs(details.comment), this);
    m_comment->setObjectName("id113");
    // Also shortens text that is already in the edit. parseDayComments() and formatDayComments()
    // cut to the same constant, so the limit should be changed only in its definition.
    m_comment->setMaxLength(static_cast<int>(kDayCommentLength));
    m_comment->setMinimumWidth(320);
    layout->addWidget(m_comment);
    m_included = new QCheckBox("Include in analysis", this);
    m_included->setObjectName("id124");
    m_included->setChecked(details.included);
    layout->addWidget(m_included);
    addOkCancel(*layout, *this);
}

DayDetailsAnswer CommentDialog::answer() const {
    return {m_comment->text().toStdString(), m_included->isChecked()};
}

// Searches QLabel children only, so an id that belongs to another kind of control, such as 113
// (the line edit) or 124 (the check box), gives a null QString just as an unknown id does.
QString CommentDialog::valueOf(int id) const {
    const auto* label = findChild<QLabel*>(QString("id%1").arg(id));
    return label ? label->text() : QString();
}

ConfoundingFactorDialog::ConfoundingFactorDialog(const FactorDialogContent& content, QWidget* parent)
    : QDialog(parent) {
    setObjectName("CFACTOR");
    setWindowTitle("Confounding factor");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    QLabel* type = value(qs(content.typeText), 101, this);
    // Replaces the name "id101" that value() has just set, so the label can be found only as
    // "typeText". The candidature label below is renamed from "id102" in the same way.
    type->setObjectName("typeText");
    form->addRow("Type :", type);
    QLabel* candidature = value(qs(content.candidature), 102, this);
    candidature->setObjectName("candidature");
    candidature->setWordWrap(true);
    form->addRow("Candidature :", candidature);
    layout->addLayout(form);
    layout->addWidget(new QLabel("Feature checks :-", this));
    // The cut is made on the QString, after conversion from UTF-8, so it counts UTF-16 units and
    // not bytes.
    auto* features = new QPlainTextEdit(qs(content.featureChecks).left(kFeatureChecksLength), this);
    features->setObjectName("featureChecks");
    features->setReadOnly(true);
    features->setMinimumSize(360, 110);
    layout->addWidget(features);
    m_exclude = new QCheckBox("Exclude in analysis", this);
    m_exclude->setObjectName("excludeInAnalysis");
    m_exclude->setChecked(content.excludeInAnalysis);
    m_discard = new QCheckBox("Discard", this);
    m_discard->setObjectName("discard");
    // Starts clear whatever the content says, so a discard takes a fresh tick each time the dialog
    // opens.
    m_discard->setChecked(false);
    layout->addWidget(m_exclude);
    layout->addWidget(m_discard);
    addOkCancel(*layout, *this);
}

// The two flags are independent; both can come back true, and the caller decides which one wins.
FactorDialogAnswer ConfoundingFactorDialog::answer() const {
    return {m_exclude->isChecked(), m_discard->isChecked()};
}

FactorKindDialog::FactorKindDialog(const QString& days, QWidget* parent) : QDialog(parent) {
    setObjectName("FACTORKIND");
    setWindowTitle("Mark Confounding Factor");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Days : " + days, this));
    layout->addWidget(new QLabel("Type :", this));
    // The order matters: answer() casts the button index straight to ConfoundingKind, so entry i
    // here must be the enumerator whose value is i. Reordering this table alone would make a
    // button return a kind other than its caption.
    const ConfoundingKind kinds[] = {ConfoundingKind::RespiratoryTractInfection, ConfoundingKind::LazeEffect,
                                     ConfoundingKind::LearningEffect};
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(qs(std::string(confoundingKindText(kinds[i]).dialogType)), this);
        m_kinds[i]->setObjectName(QString("kind%1").arg(i));
        layout->addWidget(m_kinds[i]);
    }
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // exactly one stays checked and the loop in answer() always finds a kind.
    m_kinds[0]->setChecked(true);
    m_exclude = new QCheckBox("Exclude in analysis", this);
    m_exclude->setObjectName("excludeInAnalysis");
    layout->addWidget(m_exclude);
    addOkCancel(*layout, *this);
}

FactorKindAnswer FactorKindDialog::answer() const {
    FactorKindAnswer result;
    for (int i = 0; i < 3; ++i) {
        if (m_kinds[i]->isChecked()) {
            result.kind = static_cast<ConfoundingKind>(i);
        }
    }
    result.exclude = m_exclude->isChecked();
    return result;
}

// The callbacks capture `parent` as a plain pointer, so the widget must outlive the returned
// struct and its copies. Each call builds a new dialog on the stack, and nothing typed in one run
// carries over to the next.
RegionDialogs modalRegionDialogs(QWidget* parent) {
    RegionDialogs dialogs;
    dialogs.sign = [parent](const SignDialogContent& content) {
        SignDialog dialog(content, parent);
        // The result of exec() is not needed, since the answer itself says Ok, Delete or Cancel.
        dialog.exec();
        return dialog.answer();
    };
    dialogs.details = [parent](const DayDetails& details) -> std::optional<DayDetailsAnswer> {
        CommentDialog dialog(details, parent);
        // Without this check a cancelled dialog would still deliver the edited comment, because
        // answer() reads the live controls.
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.answer();
    };
    dialogs.factor = [parent](const FactorDialogContent& content) -> std::optional<FactorDialogAnswer> {
        ConfoundingFactorDialog dialog(content, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.answer();
    };
    dialogs.factorKind = [parent](const QString& days) -> std::optional<FactorKindAnswer> {
        FactorKindDialog dialog(days, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.answer();
    };
    return dialogs;
}

}  // namespace vanto::plot
