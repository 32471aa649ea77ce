/*
 * Splits INI text into lines and edits it by replacing byte ranges of the original string, so
 * untouched bytes survive. parse() records for each line where it, its name and its value lie, as
 * offsets into m_text. Lookups go from findSection() to findKey() over those records. Edits work
 * out a range or a set of lines, change m_text and parse again, which makes earlier Line
 * references, indexes and views stale. Because the records are offsets and not pointers, a copied
 * ProfileText is usable without a new parse.
 */
#include "platform/ProfileText.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

namespace {

// Both characters count because parse() ends a line at either one; a stored name or value holding
// one would come back as two lines.
bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ProfileText::ProfileText(std::string text) : m_text(std::move(text)) {
    parse();
}

// Rebuilds m_lines from m_text. Consecutive records join without gaps, each beginning where the
// one before ended, and blank, comment and unrecognised lines are recorded too, as Other.
void ProfileText::parse() {
    m_lines.clear();
    size_t pos = 0;
    // An editor's byte order mark must not hide the first section header.
    if (m_text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        // The mark belongs to no line, so it stays in place even when the first line is removed.
        pos = kByteOrderMark.size();
    }
    while (pos < m_text.size()) {
        Line line;
        line.begin = pos;
        size_t lineBreak = m_text.find_first_of("\r\n", pos);
        if (lineBreak == std::string::npos) {
            // A last line without a line end has end equal to contentEnd; setValue() tests for
            // this before adding text behind it.
            line.contentEnd = line.end = m_text.size();
        } else {
            line.contentEnd = lineBreak;
            line.end = lineBreak + 1;
            // CR LF counts as one line end, while a lone CR or a lone LF ends a line by itself.
            if (m_text[lineBreak] == '\r' && line.end < m_text.size() && m_text[line.end] == '\n') {
                ++line.end;
            }
        }

        size_t start = pos;
        while (start < line.contentEnd && text::isBlank(m_text[start])) {
            ++start;
        }
        if (start < line.contentEnd) {
            const std::string_view content =
                std::string_view(m_text).substr(line.begin, line.contentEnd - line.begin);
            const char c = m_text[start];
            if (c == '[') {
                // Searches stay inside the line: a long file of lines without
                // ']' or '=' must not take quadratic time.
                size_t close = content.find(']', start + 1 - line.begin);
                // Without a ']' the name runs to the end of the line, so "[abc" opens section abc.
                // Text after the ']' is ignored.
                size_t nameEnd = close == std::string_view::npos ? line.contentEnd : line.begin + close;
                std::string_view name =
                    text::trim(std::string_view(m_text).substr(start + 1, nameEnd - start - 1));
                line.kind = LineKind::Section;
                // trim() returns a view into m_text, so subtracting the pointers gives the offset
                // of the name.
                line.nameBegin = static_cast<size_t>(name.data() - m_text.data());
                line.nameEnd = line.nameBegin + name.size();
            } else if (c != ';' && c != '#') {
                // The first '=' divides the line, so a value may itself contain '='. For "  Key =
                // a b " starting at offset 0, '=' is at 6, the name spans 2 to 5 and the value 8
                // to 11.
                size_t found = content.find('=', start - line.begin);
                if (found != std::string_view::npos) {
                    size_t equals = line.begin + found;
                    std::string_view name =
                        text::trim(std::string_view(m_text).substr(start, equals - start));
                    // A line such as "=x" has no name and stays Other, so lookups pass over it and
                    // edits keep it.
                    if (!name.empty()) {
                        line.kind = LineKind::Key;
                        line.nameBegin = static_cast<size_t>(name.data() - m_text.data());
                        line.nameEnd = line.nameBegin + name.size();
                        size_t valueBegin = equals + 1;
                        while (valueBegin < line.contentEnd && text::isBlank(m_text[valueBegin])) {
                            ++valueBegin;
                        }
                        size_t valueEnd = line.contentEnd;
                        // Stopping at valueBegin leaves an empty range, not a reversed one, when
                        // nothing but blanks follows the '='.
                        while (valueEnd > valueBegin && text::isBlank(m_text[valueEnd - 1])) {
                            --valueEnd;
                        }
                        line.valueBegin = valueBegin;
                        line.valueEnd = valueEnd;
                    }
                }
            }
        }
        m_lines.push_back(line);
        pos = line.end;
    }
}

// The view points into m_text and holds until the next edit.
std::string_view ProfileText::nameOf(const Line& line) const {
    return std::string_view(m_text).substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

// The span runs from the header up to, but not including, the next header of whatever name, or the
// line count. Keys above the first header belong to no section and cannot be found.
std::optional<ProfileText::SectionSpan> ProfileText::findSection(std::string_view section) const {
    section = text::trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::Section && files::equalsIgnoringCase(nameOf(m_lines[i]), section)) {
            size_t end = i + 1;
            while (end < m_lines.size() && m_lines[end].kind != LineKind::Section) {
                ++end;
            }
            return SectionSpan{i, end};
        }
    }
    return std::nullopt;
}

