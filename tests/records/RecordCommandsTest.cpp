/*
 * Runs the program as a user would and compares the exit status, standard output and standard
 * error with what is expected. Results belong on standard output and complaints on standard error;
 * status 0 covers runs that only had something to warn about, and 1 those that failed. Fixed
 * records come from the fixture and data directories, and tests that write do so in a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "../support/RunVanto.h"
#include "../support/TempDirectory.h"
#include "platform/Files.h"

namespace vanto {
namespace {

using testing::Outcome;
using testing::runVanto;

const std::string kExample = std::string(VANTO_DATA_DIR) + "/1.VDF";
std::string fixture(const std::string& name) {
    return std::string(VANTO_FIXTURES_DIR) + "/records/" + name;
}

TEST(RecordCommandsTest, CheckGoodAndBadFiles) {
    Outcome good = runVanto({"check", fixture("good.vdf")});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, fixture("good.vdf") + ": 10 events, 4 readings, first 14/10/1993, last 15/10/1993\n");

    // A faulty file does not silence the good one: its line still appears on standard output,
    // while the status becomes 1.
    Outcome bad = runVanto({"check", fixture("good.vdf"), fixture("all_faults.vdf")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, good.out);
    // The load report is built with carriage returns; on standard error they arrive as newlines.
    EXPECT_EQ(bad.err,
              "The following errors were found when trying to load\nFile : " + fixture("all_faults.vdf") +
                  "\n\n Invalid time data\n Invalid date data\n Invalid sequence in date/time data\n");

    EXPECT_EQ(runVanto({"check"}).status, 1);
    EXPECT_NE(runVanto({"help", "check"}).out.find("usage: vanto check"), std::string::npos);
}

TEST(RecordCommandsTest, ExampleRecordChecksAndCatsByteForByte) {
    Outcome check = runVanto({"check", kExample});
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("first 07/03/1994, last 02/05/1994"), std::string::npos) << check.out;

    Outcome cat = runVanto({"cat", kExample});
    ASSERT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, files::readFile(kExample).value());
}

TEST(RecordCommandsTest, CatNormalisesLineEnds) {
    Outcome cat = runVanto({"cat", fixture("lf_only.vdf")});
    ASSERT_EQ(cat.status, 0);
    EXPECT_EQ(cat.out, files::readFile(fixture("good.vdf")).value());
    EXPECT_EQ(runVanto({"cat", fixture("empty.vdf")}).status, 1);
}

TEST(RecordCommandsTest, Stats) {
    Outcome stats = runVanto({"stats", fixture("good.vdf")});
    ASSERT_EQ(stats.status, 0) << stats.err;
    // 560, 520, 500, 555: mean 533 (truncated); the deviation is taken about it.
    EXPECT_EQ(stats.out, "count 4\nsum 2135\nmaximum 560\nminimum 500\nmean 533\nstandard deviation 24.85\n");
}

// Files that cannot be read say why before the load report; a pipe is
// refused at once, never waited on.
TEST(RecordCommandsTest, UnreadableRecordsSayWhy) {
    testing::TempDirectory dir;
    // Opening a pipe for reading blocks until a writer comes, and here none ever does, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe.VDF").c_str(), 0600), 0);
    dir.directory("folder.VDF");
    dir.file("header.VDF", "07 03 1994 02 05 1994 HPX 1           520 1 Jane Doe\r\n");
    struct Case {
        std::string file;
        std::string firstLine;
    };
    const std::vector<Case> cases = {
        {"pipe.VDF", "vanto check: " + dir / "pipe.VDF" + ": not a regular file"},
        {"folder.VDF", "Unable to open " + dir / "folder.VDF" + ": Is a directory"},
        {"missing.VDF", "Unable to open " + dir / "missing.VDF" + ": No such file or directory"},
        {"header.VDF", dir / "header.VDF" + ": no events after the header"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runVanto({"check", dir / c.file});
        EXPECT_EQ(outcome.status, 1) << c.file;
        // Just the first line is compared, as the load report may follow it.
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.firstLine) << c.file;
    }
}

// No subcommand writes over a file it reads, whatever name the output is given.
TEST(RecordCommandsTest, OutputNeverReplacesAnInput) {
    testing::TempDirectory dir;
    const std::string record = dir / "1.VDF";
    // Works on a copy, so a failure cannot damage the shared example.
    testing::writeBytes(record, files::readFile(kExample).value());
    const std::string before = testing::readBytes(record);
    // The first output spells the same file with an extra /./, so comparing the two names as text
    // would miss it.
    const std::vector<std::vector<std::string>> runs = {
        {"da-fit", record, "-o", dir.path() + "/./1.VDF"},
        {"export", "ms", record, "-o", record},
    };
    for (const auto& run : runs) {
        const Outcome outcome = runVanto(run);
        EXPECT_EQ(outcome.status, 1) << run[0];
        EXPECT_NE(outcome.err.find("is also an input of this run; it is not written over"), std::string::npos)
            << run[0] << ": " << outcome.err;
        // Equal bytes show that the refusal came before the file was touched.
        EXPECT_EQ(testing::readBytes(record), before) << run[0];
    }
}

TEST(RecordCommandsTest, SimulateNeverReplacesRecordsUnlessForced) {
    testing::TempDirectory dir;
    ASSERT_EQ(runVanto({"simulate", "-o", dir.path(), "--count", "2", "--no-labels"}).status, 0);
    // A file beside record 2, its extension in lower case; the forced run must remove it too, as
    // the listing at the end shows.
    dir.file("2.vcf", "a physician's comments");
    const std::string first = testing::readBytes(dir / "1.VDF");

    // Another seed gives other readings, so a replaced file can be told from the first.
    const Outcome again =
        runVanto({"simulate", "-o", dir.path(), "--count", "2", "--seed", "7", "--no-labels"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err,
              "vanto simulate: " + dir / "1.VDF" + " exists; --force replaces it and the files beside it\n");
    EXPECT_EQ(testing::readBytes(dir / "1.VDF"), first);

    const Outcome forced =
        runVanto({"simulate", "-o", dir.path(), "--count", "2", "--seed", "7", "--no-labels", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(testing::readBytes(dir / "1.VDF"), first);
    EXPECT_EQ(testing::entriesOf(dir.path()), (std::vector<std::string>{"1.VDF", "2.VDF"}));
}

TEST(RecordCommandsTest, SettingsFileFaultsAreSaid) {
    testing::TempDirectory dir;
    dir.file("empty.ini", "");
    dir.file("other.ini", "[other]\r\nkey=1\r\n");
    dir.directory("folder.ini");
    struct Case {
        std::string ini;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"missing.ini", 1, "vanto analyse: " + dir / "missing.ini" + ": no such settings file\n"},
        {"empty.ini", 0, dir / "empty.ini" + ": the file is empty; using the defaults\n"},
        {"other.ini", 0, dir / "other.ini" + ": no [vanto] section; using the defaults\n"},
        {"folder.ini", 0, dir / "folder.ini" + ": a directory, not a settings file; using the defaults\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runVanto({"--ini", dir / c.ini, "analyse", kExample});
        // A named file that is missing stops the run; one that is there but unusable brings a
        // warning and the defaults.
        EXPECT_EQ(outcome.status, c.status) << c.ini << outcome.err;
        EXPECT_EQ(outcome.err, c.err) << c.ini;
    }
}

TEST(RecordCommandsTest, SkippedLinesAreSaidAndTheWorkGoesOn) {
    const Outcome outcome = runVanto({"check", fixture("skipped_lines.vdf")});
    // Skipped lines are a warning, so the status stays 0.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, fixture("skipped_lines.vdf") +
                               ": 5 lines could not be read and were skipped (first at line 3)\n");
}

// The example record with its markers and none of its readings.
TEST(RecordCommandsTest, RecordWithoutReadingsIsSaidWhereResultsNeedThem) {
    testing::TempDirectory dir;
    const std::string record = fixture("markers_only.vdf");
    const std::string said = record + ": the record has no PEF readings\n";
    const std::vector<std::vector<std::string>> runs = {
        {"analyse", record},
        {"da-fit", record, "-o", dir / "fit.vda"},
        {"formula", "eval", "a c means mean b means mean -", record},
        {"dayindex", record},
        {"timebins", record, "--shift", "day"},
    };
    for (const auto& run : runs) {
        const Outcome outcome = runVanto(run);
        EXPECT_EQ(outcome.status, 1) << run[0];
        EXPECT_NE(outcome.err.find(said), std::string::npos) << run[0] << ": " << outcome.err;
    }
    const Outcome stats = runVanto({"stats", record});
    EXPECT_EQ(stats.status, 0);
    // With no readings there is nothing to take a maximum, minimum or mean from, so those lines
    // are left out and the run still counts as good.
    EXPECT_EQ(stats.out, "count 0\nsum 0\n");
    EXPECT_EQ(stats.err, said);
}

TEST(RecordCommandsTest, FailedStandardOutputIsAnError) {
    // /dev/full refuses each write with a no-space error. Output held in a buffer meets that error
    // only when it is flushed, so the program must check the flush before choosing its status. The
    // shell is needed for the redirection.
    const std::string command = std::string(VANTO_PROGRAM) + " cat " + kExample + " > /dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    // The exit status can be read only when the shell ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace vanto
