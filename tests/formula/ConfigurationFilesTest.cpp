/*
 * These tests cover reading, formatting and saving of three configuration files: measurement
 * formulas, the formula library and score groups. The read functions parse text in memory, the
 * load functions take a path, and the save tests load their file again to prove the round trip.
 * The kinds differ in how they treat a bad line: measurement formulas keep what came before it and
 * report its number, while the library and the score groups come back empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/TempDirectory.h"
#include "formula/MeasurementFormulas.h"
#include "formula/ScoreGroups.h"
#include "platform/Files.h"

namespace vanto {
namespace {

const std::string kFixtures = std::string(VANTO_FIXTURES_DIR) + "/formula/";

// Every line, the last included, ends in CR LF, so a test can append one more line directly; a
// count of 0 gives an empty text.
std::string repeatedLines(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + "\r\n";
    }
    return text;
}

TEST(MeasurementFormulaFile, ReadsKindsAndTextsWithEitherLineEnd) {
    MeasurementFormulasLoad load = loadMeasurementFormulas(kFixtures + "dac_crlf.vda");
    ASSERT_TRUE(load.ok);
    ASSERT_EQ(load.formulas.size(), 4u);
    EXPECT_EQ(load.formulas[0].kind, 0);
    EXPECT_EQ(load.formulas[0].text, "a means mean b means mean -");
    EXPECT_EQ(load.formulas[1].kind, 1);
    EXPECT_EQ(load.formulas[2].text, "c min a min -");  // a blank as the separator
    EXPECT_EQ(load.formulas[3].kind, 5);                // last line without a line end
    EXPECT_EQ(load.formulas[3].text, "a max");
}

TEST(MeasurementFormulaFile, FirstBadLineStopsAndFailsTheLoad) {
    MeasurementFormulasLoad load = loadMeasurementFormulas(kFixtures + "dac_invalid_line.vda");
    EXPECT_FALSE(load.ok);
    // Lines count from 1, so the two formulas before the bad third line are still in the result
    // even though the load failed.
    EXPECT_EQ(load.badLine, 3u);
    EXPECT_EQ(load.formulas.size(), 2u);

    // A line needs a whole number that fits the kind, a separator and a formula: "0a max" has no
    // separator, "0\t" has no formula and "+-1" has two signs.
    for (const char* text : {"x\ta max\r\n", "0\r\n", "0\t\r\n", "0a max\r\n", "99999999999\ta max\r\n",
                             "+-1\ta max\r\n", "1.5\ta max\r\n"}) {
        EXPECT_FALSE(readMeasurementFormulas(text).ok) << text;
    }
    // An empty text is a good load with no formulas, unlike a missing file, which fails, and
    // unlike an empty score group file, which is refused.
    EXPECT_TRUE(readMeasurementFormulas("").ok);
    EXPECT_TRUE(readMeasurementFormulas("  -3\ta max\r\n+2\tb max\n").ok);
    EXPECT_FALSE(loadMeasurementFormulas(kFixtures + "no-such-file.vda").ok);
}

TEST(MeasurementFormulaFile, LimitsOfLinesAndTextLength) {
    // Lines past the 779th are not read, whatever they hold.
    std::string text = repeatedLines("0\ta max", 779) + "0\tnot a formula\r\n";
    MeasurementFormulasLoad load = readMeasurementFormulas(text);
    EXPECT_TRUE(load.ok);
    EXPECT_EQ(load.formulas.size(), 779u);

    // A formula longer than 254 characters is refused, not cut to a different formula.
    std::string longest = "a max";
    // Each step adds 8 characters and keeps the formula valid, since it pushes one value and
    // subtracts at once. From 5 characters, 31 steps give 253, and the padding below adds the one
    // blank missing to 254.
    while (longest.size() + 8 <= kFormulaTextLimit) {
        longest += " b max -";
    }
    longest.append(kFormulaTextLimit - longest.size(), ' ');
    EXPECT_TRUE(readMeasurementFormulas("0\t" + longest).ok);
    // Trailing blanks count towards the length, so one more blank is enough for a refusal.
    EXPECT_FALSE(readMeasurementFormulas("0\t" + longest + " ").ok);
}

TEST(MeasurementFormulaFile, WritesOtherKindsFirstAndKeepsEveryFormula) {
    std::vector<Formula> formulas;
    for (auto [kind, text] : std::vector<std::pair<int, const char*>>{
             {0, "a max"}, {1, "b max"}, {0, "c max"}, {5, "a min"}, {1, "b min"}}) {
        // The result is dereferenced unchecked, so every text in the list above must be a valid
        // formula.
        formulas.push_back(*parseFormula(text, kind));
    }
    // Kinds other than 0 keep their given order and are not sorted: 1, 5, 1. The formulas of kind
    // 0 follow, also in their given order.
    EXPECT_EQ(formatMeasurementFormulas(formulas),
              "1\tb max\r\n5\ta min\r\n1\tb min\r\n0\ta max\r\n0\tc max\r\n");

    testing::TempDirectory directory;
    ASSERT_TRUE(saveMeasurementFormulas(directory / "dac.vda", formulas));
    MeasurementFormulasLoad load = loadMeasurementFormulas(directory / "dac.vda");
    ASSERT_TRUE(load.ok);
    ASSERT_EQ(load.formulas.size(), formulas.size());
    // Loading gives the order of the file, not that of the vector saved: "a min" moved from index
    // 3 to 1 and "c max" from 2 to 4.
    EXPECT_EQ(load.formulas[1].kind, 5);
    EXPECT_EQ(load.formulas[4].text, "c max");
}

TEST(FormulaLibraryFile, AnyInvalidLineDiscardsTheLibrary) {
    // The blank line is skipped, neither counted as a formula nor treated as invalid.
    EXPECT_EQ(readFormulaLibrary("a max\r\nb means mean\r\n\r\nc min").size(), 3u);
    // "b means" lacks the keyword that would turn its series into one value, and this costs the
    // valid lines on both sides of it as well.
    EXPECT_TRUE(readFormulaLibrary("a max\r\nb means\r\nc min\r\n").empty());
    EXPECT_EQ(readFormulaLibrary(repeatedLines("a max", 510) + "junk\r\n").size(), 510u);
    EXPECT_TRUE(loadFormulaLibrary(kFixtures + "no-such-file.vda").empty());
}

TEST(ScoreGroupsTest, LookupFindsFirstHoldingGroup) {
    ScoreGroups groups;
    EXPECT_EQ(groups.groupOf(7), 1);  // no groups loaded
    // Groups are numbered by their lowest score, not by the order of insertion: -1000 to -1
    // becomes 1, 0 to 500 becomes 2 and 501 to 1000 becomes 3.
    ASSERT_TRUE(groups.insert({501, 1000}));
    ASSERT_TRUE(groups.insert({-1000, -1}));
    ASSERT_TRUE(groups.insert({0, 500}));
    EXPECT_FALSE(groups.insert({0, 3}));  // the first group read with a lowest score is kept
    EXPECT_EQ(groups.groupOf(0), 2);
    EXPECT_EQ(groups.groupOf(-1000), 1);
    EXPECT_EQ(groups.groupOf(1000), 3);
    // Once groups are loaded, a score outside them gives 0, not the 1 of an empty set.
    EXPECT_EQ(groups.groupOf(1001), 0);
    EXPECT_TRUE(groups.contiguous());
    EXPECT_TRUE(groups.contiguous(-1000, 1000));
    // With limits given, the groups must begin and end exactly there; reaching past them, here to
    // 1000 instead of 999, is also refused.
    EXPECT_FALSE(groups.contiguous(-1000, 999));
    EXPECT_FALSE(groups.contiguous(-999, 1000));
}

TEST(ScoreGroupsTest, HoldsTestsOnlyTheGivenValue) {
    ScoreGroups groups;
    groups.insert({15, 30});
    // Adding 10..20 overlaps at 20; 5..40 encloses the group but neither end lies in it.
    EXPECT_TRUE(groups.holds(10) || groups.holds(20));
    EXPECT_FALSE(groups.holds(5) || groups.holds(40));
}

TEST(ScoreGroupsFile, ReadsContiguousGroupsAndRemembersLinesRead) {
    ScoreGroupsLoad four = loadScoreGroups(kFixtures + "range_four.dta");
    ASSERT_TRUE(four.ok);
    EXPECT_EQ(four.groups.size(), 4u);
    EXPECT_EQ(four.linesRead, 4);
    EXPECT_EQ(four.groups.groupOf(-5), 1);
    EXPECT_EQ(four.groups.groupOf(3), 3);

    ScoreGroupsLoad duplicate = loadScoreGroups(kFixtures + "range_duplicate.dta");
    ASSERT_TRUE(duplicate.ok);
    EXPECT_EQ(duplicate.groups.size(), 4u);
    // The group read first keeps its highest score; the later line with the same lowest score
    // changes nothing but the count of lines read.
    EXPECT_EQ(duplicate.groups.groups()[2].highest, 3);
    EXPECT_EQ(duplicate.linesRead, 5);
}

TEST(ScoreGroupsFile, RefusesInvalidSets) {
    struct Case {
        std::string text;
        bool ok;
    };
    // Ten groups of one score each, 1 to 10 without a gap, are the largest set accepted, so adding
    // 11 breaks only the limit on groups.
    std::string ten;
    for (int i = 1; i <= 10; ++i) {
        ten += std::to_string(i) + "\t" + std::to_string(i) + "\r\n";
    }
    // A gap leaves a score out (3 between 1-2 and 4-5), an overlap holds one twice (3 in 1-3 and
    // 3-5). The last row shows that a plus sign, blanks instead of a tab and text after the second
    // number are accepted.
    const std::vector<Case> cases{
        {"", false},
        {"\r\n  \r\n", false},
        {ten, true},
        {ten + "11\t11\r\n", false},           // more than ten groups
        {"1\t2\r\n4\t5\r\n", false},           // a gap
        {"1\t3\r\n3\t5\r\n", false},           // an overlap
        {"1\t2\r\n3\t1\r\n", false},           // a group ending below its start
        {"1\t2\r\n3\r\n", false},              // only one number
        {"1\t2\r\nx\t4\r\n", false},           // not a number
        {"1\t2.5\r\n", false},                 // not an integer
        {"1\t3000000000\r\n", false},          // beyond 32 bits
        {"-2147483648 2147483647\r\n", true},  // the whole 32-bit range
        {"+1 2 rest of line\n3 4", true},
    };
    for (const Case& c : cases) {
        ScoreGroupsLoad load = readScoreGroups(c.text);
        EXPECT_EQ(load.ok, c.ok) << c.text;
        if (!load.ok) {
            // A failed read leaves no partial set, so a caller can't end up using the groups
            // before the bad line.
            EXPECT_TRUE(load.groups.empty()) << c.text;
        }
    }
    EXPECT_FALSE(loadScoreGroups(kFixtures + "no-such-file.dta").ok);
}

TEST(ScoreGroupsFile, SavesOneTabbedLinePerGroup) {
    ScoreGroups groups = readScoreGroups("4 10\n-3 3\n").groups;
    // The lines come out sorted by lowest score, although the text gave 4 to 10 first.
    EXPECT_EQ(formatScoreGroups(groups), "-3\t3\r\n4\t10\r\n");
    testing::TempDirectory directory;
    ASSERT_TRUE(saveScoreGroups(directory / "range.dta", groups));
    ScoreGroupsLoad load = loadScoreGroups(directory / "range.dta");
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.groups.size(), 2u);
}

TEST(ScoreGroupsFile, FileNamesMatchWithoutRegardToCase) {
    testing::TempDirectory directory;
    ASSERT_TRUE(writeFileAtomically(directory / "RANGE.DTA", "1\t1\r\n2\t2\r\n"));
    ScoreGroupsLoad load = loadScoreGroups(directory / "range.dta");
    ASSERT_TRUE(load.ok);
    load.groups.insert({3, 3});
    ASSERT_TRUE(saveScoreGroups(directory / "range.dta", load.groups));
    // On a case-sensitive file system this shows that the save reused the existing name and did
    // not put a second file beside it.
    EXPECT_FALSE(std::filesystem::exists(directory / "range.dta"));
    EXPECT_EQ(files::readFile(directory / "RANGE.DTA"), "1\t1\r\n2\t2\r\n3\t3\r\n");
}

TEST(DeliveredConfiguration, FilesLoad) {
    EXPECT_TRUE(loadScoreGroups(std::string(VANTO_DATA_DIR) + "/range.dta").ok);
    // The library load reports no status, so an empty result is the only sign of failure.
    EXPECT_FALSE(loadFormulaLibrary(std::string(VANTO_DATA_DIR) + "/dacplus.vda").empty());
    MeasurementFormulasLoad dac = loadMeasurementFormulas(std::string(VANTO_DATA_DIR) + "/dac.vda");
    EXPECT_TRUE(dac.ok);
    EXPECT_FALSE(dac.formulas.empty());
}

}  // namespace
}  // namespace vanto
