// vanto report on the example record: the pages as PDF, PNG and SVG files,
// and what the PDF says (read back with poppler's tools).

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <filesystem>

#include "../support/QtGuiEnvironment.h"
#include "../support/RunProgram.h"
#include "../support/RunVanto.h"
#include "../support/TempDirectory.h"

namespace vanto {
namespace {

namespace fs = std::filesystem;

// Runs the vanto program on the example record and checks its exit status, its messages and the
// files it leaves. PDF pages are turned back into text with pdfinfo and pdftotext, one page at a
// time, so a text on the wrong page fails. Tests that need files beside the record copy it into
// the temporary directory first and leave the data directory alone. Registering the Qt environment
// during static initialisation lets GoogleTest set it up before the first test.
const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new testing::QtGuiEnvironment("report_tests"));

using testing::Outcome;
using testing::runProgram;
using testing::runVanto;

const std::string kExample = std::string(VANTO_DATA_DIR) + "/1.VDF";

// GoogleTest builds a new fixture object for each test, so each has its own directory and names
// such as report.pdf do not meet.
class ReportCommand : public ::testing::Test {
protected:
    // Just composes the name and creates nothing, so it also serves for files expected to be
    // absent.
    std::string path(const std::string& name) const { return m_dir / name; }

    testing::TempDirectory m_dir;
};

// The pages are made, but a data file that cannot be written fails the run.
TEST_F(ReportCommand, UnwritableDataFileIsAFailure) {
    const std::string record = path("1.VDF");
    fs::copy_file(kExample, record);
    fs::create_directory(path("1.DHD"));  // in the way of the day shift's data file
    const Outcome outcome = runVanto({"report", record, "--data-files", "-o", path("report.pdf")});
    // Status 1 and the existing PDF belong together: the failed data file is reported without
    // holding back the pages.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("vanto report: "), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("1.DHD"), std::string::npos) << outcome.err;
    EXPECT_TRUE(fs::exists(path("report.pdf")));
}

TEST_F(ReportCommand, RecordWithoutReadingsMakesNoReport) {
    const std::string record = std::string(VANTO_FIXTURES_DIR) + "/records/markers_only.vdf";
    const Outcome outcome = runVanto({"report", record, "-o", path("report.pdf")});
    EXPECT_EQ(outcome.status, 1);
    // Compared whole, so nothing besides this one line may reach the error output.
    EXPECT_EQ(outcome.err, record + ": the record has no PEF readings\n");
    EXPECT_FALSE(fs::exists(path("report.pdf")));
}

TEST_F(ReportCommand, PdfHoldsOnePagePerReportPageWithTheReportsTexts) {
    const Outcome outcome = runVanto({"report", kExample, "-o", path("report.pdf")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("VANTO Analysis Report, work effect index = 4.00"), std::string::npos);
    const QString info = runProgram("pdfinfo", {QString::fromStdString(path("report.pdf"))});
    // The example record has day shifts only: main, one time-of-day, day-index, data quality, other measures.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+5\\n"))) << info.toStdString();
    // A4, 210 x 297 mm, is about 595 x 842 points at 72 points an inch. Decimals may follow either
    // number, but a height printed as 841.89 would not match.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts")));
    const QString main = runProgram(
        "pdftotext", {"-f", "1", "-l", "1", "-layout", QString::fromStdString(path("report.pdf")), "-"});
    for (const char* text :
         {"VANTO work effect index", "4.00", "Dates of PEF record", "07/03/1994 to 02/05/1994",
          "Quality control", "10/04/1994 17:34", "10s digit"}) {
        EXPECT_TRUE(main.contains(text)) << text;
    }
    const QString quality =
        runProgram("pdftotext", {"-f", "4", "-l", "4", QString::fromStdString(path("report.pdf")), "-"});
    // 45 / 56 is 0.8036, shown as 80%.
    EXPECT_TRUE(quality.contains("45 of 56 (80%) of days had >=5 PEFs."));
    const QString other =
        runProgram("pdftotext", {"-f", "5", "-l", "5", QString::fromStdString(path("report.pdf")), "-"});
    for (const char* text : {"Other measures", "56.3 l/min/h - positive (15 or more)",
                             "The work effect index and the ABC score agree: both positive",
                             "7 of 7 time points significant: positive", "0.18 l/min per day"}) {
        EXPECT_TRUE(other.contains(text)) << text;
    }
    // Nothing was written beside the record.
    EXPECT_FALSE(fs::exists(fs::path(VANTO_DATA_DIR) / "1.DAW"));
}

// The other measures page takes the days the index took: the holiday
// (days 25-34) marked in the record's factor file, or left out by
// --exclude-cfs with either method, is out of both.
TEST_F(ReportCommand, OtherMeasuresLeaveOutTheDaysOfExcludedFactors) {
    const std::string record = path("1.VDF");
    fs::copy_file(kExample, record);
    // The mark ends the line written to the factor file: "1" excludes the factor by itself, while
    // "0" just marks it and needs --exclude-cfs to take the days out.
    struct Case {
        const char* mark;
        std::vector<std::string> options;
    };
    for (const Case& c :
         {Case{"1", {}}, Case{"0", {"--exclude-cfs"}}, Case{"0", {"--method", "net", "--exclude-cfs"}}}) {
        // The second day number is exclusive: 25 35 covers days 25 to 34. Each round overwrites
        // the file, so the mark of the round before does not linger.
        testing::writeBytes(path("1.CFF"), std::string("0 0 25 35 ") + c.mark + "\r\n");
        std::vector<std::string> arguments{"--installed", VANTO_DATA_DIR, "report",
                                           record,        "-o",           path("report.pdf")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = runVanto(arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const QString other =
            runProgram("pdftotext", {"-f", "5", "-l", "5", QString::fromStdString(path("report.pdf")), "-"});
        // The same figures are expected in the three cases, however the days were left out. With
        // the holiday kept in, the page shows 56.3 l/min/h and 7 time points, as the PDF test
        // above expects.
        for (const char* text : {"44.2 l/min/h - positive (15 or more)",
                                 "6 of 6 time points significant: positive", "0.08 l/min per day"}) {
            EXPECT_TRUE(other.contains(text)) << text << ' ' << c.options.size() << '\n'
                                              << other.toStdString();
        }
    }
}

TEST_F(ReportCommand, PngAndSvgAreOneNumberedFilePerPage) {
    ASSERT_EQ(runVanto({"report", kExample, "--sync", "--no-qc", "-o", path("page.png")}).status, 0);
    for (int page = 1; page <= 5; ++page) {
        const QImage image(QString::fromStdString(path("page-" + std::to_string(page) + ".png")));
        // A4 at 150 dots an inch: 210 / 25.4 * 150 is about 1240 and 297 / 25.4 * 150 about 1754.
        EXPECT_EQ(image.size(), QSize(1240, 1754)) << page;
    }
    EXPECT_FALSE(fs::exists(path("page-6.png")));
    ASSERT_EQ(runVanto({"report", kExample, "-o", path("page.svg")}).status, 0);
    EXPECT_TRUE(fs::exists(path("page-5.svg")));
}

TEST_F(ReportCommand, RefusesWhatItCannotWrite) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"report", kExample}, "usage: vanto report"},
        {{"report", kExample, "-o", "x.txt"}, "must end in .pdf, .png or .svg"},
        {{"report", kExample, "--colour", "-o", "x.pdf"}, "unknown option --colour"},
        {{"report", "/no/such/record.vdf", "-o", "x.pdf"}, ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = runVanto(c.arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    // The arguments are in order here; the run fails because the directory of the output file does
    // not exist.
    EXPECT_EQ(runVanto({"report", kExample, "-o", path("missing/dir/r.pdf")}).status, 1);
}

}  // namespace
}  // namespace vanto
