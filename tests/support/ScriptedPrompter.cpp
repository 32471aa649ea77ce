/*
 * Plays the user for code that asks through a Prompter, with separate queues for message boxes,
 * open dialogs and save dialogs. A call is added to calls before its queue is looked at, so it
 * stays on record when the lookup throws. The queues do not enforce the order between different
 * kinds of dialog; a test reads that from calls.
 */
#include "support/ScriptedPrompter.h"

#include <stdexcept>

namespace vanto {

namespace {

bool offers(MessageButtons buttons, Answer answer) {
    switch (buttons) {
        case MessageButtons::Ok:
            return answer == Answer::Ok;
        case MessageButtons::OkCancel:
            return answer == Answer::Ok || answer == Answer::Cancel;
        case MessageButtons::YesNo:
            return answer == Answer::Yes || answer == Answer::No;
        case MessageButtons::YesNoCancel:
            return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    }
    // Reached for a value outside the enumeration: it offers no button, so message() throws.
    return false;
}

const char* nameOf(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "Ok";
        case Answer::Cancel:
            return "Cancel";
        case Answer::Yes:
            return "Yes";
        case Answer::No:
            return "No";
    }
    return "?";
}

}  // namespace

// Beeps and file dialogs are skipped, so an index here need not match the index in calls.
std::vector<std::string> ScriptedPrompter::messageTexts() const {
    std::vector<std::string> texts;
    for (const Call& call : calls) {
        if (call.kind == CallKind::Message) {
            texts.push_back(call.text);
        }
    }
    return texts;
}

std::size_t ScriptedPrompter::count(CallKind kind) const {
    std::size_t n = 0;
    for (const Call& call : calls) {
        n += call.kind == kind ? 1 : 0;
    }
    return n;
}

Answer ScriptedPrompter::message(const std::string& text, const std::string& caption, MessageIcon icon,
                                 MessageButtons buttons) {
    Call call;
    call.kind = CallKind::Message;
    call.text = text;
    call.caption = caption;
    call.icon = icon;
    call.buttons = buttons;
    // The hook runs before this box is recorded or takes its answer. A message box shown through
    // this prompter inside the hook therefore comes first in calls and uses the front answer.
    if (whileMessageShown) {
        whileMessageShown();
    }
    calls.push_back(call);
    if (m_answers.empty()) {
        throw std::logic_error("unexpected message box: \"" + text + "\" (caption \"" + caption + "\")");
    }
    const Answer answer = m_answers.front();
    // The answer is used up even when it does not fit, so allAnswersUsed() can be true after the
    // throw below.
    m_answers.pop_front();
    if (!offers(buttons, answer)) {
        throw std::logic_error(std::string("queued answer ") + nameOf(answer) +
                               " is not a button of the message box: \"" + text + "\"");
    }
    return answer;
}

void ScriptedPrompter::beep() {
    Call call;
    call.kind = CallKind::Beep;
    calls.push_back(call);
}

std::optional<std::string> ScriptedPrompter::openFile(const FileDialogRequest& request) {
    Call call;
    call.kind = CallKind::OpenFile;
    call.request = request;
    calls.push_back(call);
    if (m_openFiles.empty()) {
        throw std::logic_error("unexpected file open dialog: \"" + request.title + "\"");
    }
    // The path is moved out before pop_front() destroys its element. A queued nullopt comes back
    // as a cancelled dialog, unlike an empty queue, which has thrown above.
    std::optional<std::string> path = std::move(m_openFiles.front());
    m_openFiles.pop_front();
    return path;
}

std::optional<std::string> ScriptedPrompter::saveFile(const FileDialogRequest& request) {
    Call call;
    call.kind = CallKind::SaveFile;
    call.request = request;
    calls.push_back(call);
    if (m_saveFiles.empty()) {
        throw std::logic_error("unexpected file save dialog: \"" + request.title + "\"");
    }
    std::optional<std::string> path = std::move(m_saveFiles.front());
    m_saveFiles.pop_front();
    return path;
}

}  // namespace vanto
