// Evaluation lists, the stepping through them and the measurement run's
// result files, over a fixture tree of three records: 11 and 12 (the latter
// with lower-case extensions) have interpreted-day files, D2/13 has none.

#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/DiscriminantModel.h"
#include "evaluation/EvaluationList.h"
#include "evaluation/MeasurementRun.h"
#include "formula/MeasurementFormulas.h"
#include "platform/Text.h"
#include "records/TaggedList.h"
#include "support/TempDirectory.h"

namespace vanto {
namespace {

using testing::TempDirectory;

const std::string kTree = std::string(VANTO_FIXTURES_DIR) + "/evaluation/tree";

// One list text with what reading it must give.
struct ListCase {
    const char* name;
    const char* text;
    EvaluationLoad status;
    // On a corrupted list these are the numbers read before the bad line, not an empty list.
    std::vector<std::int16_t> numbers;
    // Counted from 1; 0 means that no line was bad.
    std::size_t badLine;
};

class EvaluationListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(EvaluationListTest, ReadsNumbersAtLineStarts) {
    const ListCase& c = GetParam();
    const EvaluationListRead read = readEvaluationList(c.text);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.numbers, c.numbers);
    EXPECT_EQ(read.badLine, c.badLine);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EvaluationListTest,
    ::testing::Values(ListCase{"crlf", "12\r\n13\r\n12\r\n", EvaluationLoad::Loaded, {12, 13, 12}, 0},
                      ListCase{"trailing_text", "12abc\n  7 patient A\n", EvaluationLoad::Loaded, {12, 7}, 0},
                      ListCase{"blank_lines", "\n5\n \n6", EvaluationLoad::Loaded, {5, 6}, 0},
                      ListCase{"signed", "-3\n+4\n", EvaluationLoad::Loaded, {-3, 4}, 0},
                      ListCase{"limit", "32767\n-32768\n", EvaluationLoad::Loaded, {32767, -32768}, 0},
                      ListCase{"corrupt_line", "5\nx12\n6\n", EvaluationLoad::Corrupted, {5}, 2},
                      ListCase{"beyond_16_bits", "32768\n", EvaluationLoad::Corrupted, {}, 1},
                      ListCase{"sign_alone", "-\n", EvaluationLoad::Corrupted, {}, 1},
                      ListCase{"empty", "", EvaluationLoad::Loaded, {}, 0}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(EvaluationFileTest, MissingFileCannotOpen) {
    TempDirectory directory;
    // A missing file has a status of its own, whereas an empty text loads as a list without
    // numbers.
    EXPECT_EQ(loadEvaluationFile(directory / "none.vev").status, EvaluationLoad::CannotOpen);
}

TEST(EvaluationSteppingTest, TakesFoundRecordsWithInterpretationsInListOrder) {
    TaggedList scanned;
    // The scan has to come first, as stepping looks the listed numbers up in its result.
    scanned.build(false, kTree);
    // One step comes out per listed number, in list order and with repeats kept: 12 is listed
    // twice and taken twice, while 99 and 13 still get their steps.
    const std::vector<EvaluationStep> steps = stepThroughList({12, 99, 13, 11, 12}, scanned);
    ASSERT_EQ(steps.size(), 5u);
    const std::vector<StepOutcome> outcomes{StepOutcome::Taken, StepOutcome::NotFound,
                                            StepOutcome::NoInterpretation, StepOutcome::Taken,
                                            StepOutcome::Taken};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].outcome, outcomes[i]) << i;
    }
    EXPECT_EQ(std::filesystem::path(steps[0].path).filename().string(), "12.vdf");
    // A record that was not found has no path, but 13 keeps its path although it is skipped; the
    // used file prints both.
    EXPECT_TRUE(steps[1].path.empty());
    EXPECT_EQ(std::filesystem::path(steps[2].path).filename().string(), "13.VDF");
    EXPECT_EQ(steps[4].number, 12);
}

