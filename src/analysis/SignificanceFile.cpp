/*
 * Reads and writes the text file of significance elements that lies beside a record. Loading finds
 * the file by its companion path, splits the text into groups of seven integers and appends an
 * element for each group, with or without choosing a display row. Saving formats the list back
 * into lines and replaces the file in one step, unless there is nothing to write. Confounding
 * factors are left out on saving, so a list does not come back whole from its own file.
 */
#include "analysis/SignificanceFile.h"

#include <array>
#include <charconv>
#include <optional>

#include "platform/Files.h"
#include "platform/Text.h"
#include "records/RecordFile.h"

namespace vanto {

namespace {

std::string_view extensionOf(SignificanceFileKind kind) {
    return kind == SignificanceFileKind::Analysis ? ".ADF" : ".SDF";
}

// Integers separated by blanks and line ends, then the rest of the line
// skipped after each element, as the file was always read.
class IntegerReader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit IntegerReader(std::string_view text) : m_text(text) {}

    bool atEnd() {
        skipBlanks();
        return m_position >= m_text.size();
    }

    // Takes the whole word up to the next blank and accepts it only if all of it is a number that
    // fits 16 bits: "-12" is read, while "12x" and "40000" give nullopt. At the end of the text
    // the word is empty and gives nullopt too.
    std::optional<std::int16_t> integer() {
        skipBlanks();
        std::size_t end = m_position;
        while (end < m_text.size() && !text::isSpace(m_text[end])) {
            ++end;
        }
        std::string_view word = m_text.substr(m_position, end - m_position);
        m_position = end;
        // std::from_chars takes a minus sign but not a plus sign, so "+5" must lose its sign
        // first.
        if (!word.empty() && word.front() == '+') {
            word.remove_prefix(1);
        }
        std::int16_t value = 0;
        const auto [rest, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || error != std::errc() || rest != word.data() + word.size()) {
            return std::nullopt;
        }
        return value;
    }

    void skipLine() {
        while (m_position < m_text.size() && m_text[m_position] != '\n') {
            ++m_position;
        }
        if (m_position < m_text.size()) {
            ++m_position;
        }
    }

private:
    void skipBlanks() {
        while (m_position < m_text.size() && text::isSpace(m_text[m_position])) {
            ++m_position;
        }
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

}  // namespace

std::string significanceFilePath(const PefRecord& record, SignificanceFileKind kind) {
    return CompanionPath(record, extensionOf(kind));
}

SignificanceLoad readSignificanceElements(std::string_view text, SignificanceList& list, DisplayRows rows) {
    IntegerReader reader(text);
    std::size_t read = 0;
    // Elements are appended as they are read, so on Damaged the list keeps those completed before
    // the fault, and an element cut short adds nothing.
    while (!reader.atEnd()) {
        // More elements than display rows can number is no significance file;
        // it would also take minutes to place them.
        if (++read > kSignificanceElementLimit) {
            return SignificanceLoad::Damaged;
        }
        std::array<std::int16_t, 7> fields{};
        // Line ends count as blanks here, so the seven numbers of an element may be spread over
        // several lines.
        for (std::int16_t& field : fields) {
            const auto value = reader.integer();
            if (!value) {
                return SignificanceLoad::Damaged;
            }
            field = *value;
        }
        // Whatever follows the seventh number on its line is dropped; without this it would be
        // read as the start of the next element.
        reader.skipLine();
        SignificanceElement element;
        element.startDay = fields[0];
        element.endDay = fields[1];
        element.length1 = fields[2];
        element.length2 = fields[3];
        element.length3 = fields[4];
        element.elementType = fields[5];
        element.score = fields[6];
        element.shown = true;
        if (rows == DisplayRows::Choose) {
            insertElement(list, element);
        } else {
            list.push_back(element);
        }
    }
    return SignificanceLoad::Loaded;
}

SignificanceLoad loadSignificanceFile(const PefRecord& record, SignificanceFileKind kind,
                                      SignificanceList& list, DisplayRows rows) {
    const auto found = files::findExisting(significanceFilePath(record, kind));
    if (!found) {
        return SignificanceLoad::Missing;
    }
    const auto text = files::readFile(*found);
    if (!text) {
        // A file that is found but cannot be read is reported like one that is not there.
        return SignificanceLoad::Missing;
    }
    return readSignificanceElements(*text, list, rows);
}

std::string formatSignificanceElements(const SignificanceList& list) {
    std::string out;
    for (const SignificanceElement& element : list) {
        if (isConfoundingFactorElement(element)) {
            continue;
        }
        // The width of 3 is a minimum: 5 and 12 give "  5  12 ", and a longer number shifts the
        // columns but stays apart from the next by the blank.
        for (int value : {element.startDay, element.endDay, element.length1, element.length2, element.length3,
                          element.elementType}) {
            text::appendFormat(out, "%3d ", value);
        }
        out += std::to_string(element.score);
        out += "\r\n";
    }
    return out;
}

SignificanceSaveResult saveSignificanceFile(const std::string& path, const SignificanceList& list) {
    SignificanceSaveResult result;
    result.path = path;
    const std::string text = formatSignificanceElements(list);
    // The text is empty for an empty list and also for one of confounding factors only. Stopping
    // here keeps an existing file from being replaced by an empty one.
    if (text.empty()) {
        result.status = SignificanceSave::NothingToWrite;
        return result;
    }
    const WriteResult written = writeFileAtomically(path, text);
    result.status = written.ok ? SignificanceSave::Written : SignificanceSave::Failed;
    result.error = written.error;
    return result;
}

SignificanceSaveResult saveSignificanceFile(const PefRecord& record, const SignificanceList& list) {
    // Write over the existing file whatever the letter case of its name.
    const std::string path = significanceFilePath(record, SignificanceFileKind::Significance);
    return saveSignificanceFile(files::findExisting(path).value_or(path), list);
}

}  // namespace vanto
