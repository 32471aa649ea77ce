// Copying one distribution file: expansion of compressed files, plain files
// as they are, and no half-written file under the real name.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SetupFixture.h"
#include "setup/Expander.h"

using namespace vanto::setup;
using vanto::testing::TempDirectory;

TEST(Copy, CompressedAndPlainFilesArriveWhole) {
    REQUIRE_MSCOMPRESS();
    TempDirectory source, target;
    const std::string text = vanto::testing::longText(300 * 1000);
    source.file("decision.dtf", text);
    vanto::testing::compressInPlace(source.path(), "decision.dtf");
    source.file("range.dta", "1 2 3\r\n");
    source.file("empty.txt", "");

    const auto compressed = inspectSource(source / "decision.dtf_");
    ASSERT_TRUE(compressed);
    EXPECT_TRUE(compressed->compressed);
    EXPECT_EQ(compressed->expandedName, "decision.dtf");
    EXPECT_FALSE(inspectSource(source / "range.dta")->compressed);
    EXPECT_FALSE(inspectSource(source / "missing.dta"));
    EXPECT_FALSE(inspectSource(source.path()));  // a directory is no file

    EXPECT_EQ(copyExpanded(source / "decision.dtf_", target / "decision.dtf"), CopyOutcome::Copied);
    EXPECT_EQ(target.read("decision.dtf"), text);
    EXPECT_EQ(copyExpanded(source / "range.dta", target / "range.dta"), CopyOutcome::Copied);
    EXPECT_EQ(target.read("range.dta"), "1 2 3\r\n");
    EXPECT_EQ(copyExpanded(source / "empty.txt", target / "empty.txt"), CopyOutcome::Copied);
    EXPECT_EQ(copyExpanded(source / "missing.dta", target / "missing.dta"), CopyOutcome::SourceMissing);
    EXPECT_EQ(copyExpanded(source / "range.dta", target / "no/such/dir/range.dta"),
              CopyOutcome::TargetFailed);
    EXPECT_EQ(vanto::testing::entriesOf(target.path()),
              (std::vector<std::string>{"decision.dtf", "empty.txt", "range.dta"}));
}

TEST(Copy, ProgramsStayExecutable) {
    TempDirectory source, target;
    source.file("vgraph", "#!/bin/sh\n");
    ::chmod(source.path("vgraph").c_str(), 0755);
    ASSERT_EQ(copyExpanded(source / "vgraph", target / "vgraph"), CopyOutcome::Copied);
    struct stat info {};
    ASSERT_EQ(::stat(target.path("vgraph").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

// A copy stopped half-way or failing half-way removes its partial file and
// leaves an older file of that name as it was.
TEST(Copy, StoppedOrFailedCopyLeavesNoHalfFile) {
    REQUIRE_MSCOMPRESS();
    TempDirectory source, target;
    const std::string text = vanto::testing::longText(400 * 1000);
    source.file("big.dat", text);
    source.file("big.cmp", text);
    vanto::testing::compressInPlace(source.path(), "big.cmp");
    std::string truncated = source.read("big.cmp_");
    source.file("broken.cm_", truncated.substr(0, truncated.size() / 2));

    for (const char* name : {"big.dat", "big.cmp_"}) {
        SCOPED_TRACE(name);
        target.file("old", "old contents");
        int asked = 0;
        const auto stopAfterSomeBlocks = [&asked] { return ++asked > 2; };
        EXPECT_EQ(copyExpanded(source / name, target / "old", stopAfterSomeBlocks), CopyOutcome::Cancelled);
        EXPECT_GT(asked, 2);
        EXPECT_EQ(target.read("old"), "old contents");
        EXPECT_EQ(vanto::testing::entriesOf(target.path()), std::vector<std::string>{"old"});
    }
    EXPECT_EQ(copyExpanded(source / "broken.cm_", target / "old"), CopyOutcome::ExpandFailed);
    EXPECT_EQ(target.read("old"), "old contents");
    EXPECT_EQ(vanto::testing::entriesOf(target.path()), std::vector<std::string>{"old"});
}