// The fixture's formulas: one WRW measure, one that divides by zero, one RWR.
std::vector<Formula> fixtureFormulas() {
    // The first column gives the kind, 0 for WRW and 1 for RWR, and the rest is the formula in
    // postfix form: "a max b max -" is a's maximum minus b's. The RWR line stands between the two
    // WRW lines, so the result files have to sort the columns by kind.
    const MeasurementFormulasLoad load = readMeasurementFormulas(
        "0\ta max b max -\r\n1\ta means mean b means mean -\r\n0\ta min a min - a min /\r\n");
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(load.ok);
    return load.formulas;
}

using testing::linesOf;

struct FixtureRun {
    TempDirectory output;
    std::vector<EvaluationStep> steps;
    MeasurementSettings settings;
};

void prepare(FixtureRun& run) {
    TaggedList scanned;
    scanned.build(false, kTree);
    // The four numbers cover the three outcomes: 11 and 12 are taken, 13 has no interpretation and
    // 99 is not in the tree.
    run.steps = stepThroughList({11, 12, 13, 99}, scanned);
    run.settings.formulas = fixtureFormulas();
}

// Takes one run through the order the files need: open, headers, rows, commit, and only then
// reading back. The result holds the contents as used, wrw, rwr, wrwi and rwri, at indexes 0 to 4.
// A second call on the same run writes over the first call's files.
std::vector<std::string> runInto(FixtureRun& run, unsigned jobs, const MeasurementProgress& progress = {}) {
    MeasurementFiles files(run.output.path());
    EXPECT_TRUE(files.open());
    files.writeHeaders(run.settings.formulas);
    runMeasurements(run.steps, run.settings, files, jobs, progress);
    EXPECT_TRUE(files.commit());
    std::vector<std::string> contents;
    for (const char* name :
         {kUsedFileName, kWrwFileName, kRwrFileName, kWrwIndexFileName, kRwrIndexFileName}) {
        contents.push_back(run.output.read(name));
    }
    return contents;
}

TEST(MeasurementRunTest, WritesOneLinePerComplexAndTheStatusOfEveryListedRecord) {
    FixtureRun run;
    prepare(run);
    const std::vector<std::string> contents = runInto(run, 1);

    const std::vector<std::string> used = linesOf(contents[0]);
    // One header and one row for each of the four listed records, measured or not.
    ASSERT_EQ(used.size(), 5u);
    EXPECT_EQ(used[0], "record\tpath\tstatus");
    EXPECT_EQ(used[1], "11\t" + kTree + "/11.VDF\tused");
    EXPECT_EQ(used[2], "12\t" + kTree + "/12.vdf\tused");
    EXPECT_EQ(used[3], "13\t" + kTree + "/D2/13.VDF\tno interpreted-day file");
    EXPECT_EQ(used[4], "99\t\tnot found");
    // The lines were compared without their ends, so the raw text is needed to check for the CR.
    EXPECT_NE(contents[0].find("used\r\n"), std::string::npos) << "CR LF line ends";

    const std::vector<std::string> wrw = linesOf(contents[1]);
    // The header, two complexes of record 11 and three of record 12; records 13 and 99 add none.
    ASSERT_EQ(wrw.size(), 6u);
    EXPECT_EQ(
        wrw[0],
        "record\tfirst_date\tlast_date\tlength1\tlength2\tlength3\ta max b max -\ta min a min - a min /");
    // The three lengths add up to the span with both end dates included: 5 + 2 + 5 = 12 days, from
    // the 2nd to the 13th. The third formula cannot be evaluated and prints NA without disturbing
    // the column before it.
    EXPECT_EQ(wrw[1], "11\t02/01/2023\t13/01/2023\t5\t2\t5\t10.000\tNA");
    EXPECT_EQ(wrw[3], "12\t02/01/2023\t06/01/2023\t3\t1\t1\t-20.000\tNA");

    const std::vector<std::string> rwr = linesOf(contents[2]);
    ASSERT_EQ(rwr.size(), 6u);
    EXPECT_EQ(rwr[0],
              "record\tfirst_date\tlast_date\tlength1\tlength2\tlength3\ta means mean b means mean -");
    // This complex starts with the two rest days inside the first WRW complex: 2 + 5 + 2 = 9 days,
    // from the 7th to the 15th.
    EXPECT_EQ(rwr[1], "11\t07/01/2023\t15/01/2023\t2\t5\t2\t-27.000");

    // Without a model the complexes are counted but not scored.
    EXPECT_EQ(linesOf(contents[3]), (std::vector<std::string>{"record\tcomplexes\tscored\twork_effect_index",
                                                              "11\t2\tNA\tNA", "12\t3\tNA\tNA"}));
    EXPECT_EQ(linesOf(contents[4])[2], "12\t3\tNA\tNA");
}

