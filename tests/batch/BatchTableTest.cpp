// The tidy tables of a batch run: cells that need quoting or escaping, and
// merging the tables of shards.

#include <gtest/gtest.h>

#include <sstream>

#include "batch/BatchTable.h"

namespace vanto::batch {
namespace {

// Checks batch tables without running any analysis: hand-made rows are written in each format,
// read back, and merged as shards would be. rowWith() fills a few cells and leaves the others
// empty, tableOf() turns rows into a complete table, and parseTable() or mergeTables() takes that
// text. Only the path and error cells matter to reading and merging here, as row key and failure
// mark.
BatchRow rowWith(const std::string& path, const std::string& patient, const std::string& error = "") {
    BatchRow row;
    row.cells[kPathColumn] = path;
    row.cells[kPatientColumn] = patient;
    row.cells[kDaysColumn] = "56";
    row.cells[kWorkEffectIndexColumn] = "3.40";
    row.cells[kAbcColumn] = kNotAvailable;
    row.cells[kErrorColumn] = error;
    return row;
}

// The header comes first and finish() last, also when there are no rows. A JSON table without its
// closing ] line is refused by the merge, so finish() cannot be left out.
std::string tableOf(TableFormat format, const std::vector<BatchRow>& rows) {
    std::ostringstream out;
    TableWriter writer(out, format);
    writer.header();
    for (const BatchRow& row : rows) {
        writer.row(row);
    }
    writer.finish();
    return out.str();
}

// The line of the first row.
std::string firstRow(const std::string& table) {
    // Skips the first line, which is the column header or, in JSON, the opening bracket. The
    // search is for CR LF because a quoted CSV cell may contain a bare line feed, as the patient
    // cell below does.
    const std::size_t start = table.find("\r\n") + 2;
    return table.substr(start, table.find("\r\n", start) - start);
}

TEST(BatchTable, CellsAreQuotedOrEscapedAsEachFormatNeeds) {
    // One patient cell holds a tab, quotes, a line feed, a lone Latin-1 byte and a UTF-8 pair. TSV
    // turns the tab and the line feed into spaces and leaves the quotes; CSV keeps both
    // characters, quotes the cell and doubles its quotes. Neither changes the accented bytes.
    const BatchRow row = rowWith("dir, with comma/1.VDF", "ID\t\"7\"\n\xe9t\xc3\xa9");
    EXPECT_EQ(
        firstRow(tableOf(TableFormat::Tsv, {row})),
        "dir, with comma/1.VDF\tID \"7\" \xe9t\xc3\xa9\t\t\t56\t\t\t\t\t3.40\tn/a\t\t\t\t\t\t\t\t\t\t\t\t");
    EXPECT_EQ(firstRow(tableOf(TableFormat::Csv, {row})),
              "\"dir, with comma/1.VDF\",\"ID\t\"\"7\"\"\n\xe9t\xc3\xa9\",,,56,,,,,3.40,n/a,,,,,,,,,,,,");
    // Not UTF-8 (a Latin-1 e acute) and UTF-8 both come out as the same \u escape.
    const std::string json = firstRow(tableOf(TableFormat::Json, {row}));
    EXPECT_EQ(json.substr(0, 76),
              "{\"path\":\"dir, with comma/1.VDF\",\"patient\":\"ID\\u0009\\\"7\\\"\\u000a\\u00e9t\\u00e9\"");
    EXPECT_NE(json.find("\"days\":56,"), std::string::npos);
    EXPECT_NE(json.find("\"first_date\":null,"), std::string::npos);
    // Figures go out unquoted with their text kept, so 3.40 does not become 3.4. An n/a cell turns
    // into null, just like an empty one.
    EXPECT_NE(json.find("\"work_effect_index\":3.40,\"abc\":null,"), std::string::npos);
    EXPECT_NE(json.find("\"error\":null}"), std::string::npos);
    // A figure that is no number would make the whole table unreadable as JSON.
    BatchRow odd = rowWith("x", "p");
    // JSON has no literal for nan, so it is written as a string, while -1.5e+3 fits the JSON
    // number grammar and stays bare.
    odd.cells[kSlopeColumn] = "nan";
    odd.cells[kDaysColumn] = "-1.5e+3";
    const std::string oddJson = firstRow(tableOf(TableFormat::Json, {odd}));
    EXPECT_NE(oddJson.find("\"slope\":\"nan\","), std::string::npos);
    EXPECT_NE(oddJson.find("\"days\":-1.5e+3,"), std::string::npos);
}

TEST(BatchTable, EveryFormatReadsBackWithItsPathsAndFailures) {
    const std::vector<BatchRow> rows = {rowWith("a/1.VDF", "\xf0\x9f\x98\x80 one"),
                                        rowWith("a,\"b\"/2.VDF", "two", "Invalid header"),
                                        rowWith("c/3.VDF", "three")};
    for (TableFormat format : {TableFormat::Tsv, TableFormat::Csv, TableFormat::Json}) {
        const ParsedTable table = parseTable(tableOf(format, rows));
        ASSERT_TRUE(table.ok) << table.error;
        EXPECT_EQ(table.format, format);
        ASSERT_EQ(table.rows.size(), 3u);
        EXPECT_EQ(table.rows[1].key, "a,\"b\"/2.VDF");
        EXPECT_EQ(table.failedRows, 1u);
    }
    // Having no rows is valid, as a shard may receive no records; this differs from empty text,
    // which the merge refuses.
    const ParsedTable empty = parseTable(tableOf(TableFormat::Json, {}));
    ASSERT_TRUE(empty.ok) << empty.error;
    EXPECT_TRUE(empty.rows.empty());
}

TEST(BatchTable, MergedShardsGiveTheSingleRunOrder) {
    std::vector<BatchRow> rows;
    // The order is by characters, not by number: b/10.VDF precedes b/2.VDF because 1 sorts before
    // 2.
    for (const char* path : {"a/1.VDF", "a/2.VDF", "b/1.VDF", "b/10.VDF", "b/2.VDF"}) {
        rows.push_back(rowWith(path, "p"));
    }
    rows[3].cells[kErrorColumn] = "Invalid header";
    for (TableFormat format : {TableFormat::Tsv, TableFormat::Csv, TableFormat::Json}) {
        const std::string whole = tableOf(format, rows);
        // Shards 2/2 and 1/2, given in the wrong order.
        const std::string second = tableOf(format, {rows[1], rows[3]});
        const std::string first = tableOf(format, {rows[0], rows[2], rows[4]});
        std::ostringstream merged;
        // The parts alternate rows and are passed in reverse, so joining them end to end would
        // give a/2.VDF first. Equality with the whole table needs the rows interleaved by path and
        // a single header.
        const MergeResult result = mergeTables({second, first}, merged);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(merged.str(), whole);
        EXPECT_EQ(result.rows, 5u);
        // The failed row b/10.VDF sits in the second shard, and its count has to survive the
        // merge.
        EXPECT_EQ(result.failedRows, 1u);
    }
}

TEST(BatchTable, MergeRefusesPartsThatDoNotBelongTogether) {
    const std::string tsv = tableOf(TableFormat::Tsv, {rowWith("a/1.VDF", "p")});
    const std::string csv = tableOf(TableFormat::Csv, {rowWith("b/1.VDF", "p")});
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a part twice", {tsv, tsv}, "a/1.VDF is in more than one part"},
        {"two formats", {tsv, csv}, "part 2 is not in the format of the first part"},
        {"another header",
         {tsv, "path\tpatient\r\nx\ty\r\n"},
         "part 2: the first line is not the header of a batch table"},
        {"a short row", {tsv + "b/1.VDF\tp\r\n"}, "part 1: line 3 does not have the table's 23 columns"},
        {"an empty part", {""}, "part 1: empty: not a table"},
        {"JSON without its end",
         {"[\r\n{\"path\":\"x\"}\r\n"},
         "part 1: not a JSON table of this program: one object a line between [ and ]"},
        {"JSON row missing columns",
         {"[\r\n{\"path\":\"x\"}\r\n]\r\n"},
         "part 1: line 2 is not a row of the table"},
        {"CSV quote left open", {csv + "\"b/2.VDF,p\r\n"}, "part 1: record 3 is not CSV"},
    };
    for (const Case& c : cases) {
        std::ostringstream merged;
        const MergeResult result = mergeTables(c.parts, merged);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
    }
}

}  // namespace
}  // namespace vanto::batch
