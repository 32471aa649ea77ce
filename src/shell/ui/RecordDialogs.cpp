/*
 * Builds three dialogs for picking a record or file: one over a list of titles, one over tagged
 * entries and one that asks for a name. Each constructor makes the widgets and wires the buttons,
 * and the choice is left in the dialog for the caller to read after it closes. The two lists hand
 * back a choice by row, so rows must stay in the order of the data they were filled from.
 */
#include "shell/ui/RecordDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace vanto::shell {

namespace {

QPushButton* button(const char* text, const char* id, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(id);
    return made;
}

// Shows a figure in a read-only edit, so the user cannot change it but can still select and copy
// it.
QLineEdit* countField(const char* id, int count, QWidget* parent) {
    auto* field = new QLineEdit(QString::number(count), parent);
    field->setObjectName(id);
    field->setReadOnly(true);
    field->setMaximumWidth(70);
    return field;
}

}  // namespace

SelectDialog::SelectDialog(const std::vector<std::string>& titles, QWidget* parent) : QDialog(parent) {
    setObjectName("SELECT");
    setWindowTitle("Use Peak Flow Record");
    m_list = new QListWidget(this);
    m_list->setObjectName("id2002");
    for (const std::string& title : titles) {
        m_list->addItem(QString::fromStdString(title));
    }
    m_list->setMinimumWidth(360);
    m_ok = button("Ok", "id1", this);
    m_ok->setDefault(true);
    m_delete = button("Delete", "id2004", this);
    QPushButton* deleteAll = button("Delete All", "id2005", this);
    QPushButton* cancel = button("Cancel", "id2", this);
    // Ok and Delete act on the current row, so they start disabled and follow currentRowChanged,
    // which reports -1 when no row is current. Delete All and Cancel need no row and stay enabled.
    m_ok->setEnabled(false);
    m_delete->setEnabled(false);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_ok->setEnabled(row >= 0);
        m_delete->setEnabled(row >= 0);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { finish(SelectChoice::Action::Ok); });
    connect(m_ok, &QPushButton::clicked, this, [this] { finish(SelectChoice::Action::Ok); });
    connect(m_delete, &QPushButton::clicked, this, [this] { finish(SelectChoice::Action::Delete); });
    connect(deleteAll, &QPushButton::clicked, this, [this] { finish(SelectChoice::Action::DeleteAll); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(SelectChoice::Action::Cancel); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {m_ok, m_delete, deleteAll, cancel}) {
        buttons->addWidget(each);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    // The list is as tall as its lines (up to a dozen, then it scrolls), and
    // never shorter than the buttons: no empty band under the last record.
    constexpr int kMostVisibleLines = 12;
    // sizeHintForRow returns -1 when the row does not exist, so an empty list measures its line by
    // the font instead.
    const int lineHeight = m_list->count() > 0 ? m_list->sizeHintForRow(0) : m_list->fontMetrics().height();
    // An empty list still gets the height of one line, and 20 titles are treated as 12.
    const int lines = std::clamp(m_list->count(), 1, kMostVisibleLines);
    // The buttons' size hint is meaningful only now that they are in their layout. With 3 lines of
    // 17 pixels and a frame of 1, the list needs 3 * 17 + 2 = 53 pixels, and the taller of that
    // and the button column wins.
    m_list->setFixedHeight(
        std::max(buttons->sizeHint().height(), lines * lineHeight + 2 * m_list->frameWidth()));
}

// Records the choice before closing, so it is complete when the dialog returns. Delete and Delete
// All close with the accepted result just as Ok does, so the caller has to look at the action and
// not only at the dialog's result.
void SelectDialog::finish(SelectChoice::Action action) {
    m_choice.action = action;
    // Without a current row currentRow() is -1, which would become a huge number as a size_t, so 0
    // is stored. A position of 0 therefore does not prove that the first row was selected.
    m_choice.position = m_list->currentRow() < 0 ? 0 : static_cast<std::size_t>(m_list->currentRow());
    if (action == SelectChoice::Action::Cancel) {
        reject();
    } else {
        accept();
    }
}

TaggedDialog::TaggedDialog(const TaggedList& list, QWidget* parent) : QDialog(parent), m_tagged(list) {
    setObjectName("TAGGED");
    setWindowTitle("Tagged Open");
    // The list's tab stop: period and marks, then the file and patient.
    m_list = new QTreeWidget(this);
    m_list->setObjectName("id101");
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setMinimumWidth(620);
    m_list->setFont(QFont("Monospace"));
    // One item is added per entry, in order and without sorting; choose uses the row number as the
    // index into the entries. Sorting or filtering the tree would make it return the wrong path.
    for (const TaggedEntry& entry : list.entries()) {
        const QString line = QString::fromStdString(taggedLine(entry));
        // Splits the line at its first tab: "ab\tcd" gives "ab" and "cd", and later tabs stay in
        // the second column. Without a tab the index is -1, and both columns get the whole line.
        const int tab = line.indexOf('\t');
        auto* item = new QTreeWidgetItem(m_list, {line.left(tab), line.mid(tab + 1)});
        item->setData(0, Qt::UserRole, line);
    }
    m_list->resizeColumnToContents(0);
    m_ok = button("OK", "id1", this);
    m_ok->setDefault(true);
    QPushButton* cancel = button("Cancel", "id2", this);
    m_ok->setEnabled(false);
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { m_ok->setEnabled(item != nullptr); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TaggedDialog::choose);
    connect(m_ok, &QPushButton::clicked, this, &TaggedDialog::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Must come after the currentItemChanged connection, since it is that signal which enables Ok.
    // With no entries nothing becomes current and Ok stays disabled.
    if (m_list->topLevelItemCount() > 0) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
    }

    const TaggedCounts counts = countTagged(list);
    auto* form = new QFormLayout;
    form->addRow("No. of files (*.VDF)", countField("id107", counts.files, this));
    form->addRow("No. of saved interpretations (*.DID)", countField("id108", counts.interpretations, this));
    form->addRow("No. of saved significance (*.SDF)", countField("id109", counts.significance, this));
    form->addRow("No. of saved analysis (*.ADF)", countField("id110", counts.analysis, this));
    form->addRow("No. of saved corrected PEFRs (*.VD1)", countField("id111", counts.corrected, this));

    auto* buttons = new QHBoxLayout;
    buttons->addLayout(form);
    buttons->addStretch();
    buttons->addWidget(m_ok, 0, Qt::AlignBottom);
    buttons->addWidget(cancel, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

// Shared by the Ok button and a double click. Without a current item the row is -1 and the dialog
// stays open; otherwise the path is stored before accept closes it.
void TaggedDialog::choose() {
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || static_cast<std::size_t>(row) >= m_tagged.entries().size()) {
        return;
    }
    m_chosen = m_tagged.entries()[static_cast<std::size_t>(row)].path;
    accept();
}

FileFindDialog::FileFindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FILEFIND");
    setWindowTitle("Quick File Find");
    m_name = new QLineEdit(this);
    m_name->setObjectName("id101");
    // Typed and pasted text alike is cut at 79 characters.
    m_name->setMaxLength(79);
    QPushButton* ok = button("Ok", "id1", this);
    ok->setDefault(true);
    QPushButton* cancel = button("Cancel", "id2", this);
    // Ok closes the dialog whatever the edit holds, even nothing. No extension is added here
    // either, so both are left to the code that uses the name.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter filename (.vdf extension assumed) :-", this));
    layout->addWidget(m_name);
    layout->addLayout(buttons);
}

}  // namespace vanto::shell
