#pragma once
// Enabled and checked state of the frame's commands, kept apart from any menu
// so the rules can be tested without a window. The frame's menus, shortcuts
// and speed bar mirror it through the change callback.

#include <functional>
#include <map>
#include <vector>

namespace vanto::frame {

class CommandState {
public:
    // Unknown commands count as enabled and unchecked.
    bool isEnabled(int command) const;
    bool isChecked(int command) const;

    void setEnabled(int command, bool enabled);
    void setEnabled(const std::vector<int>& group, bool enabled);
    void setChecked(int command, bool checked);

    // Called with the command number after every change of its state.
    void setListener(std::function<void(int)> listener) { m_listener = std::move(listener); }

private:
    std::map<int, bool> m_enabled;
    std::map<int, bool> m_checked;
    std::function<void(int)> m_listener;
};

}  // namespace vanto::frame
