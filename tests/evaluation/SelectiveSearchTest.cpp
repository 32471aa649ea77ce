// The selective search over the fixture tree: 11 (mean PEF 320, with a
// significance file), 12 (mean 366) and D2/13 (mean 368, no interpretation
// file, so interpreted afresh).

#include <gtest/gtest.h>

#include <filesystem>

#include "evaluation/SearchCriteria.h"
#include "evaluation/SelectiveSearch.h"
#include "formula/ScoreGroups.h"
#include "interpretation/DecisionTable.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "support/TempDirectory.h"

namespace vanto {
namespace {

using testing::TempDirectory;

// These tests run the selective search over a small tree of records and read back the files it
// writes, then check the planning of passes and the text form of the criteria on their own. Each
// SearchFixture loads the decision table and the score groups; its search method creates empty
// output files, starts a session, feeds it the records one by one and returns the names listed in
// check.vef. Tests that need an altered record build one in a temporary tree and then look at the
// complexes written, not at the names.
const std::string kTree = std::string(VANTO_FIXTURES_DIR) + "/evaluation/tree";

using testing::linesOf;

// The lines as the system writes a text file: each ends in CR LF.
std::string crlfText(const std::vector<std::string>& lines) {
    // The last line gets its CR LF too, so a file that goes through linesOf and back here keeps
    // one line end per record line.
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

class SearchFixture {
public:
    SearchFixture()
        : table(LoadDecisionTable(VANTO_DATA_DIR)),
          groups(loadScoreGroups(std::string(VANTO_DATA_DIR) + "/range.dta")) {}

    // Runs one search over `tree` with the criteria, as the frame sends it
    // to the search window; the names of the passed records in check.vef.
    std::vector<std::string> search(const SearchCriteria& criteria, const std::string& tree = kTree) {
        // The services only point at the table and groups of this fixture, so both must outlive
        // the session; the session is local to this call.
        SearchServices services;
        services.decisionTable = &table;
        services.groups = &groups.groups;
        // This is the number of lines read, which can exceed the number of groups: a line
        // repeating a lowest score is counted but not kept.
        services.rangeCount = groups.linesRead;
        services.checkFile = output / "check.vef";
        EXPECT_TRUE(createEmptyFiles({services.checkFile}));
        // The base is the start of a file name, not a directory: with "NN" at its end the files
        // become NNRWR.XLS, NNWRW.TXT and so on.
        const std::string base = output / "NN";
        EXPECT_TRUE(createEmptyFiles(searchDataFiles(base)));
        SearchSession session(criteria, services);
        session.start(nullptr);
        session.setOutputBase(base);
        for (const std::string& path : searchRecordPaths(tree)) {
            // `written` does not mean that the record passed: the night shift case below passes
            // none of the three records and still expects true for each.
            EXPECT_TRUE(session.testRecord(path, false).written);
        }
        // Numbering starts at 1 and the session tells the number it would give next, so after four
        // complexes it says 5 and the count is 4.
        complexesWritten = session.nextComplexNumber() - 1;
        std::vector<std::string> names;
        // Each line holds the path of a passed record; D2/13 becomes plain "13", so expected lists
        // need no directories.
        for (const std::string& line : linesOf(output.read("check.vef"))) {
            names.push_back(files::baseNameOf(line));
        }
        return names;
    }

    DecisionTable table;
    ScoreGroupsLoad groups;
    TempDirectory output;
    int complexesWritten = 0;
};

TEST(SelectiveSearchTest, DefaultsListRecordsWithSignificanceFilesAndWriteTheirComplexes) {
    SearchFixture fixture;
    const std::vector<std::string> passed = fixture.search(defaultSearchCriteria(kTree));
    // The default criteria ask for attached scores, which leaves out 12 and 13; the parameterised
    // cases below switch this off and get all three.
    EXPECT_EQ(passed, std::vector<std::string>{"11"});
    // 11.SDF holds two WRW and two RWR complexes over days without gaps.
    EXPECT_EQ(fixture.complexesWritten, 4);
    // WRW and RWR complexes share one numbering but go to separate files, so the first line of the
    // RWR file carries number 2.
    const std::vector<std::string> rwrXls = linesOf(fixture.output.read("NNRWR.XLS"));
    ASSERT_EQ(rwrXls.size(), 2u);
    EXPECT_EQ(rwrXls[0].substr(0, 5), "[a2]\t");
    // No configuration: no inputs; then group, score, lengths and the path.
    EXPECT_EQ(rwrXls[0].substr(5), "4\t4\t2\t5\t2\t" + text::lower(kTree + "/11.VDF"));
    const std::string rwrTxt = fixture.output.read("NNRWR.TXT");
    // The day numbers count from 0 and agree with the lengths 2, 5, 2 in the XLS line: rest on
    // days 5-6, work on 7-11, rest on 12-13.
    EXPECT_EQ(rwrTxt.substr(0, 25), "\r\n[a2]\t5\t5\t6\t7\t11\t12\t13\r\n");
    EXPECT_NE(rwrTxt.find("Baseline = \t"), std::string::npos);
    // The path is in upper case here, in lower case in the XLS file and unchanged in the STS file,
    // so each check needs its own form.
    EXPECT_NE(rwrTxt.find(text::upper(kTree + "/11.VDF") + "\r\n4\t4\r\n"), std::string::npos);
    const std::vector<std::string> statistics = linesOf(fixture.output.read("NNRWR.STS"));
    // The two RWR complexes of the record share a single statistics line.
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_EQ(statistics[0].substr(statistics[0].rfind('\t') + 1), kTree + "/11.VDF");
    EXPECT_TRUE(fixture.output.read("NNWRW.STS").empty());
}

// `name` becomes part of the test name, so it may hold only letters, digits and underscores.
// `passed` is compared in order, so it must follow the order in which the records are searched.
struct CriteriaCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    std::vector<std::string> passed;
};

class SearchCriteriaTest : public ::testing::TestWithParam<CriteriaCase> {};

TEST_P(SearchCriteriaTest, KeepsTheRecordsThatMeetThem) {
    SearchCriteria criteria = defaultSearchCriteria(kTree);
    criteria.attachedScores = false;
    criteria.convert = false;
    for (const auto& [name, value] : GetParam().settings) {
        // An empty optional means that the setting was accepted. Settings build on each other, so
        // a case with two of them keeps only records that meet both.
        ASSERT_EQ(applySearchCriterion(criteria, name, value), std::nullopt) << name << " " << value;
    }
    SearchFixture fixture;
    EXPECT_EQ(fixture.search(criteria), GetParam().passed);
}

// With means of 320, 366 and 368, ">366" leaves only 13 and "<366" only 11, because a value equal
// to the bound does not pass.
INSTANTIATE_TEST_SUITE_P(
    Tree, SearchCriteriaTest,
    ::testing::Values(CriteriaCase{"none", {}, {"11", "12", "13"}},
                      CriteriaCase{"pef_between", {{"pef-range", "330-400"}}, {"12", "13"}},
                      CriteriaCase{"pef_above_is_strict", {{"pef-range", ">366"}}, {"13"}},
                      CriteriaCase{"pef_below", {{"pef-range", "<366"}}, {"11"}},
                      CriteriaCase{"day_shift", {{"shift", "day"}}, {"11", "12", "13"}},
                      CriteriaCase{"night_shift", {{"shift", "night"}}, {}},
                      CriteriaCase{"variation_above", {{"variation", ">50"}}, {"11", "12", "13"}},
                      CriteriaCase{"variation_below", {{"variation", "<5"}}, {}},
                      CriteriaCase{"solar_days", {{"days", "solar"}, {"pef-range", "<366"}}, {"11"}}),
    [](const ::testing::TestParamInfo<CriteriaCase>& info) { return std::string(info.param.name); });

TEST(SelectiveSearchTest, AComplexWithABlankDayWritesNothingAndKeepsTheNumbering) {
    TempDirectory tree;
    for (const char* name : {"11.VDF", "11.SDF"}) {
        std::filesystem::copy_file(kTree + "/" + name, tree / name);
    }
    // The third day (inside the first WRW complex, days 0-11) made Blank.
    std::vector<std::string> days = linesOf(testing::readBytes(kTree + "/11.DID"));
    // The last character of a day's line holds its kind; overwriting it in place leaves the rest
    // of the line as it was.
    days[2].back() = '2';
    tree.file("11.DID", crlfText(days));
    SearchFixture fixture;
    fixture.search(defaultSearchCriteria(tree.path()), tree.path());
    // The first RWR complex starts on day 5, after the blank day 2, so only one of the four
    // complexes is lost.
    EXPECT_EQ(fixture.complexesWritten, 3);
    const std::vector<std::string> wrwXls = linesOf(fixture.output.read("NNWRW.XLS"));
    ASSERT_EQ(wrwXls.size(), 1u);
    EXPECT_EQ(wrwXls[0].substr(0, 5), "[a2]\t") << "the skipped complex took no number";
}

// The delivered ranges put -1 in group 1 (-1000 to 1); an unscored complex
// must not pass for one of no work effect.
TEST(SelectiveSearchTest, AnUnscoredComplexHasNoScoreGroup) {
    TempDirectory tree;
    for (const char* name : {"11.VDF", "11.DID"}) {
        std::filesystem::copy_file(kTree + "/" + name, tree / name);
    }
    std::vector<std::string> sdf = linesOf(testing::readBytes(kTree + "/11.SDF"));
    // The edit below replaces the last character only, so this makes sure that the line really
    // ends in the one-digit score 4.
    ASSERT_EQ(sdf[0].substr(sdf[0].size() - 4), " 0 4");
    sdf[0].replace(sdf[0].size() - 1, 1, "-1");
    tree.file("11.SDF", crlfText(sdf));
    SearchFixture fixture;
    fixture.search(defaultSearchCriteria(tree.path()), tree.path());
    const std::vector<std::string> wrwXls = linesOf(fixture.output.read("NNWRW.XLS"));
    ASSERT_EQ(wrwXls.size(), 2u);
    // An unscored complex is still written and takes number 1, so the next WRW complex is 3; a
    // complex with a blank day takes none.
    EXPECT_EQ(wrwXls[0].substr(0, 12), "[a1]\t0\t-1\t5\t");
    EXPECT_EQ(wrwXls[1].substr(0, 9), "[a3]\t4\t4\t");
    const std::string wrwTxt = fixture.output.read("NNWRW.TXT");
    EXPECT_NE(wrwTxt.find("\r\n0\t-1\r\n"), std::string::npos);
}

TEST(SelectiveSearchTest, PlansOnePassPerLearningDirectoryOrOneOverTheDirectory) {
    TempDirectory root;
    SearchCriteria criteria = defaultSearchCriteria(root.path());
    SearchPlan plan = planSearch(criteria, "/installed");
    ASSERT_EQ(plan.passes.size(), 1u);
    EXPECT_EQ(plan.passes[0].directory, root.path());
    EXPECT_EQ(plan.passes[0].base, root / "NN");
    EXPECT_EQ(searchDataFiles(plan.passes[0].base)[0], root / "NNRWR.XLS");

    root.directory("INTER");
    root.directory("LEARN");
    criteria.format = ConvertFormat::Evaluate;
    plan = planSearch(criteria, "/installed");
    // LEARN comes first although INTER was created first, so the order does not depend on
    // creation.
    EXPECT_EQ(plan.subdirectories, (std::vector<std::string>{"LEARN", "INTER"}));
    EXPECT_EQ(subdirectoryMessage(plan.subdirectories),
              "Selected path contains sub-directories : +\\LEARN+\\INTER");
    ASSERT_EQ(plan.passes.size(), 2u);
    // A pass over a subdirectory names its files after that subdirectory instead of "NN".
    EXPECT_EQ(plan.passes[1].base, root / "INTER/INTER");
    EXPECT_TRUE(plan.passes[1].withScores);

    criteria.convert = false;
    // The subdirectories are still there; without conversion they no longer split the search.
    EXPECT_EQ(planSearch(criteria, "/installed").passes.size(), 1u);
    criteria.specificDirectory = false;
    EXPECT_EQ(planSearch(criteria, "/installed").passes[0].base, "/installed/NN");
}

TEST(SearchCriteriaTextTest, ReadsNameValueLinesAndSaysWhichLineIsWrong) {
    const SearchCriteria start = defaultSearchCriteria("/installed");
    SearchCriteriaRead read = readSearchCriteria(
        "# a comment\r\npef-range 300-400\r\nvariation >50\r\nshift night\r\nformat vdf\r\n", start);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.criteria.pefRange, (BoundCriterion{true, Comparison::Between, 300, 400}));
    EXPECT_EQ(variationLow(read.criteria), 50);
    // A one-sided bound fills its open end, so ">50" reads as 50 to 999.
    EXPECT_EQ(variationHigh(read.criteria), 999);
    EXPECT_TRUE(read.criteria.nightShift);
    EXPECT_EQ(read.criteria.format, ConvertFormat::VdfOnly);
    EXPECT_EQ(readSearchCriteria(formatSearchCriteria(read.criteria), start).criteria, read.criteria);