// The first of several equal keys wins. The result indexes m_lines, not the span.
std::optional<size_t> ProfileText::findKey(const SectionSpan& span, std::string_view key) const {
    key = text::trim(key);
    for (size_t i = span.header + 1; i < span.end; ++i) {
        if (m_lines[i].kind == LineKind::Key && files::equalsIgnoringCase(nameOf(m_lines[i]), key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProfileText::value(std::string_view section, std::string_view key) const {
    auto span = findSection(section);
    if (!span) {
        return std::nullopt;
    }
    auto index = findKey(*span, key);
    if (!index) {
        return std::nullopt;
    }
    const Line& line = m_lines[*index];
    return m_text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

std::vector<std::string> ProfileText::keys(std::string_view section) const {
    std::vector<std::string> names;
    auto span = findSection(section);
    if (!span) {
        return names;
    }
    // A set, not a scan of the names so far: a section of many keys must not
    // take quadratic time.
    std::unordered_set<std::string> seen;
    for (size_t i = span->header + 1; i < span->end; ++i) {
        // Comparing in lower case while storing the original means that Size followed by size
        // yields the single entry Size.
        if (m_lines[i].kind == LineKind::Key && seen.insert(text::lower(nameOf(m_lines[i]))).second) {
            names.emplace_back(nameOf(m_lines[i]));
        }
    }
    return names;
}

std::vector<std::string> ProfileText::sections() const {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Line& line : m_lines) {
        if (line.kind == LineKind::Section && seen.insert(text::lower(nameOf(line))).second) {
            names.emplace_back(nameOf(line));
        }
    }
    return names;
}

// Refuses names that parse() would read back differently: with a ']' inside, the header would end
// early.
bool ProfileText::isValidSectionName(std::string_view section) {
    section = text::trim(section);
    return !section.empty() && !hasLineBreak(section) && section.find(']') == std::string_view::npos;
}

// A key a=b would be read back as key a, and one starting with '[', ';' or '#' would turn the line
// into a header or a comment.
bool ProfileText::isValidKeyName(std::string_view key) {
    key = text::trim(key);
    return !key.empty() && !hasLineBreak(key) && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';' && key.front() != '#';
}

bool ProfileText::isValidValue(std::string_view value) {
    return !hasLineBreak(value);
}

std::string_view ProfileText::lineEnding() const {
    // New lines follow the first line end of the text; a new file gets CR LF
    // like every other text file the system writes.
    for (const Line& line : m_lines) {
        if (line.end > line.contentEnd) {
            return std::string_view(m_text).substr(line.contentEnd, line.end - line.contentEnd);
        }
    }
    return "\r\n";
}

void ProfileText::replaceRange(size_t begin, size_t end, std::string_view replacement) {
    m_text.replace(begin, end - begin, replacement);
    parse();
}

// All checks come before the first change, so a refusal leaves the text alone. There are three
// cases: the section is missing, the key exists, or the key is new in an existing section.
bool ProfileText::setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (!isValidSectionName(section) || !isValidKeyName(key) || !isValidValue(value)) {
        return false;
    }
    section = text::trim(section);
    key = text::trim(key);
    value = text::trim(value);
    // Copied into a string because lineEnding() may return a view into m_text, which the edit
    // changes.
    const std::string newline(lineEnding());

    auto span = findSection(section);
    if (!span) {
        std::string addition;
        if (!m_lines.empty()) {
            const Line& last = m_lines.back();
            if (last.end == last.contentEnd) {
                addition += newline;  // the last line had no line end
            }
            // Adding section B with y=2 to "[A]\nx=1" first ends the x line, then leaves a blank
            // one: "[A]\nx=1\n\n[B]\ny=2\n". A text already ending in an empty line gets no second
            // one.
            if (last.contentEnd > last.begin) {
                addition += newline;  // a blank line between sections
            }
        }
        addition.append("[").append(section).append("]").append(newline);
        addition.append(key).append("=").append(value).append(newline);
        replaceRange(m_text.size(), m_text.size(), addition);
        return true;
    }

    // Changes the copy that value() reads. The replaced range reaches contentEnd, so blanks after
    // the old value go as well.
    if (auto index = findKey(*span, key)) {
        const Line& line = m_lines[*index];
        // Keep the key as spelled, its indentation and the blanks after '='.
        replaceRange(line.valueBegin, line.contentEnd, value);
        return true;
    }

    // A new key goes after the last line of the section that is not blank, so
    // blank lines separating it from the next section stay where they are.
    size_t after = span->header;
    // Comment lines count as not blank, so the key lands below them. In a section with no such
    // lines, after stays at the header and the key goes right under it.
    for (size_t i = span->header + 1; i < span->end; ++i) {
        const Line& line = m_lines[i];
        std::string_view content = std::string_view(m_text).substr(line.begin, line.contentEnd - line.begin);
        if (!text::trim(content).empty()) {
            after = i;
        }
    }
    const Line& anchor = m_lines[after];
    std::string addition;
    std::string_view lineEnd = newline;
    if (anchor.end == anchor.contentEnd) {
        addition += newline;
    } else {
        // The anchor's own line end: in a file of mixed line ends, a lone CR
        // placed before a following LF would join two lines into one.
        lineEnd = std::string_view(m_text).substr(anchor.contentEnd, anchor.end - anchor.contentEnd);
    }
    // lineEnd may still view m_text here, so it has to be copied into addition before
    // replaceRange() runs.
    addition.append(key).append("=").append(value).append(lineEnd);
    replaceRange(anchor.end, anchor.end, addition);
    return true;
}

// Takes every copy of the key, as removing just the first would let value() find the next one.
// Later sections of the same name are not touched.
bool ProfileText::removeKey(std::string_view section, std::string_view key) {
    auto span = findSection(section);
    if (!span) {
        return false;
    }
    key = text::trim(key);
    // Lines are marked first and cut together, because cutting one at once would shift the offsets
    // of those behind it.
    std::vector<bool> drop(m_lines.size(), false);
    bool removed = false;
    for (size_t i = span->header + 1; i < span->end; ++i) {
        if (m_lines[i].kind == LineKind::Key && files::equalsIgnoringCase(nameOf(m_lines[i]), key)) {
            drop[i] = removed = true;
        }
    }
    if (removed) {
        removeLines(drop);
    }
    return removed;
}

bool ProfileText::removeSection(std::string_view section) {
    section = text::trim(section);
    std::vector<bool> drop(m_lines.size(), false);
    bool removed = false;
    bool inside = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::Section) {
            // Each header decides afresh for the lines below it, so all sections of the name go,
            // while lines above the first header stay.
            inside = files::equalsIgnoringCase(nameOf(m_lines[i]), section);
            removed = removed || inside;
        }
        drop[i] = inside;
    }
    if (removed) {
        removeLines(drop);
    }
    return removed;
}

void ProfileText::removeLines(const std::vector<bool>& drop) {
    // One pass, so removing many copies of a key stays linear.
    std::string kept;
    kept.reserve(m_text.size());
    size_t copied = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (drop[i]) {
            // Copies the stretch between the last dropped line and this one; for neighbouring
            // dropped lines it is empty. With three 4-byte lines and the second dropped, bytes 0
            // to 4 are copied here and 8 to 12 after the loop.
            kept.append(m_text, copied, m_lines[i].begin - copied);
            copied = m_lines[i].end;
        }
    }
    kept.append(m_text, copied, std::string::npos);
    m_text = std::move(kept);
    parse();
}

}  // namespace vanto
