/*
 * Checks the export of daily maximum, minimum and mean: the file name derived from the record, the
 * text of the lines, and the writing itself. The summaries are made by hand, so the figures are
 * copied through rather than calculated from readings. Naming also looks at the directory, because
 * an existing file in another letter case is reused; the last test therefore creates such a file
 * only after its other checks.
 */
#include "conversions/MaxMinMeanExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempDirectory.h"
#include "platform/Files.h"

namespace vanto {
namespace {

// The count is set to 1 throughout, so even the blank days claim a reading and only the day type
// can be what leaves them out.
DaySummary summary(DayType type, int max, int min, int mean) {
    DaySummary s;
    s.dayType = type;
    s.max = max;
    s.min = min;
    s.mean = mean;
    s.count = 1;
    return s;
}

TEST(MaxMinMeanExportTest, FileNames) {
    struct Case {
        const char* record;
        MaxMinMeanExport kind;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"/data/12.VDF", MaxMinMeanExport::SolarDays, "/data/12.MS"},
        {"/data/12.VDF", MaxMinMeanExport::InterpretedDays, "/data/12.MI"},
        {"/data/12.VD1", MaxMinMeanExport::SolarDays, "/data/12.MS1"},
        {"/data/12.vd1", MaxMinMeanExport::InterpretedDays, "/data/12.MI1"},
        {"rec.vdf", MaxMinMeanExport::SolarDays, "rec.MS"},
        {"/data/v1/12.VDF", MaxMinMeanExport::SolarDays, "/data/v1/12.MS"},  // only the extension counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(maxMinMeanExportPath(c.record, c.kind), c.expected);
    }
}

// Seven days give five lines: blank days and days of type None are skipped. The last column is 0
// for a rest day and 1 for day, night and afternoon shifts alike.
TEST(MaxMinMeanExportTest, OneLinePerRestOrWorkDay) {
    const DaySummaryList days = {
        summary(DayType::Off, 520, 480, 500),       summary(DayType::Blank, 0, 0, 0),
        summary(DayType::Day, 450, 380, 417),       summary(DayType::Night, 430, 370, 400),
        summary(DayType::Afternoon, 440, 390, 415), summary(DayType::None, 400, 400, 400),
        summary(DayType::Off, 123456, 7, 61731),  // wider than five characters: written in full
    };
    // Figures are right-aligned to five characters with a space between. 123456 takes six and
    // pushes its line out by one, rather than losing a digit.
    EXPECT_EQ(formatMaxMinMeanExport(days),
              "  520   480   500     0\r\n"
              "  450   380   417     1\r\n"
              "  430   370   400     1\r\n"
              "  440   390   415     1\r\n"
              "123456     7 61731     0\r\n");
    // Without a rest or work day the text is empty; there is no header line.
    EXPECT_EQ(formatMaxMinMeanExport({}), "");
    EXPECT_EQ(formatMaxMinMeanExport({summary(DayType::Blank, 0, 0, 0), summary(DayType::None, 1, 1, 1)}),
              "");
}

TEST(MaxMinMeanExportTest, WritesAndReplacesTheFile) {
    const vanto::testing::TempDirectory scratch;
    const std::filesystem::path dir = scratch.path();
    const std::string record = (dir / "7.VDF").string();
    ASSERT_TRUE(
        writeMaxMinMeanExport(record, MaxMinMeanExport::InterpretedDays, {summary(DayType::Off, 5, 4, 4)})
            .ok);
    EXPECT_EQ(files::readFile((dir / "7.MI").string()), "    5     4     4     0\r\n");
    // A list without rest or work days replaces it with an empty file.
    ASSERT_TRUE(writeMaxMinMeanExport(record, MaxMinMeanExport::InterpretedDays, {}).ok);
    // The earlier line must be gone: an empty export truncates the old file instead of leaving it
    // in place.
    EXPECT_EQ(files::readFile((dir / "7.MI").string()), "");
    // Writing the interpreted days must not create the solar file. This has to be checked before
    // 7.ms is made below.
    EXPECT_FALSE(std::filesystem::exists(dir / "7.MS"));
    // The directory is not created on demand, so the write reports failure, even with nothing to
    // put in the file.
    EXPECT_FALSE(
        writeMaxMinMeanExport((dir / "none" / "7.VDF").string(), MaxMinMeanExport::SolarDays, {}).ok);
    // A file of the name in another letter case (copied from another system)
    // is the one replaced, not left stale beside a new one.
    ASSERT_TRUE(writeFileAtomically((dir / "7.ms").string(), "old\r\n").ok);
    // The path is worked out against what is on disk: with 7.ms present, that spelling is returned
    // instead of 7.MS.
    EXPECT_EQ(maxMinMeanExportPath(record, MaxMinMeanExport::SolarDays), (dir / "7.ms").string());
    ASSERT_TRUE(
        writeMaxMinMeanExport(record, MaxMinMeanExport::SolarDays, {summary(DayType::Day, 5, 4, 4)}).ok);
    EXPECT_EQ(files::readFile((dir / "7.ms").string()), "    5     4     4     1\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "7.MS"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vanto
