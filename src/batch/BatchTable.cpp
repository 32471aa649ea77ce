/*
 * Writes the rows of a batch run as a TSV, CSV or JSON table, and reads such tables back to merge
 * several into one sorted by path. TableWriter expects header(), then a row() per record, then
 * finish(). For a merge, parseTable tells the format from the start of the text, and the parsers
 * take out of a row its path, whether its error column is set, and its text as it stood.
 * mergeTables sorts and prints those texts again without encoding them anew. Writer and readers
 * share the column list of batchColumns(), so a table with other columns is refused.
 */
#include "batch/BatchTable.h"

#include <algorithm>
#include <ostream>

#include "platform/Text.h"

namespace vanto::batch {

namespace {

// The stream should be in binary mode: a Windows text stream would turn this into "\r\r\n".
constexpr const char* kLineEnd = "\r\n";

// TSV has no quoting here, so a tab or line end inside a cell would add a column or a row. Each
// such character becomes one space: "a\tb" is written as "a b", and the original cannot be
// recovered when the table is read back.
std::string tsvCell(const std::string& text) {
    std::string cell = text;
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return cell;
}

// Quotes a cell only when it holds a comma, a quote or a line end, and doubles the quotes inside:
// a"b becomes "a""b". Line ends are kept, so a CSV record may span several lines; that is why
// readCsvRecord works by character and not by line.
std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string cell = "\"";
    for (char c : text) {
        cell += c;
        if (c == '"') {
            cell += '"';
        }
    }
    return cell + "\"";
}

// The code point of the UTF-8 sequence at `i`, or of the single byte when it
// does not start a valid sequence; moves `i` past it.
unsigned nextCodePoint(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned first = byte(i);
    int length = 0;
    unsigned point = 0;
    unsigned minimum = 0;
    // Lead bytes C0, C1 and F5 upwards are left out, since no valid sequence starts with them.
    // `minimum` is the smallest code point that needs this length.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2, point = first & 0x1F, minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, point = first & 0x0F, minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, point = first & 0x07, minimum = 0x10000;
    }
    // A sequence cut off by the end of the text is not read past it; its lead byte counts as a
    // single byte.
    if (length > 0 && i + static_cast<std::size_t>(length) <= text.size()) {
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const unsigned next = byte(i + static_cast<std::size_t>(k));
            valid = valid && (next & 0xC0) == 0x80;
            // Each further byte adds six bits: C3 A9 starts with 0x03 and gives (0x03 << 6) | 0x29
            // = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // Refuses forms longer than needed (E0 80 80 would give 0, below 0x800), values past the
        // end of Unicode, and the surrogate range, which UTF-8 must not encode.
        if (valid && point >= minimum && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF)) {
            i += static_cast<std::size_t>(length);
            return point;
        }
    }
    ++i;
    return first;
}

// `unit` must fit in 16 bits: %04x sets a least width, not a greatest, and a larger value would
// print a fifth digit.
void appendEscape(std::string& out, unsigned unit) {
    text::appendFormat(out, "\\u%04x", unit);
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                appendEscape(out, c);
            } else {
                out += static_cast<char>(c);
            }
            continue;
        }
        const unsigned point = nextCodePoint(text, i);
        if (point >= 0x10000) {
            // Code points above FFFF need a surrogate pair. For 1F600 the rest is F600: its upper
            // bits 3D give D83D, its lower ten bits 200 give DE00.
            appendEscape(out, 0xD800 + ((point - 0x10000) >> 10));
            appendEscape(out, 0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            appendEscape(out, point);
        }
    }
    return out + "\"";
}

// Whether the text is a number as JSON writes one ("nan" or "1e" is not).
bool isJsonNumber(std::string_view text) {
    // `i` is shared with the lambda: digits() moves it past a run of digits and tells whether
    // there was at least one.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text::isDigit(text[i])) {
            ++i;
        }
        return i > start;
    };
    // Only a minus may lead; "+5" is not a JSON number and ends up as a quoted string.
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    if (!digits()) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (!digits()) {
            return false;
        }
    }
    // Text left over, as in "12 %", makes it no number.
    return i == text.size();
}

// Names are joined without quoting, so a column name must hold no tab, comma, quote or line end,
// and the first must not be empty, as an empty line stands for "no column yet". parseTable
// compares this same text with a table's first line.
std::string headerOf(TableFormat format) {
    std::string line;
    for (const ColumnSpec& column : batchColumns()) {
        if (!line.empty()) {
            line += format == TableFormat::Tsv ? '\t' : ',';
        }
        line += column.name;
    }
    return line;
}

// --- reading back ---------------------------------------------------------

