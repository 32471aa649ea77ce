#pragma once
// The tidy output of a batch run: one row per record in TSV, CSV or JSON,
// lines ended by CR LF wherever they go, so a run's output is the same bytes
// on a terminal, in a file and after merging shards. Merging joins the
// outputs of the shards of one collection into the order a single run
// gives.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/BatchAnalysis.h"

namespace vanto::batch {

enum class TableFormat { Tsv, Csv, Json };

std::optional<TableFormat> parseTableFormat(const std::string& name);

// TSV: a header line, then tab-separated cells; tabs and line breaks inside
// a cell become blanks. CSV: as RFC 4180, a cell with a comma, quote or line
// break is quoted with its quotes doubled. JSON: an array with one object a
// line, numbers as numbers, "n/a" and empty cells as null, text other than
// ASCII as \u escapes (bytes that are not UTF-8 are taken as Latin-1, as
// records from old systems hold them).
class TableWriter {
public:
    TableWriter(std::ostream& out, TableFormat format);
    void header();
    void row(const BatchRow& row);
    void finish();  // closes the JSON array; nothing for TSV and CSV

private:
    std::ostream& m_out;
    TableFormat m_format;
    bool m_firstRow = true;
};

// The record lines of one table: what the merge sorts and copies.
struct TableLine {
    std::string key;        // the record's path, the sort key
    std::string_view text;  // the row as written, without its line end: within the text parsed
};

struct ParsedTable {
    bool ok = false;
    std::string error;
    TableFormat format = TableFormat::Tsv;
    std::vector<TableLine> rows;
    std::size_t failedRows = 0;  // rows with an error text
};

// Reads a table this writer wrote; fails on another header, a row without
// the table's columns, or text that is none of the three formats. The rows
// refer to `text`, which must outlive them.
ParsedTable parseTable(std::string_view text);

struct MergeResult {
    bool ok = false;
    std::string error;
    std::size_t rows = 0;
    std::size_t failedRows = 0;
};

// Writes the rows of all parts, which must share one format, sorted by path
// as a single run orders them. A path in two parts is an error (a part
// given twice, or shards of different splits).
MergeResult mergeTables(const std::vector<std::string>& partTexts, std::ostream& out);

}  // namespace vanto::batch