TEST(MeasurementRunTest, ScoresTheIndexFilesWithAModelAndGivesTheSameFilesOnAnyNumberOfThreads) {
    FixtureRun run;
    prepare(run);
    DiscriminantModelLoad model = loadDiscriminantModel(std::string(VANTO_DATA_DIR) + "/da1.vda");
    ASSERT_TRUE(model.ok);
    // The settings keep only a pointer, so the loaded model must stay alive through both runs
    // below.
    run.settings.model = &model.model;
    const std::vector<std::string> single = runInto(run, 1);
    const std::vector<std::string> wrwIndex = linesOf(single[3]);
    ASSERT_EQ(wrwIndex.size(), 3u);
    // Both of record 11's complexes are scored. The seven characters end at the last tab, so what
    // remains is the index itself, which must no longer be NA.
    EXPECT_EQ(wrwIndex[1].substr(0, 7), "11\t2\t2\t");
    EXPECT_NE(wrwIndex[1].substr(7), "NA");
    // The whole contents are compared, so with four threads the rows must still come in list order
    // and not in the order in which records finish.
    EXPECT_EQ(runInto(run, 4), single);
}

TEST(MeasurementRunTest, CancelStopsAfterTheCurrentRecordAndKeepsWhatWasWritten) {
    FixtureRun run;
    prepare(run);
    std::vector<std::size_t> reported;
    // The callback runs after a record is done, and returning false stops the run. The single
    // report of 1 shows that no second record was started or announced.
    const std::vector<std::string> contents =
        runInto(run, 1, [&](std::size_t done, std::size_t total, const EvaluationStep&) {
            reported.push_back(done);
            // The total counts the listed records, including the two that cannot be measured.
            EXPECT_EQ(total, 4u);
            return false;
        });
    EXPECT_EQ(reported, std::vector<std::size_t>{1});
    // What was written before the stop is still committed: a header and record 11's row.
    EXPECT_EQ(linesOf(contents[0]).size(), 2u);
    EXPECT_EQ(linesOf(contents[1]).size(), 3u) << "record 11's two WRW complexes";
    EXPECT_EQ(linesOf(contents[3]).size(), 2u);
}

TEST(MeasurementRunTest, ACorruptInterpretationIsSkippedWithItsReason) {
    TempDirectory tree;
    std::filesystem::copy_file(kTree + "/11.VDF", tree / "11.VDF");
    // The interpreted-day file is present but unreadable, which must be told apart from a record
    // without one.
    tree.file("11.DID", "not a day line\r\n");
    TaggedList scanned;
    scanned.build(false, tree.path());
    const std::vector<EvaluationStep> steps = stepThroughList({11}, scanned);
    MeasurementSettings settings;
    settings.formulas = fixtureFormulas();
    // Measuring one record returns its status and lines without touching a file, so the reason can
    // be checked directly. No index line is made either, so the skipped record cannot appear as
    // one with zero complexes.
    const RecordMeasurements measured = measureRecord(steps.front(), settings);
    EXPECT_EQ(measured.status, "interpreted-day file corrupted");
    EXPECT_TRUE(measured.wrwLines.empty());
    EXPECT_TRUE(measured.wrwIndexLine.empty());
}

TEST(MeasurementRunTest, FilesThatCannotBeCreatedFailTheOpening) {
    TempDirectory directory;
    // The directory is never created, so opening fails and the error names the first file,
    // used.dat.
    MeasurementFiles files(directory / "missing");
    const WriteResult opened = files.open();
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error.find("used.dat"), std::string::npos);
}

}  // namespace
}  // namespace vanto
