#pragma once
// Status-line hints: the text for a menu item, a menu-bar popup or a
// speed-bar button, and the choice of hint for a menu selection.

#include <string>

namespace vanto::shell {

inline constexpr std::size_t kStatusTextLimit = 110;

// The hint with that number, at most 110 characters; empty when there is none.
std::string hintText(int number);

// What the pointer is on while a menu is open.
struct MenuSelection {
    enum class Kind { Closed, Item, Popup, WindowListEntry };
    Kind kind = Kind::Closed;
    int number = 0;  // the command number of an item; the hint number of a popup (0: none)
};

// The status-line text for a menu selection: empty for a closed menu (the
// default text shows), "Make this window Current" on the window list, else
// the hint of the item or popup. System commands (61440 and up) have none.
std::string menuSelectionHint(const MenuSelection& selection);

}  // namespace vanto::shell
