/*
 * Runs the summary, export and graph commands through runVanto with their command-line arguments
 * and judges them by exit status, printed text and the files they write. Tabular output goes
 * through rows() so that tests can address columns by number. Commands that write files work on an
 * ExampleCopy, because their output lands beside the record; commands that only print read the
 * example directly. Several checks rest on the contents of that example record, so replacing it
 * changes the expected values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/RunVanto.h"
#include "../support/TempDirectory.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {
namespace {

namespace fs = std::filesystem;

using testing::Outcome;
using testing::runVanto;

// VANTO_DATA_DIR is a macro that has to be defined when the test is compiled.
const std::string kExample = std::string(VANTO_DATA_DIR) + "/1.VDF";

// Splits text into lines and lines into tab-separated fields. Empty fields are kept, so "a\t"
// gives two fields and column numbers stay fixed even when the last column is empty. An empty line
// gives one empty field, not an empty row.
std::vector<std::vector<std::string>> rows(const std::string& text) {
    std::vector<std::vector<std::string>> result;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (;;) {
            std::size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            // No further tab means the field just added was the last one of the line.
            if (tab == std::string::npos) {
                break;
            }
            from = tab + 1;
        }
        result.push_back(fields);
    }
    return result;
}

// A copy of the example record in a fresh directory, so the commands can
// write their files beside it.
struct ExampleCopy {
    // Must stay declared before `record`, whose initializer uses it; members are initialized in
    // order of declaration.
    testing::TempDirectory dir;
    std::string record = dir / "1.VDF";
    ExampleCopy() { fs::copy_file(kExample, record); }
    // A file that can't be read comes back as an empty string, so a missing output file fails the
    // content checks below instead of stopping the test.
    std::string read(const std::string& name) const { return files::readFile(dir / name).value_or(""); }
};

// The example record was made with PEF falling over each working week and
// recovering on rest days: the interpreted day summaries must show it.
TEST(SummaryCommandsTest, ExampleRecordShowsTheWorkDayFallAndRestDayRecovery) {
    // Both ways of dividing the record into days have to show the effect.
    for (bool solar : {false, true}) {
        SCOPED_TRACE(solar ? "solar" : "interpreted");
        std::vector<std::string> arguments = {"summaries", kExample};
        if (solar) {
            arguments.push_back("--solar");
        }
        Outcome outcome = runVanto(arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        std::vector<std::vector<std::string>> table = rows(outcome.out);
        // Guards the indexing below and makes sure there are at least 40 days under the header
        // line.
        ASSERT_GT(table.size(), 40u);
        EXPECT_EQ(table[0], (std::vector<std::string>{"index", "date", "type", "max", "min", "mean", "count",
                                                      "included", "dv_day_mean", "dv_record_mean",
                                                      "dv_predicted", "waking"}));
        std::map<std::string, std::pair<int, double>> byType;  // days, sum of day means
        for (std::size_t i = 1; i < table.size(); ++i) {
            ASSERT_EQ(table[i].size(), 12u);
            EXPECT_EQ(table[i][0], std::to_string(i - 1));
            // Groups by the type column and adds up the mean column. Days weigh the same whatever
            // their number of readings.
            auto& [days, sum] = byType[table[i][2]];
            ++days;
            sum += std::stod(table[i][5]);
        }
        // These come before the divisions on purpose: operator[] creates a zero entry for a type
        // that never occurred, and the assertion stops the test before dividing by that 0.
        ASSERT_GT(byType["Day"].first, 20);
        ASSERT_GT(byType["Off"].first, 10);
        const double work = byType["Day"].second / byType["Day"].first;
        const double rest = byType["Off"].second / byType["Off"].first;
        EXPECT_GT(rest - work, 30.0) << "work " << work << ", rest " << rest;
    }
}

TEST(SummaryCommandsTest, SummaryLineLayout) {
    Outcome outcome = runVanto({"summaries", kExample, "--solar"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::vector<std::string>> table = rows(outcome.out);
    // 7 March 1994, a Monday day shift: 480 450 470 440 440 440; predicted PEF 520.
    EXPECT_EQ(table[1], (std::vector<std::string>{"0", "07/03/1994", "Day", "480", "440", "453", "6", "1",
                                                  "8.83", "9.07", "7.69", ""}));
}

TEST(SummaryCommandsTest, RefusalsAndErrors) {
    Outcome missing = runVanto({"summaries", "/nonexistent/9.VDF"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Invalid header"), std::string::npos);

    // The same record is refused for interpreted days but accepted with --solar, as calendar days
    // can be formed without the work and sleep markers.
    Outcome markers = runVanto({"summaries", std::string(VANTO_FIXTURES_DIR) + "/summaries/bad_markers.vdf"});
    EXPECT_EQ(markers.status, 1);
    EXPECT_NE(markers.err.find("Data does not have the required markers for interpretation."),
              std::string::npos);
    EXPECT_EQ(
        runVanto({"summaries", std::string(VANTO_FIXTURES_DIR) + "/summaries/bad_markers.vdf", "--solar"})
            .status,
        0);

    // Usage errors share status 1 with unreadable records: an unknown option, a missing or unknown
    // shift, and two options that contradict each other.
    EXPECT_EQ(runVanto({"summaries", "--bogus", kExample}).status, 1);
    EXPECT_EQ(runVanto({"timebins", kExample}).status, 1);  // no shift
    EXPECT_EQ(runVanto({"timebins", kExample, "--shift", "evening"}).status, 1);
    EXPECT_EQ(runVanto({"dayindex", kExample, "--qc", "--no-qc"}).status, 1);
}

// Rebuilds the expected export from what the summaries command prints, so the two commands must
// agree on days and figures. Max, min and mean are followed by 0 for a rest day or 1 for a work
// day.
TEST(SummaryCommandsTest, ExportsWriteOneLinePerRestOrWorkDay) {
    ExampleCopy copy;
    Outcome solar = runVanto({"summaries", copy.record, "--solar"});
    ASSERT_EQ(solar.status, 0);
    std::string expected;
    for (const auto& row : rows(solar.out)) {
        // Leaves out days of other types, and the header line too, whose third field is "type";
        // std::stoi would throw on its column names.
        if (row[2] == "Off" || row[2] == "Day" || row[2] == "Night" || row[2] == "Afternoon") {
            text::appendFormat(expected, "%5d %5d %5d %5d\r\n", std::stoi(row[3]), std::stoi(row[4]),
                               std::stoi(row[5]), row[2] == "Off" ? 0 : 1);
        }
    }
    Outcome ms = runVanto({"export", "ms", copy.record});
    ASSERT_EQ(ms.status, 0) << ms.err;
    // The command prints the path of the file it wrote, which lies beside the record and takes its
    // base name.
    EXPECT_EQ(ms.out, (copy.dir / "1.MS") + "\n");
    EXPECT_EQ(copy.read("1.MS"), expected);

    Outcome mi = runVanto({"export", "mi", copy.record});
    ASSERT_EQ(mi.status, 0) << mi.err;
    EXPECT_FALSE(copy.read("1.MI").empty());
    EXPECT_NE(copy.read("1.MI"), copy.read("1.MS"));  // interpreted days differ from calendar days
}

TEST(SummaryCommandsTest, GraphCommandsWriteTheirDataFiles) {
    ExampleCopy copy;
    Outcome day = runVanto({"timebins", copy.record, "--shift", "day"});
    ASSERT_EQ(day.status, 0) << day.err;
    EXPECT_NE(day.out.find("# Time of day"), std::string::npos);
    EXPECT_NE(day.out.find("06:30\t08:30\t"), std::string::npos);
    const std::string dhd = copy.read("1.DHD");
    // Counting '\n' gives the number of lines whether or not they end in "\r\n".
    EXPECT_EQ(std::count(dhd.begin(), dhd.end(), '\n'), 24);

    // --waking changes the horizontal axis from time of day to hours since waking, but the file
    // extension still follows the shift: DHD for day, DHN for night.
    Outcome waking = runVanto({"timebins", copy.record, "--shift", "night", "--waking", "--no-qc"});
    ASSERT_EQ(waking.status, 0) << waking.err;
    EXPECT_NE(waking.out.find("# Hours since waking"), std::string::npos);
    EXPECT_TRUE(fs::exists(copy.dir / "1.DHN"));

    Outcome index = runVanto({"dayindex", copy.record});
    ASSERT_EQ(index.status, 0) << index.err;
    std::vector<std::vector<std::string>> table = rows(index.out);
    // Work day 1 (Mondays) is better than work day 5 (Fridays).
    double monday = 0, friday = 0;
    for (const auto& row : table) {
        // The size test comes first so that shorter rows are never indexed past their end. Column
        // 3 holds the mean PEF.
        if (row.size() == 5 && row[0] == "work" && row[1] == "1") {
            monday = std::stod(row[3]);
        }
        if (row.size() == 5 && row[0] == "work" && row[1] == "5") {
            friday = std::stod(row[3]);
        }
    }
    // Asks for a margin of more than 10, so a small chance difference would not pass as the fall
    // over the working week.
    EXPECT_GT(monday, friday + 10);
    const std::string daw = copy.read("1.DAW");
    // One line per plotted index: work days 1 to 7 and rest days 1 to 5.
    EXPECT_EQ(std::count(daw.begin(), daw.end(), '\n'), 12);
}

}  // namespace
}  // namespace vanto
