#pragma once
// The text of an INI file, read and edited in memory with the semantics of a
// desktop profile: section and key names match without regard to (ASCII)
// case and surrounding blanks, values are trimmed, lines starting with ';' or
// '#' are comments. Only the first section of a name is read and written, as
// the profile functions always did. Edits change only the lines they must;
// every other byte of the text, including its line ends, stays as it was.
//
// Profile puts this on a file; the parser has no disk access of its own so it
// can be tested, measured and fuzzed on plain strings.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(std::string text);

    const std::string& text() const { return m_text; }

    // The trimmed value, "" for a key with an empty value, nullopt when the
    // key or its section is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Key names of the section as spelled in the text, in file order, each once.
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sections() const;

    // Each edit returns false, leaving the text as it was, when the names or
    // the value cannot be stored (empty names, line breaks, a key with '=',
    // a section name with ']', names starting with a comment character).
    bool setValue(std::string_view section, std::string_view key, std::string_view value);
    // True when the key existed (every copy of it in the section goes).
    bool removeKey(std::string_view section, std::string_view key);
    // True when the section existed; its header and all its lines go, in
    // every section of that name.
    bool removeSection(std::string_view section);

    static bool isValidSectionName(std::string_view section);
    static bool isValidKeyName(std::string_view key);
    static bool isValidValue(std::string_view value);

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        size_t begin = 0;       // first byte of the line
        size_t contentEnd = 0;  // where the line end starts
        size_t end = 0;         // after the line end
        LineKind kind = LineKind::Other;
        size_t nameBegin = 0, nameEnd = 0;    // trimmed section or key name
        size_t valueBegin = 0, valueEnd = 0;  // trimmed value; valueBegin is just past '=' and its blanks
    };
    struct SectionSpan {
        size_t header = 0;  // index of the header line
        size_t end = 0;     // index of the next section's header (or line count)
    };

    void parse();
    std::string_view nameOf(const Line& line) const;
    std::optional<SectionSpan> findSection(std::string_view section) const;
    std::optional<size_t> findKey(const SectionSpan& span, std::string_view key) const;
    std::string_view lineEnding() const;
    void replaceRange(size_t begin, size_t end, std::string_view replacement);
    // Removes the lines marked in `drop` (one flag per line) with their line ends.
    void removeLines(const std::vector<bool>& drop);

    std::string m_text;
    std::vector<Line> m_lines;
};

}  // namespace vanto