std::vector<std::string> splitTabs(std::string_view line) {
    // A line with n tabs gives n + 1 cells, empty ones included. The trailing empty cell matters:
    // the error column comes last and is empty for a record that was analysed.
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// One CSV record from `at`: its cells and its text without the line end;
// false on a quote left open or text after a closing quote.
bool readCsvRecord(std::string_view text, std::size_t& at, std::vector<std::string>& cells,
                   std::string_view& raw) {
    // Even an empty record has one cell. `quoted` means inside quotes; `afterQuote` means the
    // closing quote has been seen and only a comma or a line end may follow.
    cells.assign(1, std::string());
    const std::size_t start = at;
    bool quoted = false;
    bool afterQuote = false;
    while (at < text.size()) {
        const char c = text[at];
        if (quoted) {
            if (c == '"') {
                // Two quotes in a row inside a quoted cell stand for one; the extra step skips the
                // second, so that it does not close the cell.
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    cells.back() += '"';
                    ++at;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                cells.back() += c;
            }
            ++at;
            continue;
        }
        if (c == '\r' || c == '\n') {
            raw = text.substr(start, at - start);
            // Steps over "\r\n" as one line end, or over a lone '\r' or '\n'. `raw` was cut before
            // this, so it excludes the line end but keeps the quotes.
            at += c == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            return true;
        }
        if (c == ',') {
            cells.emplace_back();
            afterQuote = false;
        } else if (c == '"' && cells.back().empty() && !afterQuote) {
            // A quote opens a quoted cell only at the cell's start; further on, as in a"b, it is
            // kept as a plain character.
            quoted = true;
        } else if (afterQuote) {
            return false;
        } else {
            cells.back() += c;
        }
        ++at;
    }
    if (quoted) {
        return false;
    }
    // The last record may end with the text instead of a line end.
    raw = text.substr(start, at - start);
    return true;
}

// A flat JSON object of this writer: keys in column order, values strings,
// numbers or null. Gives the path and whether the error is set.
class JsonRowReader {
public:
    // Keeps a view, not a copy: the text must outlive the reader.
    explicit JsonRowReader(std::string_view text) : m_text(text) {}

    // Goes through the columns in order and fails at the first key that is missing, extra or out
    // of place. `path` and `failed` are filled on the way, so they mean something only when the
    // result is true.
    bool read(std::string& path, bool& failed) {
        const std::vector<ColumnSpec>& columns = batchColumns();
        skipBlanks();
        if (!take('{')) {
            return false;
        }
        for (std::size_t column = 0; column < columns.size(); ++column) {
            skipBlanks();
            if (column > 0 && !take(',')) {
                return false;
            }
            skipBlanks();
            std::string key;
            if (!readString(key) || key != columns[column].name) {
                return false;
            }
            skipBlanks();
            if (!take(':')) {
                return false;
            }
            skipBlanks();
            std::string value;
            bool isNull = false;
            if (!readValue(value, isNull)) {
                return false;
            }
            if (column == kPathColumn) {
                // The path is the key the merge sorts and compares by, so a row without one is
                // refused.
                if (isNull) {
                    return false;
                }
                path = value;
            }
            if (column == kErrorColumn) {
                // The writer puts null for an empty cell, so null and "" both mean that the record
                // did not fail.
                failed = !isNull && !value.empty();
            }
        }
        skipBlanks();
        if (!take('}')) {
            return false;
        }
        skipBlanks();
        // Nothing but blanks may follow the brace; parseJson has already taken off the comma
        // between rows.
        return m_at == m_text.size();
    }

private:
    void skipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t')) {
            ++m_at;
        }
    }
    // Moves on only when the character matches, so a failed try leaves the position as it was.
    bool take(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Reads exactly four hex digits, four bits each, in either case: "00e9" gives 0xE9.
    bool readHex(unsigned& unit) {
        if (m_at + 4 > m_text.size()) {
            return false;
        }
        unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = m_text[m_at++];
            unit <<= 4;
            if (c >= '0' && c <= '9') {
                unit |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                unit |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                unit |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }
    // Expects a code point that is no surrogate and at most 10FFFF; readString sees to both. The
    // ranges decide the length: E9 becomes the two bytes C3 A9.
    static void appendUtf8(std::string& out, unsigned point) {
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    // Appends the decoded text to `out`, which the callers pass in empty. Bytes beyond ASCII are
    // copied as they are; escapes are turned into UTF-8, so a path compares equal however it was
    // escaped.
    bool readString(std::string& out) {
        if (!take('"')) {
            return false;
        }
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size()) {
                return false;
            }
            const char escape = m_text[m_at++];
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned unit = 0;
                    if (!readHex(unit)) {
                        return false;
                    }
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        unsigned low = 0;
                        // A high surrogate means something only with a low one right after it, so
                        // the second escape is read here too.
                        if (!take('\\') || !take('u') || !readHex(low) || low < 0xDC00 || low > 0xDFFF) {
                            return false;
                        }
                        // The reverse of the split in jsonString: D83D DE00 gives 10000 + (3D <<
                        // 10) + 200 = 1F600, all in hex.
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        return false;
                    }
                    appendUtf8(out, unit);
                    break;
                }
                default:
                    return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }
    // On null `value` stays empty and `isNull` is set; otherwise `isNull` is left alone, so the
    // caller starts it at false. true, false, arrays and objects are refused, as none of their
    // first characters can belong to a number.
    bool readValue(std::string& value, bool& isNull) {
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            return readString(value);
        }
        if (m_text.substr(m_at, 4) == "null") {
            m_at += 4;
            isNull = true;
            return true;
        }
        // A number: what JSON allows, checked loosely; the merge copies it.
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               std::string_view("+-.0123456789eE").find(m_text[m_at]) != std::string_view::npos) {
            ++m_at;
        }
        value.assign(m_text.substr(start, m_at - start));
        return m_at > start;
    }

    std::string_view m_text;
    // The reading position shared by the methods above. It only moves forward and stays within the
    // text's size, which substr in readValue needs in order not to throw.
    std::size_t m_at = 0;
};

