#pragma once
// The record dialogs of the frame: "Use Peak Flow Record" (SELECT),
// "Tagged Open" (TAGGED) and "Quick File Find" (FILEFIND).

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "records/RecordSelection.h"
#include "records/TaggedList.h"

namespace vanto::shell {

class SelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectDialog(const std::vector<std::string>& titles, QWidget* parent = nullptr);
    SelectChoice choice() const { return m_choice; }

private:
    void finish(SelectChoice::Action action);

    QListWidget* m_list;
    QPushButton* m_ok;
    QPushButton* m_delete;
    SelectChoice m_choice;
};

class TaggedDialog : public QDialog {
    Q_OBJECT
public:
    explicit TaggedDialog(const TaggedList& list, QWidget* parent = nullptr);
    // The path of the chosen entry; empty when none was chosen.
    std::string chosenPath() const { return m_chosen; }

private:
    void choose();

    const TaggedList& m_tagged;
    QTreeWidget* m_list;
    QPushButton* m_ok;
    std::string m_chosen;
};

class FileFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FileFindDialog(QWidget* parent = nullptr);
    std::string typedName() const { return m_name->text().toStdString(); }

private:
    QLineEdit* m_name;
};

}  // namespace vanto::shell
