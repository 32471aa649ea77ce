#pragma once
// A Prompter for tests: it records every call and answers from queues the
// test fills beforehand. A call with nothing queued for it is recorded and
// then throws std::logic_error, so a message the test did not foresee fails
// the test instead of passing unnoticed.
//
//     ScriptedPrompter prompter;
//     prompter.expectMessage(Answer::Yes);          // the next message box answers Yes
//     prompter.expectOpenFile("/tmp/1.VDF");        // the next open dialog picks this file
//     prompter.expectSaveFile(std::nullopt);        // the next save dialog is cancelled
//     runCommand(prompter);
//     ASSERT_EQ(prompter.calls.size(), 3u);
//     EXPECT_EQ(prompter.calls[0].text, "Save changes?");
//     EXPECT_TRUE(prompter.allAnswersUsed());
//
// A queued answer the message box does not offer (Yes for an OK-only box)
// also throws: the code under test asked a different question than the test
// expected. Beeps are recorded and need no answer.

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prompter.h"

namespace vanto {

class ScriptedPrompter : public Prompter {
public:
    enum class CallKind { Message, Beep, OpenFile, SaveFile };

    struct Call {
        CallKind kind = CallKind::Message;
        // Message boxes
        std::string text;
        std::string caption;
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
        // File dialogs
        FileDialogRequest request;
    };

    // Every call in the order it was made, answered or not.
    std::vector<Call> calls;
    // Runs as each message box is shown, before it is answered: a test can
    // show a real modal box here, as the program's prompter would.
    std::function<void()> whileMessageShown;

    void expectMessage(Answer answer) { m_answers.push_back(answer); }
    void expectMessages(std::initializer_list<Answer> answers) { m_answers.insert(m_answers.end(), answers); }
    // The path the next open or save dialog returns; nullopt cancels it.
    void expectOpenFile(std::optional<std::string> path) { m_openFiles.push_back(std::move(path)); }
    void expectSaveFile(std::optional<std::string> path) { m_saveFiles.push_back(std::move(path)); }

    // The texts of the message boxes shown, in order.
    std::vector<std::string> messageTexts() const;
    // Number of calls of one kind.
    std::size_t count(CallKind kind) const;
    // True when every queued answer and file name has been used.
    bool allAnswersUsed() const { return m_answers.empty() && m_openFiles.empty() && m_saveFiles.empty(); }

    Answer message(const std::string& text, const std::string& caption, MessageIcon icon,
                   MessageButtons buttons = MessageButtons::Ok) override;
    void beep() override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;

private:
    std::deque<Answer> m_answers;
    std::deque<std::optional<std::string>> m_openFiles;
    std::deque<std::optional<std::string>> m_saveFiles;
};

}  // namespace vanto
