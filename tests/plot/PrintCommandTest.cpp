// vanto print: the pages of the example record as one PDF, read back with
// pdfinfo, the options that change them, and the errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "../support/RunVanto.h"
#include "../support/TempDirectory.h"

using namespace vanto;

namespace {

using vanto::testing::Outcome;

const std::string kExample = std::string(VANTO_DATA_DIR) + "/1.VDF";

// The vector is taken by value, so putting the subcommand in front leaves the caller's list, such
// as a row of a case table, unchanged.
Outcome print(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "print");
    return vanto::testing::runVanto(arguments);
}

// The "Pages:" and "Page size:" lines of pdfinfo.
std::pair<int, std::string> pdfPages(const std::string& path) {
    std::string info;
    // The quotes keep a path with spaces in one piece. Errors are discarded, so without pdfinfo
    // the text stays empty and the page count becomes -1.
    if (FILE* pipe = popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            info += buffer;
        }
        pclose(pipe);
    }
    std::smatch pages;
    std::smatch size;
    std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)"));
    std::regex_search(info, size, std::regex("Page size:\\s+([^\\n]*)"));
    // A count of -1 means there was no "Pages:" line, which the caller takes as the sign to skip.
    return {pages.empty() ? -1 : std::stoi(pages[1]), size.empty() ? "" : size[1].str()};
}

}  // namespace

TEST(PrintCommandTest, WritesExactlyThePagesOfThePrintRun) {
    vanto::testing::TempDirectory directory;
    // The example holds 50 solar days; 43 fit an A4 landscape sheet at 0.5 cm.
    const struct {
        // At 1 cm a day a sheet holds (2970 - 800) div 100 = 21 days, so 50 days need 3 pages. The
        // intra-day record makes 19 panels of three days: 19 pages with one panel each, 7 pages
        // with three.
        std::vector<std::string> options;
        int pages;
        const char* size;
    } cases[] = {
        {{"--view", "solar"}, 2, "842 x 595 pts (A4)"},
        {{"--view", "solar", "--width-per-day", "1"}, 3, "842 x 595 pts (A4)"},
        {{"--view", "solar", "--paper", "Letter", "--margins", "0,0,1,1"}, 2, "792 x 612 pts (letter)"},
        {{"--view", "intraday"}, 7, "842 x 595 pts (A4)"},
        {{"--view", "intraday", "--panels", "1"}, 19, "842 x 595 pts (A4)"},
        {{"--view", "intraday", "--panels", "5", "--days", "7"}, 2, "842 x 595 pts (A4)"},
    };
    for (const auto& c : cases) {
        const std::string output = directory / "pages.pdf";
        std::vector<std::string> arguments{kExample, "-o", output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome run = print(arguments);
        // Each case writes to the same path, so a failed run must stop here, before the PDF of the
        // case before it is read.
        ASSERT_EQ(run.status, 0) << run.err;
        const auto [pages, size] = pdfPages(output);
        if (pages == -1) {
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
        }
        EXPECT_EQ(pages, c.pages) << c.options.back();
        EXPECT_EQ(size, c.size) << c.options.back();
        EXPECT_EQ(run.out, std::to_string(c.pages) + " pages\n");
    }
}

TEST(PrintCommandTest, RefusesWhatThePrintRunCannotDo) {
    vanto::testing::TempDirectory directory;
    const std::string output = directory / "pages.pdf";
    const struct {
        // Each row breaks one rule and keeps the rest valid: a margin of 11 lies above 10, 6
        // panels above 5, and the fifth row names neither a file nor a printer.
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{kExample, "--view", "solar", "-o", output, "--margins", "11,2,2,2"}, "each from 0 to 10"},
        {{kExample, "--view", "solar", "-o", output, "--width-per-day", "3"}, "0.5, 0.75, 1 or 2"},
        {{kExample, "--view", "intraday", "-o", output, "--panels", "6"}, "from 1 to 5"},
        {{kExample, "--view", "solar", "-o", output, "--paper", "A3"}, "A4 or Letter"},
        {{kExample, "--view", "solar"}, "Give either"},
        {{kExample, "--view", "solar", "--printer", "no-such-queue-here"}, "no printer queue"},
    };
    for (const auto& c : cases) {
        const Outcome run = print(c.arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        // A fragment is enough, so the wording around it may change without breaking the test.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
