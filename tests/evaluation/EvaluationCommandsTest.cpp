// vanto measure, vanto search and vanto stm show over the fixture tree.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "support/RunVanto.h"
#include "support/TempDirectory.h"

namespace vanto {
namespace {

using testing::Outcome;
using testing::TempDirectory;

// The scan below relies on this tree holding three records: 11 and 12 at its top and 13 one level
// down in D2.
const std::string kTree = std::string(VANTO_FIXTURES_DIR) + "/evaluation/tree";

// An installation directory: the delivered configuration and the fixture records.
void install(const TempDirectory& installed) {
    // The tests pass this directory as --installed, so whatever the tool reads from its
    // installation has to be copied in first. copy_file throws when a source is absent, which ends
    // the test here rather than at a later, less clear check.
    for (const char* name : {"dac.vda", "range.dta", "da1.vda", "decision.dtf", "nn1rwr.stm"}) {
        std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/" + name, installed / name);
    }
    // The recursive option brings D2 along with its record 13; a plain copy of a directory takes
    // only the files directly in it, and the search below would then find two records instead of
    // three.
    std::filesystem::copy(kTree, installed / "D1", std::filesystem::copy_options::recursive);
}

TEST(EvaluationCommands, MeasureWritesTheFiveResultFiles) {
    TempDirectory installed;
    install(installed);
    // Only the number at the start of a line counts, so "11 second" still names record 11. Record
    // 404 is not in the tree.
    installed.file("list.vev", "12\r\n11 second\r\n404\r\n");
    const Outcome run = testing::runVanto(
        {"--installed", installed.path(), "measure", installed / "list.vev", "-o", installed / "out"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Records 12 and 11 are measured; 404 counts as listed but not as measured, hence 2 of 3.
    EXPECT_EQ(run.out, "2 of 3 listed records measured into " + installed / "out" + "\n");
    for (const char* name : {"used.dat", "wrw.dat", "rwr.dat", "wrwi.dat", "rwri.dat"}) {
        EXPECT_TRUE(installed.exists(std::string("out/") + name)) << name;
    }
    // The two tabs in a row are the empty path column of a record that was not found.
    EXPECT_NE(installed.read("out/used.dat").find("404\t\tnot found\r\n"), std::string::npos);
    // The header line with its CR LF takes 43 characters, so 45 reach just past the first record
    // number. That number is 12 because the rows follow the list's order, not the numeric one.
    EXPECT_EQ(installed.read("out/wrwi.dat").substr(0, 45),
              "record\tcomplexes\tscored\twork_effect_index\r\n12");

    // The second line does not start with a number, so the whole run fails with status 1 and the
    // message gives the line, counted from 1.
    installed.file("bad.vev", "12\r\nrecord 11\r\n");
    const Outcome corrupted =
        testing::runVanto({"--installed", installed.path(), "measure", installed / "bad.vev"});
    EXPECT_EQ(corrupted.status, 1);
    EXPECT_NE(corrupted.err.find("Evaluation file corrupted"), std::string::npos);
    EXPECT_NE(corrupted.err.find("line 2"), std::string::npos);
}

TEST(EvaluationCommands, SearchListsPassedRecordsAndWritesTheSixFiles) {
    TempDirectory installed;
    install(installed);
    const Outcome run = testing::runVanto({"--installed", installed.path(), "search", installed / "D1",
                                           "--any-files", "--pef-range", "330-400", "--stm",
                                           installed / "nn1rwr.stm", "-o", installed / "out"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 23), "2 of 3 records passed, ");
    // The passed records are listed by full path, with that of the subdirectory's record in the
    // same form. Record 11 is the one the range leaves out.
    EXPECT_EQ(installed.read("out/check.vef"), installed / "D1/12.vdf\r\n" + installed / "D1/D2/13.VDF\r\n");
    for (const char* ending : {"RWR.XLS", "WRW.XLS", "RWR.TXT", "WRW.TXT", "RWR.STS", "WRW.STS"}) {
        EXPECT_TRUE(installed.exists(std::string("out/NN") + ending)) << ending;
    }
    // Neither passed record has a significance file: only the statistics lines.
    EXPECT_TRUE(installed.read("out/NNRWR.XLS").empty());
    EXPECT_NE(installed.read("out/NNRWR.STS").find(installed / "D1/12.vdf"), std::string::npos);

    // The refused range is quoted back together with its option, so the user can see which
    // argument was wrong.
    const Outcome bad = testing::runVanto(
        {"--installed", installed.path(), "search", installed / "D1", "--pef-range", "400-9999"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("--pef-range 400-9999"), std::string::npos);
}

TEST(EvaluationCommands, StmShowListsTheInputItems) {
    const Outcome shown = testing::runVanto({"stm", "show", std::string(VANTO_DATA_DIR) + "/nn1rwr.stm"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // These 26 characters are the complete first line with its line end, so the listing must begin
    // with the first input item and no heading.
    EXPECT_EQ(shown.out.substr(0, 26), "input(1) : Ra[1]1..x(Max)\n");
    EXPECT_NE(shown.out.find("baseline types: RWR "), std::string::npos);

    // A file that exists but cannot be read as a configuration must give the loading error and
    // status 1, not an empty listing.
    TempDirectory directory;
    directory.file("bad.stm", "not a configuration");
    const Outcome bad = testing::runVanto({"stm", "show", directory / "bad.stm"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("Error loading neural configuration file"), std::string::npos);
}

}  // namespace
}  // namespace vanto
