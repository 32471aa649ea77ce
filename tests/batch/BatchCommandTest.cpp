// vanto batch: the rows of a collection, the same output for any number of
// threads, shards merged into the single-run order, and runs that cannot start.

#include <gtest/gtest.h>

#include <filesystem>

#include "BatchCollection.h"

namespace vanto {
namespace {

using testing::Outcome;
using testing::runBatch;
using testing::TempDirectory;

TEST(BatchCommand, OneRowPerRecordInPathOrderWithTheErrorsOfThoseThatFail) {
    TempDirectory tree;
    testing::makeCollection(tree);
    const Outcome outcome = runBatch({tree.path(), "-j", "3"});
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.err, "");  // no progress when standard error is no terminal
    const auto rows = testing::tsvRows(outcome.out);
    ASSERT_EQ(rows.size(), 6u) << outcome.out;
    EXPECT_EQ(rows[0][0], "path");
    EXPECT_EQ(rows[0].back(), "error");

    struct Expected {
        const char* path;
        const char* workDays;
        const char* interpretation;
        const char* error;
    };
    const Expected expected[] = {
        {"site1/1.VDF", "34", "automatic", ""},
        {"site1/2.vdf", "0", ".DID", ""},
        {"site1/bad.VDF", "", "", "Invalid header"},
        {"site2/3.VD1", "34", "automatic (.DID corrupted)", ""},
        {"site2/empty.VD1", "", "", "Invalid header"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const std::vector<std::string>& row = rows[i + 1];
        ASSERT_EQ(row.size(), rows[0].size()) << i;
        EXPECT_EQ(row[batch::kPathColumn], tree / expected[i].path);
        EXPECT_EQ(row[batch::kWorkDaysColumn], expected[i].workDays) << expected[i].path;
        EXPECT_EQ(row[batch::kInterpretationColumn], expected[i].interpretation) << expected[i].path;
        const std::string& error = row[batch::kErrorColumn];
        if (*expected[i].error == '\0') {
            EXPECT_EQ(error, "") << expected[i].path;
        } else {
            EXPECT_EQ(error, "The following errors were found when trying to load; File : " +
                                 (tree / expected[i].path) + "; " + expected[i].error);
        }
    }
    // The example record as "vanto analyse" and the report's quality figures see it.
    const std::vector<std::string> good(rows[1].begin() + 1, rows[1].end() - 2);
    EXPECT_EQ(good,
              (std::vector<std::string>{"EXAMPLE 1", "1994-03-07", "1994-05-02", "56", "34", "22",   "6",
                                        "6",         "4.00",       "56.27",      "7",  "7",  "56.9", "10.94",
                                        "0.181",     "100.0",      "11",         "0",  "1",  "19"}));
    // A saved interpretation of rest days only leaves no complex to score.
    EXPECT_EQ(rows[2][batch::kRestDaysColumn], "56");
    EXPECT_EQ(rows[2][batch::kWrwComplexesColumn], "0");
    EXPECT_EQ(rows[2][batch::kRwrComplexesColumn], "0");
    EXPECT_EQ(rows[2][batch::kWorkEffectIndexColumn], "n/a");  // no complexes, no index
    EXPECT_EQ(rows[2][batch::kAbcColumn], "n/a");
    EXPECT_EQ(rows[2][batch::kWorkRestDifferenceColumn], "n/a");
}

TEST(BatchCommand, OutputIsTheSameBytesForAnyNumberOfThreadsAndInAFile) {
    TempDirectory tree;
    for (const char* top : {"a/", "b/", "c/", "d/x/", "e/"}) {
        testing::makeCollection(tree, top);
    }
    for (const char* format : {"tsv", "csv", "json"}) {
        const Outcome one = runBatch({tree.path(), "-j", "1", "--format", format});
        const Outcome four = runBatch({tree.path(), "-j4", "--format", format});
        EXPECT_EQ(one.status, 2);
        EXPECT_EQ(four.status, 2);
        EXPECT_EQ(one.out, four.out) << format;
        const std::string file = tree / (std::string("out.") + format);
        const Outcome written = runBatch({tree.path(), "-o", file});
        EXPECT_EQ(written.status, 2);
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(testing::readBytes(file), one.out) << format;  // the format follows the extension
    }
}

TEST(BatchCommand, NeuralNetScoresAreTheSameForAnyNumberOfThreads) {
    TempDirectory tree;
    for (const char* top : {"a/", "b/", "c/", "d/"}) {
        testing::makeCollection(tree, top);
    }
    const Outcome one = runBatch({tree.path(), "--method", "net", "-j", "1"});
    const Outcome eight = runBatch({tree.path(), "--method", "net", "-j", "8"});
    ASSERT_EQ(one.status, 2) << one.err;
    EXPECT_EQ(eight.out, one.out);
    // The delivered nets score the example record as "vanto analyse --method net" does.
    EXPECT_EQ(testing::tsvRows(one.out)[1][batch::kWorkEffectIndexColumn], "4.00");
}

// The other measures of a row take the days its index took, whichever
// method: a factor over the example record's ten-day holiday is out of both
// with --exclude-cfs, as with "vanto analyse".
TEST(BatchCommand, ExcludedFactorsAreOutOfTheOtherMeasuresToo) {
    TempDirectory tree;
    tree.file("1.VDF", testing::readBytes(std::string(VANTO_DATA_DIR) + "/1.VDF"));
    tree.file("1.CFF", "0 0 25 35 0\r\n");
    struct Case {
        std::vector<std::string> options;
        const char* rwr;
        const char* abc;
        const char* workRest;
    };
    for (const Case& c :
         {Case{{}, "6", "56.27", "56.9"}, Case{{"--exclude-cfs"}, "4", "44.25", "44.8"},
          Case{{"--method", "net"}, "6", "56.27", "56.9"},
          Case{{"--method", "net", "--exclude-cfs", "--exclude-blanks"}, "4", "44.25", "44.8"}}) {
        std::vector<std::string> arguments{tree / "1.VDF"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = runBatch(arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const auto rows = testing::tsvRows(outcome.out);
        ASSERT_EQ(rows.size(), 2u);
        std::string options;
        for (const std::string& option : c.options) {
            options += option + ' ';
        }
        EXPECT_EQ(rows[1][batch::kRwrComplexesColumn], c.rwr) << options;
        EXPECT_EQ(rows[1][batch::kAbcColumn], c.abc) << options;
        EXPECT_EQ(rows[1][batch::kWorkRestDifferenceColumn], c.workRest) << options;
    }
}

TEST(BatchCommand, MergedShardsEqualTheWholeRun) {
    TempDirectory tree;
    for (const char* top : {"a/", "b/", "c/"}) {
        testing::makeCollection(tree, std::string("records/") + top);
    }
    for (const char* format : {"tsv", "json"}) {
        const std::string whole = tree / (std::string("whole.") + format);
        ASSERT_EQ(runBatch({tree / "records", "-o", whole}).status, 2);
        std::vector<std::string> merge = {"--merge", tree / (std::string("merged.") + format)};
        for (const char* shard : {"3/4", "1/4", "4/4", "2/4"}) {
            const std::string part = tree / ("part" + std::string(1, shard[0]) + "." + format);
            const Outcome outcome = runBatch({tree / "records", "--shard", shard, "-o", part});
            EXPECT_EQ(outcome.status, 2) << shard << outcome.err;
            merge.push_back(part);
        }
        EXPECT_EQ(runBatch(merge).status, 2);
        EXPECT_EQ(testing::readBytes(merge[1]), testing::readBytes(whole)) << format;
    }
    // A shard with nothing to do still writes its (empty) table.
    testing::makeCollection(tree, "small/");
    const Outcome empty = runBatch({tree / "small", "--shard", "6/6"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(testing::tsvRows(empty.out).size(), 1u);
}

TEST(BatchCommand, AllGoodRecordsExitZeroAndRunsThatCannotStartExitOne) {
    TempDirectory tree;
    tree.file("good/1.VDF", testing::readBytes(std::string(VANTO_DATA_DIR) + "/1.VDF"));
    tree.file("none/notes.txt", "x");
    EXPECT_EQ(runBatch({tree / "good"}).status, 0);
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{tree / "missing"}, "no such file or directory"},
        {{tree / "none"}, "vanto batch: no record files (.VDF, .VD1) found\n"},
        {{tree / "good", "-j", "0"}, "-j takes a number"},
        {{tree / "good", "--shard", "5/4"}, "--shard takes K/N"},
        {{tree / "good", "--format", "xml"}, "--format is tsv, csv or json"},
        {{tree / "good", "--method", "svm"}, "--method is discriminant or net"},
        {{tree / "good", "--model", tree / "none/notes.txt"}, "daX.vda"},
        {{tree / "good", "-o", tree / "no/such/dir/out.tsv"}, "cannot create a temporary file for"},
        {{"--merge", tree / "out.tsv", tree / "missing.tsv"}, "cannot read"},
        {{}, "usage: vanto batch"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runBatch(c.arguments);
        EXPECT_EQ(outcome.status, 1) << c.error;
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "") << c.error;
    }
    EXPECT_FALSE(std::filesystem::exists(tree / "out.tsv"));
}

// A record of markers alone loads but has nothing to analyse: its row says
// so and the run says some records failed, as "vanto analyse" fails on it.
TEST(BatchCommand, RecordWithoutReadingsFails) {
    TempDirectory tree;
    tree.file("1.VDF",
              "07 03 1994 08 03 1994 EXAMPLE 1       520 1 Example Patient\r\n"
              "07 03 1994 06 35 00 01\r\n07 03 1994 08 02 00 00\r\n07 03 1994 16 35 00 03\r\n");
    const Outcome outcome = runBatch({tree / "1.VDF"});
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    const std::vector<std::string> row = testing::tsvRows(outcome.out).at(1);
    EXPECT_EQ(row[batch::kErrorColumn], "the record has no PEF readings");
    EXPECT_EQ(row[batch::kWorkEffectIndexColumn], "");
}

// Factors are excluded as "vanto analyse" excludes them: those of the
// record's own factor file, never those of a file with days the record does
// not have (the example has 56).
TEST(BatchCommand, FactorFileOfAnotherRecordIsNotUsed) {
    TempDirectory tree;
    tree.file("1.VDF", testing::readBytes(std::string(VANTO_DATA_DIR) + "/1.VDF"));
    const auto complexes = [&](const std::string& factorLine) {
        tree.file("1.CFF", factorLine + "\r\n");
        const Outcome outcome = runBatch({tree / "1.VDF", "--exclude-cfs"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<std::string> row = testing::tsvRows(outcome.out).at(1);
        return row[batch::kWrwComplexesColumn] + " " + row[batch::kRwrComplexesColumn];
    };
    EXPECT_EQ(complexes("1 0 10 56 1"), "1 0");  // an excluded infection over all but the first ten days
    EXPECT_EQ(complexes("1 0 10 57 1"), "6 6");  // one day too many: the file is not the record's
}

}  // namespace
}  // namespace vanto
