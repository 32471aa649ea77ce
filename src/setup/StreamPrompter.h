#pragma once
// The unattended installer's prompter: every message becomes one line
// "caption: text" on a stream (standard error) and is answered with its
// first button. It never asks for files.

#include <ostream>

#include "platform/Prompter.h"

namespace vanto::setup {

class StreamPrompter : public Prompter {
public:
    explicit StreamPrompter(std::ostream& out) : m_out(out) {}

    Answer message(const std::string& text, const std::string& caption, MessageIcon icon,
                   MessageButtons buttons = MessageButtons::Ok) override;
    void beep() override {}
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }

private:
    std::ostream& m_out;
};

}  // namespace vanto::setup
