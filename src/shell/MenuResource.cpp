/*
 * Turns the compiled-in menu script into MenuBar trees and answers questions about them. The
 * parser reads one line at a time and gives up with nullopt at the first line that does not fit.
 * menuResource() parses the script on first use and keeps the bars, so the references and pointers
 * handed out for them stay good afterwards. Listing and searching both walk the popups recursively
 * and treat the corner item separately, since it lies outside the popup tree.
 */
#include "shell/MenuResource.h"

#include <charconv>
#include <stdexcept>

#include "platform/Text.h"
#include "shell/Settings.h"
#include "shell/StartRequest.h"

namespace vanto::shell {

namespace {

constexpr const char* kMenuScript =
#include "shell/Menus.inc"
    ;

std::string trim(std::string_view line) {
    return std::string(text::trim(line, text::isSpace));
}

// The script holds a tab as the two characters backslash and t. Each pair becomes one tab, and the
// search goes on right behind it.
std::string unescapeTab(std::string text) {
    for (std::size_t at = text.find("\\t"); at != std::string::npos; at = text.find("\\t", at + 1)) {
        text.replace(at, 2, "\t");
    }
    return text;
}

// Splits "WORD REST" into its first word and the rest.
std::pair<std::string, std::string> firstWord(const std::string& text) {
    std::size_t blank = text.find(' ');
    if (blank == std::string::npos) {
        return {text, {}};
    }
    return {text.substr(0, blank), trim(text.substr(blank + 1))};
}

// The whole text has to be a number: from_chars stops at the first foreign character, so "12x"
// leaves a rest and is refused, as are empty and out-of-range texts. A leading minus is accepted,
// a plus is not.
std::optional<int> number(const std::string& text) {
    int value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || rest != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void collect(const std::vector<MenuEntry>& entries, std::vector<int>& out) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Item) {
            out.push_back(entry.number);
        } else if (entry.kind == MenuEntry::Kind::Popup) {
            collect(entry.entries, out);
        }
    }
}

// Depth-first search in menu order, so the first of several items with the same command wins. A
// popup's own number is a hint number and is therefore not compared.
const MenuEntry* find(const std::vector<MenuEntry>& entries, int command) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Item && entry.number == command) {
            return &entry;
        }
        if (entry.kind == MenuEntry::Kind::Popup) {
            if (const MenuEntry* inner = find(entry.entries, command)) {
                return inner;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<MenuBar>> parseMenuScript(const std::string& script) {
    std::vector<MenuBar> bars;
    // These point into the entry vectors. They stay valid because new entries go only into the
    // innermost open popup, so a vector that holds an open popup does not grow until that popup is
    // closed.
    std::vector<MenuEntry*> open;  // the popups being filled, innermost last
    MenuBar* bar = nullptr;
    for (std::string_view scriptLine : text::splitLines(script)) {
        const std::string line = trim(scriptLine);
        if (line.empty()) {
            continue;
        }
        auto [keyword, rest] = firstWord(line);
        if (keyword == "menu") {
            // Refusing a "menu" inside a menu also protects the bar pointer: bars can grow, and so
            // move its elements, only while no bar is being filled.
            if (bar || rest.empty()) {
                return std::nullopt;
            }
            bars.push_back(MenuBar{rest, {}, std::nullopt});
            bar = &bars.back();
            continue;
        }
        if (!bar) {
            return std::nullopt;
        }
        if (keyword == "endmenu") {
            if (!open.empty()) {
                return std::nullopt;
            }
            bar = nullptr;
        } else if (keyword == "popup") {
            auto [hint, text] = firstWord(rest);
            std::optional<int> hintNumber = number(hint);
            if (!hintNumber || text.empty()) {
                return std::nullopt;
            }
            MenuEntry popup{MenuEntry::Kind::Popup, *hintNumber, text, false, {}};
            std::vector<MenuEntry>& into = open.empty() ? bar->popups : open.back()->entries;
            into.push_back(std::move(popup));
            // Take the address only after the push, which may have moved the earlier entries of
            // this vector.
            open.push_back(&into.back());
        } else if (keyword == "end") {
            if (open.empty()) {
                return std::nullopt;
            }
            open.pop_back();
        } else if (keyword == "item" || keyword == "corner") {
            auto [numberText, text] = firstWord(rest);
            std::optional<int> command = number(numberText);
            // The 0 is only a placeholder for an unreadable number; the check further down refuses
            // such a line before the item is stored.
            MenuEntry item{MenuEntry::Kind::Item, command.value_or(0), {}, false, {}};
            // An optional "checked" between number and text sets the initial check mark: "item 12
            // checked &Grid" gives the text "&Grid". The word is always taken as the flag, so a
            // label cannot begin with it, and "item 12 checked" alone is refused for want of a
            // text.
            auto [flag, afterFlag] = firstWord(text);
            if (flag == "checked") {
                item.checked = true;
                text = afterFlag;
            }
            item.text = unescapeTab(text);
            if (!command || item.text.empty()) {
                return std::nullopt;
            }
            if (keyword == "corner") {
                if (!open.empty()) {
                    return std::nullopt;
                }
                // A later "corner" line in the same menu replaces the earlier one.
                bar->corner = item;
            } else {
                if (open.empty()) {
                    return std::nullopt;
                }
                open.back()->entries.push_back(std::move(item));
            }
        } else if (keyword == "separator") {
            if (open.empty()) {
                return std::nullopt;
            }
            open.back()->entries.push_back(MenuEntry{MenuEntry::Kind::Separator, 0, {}, false, {}});
        } else {
            return std::nullopt;
        }
    }
    // The script ended inside a menu. This covers an unclosed popup too, because "endmenu" is
    // refused while one is open.
    if (bar) {
        return std::nullopt;
    }
    return bars;
}

const char* menuSetName(MenuSet set) {
    switch (set) {
        case MenuSet::Main:
            return "Main";
        case MenuSet::MainDB:
            return "MainDB";
        case MenuSet::Evaluation:
            return "EVALUATION";
    }
    return "Main";
}

// Goes by the action, not the mode: with "2" followed by further parameters the mode stays Normal,
// yet the evaluation menu is chosen. That choice also comes before the vdbase setting.
MenuSet menuSetFor(const StartRequest& request, const Settings& settings) {
    if (request.action == StartAction::EvaluationMenu) {
        return MenuSet::Evaluation;
    }
    return settings.vdbase ? MenuSet::MainDB : MenuSet::Main;
}

const MenuBar& menuResource(MenuSet set) {
    const std::string name = menuSetName(set);
    // Parsed once, on the first call. If parsing throws, the static stays uninitialised and the
    // next call tries again.
    static const std::vector<MenuBar> bars = [] {
        auto parsed = parseMenuScript(kMenuScript);
        if (!parsed) {
            throw std::logic_error("the compiled-in menu script is malformed");
        }
        return *parsed;
    }();
    for (const MenuBar& bar : bars) {
        if (bar.name == name) {
            return bar;
        }
    }
    throw std::out_of_range("no menu resource " + name);
}

std::vector<int> menuCommands(const MenuBar& bar) {
    std::vector<int> commands;
    collect(bar.popups, commands);
    if (bar.corner) {
        commands.push_back(bar.corner->number);
    }
    return commands;
}

// The result points into the given bar, so it is valid only as long as that bar lives and is not
// changed.
const MenuEntry* findMenuItem(const MenuBar& bar, int command) {
    if (const MenuEntry* entry = find(bar.popups, command)) {
        return entry;
    }
    if (bar.corner && bar.corner->number == command) {
        return &*bar.corner;
    }
    return nullptr;
}

}  // namespace vanto::shell
