// vanto analyse, simulate and da-fit.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "../support/RunVanto.h"
#include "../support/TempDirectory.h"
#include "analysis/SignificanceFile.h"
#include "platform/Files.h"

namespace vanto {
namespace {

using testing::Outcome;

Outcome runTool(std::vector<std::string> arguments) {
    // The configuration files delivered with the system, whatever the user's installation holds.
    arguments.insert(arguments.begin(), {"--installed", VANTO_DATA_DIR});
    return testing::runVanto(arguments);
}

double indexOf(const std::string& out) {
    const std::string key = "work effect index = ";
    const std::size_t at = out.find(key);
    return at == std::string::npos ? -1 : std::stod(out.substr(at + key.size()));
}

class AnalysisCommands : public ::testing::Test {
protected:
    // A directory of its own (not a fixed name): other builds on the machine run the same tests at once.
    std::string directory() const { return m_directory.path("run"); }

private:
    testing::TempDirectory m_directory;
};

TEST_F(AnalysisCommands, ExampleRecordHasAWorkEffect) {
    const Outcome outcome = runTool({"analyse", std::string(VANTO_DATA_DIR) + "/1.VDF"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Complex lines in the .SDF layout, then the four pairs.
    EXPECT_EQ(outcome.out.substr(0, 24), "  0  12   5   2   5   0 ");
    EXPECT_EQ(outcome.out.substr(25, 3), "\t3 ");
    EXPECT_GT(indexOf(outcome.out), 2.5);
    for (const char* line :
         {"upper 99% limit = ", "days with < 5 PEFs\n", "work PEFs > 99% CI*\n", "rest PEFs > 99% CI*\n",
          "10s digit\t0\t1", "% Freq.\t", "E. No. of readings per day.\n", " of days had >=5 PEFs.\n",
          "F. Length of record.\n", "There were 1 rest periods of >= 10 days.\n",
          // The other measures; the record was written by hand in tens of l/min.
          "\nABC score = 56.3 l/min/h\ntime points significant = 7 of 7\nwork-rest difference = 57 l/min "
          "(10.9 % predicted)\nslope = 0.18 l/min/day\nreadings ending in 0 = 100 %\n"}) {
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line;
    }
}

double abcOf(const std::string& out) {
    const std::string key = "\nABC score = ";
    const std::size_t at = out.find(key);
    return at == std::string::npos ? -1000 : std::stod(out.substr(at + key.size()));
}

// The delivered discriminant file against the ABC cut-off on fixed diaries:
// two without a work effect, and the first of them again with its work days
// 25 l/min below its rest days.
TEST_F(AnalysisCommands, CalibrationOnFixedSimulatedDiaries) {
    ASSERT_EQ(runTool({"simulate", "-o", directory(), "--seed", "99", "--count", "2"}).status, 0);
    ASSERT_EQ(runTool({"simulate", "-o", directory(), "--seed", "99", "--count", "1", "--first", "3",
                       "--effect-lmin", "25", "--no-labels"})
                  .status,
              0);
    for (const char* name : {"1.VDF", "2.VDF"}) {
        const Outcome outcome = runTool({"analyse", files::join(directory(), name)});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_LE(indexOf(outcome.out), 2.5) << name;
        EXPECT_LT(abcOf(outcome.out), 15) << name;
    }
    const Outcome affected = runTool({"analyse", files::join(directory(), "3.VDF")});
    ASSERT_EQ(affected.status, 0);
    EXPECT_GT(indexOf(affected.out), 2.5);
    EXPECT_GE(abcOf(affected.out), 15);
    EXPECT_FALSE(files::exists(files::join(directory(), "3.SDF")));
}

// vanto simulate --infection and vanto factors: the injected week is listed
// with its dates, a diary without one lists nothing, and a factor marked by
// hand in the factor file changes the analysis with --exclude-cfs.
TEST_F(AnalysisCommands, InfectionWeeksAndTheirCandidates) {
    const std::vector<std::string> common{"simulate", "-o",        directory(), "--seed",
                                          "7",        "--count",   "1",         "--effect-lmin",
                                          "12",       "--pattern", "afternoon", "--no-labels"};
    std::vector<std::string> infected = common;
    infected.insert(infected.end(), {"--infection", "20:7:12"});
    ASSERT_EQ(runTool(infected).status, 0);
    const std::string record = files::join(directory(), "1.VDF");
    const Outcome found = runTool({"factors", record});
    ASSERT_EQ(found.status, 0) << found.err;
    // The diary starts on 02/01/2023: the infection runs from the 22nd to the 28th.
    EXPECT_EQ(found.out.rfind("R.T.I.\t23/01/2023\t28/01/2023\tDay means fall", 0), 0u) << found.out;
    EXPECT_EQ(std::count(found.out.begin(), found.out.end(), '\n'), 1);

    const Outcome plain = runTool({"analyse", record, "--exclude-cfs"});
    testing::writeBytes(files::join(directory(), "1.CFF"), "0 0 21 28 0\r\n");
    const Outcome excluded = runTool({"analyse", record, "--exclude-cfs"});
    ASSERT_EQ(excluded.status, 0) << excluded.err;
    EXPECT_NE(plain.out, excluded.out);

    std::vector<std::string> healthy = common;
    healthy.insert(healthy.end(), {"--seed", "8", "--infection", "none", "--first", "2"});
    ASSERT_EQ(runTool(healthy).status, 0);
    const Outcome none = runTool({"factors", files::join(directory(), "2.VDF")});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");

    for (const char* bad : {"20:7", "x:7:12", "20:0:12", "20:7:0"}) {
        std::vector<std::string> wrong = common;
        wrong.insert(wrong.end(), {"--infection", bad});
        const Outcome refused = runTool(wrong);
        EXPECT_EQ(refused.status, 1) << bad;
        EXPECT_NE(refused.err.find("invalid option value"), std::string::npos) << bad;
    }
    EXPECT_EQ(runTool({"factors"}).status, 1);
}

TEST_F(AnalysisCommands, FitsAModelFromScoredComplexes) {
    const Outcome simulated =
        runTool({"simulate", "-o", directory(), "--seed", "5", "--count", "40", "--effect", "0-30"});
    ASSERT_EQ(simulated.status, 0) << simulated.err;
    SignificanceList labels;
    PefRecord record;
    record.filePath = files::join(directory(), "1.VDF");
    ASSERT_EQ(loadSignificanceFile(record, SignificanceFileKind::Significance, labels),
              SignificanceLoad::Loaded);
    EXPECT_FALSE(labels.empty());

    std::vector<std::string> fit{"da-fit", "-o", files::join(directory(), "fitted.vda")};
    for (int i = 1; i <= 40; ++i) {
        fit.push_back(files::join(directory(), std::to_string(i) + ".VDF"));
    }
    const Outcome fitted = runTool(fit);
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_NE(fitted.out.find("WRW agreement"), std::string::npos);

    const Outcome analysed = runTool({"analyse", "--model", files::join(directory(), "fitted.vda"),
                                      files::join(directory(), "1.VDF"), "--sdf"});
    ASSERT_EQ(analysed.status, 0) << analysed.err;
    EXPECT_GE(indexOf(analysed.out), 1);
    SignificanceList saved;
    ASSERT_EQ(loadSignificanceFile(record, SignificanceFileKind::Significance, saved),
              SignificanceLoad::Loaded);
    EXPECT_EQ(saved.size(), labels.size());
}

// A damaged factor file is said with its name and kept aside before the
// analysis writes the record's files.
TEST_F(AnalysisCommands, DamagedFactorFileIsKeptBeforeANewOneIsWritten) {
    std::filesystem::create_directories(directory());
    const std::string record = files::join(directory(), "1.VDF");
    std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/1.VDF", record);
    testing::writeBytes(files::join(directory(), "1.CFF"), "0 0 1 3 1\r\nthe physician's own note\r\n");
    const Outcome analysed = runTool({"analyse", record, "--sdf"});
    EXPECT_EQ(analysed.status, 0) << analysed.err;
    const std::string cff = files::join(directory(), "1.CFF");
    EXPECT_EQ(analysed.err, record + ": Comments file corrupted\n" + cff + ": line 2 is no factor\n" + cff +
                                ": the damaged file was kept as " + cff + ".damaged\n");
    EXPECT_EQ(testing::readBytes(cff + ".damaged"), "0 0 1 3 1\r\nthe physician's own note\r\n");
    EXPECT_FALSE(std::filesystem::exists(cff));
}

// Configuration files that cannot serve are named with what is wrong.
TEST_F(AnalysisCommands, DamagedConfigurationFilesAreSaid) {
    std::filesystem::create_directories(directory());
    const std::string example = std::string(VANTO_DATA_DIR) + "/1.VDF";
    const std::string formulas = files::join(directory(), "dac.vda");
    struct Case {
        std::string contents;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"", formulas + ": no formulas"},
        {"0\ta c means mean b means mean -\r\n", formulas + ": no RWR formulas"},
        {"not a formula line\r\n", formulas + ": line 1 is no formula"},
    };
    for (const Case& c : cases) {
        testing::writeBytes(formulas, c.contents);
        const Outcome fit =
            runTool({"da-fit", example, "--formulas", formulas, "-o", files::join(directory(), "x.vda")});
        EXPECT_EQ(fit.status, 1) << c.contents;
        EXPECT_NE(fit.err.find(c.said), std::string::npos) << c.contents << fit.err;
    }

    // A damaged range.dta: the analysis goes on with the default groups and says so.
    const std::string installed = files::join(directory(), "installed");
    std::filesystem::create_directories(installed);
    testing::writeBytes(files::join(installed, "range.dta"), "1\t2\r\n5\t9\r\n");
    const Outcome analysed = testing::runVanto({"--installed", installed, "analyse", example});
    EXPECT_EQ(analysed.status, 0) << analysed.err;
    EXPECT_EQ(analysed.err, files::join(installed, "range.dta") +
                                ": the groups leave gaps or overlap; using the default groups\n");
}

// A pipe in place of any file the analysis reads is refused at once and named;
// the run never waits on it.
TEST_F(AnalysisCommands, PipesInPlaceOfItsFilesAreRefused) {
    struct Case {
        std::string file;  // in the installation for a configuration file, else beside the record
        bool configuration;
        std::vector<std::string> command;
        int status;
    };
    const std::string model = files::join(directory(), "x.vda");
    const std::vector<Case> cases = {
        {"decision.dtf", true, {"analyse"}, 1},
        {"da1.vda", true, {"analyse"}, 1},
        {"range.dta", true, {"analyse"}, 0},
        {"dac.vda", true, {"da-fit", "-o", model}, 1},
        {"1.CFF", false, {"analyse"}, 0},
        {"1.DID", false, {"interpret", "--saved"}, 0},
        {"1.SDF", false, {"da-fit", "-o", model}, 1},
    };
    for (const Case& c : cases) {
        const std::string installed = files::join(directory(), "installed");
        const std::string records = files::join(directory(), "records");
        std::filesystem::remove_all(directory());
        std::filesystem::create_directories(records);
        std::filesystem::copy(VANTO_DATA_DIR, installed);
        const std::string record = files::join(records, "1.VDF");
        std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/1.VDF", record);
        const std::string pipe = files::join(c.configuration ? installed : records, c.file);
        std::filesystem::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
        std::vector<std::string> run = {"--installed", installed};
        run.insert(run.end(), c.command.begin(), c.command.end());
        run.push_back(record);
        const Outcome analysed = testing::runVanto(run);
        EXPECT_EQ(analysed.status, c.status) << c.file << ": " << analysed.err;
        EXPECT_NE(analysed.err.find(pipe + ": not a regular file"), std::string::npos)
            << c.file << ": " << analysed.err;
    }
}

// Companion files with days the record does not have belong to another record.
TEST_F(AnalysisCommands, CompanionsBeyondTheRecordAreSaid) {
    std::filesystem::create_directories(directory());
    const std::string record = files::join(directory(), "1.VDF");
    std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/1.VDF", record);
    testing::writeBytes(files::join(directory(), "1.CFF"), "0 0 100 120 1\r\n");
    const Outcome analysed = runTool({"analyse", record});
    EXPECT_EQ(analysed.status, 0) << analysed.err;
    EXPECT_NE(analysed.err.find(files::join(directory(), "1.CFF") + ": factors beyond the record's "),
              std::string::npos)
        << analysed.err;

    testing::writeBytes(files::join(directory(), "1.SDF"), "200 209 3 3 3 0 2\r\n0 9 3 3 3 0 2\r\n");
    const Outcome fitted = runTool({"da-fit", record, "-o", files::join(directory(), "x.vda")});
    EXPECT_NE(fitted.err.find(files::join(directory(), "1.SDF") + ": 1 complexes beyond the record's "),
              std::string::npos)
        << fitted.err;
}

TEST_F(AnalysisCommands, AbcCurvesBinByBin) {
    const std::string tsv = files::join(directory(), "abc.tsv");
    std::filesystem::create_directories(directory());
    const Outcome outcome = runTool({"abc", std::string(VANTO_DATA_DIR) + "/1.VDF", "-o", tsv});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The first bin: 21 rest days against 34 work days; the seventh has 2 rest days and is left out.
    EXPECT_NE(outcome.out.find("\n0h\t2h\t21\t21\t469.05\t34\t35\t436.57\tyes\t32.48\t"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("\n6h\t8h\t2\t2\t480.00\t12\t12\t406.67\tno\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("\nABC score = 56.3 l/min/h\n"), std::string::npos);
    const std::optional<std::string> file = files::readFile(tsv);
    ASSERT_TRUE(file);
    const std::string& written = *file;
    EXPECT_EQ(written.rfind("from\tto\trest_days", 0), 0u);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 13);
    EXPECT_EQ(runTool({"abc"}).status, 1);
}

// The other measures take the days the index takes: the example record's
// ten-day holiday (days 25-34) marked as a factor to exclude is out of the
// ABC score, the work-rest table and the slope as it is out of the
// complexes, by its .CFF mark or by --exclude-cfs, in "vanto analyse" and
// "vanto abc" alike.
TEST_F(AnalysisCommands, OtherMeasuresLeaveOutTheDaysTheIndexLeavesOut) {
    std::filesystem::create_directories(directory());
    const std::string record = files::join(directory(), "1.VDF");
    testing::writeBytes(record, testing::readBytes(std::string(VANTO_DATA_DIR) + "/1.VDF"));
    const auto otherMeasures = [](const Outcome& outcome) {
        const std::size_t at = outcome.out.find("\nABC score = ");
        return at == std::string::npos ? std::string() : outcome.out.substr(at + 1);
    };
    const std::string allDays =
        "ABC score = 56.3 l/min/h\ntime points significant = 7 of 7\nwork-rest difference = 57 l/min "
        "(10.9 % predicted)\nslope = 0.18 l/min/day\nreadings ending in 0 = 100 %\n";
    const std::string withoutHoliday =
        "ABC score = 44.2 l/min/h\ntime points significant = 6 of 6\nwork-rest difference = 45 l/min "
        "(8.6 % predicted)\nslope = 0.08 l/min/day\nreadings ending in 0 = 100 %\n";
    // 11 of the 21 rest days are left in the first bin.
    const std::string firstBinWithoutHoliday = "\n0h\t2h\t11\t11\t457.27\t34\t35\t436.57\tyes\t20.70\t";
    struct Case {
        const char* factorFile;
        std::vector<std::string> options;
        const std::string& measures;
    };
    for (const Case& c : {Case{"0 0 25 35 1\r\n", {}, withoutHoliday}, Case{"0 0 25 35 0\r\n", {}, allDays},
                          Case{"0 0 25 35 0\r\n", {"--exclude-cfs"}, withoutHoliday},
                          Case{"0 0 25 35 1\r\n", {"--exclude-blanks"}, withoutHoliday}}) {
        testing::writeBytes(files::join(directory(), "1.CFF"), c.factorFile);
        std::vector<std::string> analyse{"analyse", record};
        analyse.insert(analyse.end(), c.options.begin(), c.options.end());
        const Outcome analysed = runTool(analyse);
        ASSERT_EQ(analysed.status, 0) << analysed.err;
        EXPECT_EQ(otherMeasures(analysed), c.measures) << c.factorFile;
        // The holiday's three complexes go with it.
        EXPECT_EQ(analysed.out.find(" 19  35   2   4  10") == std::string::npos,
                  &c.measures == &withoutHoliday);

        std::vector<std::string> abc{"abc", record};
        abc.insert(abc.end(), c.options.begin(), c.options.end());
        const Outcome curves = runTool(abc);
        ASSERT_EQ(curves.status, 0) << curves.err;
        EXPECT_NE(curves.out.find("\n" + c.measures.substr(0, c.measures.find('\n') + 1)), std::string::npos)
            << curves.out;
        EXPECT_EQ(curves.out.find(firstBinWithoutHoliday) != std::string::npos,
                  &c.measures == &withoutHoliday);
    }
}

TEST_F(AnalysisCommands, ReportsWhatIsMissing) {
    const Outcome noModel =
        runTool({"analyse", "--model", "/nonexistent/da9.vda", std::string(VANTO_DATA_DIR) + "/1.VDF"});
    EXPECT_EQ(noModel.status, 1);
    EXPECT_EQ(noModel.err.rfind(
                  "The discriminatory analysis file (daX.vda) in the vanto root is missing or invalid", 0),
              0u);
    EXPECT_EQ(runTool({"analyse", "/nonexistent/1.VDF"}).status, 1);
    EXPECT_EQ(runTool({"analyse"}).status, 1);
    EXPECT_EQ(runTool({"simulate"}).status, 1);
    EXPECT_EQ(runTool({"simulate", "-o", directory(), "--effect", "x"}).status, 1);
    EXPECT_EQ(runTool({"da-fit", "-o", files::join(directory(), "x.vda"), "/nonexistent/1.VDF"}).status, 1);
    for (const char* command : {"analyse", "abc", "simulate", "da-fit"}) {
        const Outcome help = runTool({"help", command});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("usage: vanto "), std::string::npos);
    }
}

}  // namespace
}  // namespace vanto
