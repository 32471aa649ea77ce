#pragma once
// The Prompter of the desktop program: message boxes on QMessageBox, file
// choosers on QFileDialog, the beep on QApplication.

#include <QPointer>
#include <QWidget>

#include "platform/Prompter.h"

namespace vanto {

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* owner = nullptr) : m_owner(owner) {}
    // Message boxes and dialogs are owned by this window (the frame).
    void setOwner(QWidget* owner) { m_owner = owner; }

    Answer message(const std::string& text, const std::string& caption, MessageIcon icon,
                   MessageButtons buttons = MessageButtons::Ok) override;
    void beep() override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;

private:
    QPointer<QWidget> m_owner;
};

// "VANTO (*.VDF)" with pattern "*.vdf" becomes "VANTO (*.VDF) (*.vdf *.VDF)":
// the filter shows its own label and matches the pattern in either case.
QString fileDialogFilter(const FileFilter& filter);

}  // namespace vanto
