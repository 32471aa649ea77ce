#pragma once
// The frame's menu bars Main, MainDB and EVALUATION as data, read from the
// menu script compiled in from the resources.

#include <optional>
#include <string>
#include <vector>

namespace vanto::shell {

struct Settings;
struct StartRequest;

// The frame's three menu bars.
enum class MenuSet {
    Main,        // the normal menus
    MainDB,      // the normal menus with the patient database set up
    Evaluation,  // the research menu
};

// The bar's name in the menu script: "Main", "MainDB", "EVALUATION".
const char* menuSetName(MenuSet set);

// The menu bar a start shows: the research menu for the parameter "2",
// else MainDB when the database is set up ("vdbase"), else Main.
MenuSet menuSetFor(const StartRequest& request, const Settings& settings);

struct MenuEntry {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    int number = 0;    // command number of an item; hint number of a popup (0: none)
    std::string text;  // with "&" mnemonics; a tab separates an item's key name
    bool checked = false;
    std::vector<MenuEntry> entries;  // of a popup
};

struct MenuBar {
    std::string name;
    std::vector<MenuEntry> popups;    // the popups of the bar, left to right
    std::optional<MenuEntry> corner;  // the item at the right end of the bar
};

// Parses a menu script; nullopt on a malformed script.
std::optional<std::vector<MenuBar>> parseMenuScript(const std::string& script);

// The compiled-in menu bar of a set.
const MenuBar& menuResource(MenuSet set);

// Every command number of a menu bar, in menu order (corner item last).
std::vector<int> menuCommands(const MenuBar& bar);
// The entry of a command, or null.
const MenuEntry* findMenuItem(const MenuBar& bar, int command);

}  // namespace vanto::shell
