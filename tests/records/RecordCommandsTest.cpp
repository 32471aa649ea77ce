#include <gtest/gtest.h>

#include "../support/RunVanto.h"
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

    Outcome bad = runVanto({"check", fixture("good.vdf"), fixture("all_faults.vdf")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, good.out);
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

}  // namespace
}  // namespace vanto
