/*
 * Turns the text of a discriminant model file into a DiscriminantModel and back. Reading is one
 * forward pass: Reader first gives separate numbers for the header and the group lines, then whole
 * lines for the formulas, and the first bad item ends the pass with a message and the count of
 * items reached. The header must come first because its counts decide how much is read after it.
 * Writing puts out the same sequence.
 */
#include "analysis/DiscriminantModel.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

namespace {

// Reads the file as the original reader did: numbers across blanks and line
// ends, then the rest of the line skipped after each logical line.
class Reader {
public:
    // Holds a view and copies nothing, so the text must outlive the reader and the tokens and
    // lines taken from it.
    explicit Reader(std::string_view text) : m_text(text) {}

    // Line ends count as blanks, so a group's numbers may run over several lines. The position
    // stops before the blank or line end after the word; skipLine relies on this to drop the rest
    // of the same line and not the next one.
    std::optional<std::string_view> token() {
        while (m_position < m_text.size() && text::isSpace(m_text[m_position])) {
            ++m_position;
        }
        const std::size_t start = m_position;
        while (m_position < m_text.size() && !text::isSpace(m_text[m_position])) {
            ++m_position;
        }
        if (start == m_position) {
            return std::nullopt;
        }
        return m_text.substr(start, m_position - start);
    }

    void skipLine() {
        while (m_position < m_text.size() && m_text[m_position] != '\n') {
            ++m_position;
        }
        if (m_position < m_text.size()) {
            ++m_position;
        }
    }

