/*
 * Runs the command line tool through runVanto and checks exit status, printed text and the files
 * left behind. Meter files go in through convert and are loaded back as records; one small
 * handwritten record then goes out through convert, splice, linearise and export. Each test works
 * in its own temporary directory, and the input files under the fixtures directory are only read.
 * The expected bytes spell out line endings and column widths, so a change in either fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Files.h"
#include "records/RecordFile.h"
#include "support/RunVanto.h"
#include "support/TempDirectory.h"

namespace vanto {
namespace {

using testing::readBytes;
using testing::runVanto;
using testing::TempDirectory;
using testing::writeBytes;

std::string fixture(const std::string& name) {
    return std::string(VANTO_FIXTURES_DIR) + "/conversions/" + name;
}

TEST(ConversionCommandTest, ConvertEachFormatToARecord) {
    // One row per import format, with the extra options that file needs: dss is given a year, ih
    // and canadian a start date. The event count and source number are checked on the record read
    // back from disk, so they must survive saving as well as importing.
    TempDirectory directory;
    struct Case {
        const char* format;
        const char* file;
        std::vector<std::string> extra;
        std::size_t events;
        int source;
    };
    const std::vector<Case> cases = {
        {"dss", "dss.dat", {"--year", "2026"}, 4, 4},
        {"vm2", "vm2.dat", {}, 6, 3},
        {"ih", "hours.ih", {"--start", "10/03/2026"}, 3, 2},
        {"micromedical", "micromedical.txt", {}, 4, 5},
        {"canadian", "canadian.txt", {"--start", "01/12/2026"}, 6, 1},
        {"csv", "diary_phone.csv", {}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = directory / (std::string(c.format) + ".VDF");
        std::vector<std::string> arguments = {"convert", "--from", c.format, fixture(c.file), "-o", out};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const auto outcome = runVanto(arguments);
        // Asserted because the later checks need the output file; a failure here also ends the
        // loop before the remaining formats.
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, out + "\n");
        PefRecord record;
        ASSERT_TRUE(loadRecordFromPath(record, out).ok);
        EXPECT_EQ(record.events.size(), c.events);
        EXPECT_EQ(record.source, c.source);
    }
}

// Each failure exits with 1 and explains itself on standard error. The faulty spreadsheet is
// reported by line and column with the offending text quoted.
TEST(ConversionCommandTest, ConvertFailuresPrintTheReport) {
    TempDirectory directory;
    auto faulty =
        runVanto({"convert", "--from", "csv", fixture("diary_faulty.csv"), "-o", directory / "x.VDF"});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_NE(faulty.err.find("The following errors were found when trying to load\n"), std::string::npos);
    EXPECT_NE(faulty.err.find("\nLine 3, column 2: \"25:10\" is not a time (hh:mm)\n"), std::string::npos);
    auto header =
        runVanto({"convert", "--from", "vm2", fixture("vm2_missing_line.dat"), "-o", directory / "y.VDF"});
    EXPECT_EQ(header.status, 1);
    EXPECT_NE(header.err.find(" Invalid header"), std::string::npos);
    // The dss format is named but the file holds incremental hours, and no --start is given, so
    // the command stops and asks for one.
    auto noStart = runVanto({"convert", "--from", "dss", fixture("hours.ih"), "-o", directory / "z.VDF"});
    EXPECT_EQ(noStart.status, 1);
    EXPECT_NE(noStart.err.find("needs a start date"), std::string::npos);
    // A failed conversion leaves no output file behind.
    EXPECT_FALSE(files::exists(directory / "x.VDF"));
}

TEST(ConversionCommandTest, IncrementalHoursSplicingAndCorrection) {
    TempDirectory directory;
    const std::string record = directory / "12.VDF";
    // Three days with one reading each, plus a waking marker (code 01) on 2 March. The later steps
    // all start from this file.
    writeBytes(record,
               "01 03 2026 03 03 2026 HPX 12          0 0 Test\r\n"
               "01 03 2026 08 00 00 05 500\r\n"
               "02 03 2026 07 00 00 01\r\n"
               "02 03 2026 08 00 00 05 200\r\n"
               "03 03 2026 09 00 00 05 700\r\n");
    auto ih = runVanto({"convert", "--to", "ih", record, "-o", directory / "12.IH"});
    ASSERT_EQ(ih.status, 0) << ih.err;
    // Hours run on from midnight of the first day: 8 on 1 March, 24+8=32 on 2 March, 48+9=57 on 3
    // March. The marker has no line.
    EXPECT_EQ(readBytes(directory / "12.IH"), "      8 500\r\n     32 200\r\n     57 700\r\n");

    // Day ranges count from 0 and leave out their end, so 2:3 is 3 March and 0:1 is 1 March,
    // joined in that order. The 1 of .VD1 carries over into .IH1 and .IA1.
    auto splice = runVanto({"splice", record, "--days", "2:3,0:1", "-o", directory / "part.VD1"});
    ASSERT_EQ(splice.status, 0) << splice.err;
    EXPECT_EQ(splice.out, directory / "part.IH1" + "\n" + directory / "part.IA1" + "\n");
    // 3 March becomes the first day, so its reading is at hour 9; 1 March follows as the second
    // day, at 24+8=32.
    EXPECT_EQ(readBytes(directory / "part.IH1"), "      9 700\r\n     32 500\r\n");
    // The joined record is dated anew from 1 January 1991 and its header reads PATIENT X in place
    // of the original name.
    EXPECT_EQ(readBytes(directory / "part.IA1"),
              "01 01 91 01 01 91 PATIENT X\r\n01 01 91 09 00 00 05 700\r\n02 01 91 08 00 00 05 500\r\n");

    // Without -o the corrected record goes to standard output: 500 becomes 446. The input file is
    // left as it was, since the next command corrects it again without complaint.
    auto printed = runVanto({"linearise", record});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("01 03 2026 08 00 00 05 446\r\n"), std::string::npos);
    EXPECT_NE(printed.out.find(" 0 5 Test\r\n"), std::string::npos);  // source 5 in the header
    auto written = runVanto({"linearise", record, "-o", directory / "12.VD1"});
    ASSERT_EQ(written.status, 0) << written.err;
    // Correcting twice would distort the readings, so a corrected record is refused with exit
    // status 1.
    auto again = runVanto({"linearise", directory / "12.VD1"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "This record has already been corrected\n");

    auto csv = runVanto({"export", "csv", record, "-o", directory / "12.csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The marker row has no reading, so its value column is empty.
    EXPECT_NE(readBytes(directory / "12.csv").find("2026-03-02,07:00:00,,x,"), std::string::npos);
    auto days = runVanto({"export", "csv", record, "--days", "-o", directory / "days.csv"});
    ASSERT_EQ(days.status, 0) << days.err;
    // Days are numbered from 0, as in splice. With a single reading, 700 is the maximum, minimum
    // and mean alike.
    EXPECT_NE(readBytes(directory / "days.csv").find("\r\n2,2026-03-03,Off,700,700,700,1,1\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace vanto
