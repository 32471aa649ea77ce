// Copying one distribution file: expansion of compressed files, plain files
// as they are, and no half-written file under the real name.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/FailingFileSystem.h"
#include "SetupFixture.h"
#include "setup/Expander.h"

using namespace vanto::setup;
using vanto::testing::TempDirectory;

// These tests call copyExpanded from one temporary directory into another and look at the returned
// CopyOutcome, the content or mode of the target and, except in the test on file modes, the names
// left there. That listing is what shows up a partial file, which a look at the real name alone
// would miss. Compressed input is made on the spot by compressInPlace, so a test that uses it
// starts with REQUIRE_MSCOMPRESS. The last test hands in a FailingFileSystem to break one step of
// the copy at a time.
TEST(Copy, CompressedAndPlainFilesArriveWhole) {
    REQUIRE_MSCOMPRESS();
    TempDirectory source, target;
    const std::string text = vanto::testing::longText(300 * 1000);
    source.file("decision.dtf", text);
    vanto::testing::compressInPlace(source.path(), "decision.dtf");
    source.file("range.dta", "1 2 3\r\n");
    source.file("empty.txt", "");

    // compressInPlace leaves the file under its name plus an underscore; expandedName gives the
    // name without it.
    const auto compressed = inspectSource(source / "decision.dtf_");
    ASSERT_TRUE(compressed);
    EXPECT_TRUE(compressed->compressed);
    EXPECT_EQ(compressed->expandedName, "decision.dtf");
    // A plain file still gives a value, with compressed false. An empty result is kept for paths
    // that are no readable file, such as the two below.
    EXPECT_FALSE(inspectSource(source / "range.dta")->compressed);
    EXPECT_FALSE(inspectSource(source / "missing.dta"));
    EXPECT_FALSE(inspectSource(source.path()));  // a directory is no file

    EXPECT_EQ(copyExpanded(source / "decision.dtf_", target / "decision.dtf"), CopyOutcome::Copied);
    EXPECT_EQ(target.read("decision.dtf"), text);
    EXPECT_EQ(copyExpanded(source / "range.dta", target / "range.dta"), CopyOutcome::Copied);
    EXPECT_EQ(target.read("range.dta"), "1 2 3\r\n");
    EXPECT_EQ(copyExpanded(source / "empty.txt", target / "empty.txt"), CopyOutcome::Copied);
    EXPECT_EQ(copyExpanded(source / "missing.dta", target / "missing.dta"), CopyOutcome::SourceMissing);
    // Missing parent folders of the target are not created, so this is a failure of the target and
    // not of the source.
    EXPECT_EQ(copyExpanded(source / "range.dta", target / "no/such/dir/range.dta"),
              CopyOutcome::TargetFailed);
    // The exact list also shows that the two failed copies above left nothing behind.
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
    // The mask drops the file type bits of st_mode, leaving the permissions to compare.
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
    // Half of the compressed bytes still begin like a compressed file but run out before the text
    // is whole, so the failure comes in the middle of the expansion.
    source.file("broken.cm_", truncated.substr(0, truncated.size() / 2));

    // One plain and one compressed source, so that both ways of copying are stopped.
    for (const char* name : {"big.dat", "big.cmp_"}) {
        SCOPED_TRACE(name);
        target.file("old", "old contents");
        int asked = 0;
        // Answers false, false, then true: the source must be long enough for the copy to ask at
        // least three times.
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

// The disk refusing any step of the copy (what a root test run cannot
// provoke through permissions) fails it the same way.
TEST(Copy, RefusedWriteSyncOrRenameLeavesTheOldFile) {
    using Call = vanto::testing::FailingFileSystem::Call;
    TempDirectory source, target;
    source.file("big.dat", vanto::testing::longText(200 * 1000));
    const struct {
        // With Call::None no single call is set to fail, and the row relies on stalled alone.
        Call failing;
        bool stalled;
        // Only a target that cannot be created counts as TargetFailed. Later steps give
        // ExpandFailed, even for a plain source like big.dat.
        CopyOutcome outcome;
    } cases[] = {
        {Call::CreateUnique, false, CopyOutcome::TargetFailed},
        {Call::Write, false, CopyOutcome::ExpandFailed},
        {Call::None, true, CopyOutcome::ExpandFailed},
        {Call::SetMode, false, CopyOutcome::ExpandFailed},
        {Call::Sync, false, CopyOutcome::ExpandFailed},
        {Call::Close, false, CopyOutcome::ExpandFailed},
        {Call::Rename, false, CopyOutcome::ExpandFailed},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.failing));
        // Written anew for each row, so a row that wrongly replaced the file cannot spoil the next
        // one.
        target.file("old", "old contents");
        vanto::testing::FailingFileSystem disk(test.failing, ENOSPC);
        disk.stalledWrites = test.stalled;
        EXPECT_EQ(copyExpanded(source / "big.dat", target / "old", {}, disk), test.outcome);
        EXPECT_EQ(target.read("old"), "old contents");
        EXPECT_EQ(vanto::testing::entriesOf(target.path()), std::vector<std::string>{"old"});
    }
    // Short and interrupted writes are no errors: the copy has to carry on with the bytes still
    // unwritten, or the comparison below finds a gap or a short file.
    vanto::testing::FailingFileSystem shortWrites;
    shortWrites.writeLimit = 4096;
    shortWrites.interruptedWrites = 3;
    ASSERT_EQ(copyExpanded(source / "big.dat", target / "old", {}, shortWrites), CopyOutcome::Copied);
    EXPECT_EQ(target.read("old"), source.read("big.dat"));
}
