/*
 * Keeps a sorted list of score ranges, looks scores up in it, and converts it to and from text.
 * loadScoreGroups reads a file and passes its contents to readScoreGroups, which parses two
 * integers per line, inserts them and accepts the set only if it is contiguous. saveScoreGroups
 * goes the other way through formatScoreGroups. Because insertion sorts, the lines need not come
 * in score order and the contiguity check takes a single pass.
 */
#include "formula/ScoreGroups.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

bool ScoreGroups::insert(ScoreGroup group) {
    // The first held group that does not start below the new one. An equal start can only be here,
    // and inserting in front of it keeps the order: with starts 0 and 10, a start of 5 goes before
    // 10.
    auto place =
        std::lower_bound(m_groups.begin(), m_groups.end(), group.lowest,
                         [](const ScoreGroup& held, std::int32_t lowest) { return held.lowest < lowest; });
    if (place != m_groups.end() && place->lowest == group.lowest) {
        return false;
    }
    m_groups.insert(place, group);
    return true;
}

// An index past the end is ignored. Groups behind the erased one move down, so their numbers from
// groupOf drop by one.
void ScoreGroups::erase(std::size_t index) {
    if (index < m_groups.size()) {
        m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

int ScoreGroups::groupOf(std::int64_t score) const {
    if (m_groups.empty()) {
        return 1;
    }
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].lowest <= score && score <= m_groups[i].highest) {
            // With groups 0-10 and 11-20, a score of 15 matches at index 1 and gives group 2.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

bool ScoreGroups::holds(std::int64_t value) const {
    return std::any_of(m_groups.begin(), m_groups.end(), [&](const ScoreGroup& group) {
        return group.lowest <= value && value <= group.highest;
    });
}

bool ScoreGroups::contiguous(std::int64_t from, std::int64_t to) const {
    if (m_groups.empty()) {
        return false;
    }
    std::int64_t expected = from;
    for (const ScoreGroup& group : m_groups) {
        // A group whose end lies below its start holds no score; such a set
        // would leave scores without a group, so it is refused.
        if (group.lowest != expected || group.highest < group.lowest) {
            return false;
        }
        // Widened to 64 bits before adding, so a group that ends at the largest 32-bit value does
        // not overflow. For 0-10 and 11-20 the expected start goes 0, 11, 21.
        expected = static_cast<std::int64_t>(group.highest) + 1;
    }
    return m_groups.back().highest == to;
}

bool ScoreGroups::contiguous() const {
    return !m_groups.empty() && contiguous(m_groups.front().lowest, m_groups.back().highest);
}

namespace {

// Reads a 32-bit decimal integer (optional sign) after blanks; it must end at
// a blank or the line end.
std::optional<std::int32_t> readInteger(std::string_view line, std::size_t& i) {
    while (i < line.size() && text::isBlank(line[i])) {
        ++i;
    }
    const bool plusSign = i < line.size() && line[i] == '+';
    // std::from_chars accepts a minus sign but no plus, so a plus is stepped over here. The test
    // below then has to refuse "+-5", which would otherwise read as -5.
    const char* begin = line.data() + i + (plusSign ? 1 : 0);
    const char* end = line.data() + line.size();
    std::int32_t value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin || (plusSign && *begin == '-')) {
        return std::nullopt;
    }
    // Moves the caller's position past the number, so a second call on the same line reads the
    // next one.
    i = static_cast<std::size_t>(stop - line.data());
    if (i < line.size() && !text::isBlank(line[i])) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ScoreGroupsLoad readScoreGroups(std::string_view contents) {
    ScoreGroupsLoad load;
    auto failed = [](std::string error) {
        // A fresh result, so groups read before the error do not reach the caller.
        ScoreGroupsLoad failure;
        failure.error = std::move(error);
        return failure;
    };
    std::size_t lineNumber = 0;
    for (std::string_view line : text::splitLines(contents)) {
        ++lineNumber;
        if (text::isBlankLine(line)) {
            continue;
        }
        std::size_t i = 0;
        std::optional<std::int32_t> lowest = readInteger(line, i);
        std::optional<std::int32_t> highest = lowest ? readInteger(line, i) : std::nullopt;
        if (!highest) {
            return failed("line " + std::to_string(lineNumber) + " does not start with two scores");
        }
        load.groups.insert({*lowest, *highest});
        ++load.linesRead;
        // Groups are never removed while reading: past the limit the file fails anyway.
        if (load.groups.size() > kScoreGroupLimit) {
            return failed("more than " + std::to_string(kScoreGroupLimit) + " groups");
        }
    }
    if (load.groups.empty()) {
        return failed("no groups");
    }
    if (!load.groups.contiguous()) {
        return failed("the groups leave gaps or overlap");
    }
    load.ok = true;
    return load;
}

ScoreGroupsLoad loadScoreGroups(const std::string& path) {
    files::ReadResult text = files::readRegularFile(files::findExisting(path).value_or(path));
    if (!text) {
        ScoreGroupsLoad load;
        load.error = text.error;
        return load;
    }
    ScoreGroupsLoad load = readScoreGroups(text.contents);
    if (!load.ok) {
        // Parse errors get the path in front here; a read error was returned above with its text
        // unchanged.
        load.error = files::findExisting(path).value_or(path) + ": " + load.error;
    }
    return load;
}

std::string formatScoreGroups(const ScoreGroups& groups) {
    std::string text;
    for (const ScoreGroup& group : groups.groups()) {
        text += std::to_string(group.lowest);
        text += '\t';
        text += std::to_string(group.highest);
        text += "\r\n";
    }
    return text;
}

WriteResult saveScoreGroups(const std::string& path, const ScoreGroups& groups) {
    // An existing file of another letter case is replaced, not joined by a second one.
    return writeFileAtomically(files::findExisting(path).value_or(path), formatScoreGroups(groups));
}

}  // namespace vanto