    // A later line says the whole criterion, so what was read writes back the same.
    read = readSearchCriteria("pef-range 0-6\npef-range >6\n", start);
    ASSERT_TRUE(read) << read.error;
    // The upper end is 999 again, not the 6 left by the first line.
    EXPECT_EQ(read.criteria.pefRange, (BoundCriterion{true, Comparison::Above, 6, 999}));
    EXPECT_EQ(readSearchCriteria(formatSearchCriteria(read.criteria), start).criteria, read.criteria);

    for (const char* bad : {"pef-range 1000-2000", "variation >", "shift weekend", "colour red",
                            "pef-range 5", "directory /a\r/b"}) {
        read = readSearchCriteria(std::string("days solar\n") + bad, start);
        EXPECT_FALSE(read) << bad;
        EXPECT_EQ(read.error.substr(0, 7), "line 2:") << bad;
    }
}

TEST(SearchCriteriaTextTest, BoundsCompareStrictly) {
    const BoundCriterion between{true, Comparison::Between, 300, 400};
    EXPECT_TRUE(passesBound(between, 350));
    EXPECT_FALSE(passesBound(between, 400));
    EXPECT_FALSE(passesBound(between, 300));
    // The unused end is ignored: 301 passes although the upper end is 0.
    EXPECT_TRUE(passesBound({true, Comparison::Above, 300, 0}, 301));
    EXPECT_FALSE(passesBound({true, Comparison::Below, 0, 400}, 400));
}

}  // namespace
}  // namespace vanto