// Returns a fresh table, so rows gathered before the error are dropped.
ParsedTable failure(std::string error) {
    ParsedTable table;
    table.error = std::move(error);
    return table;
}

// The caller has already matched the header line, so it is skipped here. One row with a wrong
// number of cells fails the whole table.
ParsedTable parseDelimited(std::string_view text, TableFormat format) {
    ParsedTable table;
    table.format = format;
    const std::size_t columns = batchColumns().size();
    if (format == TableFormat::Tsv) {
        const std::vector<std::string_view> lines = text::splitLines(text);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> cells = splitTabs(lines[i]);
            if (cells.size() != columns) {
                return failure("line " + std::to_string(i + 1) + " does not have the table's " +
                               std::to_string(columns) + " columns");
            }
            table.failedRows += cells[kErrorColumn].empty() ? 0 : 1;
            // The line is kept as it stood, beside its path as key, so that a merge prints it
            // unchanged.
            table.rows.push_back({cells[kPathColumn], lines[i]});
        }
    } else {
        std::size_t at = 0;
        std::vector<std::string> cells;
        std::string_view raw;
        std::size_t record = 0;
        while (at < text.size()) {
            // Counts records, header included, and not lines, because a quoted cell may hold line
            // ends.
            ++record;
            if (!readCsvRecord(text, at, cells, raw)) {
                return failure("record " + std::to_string(record) + " is not CSV");
            }
            if (record == 1) {
                continue;  // the header, checked by the caller
            }
            if (cells.size() != columns) {
                return failure("record " + std::to_string(record) + " does not have the table's " +
                               std::to_string(columns) + " columns");
            }
            table.failedRows += cells[kErrorColumn].empty() ? 0 : 1;
            table.rows.push_back({cells[kPathColumn], raw});
        }
    }
    table.ok = true;
    return table;
}

// Goes by the layout TableWriter gives: "[" alone on the first line, one object a line, "]" alone
// on the last. The same JSON laid out otherwise is refused. The two brackets alone are a valid
// table without rows.
ParsedTable parseJson(std::string_view text) {
    ParsedTable table;
    table.format = TableFormat::Json;
    std::vector<std::string_view> lines = text::splitLines(text);
    while (!lines.empty() && text::isBlankLine(lines.back())) {
        lines.pop_back();
    }
    if (lines.size() < 2 || lines.front() != "[" || lines.back() != "]") {
        return failure("not a JSON table of this program: one object a line between [ and ]");
    }
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        // With four lines, "[", two rows and "]", i runs over 1 and 2, and 2 + 2 == 4 marks the
        // last row.
        const bool last = i + 2 == lines.size();
        if (!last) {
            if (line.empty() || line.back() != ',') {
                return failure("line " + std::to_string(i + 1) + ": a comma must end every row but the last");
            }
            // The comma belongs to the row's place in the table, not to the row: sorting may move
            // it, and mergeTables sets commas afresh.
            line.remove_suffix(1);
        }
        std::string path;
        bool failed = false;
        if (!JsonRowReader(line).read(path, failed)) {
            return failure("line " + std::to_string(i + 1) + " is not a row of the table");
        }
        table.failedRows += failed ? 1 : 0;
        table.rows.push_back({path, line});
    }
    table.ok = true;
    return table;
}

}  // namespace

