/*
 * Answers which text the status line shows, by looking a number up in the hint table pulled in
 * from an include file. A menu selection is first sorted by kind, and a plain item or popup then
 * falls through to that same lookup.
 */
#include "shell/HintTexts.h"

#include <algorithm>
#include <iterator>

namespace vanto::shell {

namespace {

struct Hint {
    int number;
    const char* text;
};

constexpr Hint kHints[] = {
#include "shell/HintTexts.inc"
};

}  // namespace

std::string hintText(int number) {
    auto found = std::find_if(std::begin(kHints), std::end(kHints),
                              [number](const Hint& hint) { return hint.number == number; });
    if (found == std::end(kHints)) {
        return {};
    }
    std::string text = found->text;
    if (text.size() > kStatusTextLimit) {
        // The cut counts bytes, not characters.
        text.resize(kStatusTextLimit);
    }
    return text;
}

std::string menuSelectionHint(const MenuSelection& selection) {
    switch (selection.kind) {
        case MenuSelection::Kind::Closed:
            return {};
        case MenuSelection::Kind::WindowListEntry:
            return "Make this window Current";
        case MenuSelection::Kind::Item:
        case MenuSelection::Kind::Popup:
            // Tested before the general lookup, which would also accept these numbers because they
            // lie below 61440.
            if (selection.number >= 3840 && selection.number <= 3850) {
                return "Make this window Current";
            }
            if (selection.number != 0 && selection.number < 61440) {
                return hintText(selection.number);
            }
            return {};
    }
    return {};
}

}  // namespace vanto::shell
