// vanto without the drawing libraries hands the drawing subcommands to
// vanto-draw beside it; the user sees one tool.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "../support/TempDirectory.h"

namespace vanto {
namespace {

// The status stays -1 when the program could not be started or did not exit by itself, so it
// cannot be mistaken for a real exit code.
struct ProgramRun {
    int status = -1;
    std::string out;
};

// The command goes through the shell, which is why callers can put redirections such as 2>&1 into
// the arguments. Only standard output is captured unless they do so.
ProgramRun runProgram(const std::string& arguments) {
    ProgramRun run;
    const std::string command =
        std::string(VANTO_PROGRAM) + " --installed " + VANTO_DATA_DIR + " " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t read = 0;
    // Reads until end of file before pclose, so long output is collected in pieces of up to 4096
    // bytes and the program is not cut off while still writing.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ProgramSplit, DrawingSubcommandsRunThroughTheDrawingProgram) {
    testing::TempDirectory directory;
    const std::string record = std::string(VANTO_DATA_DIR) + "/1.VDF";

    const ProgramRun overview = runProgram("help");
    EXPECT_EQ(overview.status, 0);
    // The newline and two spaces tie each name to the start of a line in the list, so a mention
    // inside a sentence does not count.
    for (const char* name : {"\n  batch ", "\n  check ", "\n  render ", "\n  report "}) {
        EXPECT_NE(overview.out.find(name), std::string::npos) << name;
    }
    // The usage line has to say vanto, not vanto-draw, even for a drawing subcommand.
    EXPECT_NE(runProgram("help report").out.find("usage: vanto report FILE"), std::string::npos);

    const ProgramRun report =
        runProgram("report " + record + " -o " + (directory / "r.pdf") + " 2>/dev/null");
    EXPECT_EQ(report.status, 0);
    // Checks the file signature only, which is enough to show that a PDF was written.
    EXPECT_EQ(testing::readBytes(directory / "r.pdf").substr(0, 5), "%PDF-");

    const ProgramRun batch =
        runProgram("batch " + record + " --reports " + (directory / "reports") + " 2>/dev/null");
    EXPECT_EQ(batch.status, 0);
    EXPECT_NE(batch.out.find("\tautomatic\t"), std::string::npos);
    // The report name adds .pdf to the full record name, giving 1.VDF.pdf and not 1.pdf.
    EXPECT_TRUE(directory.exists("reports/1.VDF.pdf"));

    EXPECT_EQ(runProgram("check " + record).out,
              record + ": 479 events, 293 readings, first 07/03/1994, last 02/05/1994\n");
    // Standard error is merged in, so the comparison covers everything the user would see.
    EXPECT_EQ(runProgram("nonsense 2>&1").out, "vanto: no subcommand 'nonsense'; 'vanto help' lists them\n");
}

}  // namespace
}  // namespace vanto
