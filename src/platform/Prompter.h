#pragma once
// Everything core code asks of the user goes through a Prompter: message
// boxes, beeps and file dialogs. The Qt build shows real dialogs; tests use
// ScriptedPrompter.

#include <optional>
#include <string>
#include <vector>

namespace vanto {

enum class MessageIcon { None, Exclamation, Question, Stop, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct FileFilter {
    std::string description;  // "Record files"
    std::string pattern;      // "*.VDF"
};

struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string initialDirectory;
    std::string initialName;
    bool mustExist = true;  // open: the file must exist; save: ask before overwriting when false
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer message(const std::string& text, const std::string& caption, MessageIcon icon,
                           MessageButtons buttons = MessageButtons::Ok) = 0;
    virtual void beep() = 0;
    // The chosen path, or nullopt when cancelled.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
};

}  // namespace vanto
