/*
 * Checks the correction of peak flow readings by a quadratic formula, first on single values and
 * then on whole records. A record can be corrected in place, or its stored file can be corrected
 * into a second file with the extension VD1. In both cases the record's source tells whether it
 * has been corrected already, and a second correction is refused.
 */
#include "conversions/MiniWright.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/RecordFile.h"
#include "support/TempDirectory.h"
#include "support/TestEvents.h"

namespace vanto {
namespace {

using namespace vanto::test;

TEST(MiniWrightTest, RendalCorrectionByHand) {
    // 0.000859 x^2 + 0.400892 x + 31.2, worked out by hand.
    struct Case {
        int pef, corrected;
    };
    const std::vector<Case> cases = {
        {0, 31},     // 31.2
        {100, 80},   // 8.59 + 40.0892 + 31.2 = 79.8792
        {200, 146},  // 34.36 + 80.1784 + 31.2 = 145.7384
        {350, 277},  // 105.2275 + 140.3122 + 31.2 = 276.7397
        {500, 446},  // 214.75 + 200.446 + 31.2 = 446.396
        {700, 733},  // 420.91 + 280.6244 + 31.2 = 732.7344
        {800, 902},  // 549.76 + 320.7136 + 31.2 = 901.6736
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rendalCorrection(c.pef), c.corrected) << c.pef;
    }
    // The formula would give about 935000 here, far beyond a 16-bit field, so the result is capped
    // instead of wrapping round.
    EXPECT_EQ(rendalCorrection(32767), 32767);  // held at the top of the field
}

// The marker has value 0, which the formula would turn into 31, so it shows whether only readings
// are corrected. The readings 500 and 200 become 446 and 146, as in the table above.
PefRecord sampleRecord() {
    PefRecord record;
    appendEvents(record, {{1, 7, 0, Wake}, {1, 7, 10, R, 500}, {1, 19, 0, R, 200}},
                 [](int day, int hour, int minute) { return eventTime(2026, 3, day, hour, minute); });
    return record;
}

TEST(MiniWrightTest, CorrectingInMemoryOnceOnly) {
    PefRecord record = sampleRecord();
    record.filePath = "/d/12.VDF";
    ASSERT_TRUE(correctRecordInMemory(record));
    std::vector<int> values;
    for (const RecordEvent& event : record.events) {
        values.push_back(event.value);
    }
    EXPECT_EQ(values, (std::vector<int>{0, 446, 146}));  // the marker keeps its value
    EXPECT_EQ(record.source, kSourceCorrected);
    EXPECT_EQ(record.filePath, "/d/12.VD1");
    EXPECT_EQ(record.pefMaximum, 446);
    EXPECT_EQ(record.pefMinimum, 146);
    // (446 + 146) / 2 = 296; counting the marker as a third value would give 197.
    EXPECT_EQ(record.pefMean, 296);
    // A second time is refused and changes nothing.
    EXPECT_FALSE(correctRecordInMemory(record));
    EXPECT_EQ(record.pefMaximum, 446);
}

TEST(MiniWrightTest, SeparateFileComesFromTheStoredRecord) {
    testing::TempDirectory directory;
    PefRecord record = sampleRecord();
    record.filePath = directory / "12.VDF";
    // The record has to be saved first, because the separate correction starts from the file at
    // filePath and not from the events in memory.
    ASSERT_TRUE(SaveRecordFile(record, SaveMode::RecordPath).ok);
    // An unsaved change stays out of the corrected file.
    record.events.begin()->value = 999;
    // Corrected from memory, this reading would come out as 902; the 446 expected below can only
    // come from the stored 500.
    std::next(record.events.begin())->value = 800;

    SeparateCorrection done = correctIntoSeparateFile(record);
    ASSERT_EQ(done.outcome, SeparateCorrection::Outcome::Written) << done.error;
    EXPECT_EQ(done.path, directory / "12.VD1");
    PefRecord corrected;
    ASSERT_TRUE(loadRecordFromPath(corrected, done.path).ok);
    EXPECT_EQ(corrected.source, kSourceCorrected);
    EXPECT_EQ(std::next(corrected.events.begin())->value, 446);
    // The record in memory is as it was.
    EXPECT_EQ(record.source, kSourceUnspecified);
    EXPECT_EQ(std::next(record.events.begin())->value, 800);

    // The refusal follows the source of the record in memory; the file on disk is still the
    // uncorrected one.
    record.source = kSourceCorrected;
    EXPECT_EQ(correctIntoSeparateFile(record).outcome, SeparateCorrection::Outcome::AlreadyCorrected);

    // A file that does not exist is reported as LoadFailed with the invalid header flag, so the
    // flag alone does not tell a missing file from a malformed one.
    PefRecord missing;
    missing.filePath = directory / "none.VDF";
    SeparateCorrection failed = correctIntoSeparateFile(missing);
    EXPECT_EQ(failed.outcome, SeparateCorrection::Outcome::LoadFailed);
    EXPECT_EQ(failed.loadFlags, unsigned{kLoadInvalidHeader});
}

}  // namespace
}  // namespace vanto
