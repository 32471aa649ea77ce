/*
 * Stores the enabled and checked flags per command number and reports each set to the listener.
 */
#include "frame/CommandState.h"

namespace vanto::frame {

bool CommandState::isEnabled(int command) const {
    auto found = m_enabled.find(command);
    return found == m_enabled.end() || found->second;
}

bool CommandState::isChecked(int command) const {
    auto found = m_checked.find(command);
    return found != m_checked.end() && found->second;
}

void CommandState::setEnabled(int command, bool enabled) {
    // Stored before the listener runs, so a listener that asks isEnabled gets the new value. It is
    // called even when the value stays the same.
    m_enabled[command] = enabled;
    if (m_listener) {
        m_listener(command);
    }
}

void CommandState::setEnabled(const std::vector<int>& group, bool enabled) {
    for (int command : group) {
        setEnabled(command, enabled);
    }
}

void CommandState::setChecked(int command, bool checked) {
    m_checked[command] = checked;
    if (m_listener) {
        m_listener(command);
    }
}

}  // namespace vanto::frame