// Takes the lower-case names only; other text, "TSV" included, gives nullopt.
std::optional<TableFormat> parseTableFormat(const std::string& name) {
    if (name == "tsv") {
        return TableFormat::Tsv;
    }
    if (name == "csv") {
        return TableFormat::Csv;
    }
    if (name == "json") {
        return TableFormat::Json;
    }
    return std::nullopt;
}

// Writes to the caller's stream, which must outlive the writer.
TableWriter::TableWriter(std::ostream& out, TableFormat format) : m_out(out), m_format(format) {}

void TableWriter::header() {
    if (m_format == TableFormat::Json) {
        m_out << '[' << kLineEnd;
    } else {
        m_out << headerOf(m_format) << kLineEnd;
    }
}

// `row.cells` needs an entry for each column of batchColumns(). m_firstRow is read and changed
// without a lock, so worker threads must take turns calling this.
void TableWriter::row(const BatchRow& row) {
    const std::vector<ColumnSpec>& columns = batchColumns();
    std::string line;
    if (m_format == TableFormat::Json) {
        // The comma and line end of a JSON row are written only when another row follows, since
        // the last one must have no comma. Until finish() the table is therefore left open.
        if (!m_firstRow) {
            m_out << ',' << kLineEnd;
        }
        line += '{';
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string& cell = row.cells[i];
            line += i == 0 ? "" : ",";
            line += jsonString(columns[i].name) + ':';
            if (cell.empty() || cell == kNotAvailable) {
                line += "null";
            } else {
                // A figure that came out as no number stays readable as text.
                line += columns[i].numeric && isJsonNumber(cell) ? cell : jsonString(cell);
            }
        }
        line += '}';
        m_out << line;
    } else {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) {
                line += m_format == TableFormat::Tsv ? '\t' : ',';
            }
            line += m_format == TableFormat::Tsv ? tsvCell(row.cells[i]) : csvCell(row.cells[i]);
        }
        m_out << line << kLineEnd;
    }
    m_firstRow = false;
}

// Ends the last JSON row's line and closes the array; without rows the table is just "[" and "]"
// on two lines.
void TableWriter::finish() {
    if (m_format == TableFormat::Json) {
        if (!m_firstRow) {
            m_out << kLineEnd;
        }
        m_out << ']' << kLineEnd;
    }
    m_out.flush();
}

ParsedTable parseTable(std::string_view text) {
    if (text.empty()) {
        return failure("empty: not a table");
    }
    if (text.front() == '[') {
        return parseJson(text);
    }
    // Without a '\n' the whole text is the first line, so a table of the header alone is accepted.
    // Dropping the '\r' lets both kinds of line end match.
    std::string_view first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') {
        first.remove_suffix(1);
    }
    if (first == headerOf(TableFormat::Tsv)) {
        return parseDelimited(text, TableFormat::Tsv);
    }
    if (first == headerOf(TableFormat::Csv)) {
        return parseDelimited(text, TableFormat::Csv);
    }
    return failure("the first line is not the header of a batch table");
}

// Output starts only after all parts are parsed and the paths compared, so on an error nothing has
// been written to `out`.
MergeResult mergeTables(const std::vector<std::string>& partTexts, std::ostream& out) {
    MergeResult result;
    std::vector<TableLine> rows;
    std::optional<TableFormat> format;
    for (std::size_t part = 0; part < partTexts.size(); ++part) {
        ParsedTable table = parseTable(partTexts[part]);
        if (!table.ok) {
            result.error = "part " + std::to_string(part + 1) + ": " + table.error;
            return result;
        }
        // Rows are copied as text, so parts of different formats cannot be mixed.
        if (format && *format != table.format) {
            result.error = "part " + std::to_string(part + 1) + " is not in the format of the first part";
            return result;
        }
        format = table.format;
        result.failedRows += table.failedRows;
        std::move(table.rows.begin(), table.rows.end(), std::back_inserter(rows));
    }
    // Sorts by the decoded path, not by the row's text, so quotes and escapes do not affect the
    // order. Equal paths end up side by side, which the check below needs.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TableLine& a, const TableLine& b) { return a.key < b.key; });
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].key == rows[i - 1].key) {
            result.error = rows[i].key + " is in more than one part";
            return result;
        }
    }
    // With no parts at all the result is a TSV table holding only its header.
    const TableFormat chosen = format.value_or(TableFormat::Tsv);
    if (chosen == TableFormat::Json) {
        out << '[' << kLineEnd;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out << rows[i].text << (i + 1 < rows.size() ? "," : "") << kLineEnd;
        }
        out << ']' << kLineEnd;
    } else {
        out << headerOf(chosen) << kLineEnd;
        for (const TableLine& row : rows) {
            out << row.text << kLineEnd;
        }
    }
    result.rows = rows.size();
    result.ok = true;
    return result;
}

}  // namespace vanto::batch