    // The next line without its line end; nullopt at the end of the text.
    std::optional<std::string_view> line() {
        // An empty line inside the text gives an empty view, not nullopt, and a last line without
        // a line end is still returned.
        if (m_position >= m_text.size()) {
            return std::nullopt;
        }
        const std::size_t start = m_position;
        skipLine();
        std::string_view result = m_text.substr(start, m_position - start);
        if (!result.empty() && result.back() == '\n') {
            result.remove_suffix(1);
        }
        if (!result.empty() && result.back() == '\r') {
            result.remove_suffix(1);
        }
        return result;
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

// from_chars takes no leading plus, so it is stepped over here. The whole word must be used up: 12
// passes, while 12x, an empty word and a value too large for int give nullopt.
std::optional<int> parseInteger(std::string_view text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest != end) {
        return std::nullopt;
    }
    return value;
}

// A decimal real: sign, digits with an optional point, optional exponent.
// No hexadecimal, infinities or NaNs: a coefficient must be a number.
std::optional<double> parseReal(std::string_view text) {
    // The shape is checked by hand first because from_chars would also take inf and nan. At least
    // one digit is needed before or after the point: 5. and .5 pass, a lone point or 1e does not.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    while (i < text.size() && text::isDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text::isDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        bool exponentDigits = false;
        while (i < text.size() && text::isDigit(text[i])) {
            ++i;
            exponentDigits = true;
        }
        if (!exponentDigits) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    std::string_view digitsText = text;
    // The scan allows a plus that from_chars refuses; a minus stays for it to read.
    if (!digitsText.empty() && digitsText.front() == '+') {
        digitsText.remove_prefix(1);
    }
    double value = 0;
    const auto [rest, error] = std::from_chars(digitsText.data(), digitsText.data() + digitsText.size(),
                                               value, std::chars_format::general);
    // A well-formed number can still fail here: 1e999 has the right shape but is out of range for
    // a double.
    if (error != std::errc() || rest != digitsText.data() + digitsText.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Leaves ok false and the model empty, so a file that breaks off halfway never hands out the part
// already read.
DiscriminantModelLoad failure(int itemsRead, std::string error) {
    DiscriminantModelLoad result;
    result.itemsRead = itemsRead;
    result.error = std::move(error);
    return result;
}

}  // namespace

DiscriminantModelLoad readDiscriminantModel(std::string_view text) {
    Reader reader(text);
    int items = 0;

    int counts[3] = {0, 0, 0};
    for (int& count : counts) {
        const auto word = reader.token();
        const auto value = word ? parseInteger(*word) : std::nullopt;
        if (!value) {
            return failure(items, "the first line must hold the numbers of groups, WRW and RWR measures");
        }
        count = *value;
    }
    // Also takes the line end that token() left behind. Without such a skip after the last line of
    // numbers, the first formula read by line() would be the leftover of that line.
    reader.skipLine();
    ++items;
    const int groups = counts[0];
    const int measures[2] = {counts[1], counts[2]};
    if (groups < 0 || groups > kMaximumGroups) {
        return failure(items, "the number of groups must be 0 to 4");
    }
    // Checked before the counts reserve memory and enter the expected total, which with four
    // groups is at most 1 + 4 x 2002 + 2000 = 10009.
    if (measures[0] < 0 || measures[1] < 0 || measures[0] > kDiscriminantMeasureLimit ||
        measures[1] > kDiscriminantMeasureLimit) {
        return failure(items, "the number of measures is out of range");
    }

    DiscriminantModel model;
    model.groupCount = groups;
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<DiscriminantFunction>& functions = kind == 0 ? model.wrwGroups : model.rwrGroups;
        for (int group = 1; group <= groups; ++group) {
            DiscriminantFunction function;
            const auto constant = reader.token();
            const auto constantValue = constant ? parseReal(*constant) : std::nullopt;
            if (!constantValue) {
                return failure(items, "a group line has no valid constant");
            }
            function.constant = *constantValue;
            ++items;
            function.coefficients.reserve(static_cast<std::size_t>(measures[kind]));
            for (int j = 0; j < measures[kind]; ++j) {
                const auto word = reader.token();
                const auto value = word ? parseReal(*word) : std::nullopt;
                if (!value) {
                    return failure(items, "a group line has too few valid coefficients");
                }
                function.coefficients.push_back(*value);
                ++items;
            }
            reader.skipLine();
            functions.push_back(std::move(function));
        }
    }

    for (int kind = 0; kind < 2; ++kind) {
        std::vector<Formula>& formulas = kind == 0 ? model.wrwFormulas : model.rwrFormulas;
        for (int j = 0; j < measures[kind]; ++j) {
            const auto line = reader.line();
            if (!line) {
                return failure(items, "the file ends before its measure formulas");
            }
            if (line->size() > kDiscriminantFormulaLineLimit) {
                return failure(items, "a formula line is longer than 255 characters");
            }
            // One formula that does not parse rejects the file, since coefficients belong to
            // formulas by position and a gap would shift the rest.
            auto formula = parseFormula(*line, kind);
            if (!formula) {
                return failure(items, "invalid formula: " + std::string(*line));
            }
            formulas.push_back(std::move(*formula));
            ++items;
        }
    }

    // Each group has one constant per kind, hence the 2. Two groups with one measure of each kind
    // give 1 + 2 x (1 + 1 + 2) + 1 + 1 = 11: the header, eight group items and two formulas.
    const int expected = 1 + groups * (measures[0] + measures[1] + 2) + measures[0] + measures[1];
    if (items != expected) {
        return failure(items, "the file holds the wrong number of items");
    }
    DiscriminantModelLoad result;
    result.ok = true;
    result.model = std::move(model);
    result.itemsRead = items;
    return result;
}

DiscriminantModelLoad loadDiscriminantModel(const std::string& path) {
    files::ReadResult read = files::readRegularFile(files::findExisting(path).value_or(path));
    if (!read) {
        return failure(0, read.error);
    }
    return readDiscriminantModel(read.contents);
}

std::string formatDiscriminantModel(const DiscriminantModel& model) {
    std::string out;
    const auto number = [&out](double value) {
        // Shortest text that reads back as the same double, whatever the locale.
        char buffer[40];
        // The shortest form of a double takes at most 24 characters, so the buffer is large enough
        // and the error code is not looked at. to_chars writes no terminator, hence the append by
        // range.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    };
    // The measure counts come from the formula lists, so the caller must pass functions with as
    // many coefficients as their kind has formulas, and groupCount functions in each group list.
    out += std::to_string(model.groupCount) + " " + std::to_string(model.wrwFormulas.size()) + " " +
           std::to_string(model.rwrFormulas.size()) + "\r\n";
    for (const auto* functions : {&model.wrwGroups, &model.rwrGroups}) {
        for (const DiscriminantFunction& function : *functions) {
            number(function.constant);
            for (double coefficient : function.coefficients) {
                out += ' ';
                number(coefficient);
            }
            out += "\r\n";
        }
    }
    for (const auto* formulas : {&model.wrwFormulas, &model.rwrFormulas}) {
        for (const Formula& formula : *formulas) {
            out += formula.text;
            out += "\r\n";
        }
    }
    return out;
}

WriteResult saveDiscriminantModel(const std::string& path, const DiscriminantModel& model) {
    return writeFileAtomically(path, formatDiscriminantModel(model));
}

}  // namespace vanto
