// Arbitrary bytes as an INI file, then edits with names taken from the input
// and from the file itself. Besides not crashing, every edit must do what it
// says and leave every value it did not name as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "platform/ProfileText.h"
#include "platform/Text.h"

namespace {

using vanto::ProfileText;
using vanto::fuzz::check;

// (section, key) in lower case -> value, for every key a reader can see.
using Snapshot = std::map<std::pair<std::string, std::string>, std::string>;

Snapshot snapshot(const ProfileText& text) {
    Snapshot values;
    for (const std::string& section : text.sections()) {
        for (const std::string& key : text.keys(section)) {
            std::optional<std::string> value = text.value(section, key);
            check(value.has_value());  // a listed key must read
            values[{vanto::text::lower(vanto::text::trim(section)),
                    vanto::text::lower(vanto::text::trim(key))}] = *value;
        }
    }
    return values;
}

// Every value of `before` except those `changed` accepts reads the same in `after`.
template <typename Changed>
void checkOthersKept(const Snapshot& before, const ProfileText& after, Changed changed) {
    for (const auto& [names, value] : before) {
        if (!changed(names.first, names.second)) {
            std::optional<std::string> now = after.value(names.first, names.second);
            check(now.has_value() && *now == value);
        }
    }
}

// The lines of the text with their line ends (CR LF, LF or a lone CR), a
// byte order mark set apart, as a reader of the file would split them.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    lines.push_back(text.substr(0, pos));
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            end = text.size();
        } else {
            end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

// Removals take whole lines: the lines left with any text on them are old
// lines in their old order, none changed or joined to a neighbour. (A blank
// line may vanish: cutting a line out from between a lone CR and the LF of
// a blank line makes the two one CR LF. Every byte kept stays as it was.)
std::vector<std::string> contentLinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string line : linesOf(text)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

bool keepsWholeLines(const std::string& after, const std::string& before) {
    const std::vector<std::string> part = contentLinesOf(after);
    size_t i = 0;
    for (const std::string& line : contentLinesOf(before)) {
        if (i < part.size() && part[i] == line) {
            ++i;
        }
    }
    return i == part.size();
}

bool contains(const std::vector<std::string>& names, const std::string& lowerName) {
    for (const std::string& name : names) {
        if (vanto::text::lower(vanto::text::trim(name)) == lowerName) {
            return true;
        }
    }
    return false;
}

std::string pick(FuzzedDataProvider& input, const std::vector<std::string>& known) {
    if (!known.empty() && input.ConsumeBool()) {
        return known[input.ConsumeIntegralInRange<size_t>(0, known.size() - 1)];
    }
    return input.ConsumeRandomLengthString(32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const unsigned edits = input.ConsumeIntegralInRange<unsigned>(0, 6);
    std::vector<std::string> commands;
    for (unsigned i = 0; i < edits; ++i) {
        commands.push_back(input.ConsumeRandomLengthString(96));
    }
    ProfileText text(input.ConsumeRemainingBytesAsString());
    snapshot(text);

    for (const std::string& command : commands) {
        FuzzedDataProvider step(reinterpret_cast<const uint8_t*>(command.data()), command.size());
        const int operation = step.ConsumeIntegralInRange<int>(0, 2);
        const std::string section = pick(step, text.sections());
        const std::string sectionKey = vanto::text::lower(vanto::text::trim(section));
        const std::string key = pick(step, text.keys(section));
        const std::string keyKey = vanto::text::lower(vanto::text::trim(key));
        const std::string before = text.text();
        const Snapshot values = snapshot(text);

        if (operation == 0) {
            const std::string value = step.ConsumeRemainingBytesAsString();
            const bool valid = ProfileText::isValidSectionName(section) && ProfileText::isValidKeyName(key) &&
                               ProfileText::isValidValue(value);
            const bool stored = text.setValue(section, key, value);
            check(stored == valid);
            if (!stored) {
                check(text.text() == before);
                continue;
            }
            check(text.value(section, key) == std::string(vanto::text::trim(value)));
            // A replaced value keeps the line count, a new key adds one line
            // and a new section two, or three with the blank line before it.
            const size_t linesBefore = linesOf(before).size();
            const size_t linesAfter = linesOf(text.text()).size();
            if (values.count({sectionKey, keyKey}) != 0) {
                check(linesAfter == linesBefore);
            } else if (contains(ProfileText(before).sections(), sectionKey)) {
                check(linesAfter == linesBefore + 1);
            } else {
                check(linesAfter == linesBefore + 2 || linesAfter == linesBefore + 3);
            }
            checkOthersKept(values, text, [&](const std::string& s, const std::string& k) {
                return s == sectionKey && k == keyKey;
            });
        } else if (operation == 1) {
            const bool removed = text.removeKey(section, key);
            check(!text.value(section, key).has_value());
            check(keepsWholeLines(text.text(), before));
            if (!removed) {
                check(text.text() == before);
            }
            checkOthersKept(values, text, [&](const std::string& s, const std::string& k) {
                return s == sectionKey && k == keyKey;
            });
        } else {
            const bool removed = text.removeSection(section);
            check(text.keys(section).empty());
            check(!contains(text.sections(), sectionKey));
            check(keepsWholeLines(text.text(), before));
            if (!removed) {
                check(text.text() == before);
            }
            checkOthersKept(values, text,
                            [&](const std::string& s, const std::string&) { return s == sectionKey; });
        }
        // The edited text reads the same when parsed afresh, as it will be
        // when the file is opened next time.
        check(snapshot(ProfileText(text.text())) == snapshot(text));
    }
    return 0;
}
