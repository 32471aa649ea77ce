/*
 * Exercises the numbering, finding, reporting and renaming of record files, mostly on a real
 * temporary directory tree. A test lays out files, builds the index from them, calls the operation
 * and then checks both the disk and the index. The index is a snapshot, so files added afterwards
 * do not show until it is built again or told of them. Renaming uses a journal, renamed.jnl, that
 * lets a later run finish or undo an interrupted move, and a log, renamed.txt, that keeps the
 * finished ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "../support/TempDirectory.h"
#include "records/FileManagement.h"
#include "records/RecordIndex.h"
#include "records/TaggedList.h"
#include "support/ScriptedPrompter.h"

namespace vanto {
namespace {

using testing::TempDirectory;

// Builds an index in memory from bare numbers, with a root directory entry in front; the paths
// need not exist on disk.
RecordIndex indexOf(const std::vector<int>& fileNumbers) {
    RecordIndex index;
    IndexEntry root;
    root.isDirectory = true;
    root.path = "/v/";
    index.add(root);
    for (int number : fileNumbers) {
        IndexEntry file;
        file.number = number;
        file.path = "/v/" + std::to_string(number) + ".VDF";
        index.add(file);
    }
    return index;
}

// The next number is the first one missing when counting from 1, not the highest plus one: 1, 2,
// 3, 5 gives 4. Duplicates, order and the -1 of unnumbered files make no difference.
TEST(RecordNumbering, NextFreeFileNumberFollowsTheUnbrokenRun) {
    struct Case {
        std::vector<int> files;
        int next;
    };
    const Case cases[] = {{{}, 1},        {{1, 2, 3, 5}, 4}, {{2, 3}, 1},
                          {{1, 1, 2}, 3}, {{3, 1, 2}, 4},    {{-1, 1}, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextFreeFileNumber(indexOf(c.files)), c.next);
    }
}

// Leading zeros are allowed, but trailing letters, an empty name or a value too large for an int
// give -1.
TEST(RecordNumbering, NamesAreNumbersOnlyWhenWholly) {
    EXPECT_EQ(numberOfName("112"), 112);
    EXPECT_EQ(numberOfName("0012"), 12);
    EXPECT_EQ(numberOfName("12a"), -1);
    EXPECT_EQ(numberOfName(""), -1);
    EXPECT_EQ(numberOfName("99999999999"), -1);
}

// GoogleTest constructs a new fixture for each test, so the tree, the prompter and the index start
// fresh every time.
class RecordTree : public ::testing::Test {
protected:
    FileManagementSettings settings() const { return {tree.path("VANTO"), true, "A"}; }
    // Creates count files with consecutive numbers starting at first, which leaves no gap for the
    // next free number to fall into.
    void fillDirectory(const std::string& directory, int first, int count) {
        for (int i = 0; i < count; ++i) {
            tree.file("VANTO/" + directory + "/" + std::to_string(first + i) + ".VDF");
        }
    }
    TempDirectory tree;
    ScriptedPrompter prompter;
    RecordIndex index;
};

// D1 and DATA are entered because they begin with D, while OLD is not. The extension matches in
// either case, and the system letter in A7 reads as a leading zero, so that file counts as number
// 7.
TEST_F(RecordTree, IndexFollowsDDirectoriesOnly) {
    tree.file("VANTO/D1/1.vdf");
    tree.file("VANTO/DATA/2.VDF");
    tree.file("VANTO/OLD/3.VDF");
    tree.file("VANTO/A7.VDF");
    tree.file("VANTO/notes.txt");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    std::vector<std::pair<int, std::string>> seen;
    for (const IndexEntry& entry : index.entries()) {
        // Cuts off the temporary root, whose name changes from run to run, so the expected paths
        // can be short.
        seen.emplace_back(entry.number, entry.path.substr(tree.path("VANTO").size()));
    }
    EXPECT_EQ(
        seen,
        (std::vector<std::pair<int, std::string>>{
            {-1, "/"}, {-1, "/DATA/"}, {1, "/D1/"}, {1, "/D1/1.vdf"}, {2, "/DATA/2.VDF"}, {7, "/A7.VDF"}}));
    EXPECT_EQ(index.entries()[0].fileCount, 1);  // A7.VDF in the root
    EXPECT_FALSE(index.entries()[1].numbered);
    EXPECT_TRUE(index.entries()[2].numbered);
    // Files 1, 2 and 7 are taken, which makes 3 the first gap; DATA has no number, so D1 alone
    // makes the next directory 2.
    EXPECT_EQ(NextFreeFileNumber(index), 3);
    EXPECT_EQ(NextFreeDirectoryNumber(index), 2);
}

TEST_F(RecordTree, FullDirectoryAsksForANewOne) {
    // Forty files fill a directory, so number 41 needs D2. Answering Yes also creates that
    // directory.
    fillDirectory("D1", 1, 40);
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    prompter.expectMessage(Answer::Yes);
    FileSuggestion suggestion = SuggestRecordFileName(index, settings(), prompter);
    EXPECT_EQ(suggestion.path, tree.path("VANTO/D2/41.VDF"));
    EXPECT_EQ(prompter.calls[0].text, "The suggested file name requires a new dir " +
                                          tree.path("VANTO/D2/41.VDF") + ", is this ok ?");
    EXPECT_EQ(prompter.calls[0].caption, "New Directory Required");
    EXPECT_TRUE(tree.exists("VANTO/D2"));

    tree.file("VANTO/D1/extra.VDF");  // not seen until the next build
    prompter.expectMessage(Answer::No);
    RecordIndex again;
    BuildRecordIndex(again, tree.path("VANTO"), "A");
    EXPECT_EQ(SuggestRecordFileName(again, settings(), prompter).path, tree.path("VANTO/D2/41.VDF"))
        << "D2 exists now but is empty; the question is not asked for it";
}

TEST_F(RecordTree, WithoutBaseSystemTheLetterGoesInFront) {
    // Without the base system the file goes straight into the root with the letter before its
    // number: A1 is there, so A2 is next.
    tree.file("VANTO/A1.VDF");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    FileManagementSettings plain{tree.path("VANTO"), false, "A"};
    FileSuggestion suggestion = SuggestRecordFileName(index, plain, prompter);
    EXPECT_EQ(suggestion.path, tree.path("VANTO") + "/A2.VDF");
    index.markBuilt();
    // Entering the saved file must advance the next free number to 3 without another build; A2.VDF
    // is never written to disk here.
    IndexSavedFile(index, tree.path("VANTO/A2.VDF"), plain, suggestion);
    EXPECT_EQ(NextFreeFileNumber(index), 3);
}

TEST_F(RecordTree, QuickFileFindIgnoresCase) {
    tree.file("VANTO/D1/112.vdf");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    // The name may be given with or without its extension, and the path comes back in the case
    // found on disk.
    EXPECT_EQ(FindRecordFile(index, "112"), tree.path("VANTO/D1/112.vdf"));
    EXPECT_EQ(FindRecordFile(index, "112.VDF"), tree.path("VANTO/D1/112.vdf"));
    EXPECT_FALSE(FindRecordFile(index, "113"));
    EXPECT_FALSE(FindRecordFile(RecordIndex(), "112"));
}

TEST_F(RecordTree, FilesReportMarksNonNumericFilesFirst) {
    tree.file("VANTO/D1/1.VDF");
    tree.file("VANTO/D1/1.DID");
    tree.file("VANTO/D1/1.vcf");
    tree.file("VANTO/smith.VDF");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    ASSERT_TRUE(writeFilesReport(index, tree.path("VANTO")));
    const std::string report = tree.read("VANTO/vfiles.txt");
    const std::size_t firstLineEnd = report.find("\r\n");
    ASSERT_NE(firstLineEnd, std::string::npos);
    const std::string first = report.substr(0, firstLineEnd);
    const std::string second =
        report.substr(firstLineEnd + 2, report.find("\r\n", firstLineEnd + 2) - firstLineEnd - 2);
    EXPECT_EQ(first.substr(0, 2), "* ");
    EXPECT_NE(first.find("\t" + tree.path("VANTO/smith.VDF") + " "), std::string::npos);
    EXPECT_NE(second.find(tree.path("VANTO/D1/1.VDF") + " .DID .VCF "), std::string::npos) << second;
    EXPECT_EQ(second.find("* "), std::string::npos);
}

TEST_F(RecordTree, RenamingMovesARecordWithItsCompanions) {
    tree.file("VANTO/D1/1.VDF");
    tree.file("VANTO/NAME.VDF", "record");
    tree.file("VANTO/NAME.DID", "days");
    tree.file("VANTO/NAME.SDF", "significance");
    tree.file("VANTO/A7.VDF", "lettered");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    // Numbers are given in index order: 1 is taken, so NAME becomes 2 and A7 becomes 3. Companions
    // share their record's stem and must move with it, or they would no longer be found beside it.
    RenameOutcome outcome = renameNonNumericFiles(index, settings());
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // Counts records only; the two companions of NAME are not included.
    EXPECT_EQ(outcome.recordsRenamed, 2);
    // NAME came first in the index; A7 counts as non-numeric now that the
    // system letter no longer stands for a zero.
    EXPECT_EQ(tree.read("VANTO/D1/2.VDF"), "record");
    EXPECT_EQ(tree.read("VANTO/D1/2.DID"), "days");
    EXPECT_EQ(tree.read("VANTO/D1/2.SDF"), "significance");
    EXPECT_EQ(tree.read("VANTO/D1/3.VDF"), "lettered");
    EXPECT_FALSE(tree.exists("VANTO/NAME.VDF"));
    const std::string log = tree.read("VANTO/renamed.txt");
    // The log marks a record's move with -> and a companion's with =>.
    EXPECT_NE(log.find(tree.path("VANTO/NAME.VDF") + " -> " + tree.path("VANTO/D1/2.VDF") + "\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(tree.path("VANTO/NAME.DID") + " => " + tree.path("VANTO/D1/2.DID") + "\r\n"),
              std::string::npos);
    EXPECT_NE(log.find(tree.path("VANTO/NAME.SDF") + " => " + tree.path("VANTO/D1/2.SDF") + "\r\n"),
              std::string::npos);
    EXPECT_NE(log.find(tree.path("VANTO/A7.VDF") + " -> " + tree.path("VANTO/D1/3.VDF") + "\r\n"),
              std::string::npos);
    // The run keeps the index in step with the disk, so 4 is free without a new build.
    EXPECT_EQ(NextFreeFileNumber(index), 4);
}

TEST_F(RecordTree, RenamingNeverOverwritesAndStopsAtTheFirstClash) {
    tree.file("VANTO/D1/1.VDF");
    // NAME would become 2, and its companion 2.DID differs from this file only in case, which
    // already counts as a clash.
    tree.file("VANTO/D1/2.did", "someone else's days");  // not indexed, but in the way
    tree.file("VANTO/NAME.VDF", "record");
    tree.file("VANTO/NAME.DID", "days");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    RenameOutcome outcome = renameNonNumericFiles(index, settings());
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("already exists"), std::string::npos) << outcome.error;
    // The record itself has no clash, yet it must stay too: moving it alone would part it from its
    // companion.
    EXPECT_EQ(tree.read("VANTO/NAME.VDF"), "record");
    EXPECT_EQ(tree.read("VANTO/NAME.DID"), "days");
    EXPECT_EQ(tree.read("VANTO/D1/2.did"), "someone else's days");
    EXPECT_FALSE(tree.exists("VANTO/D1/2.VDF"));
}

TEST_F(RecordTree, RenamingOpensANewDirectoryWhenTheLastIsFull) {
    // With D1 full, the run makes D2 itself; it takes no prompter and so asks nothing.
    fillDirectory("D1", 1, 40);
    tree.file("VANTO/NAME.VDF", "record");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    RenameOutcome outcome = renameNonNumericFiles(index, settings());
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(tree.read("VANTO/D2/41.VDF"), "record");
}

TEST_F(RecordTree, RenamingAppendsToTheLog) {
    tree.file("VANTO/D1/1.VDF");
    tree.file("VANTO/renamed.txt", "an earlier run's move\r\n");
    tree.file("VANTO/NAME.VDF", "record");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    ASSERT_TRUE(renameNonNumericFiles(index, settings()));
    EXPECT_EQ(tree.read("VANTO/renamed.txt"), "an earlier run's move\r\n" + tree.path("VANTO/NAME.VDF") +
                                                  " -> " + tree.path("VANTO/D1/2.VDF") + "\r\n");
    // A journal left behind would make the next run treat this one as interrupted.
    EXPECT_FALSE(tree.exists("VANTO/renamed.jnl"));
}

// A run cut short leaves the journal of the record it was moving; the next
// run finishes that record, or undoes it, before it goes on.
TEST_F(RecordTree, InterruptedRenamingIsFinishedOrUndone) {
    // Each case rebuilds the disk as it stood at one point of the move: which files already had
    // their new names, whether the journal was marked done, and what the log must hold after
    // recovery.
    struct Case {
        const char* name;
        std::vector<std::string> movedBefore;  // of NAME.VDF, NAME.DID
        bool done;
        bool companionTargetMissing;  // the companion cannot be moved: undo
        std::string expectedLog;
    };
    const std::string record = tree.path("VANTO/NAME.VDF") + " -> " + tree.path("VANTO/D1/2.VDF") + "\r\n";
    const std::string days = tree.path("VANTO/NAME.DID") + " => " + tree.path("VANTO/D1/2.DID") + "\r\n";
    const Case cases[] = {
        {"nothing moved yet", {}, false, false, record + days},
        {"record moved, companion not", {"VDF"}, false, false, record + days},
        {"all moved, not logged", {"VDF", "DID"}, true, false, record + days},
        {"all moved and half logged", {"VDF", "DID"}, true, false, record + days},
        {"companion cannot follow", {"VDF"}, false, true, ""},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, since leftover targets would change the outcome.
        std::filesystem::remove_all(tree.path("VANTO"));
        tree.file("VANTO/D1/1.VDF");
        // The directory "gone" does not exist, so the companion cannot be moved there and recovery
        // has to turn back.
        const std::string didTarget =
            c.companionTargetMissing ? tree.path("VANTO/gone/2.DID") : tree.path("VANTO/D1/2.DID");
        // A journal line is the old path, a tab and the new path, record first. A final "done"
        // line says that the moves are complete and only the logging may be outstanding.
        std::string journal = tree.path("VANTO/NAME.VDF") + "\t" + tree.path("VANTO/D1/2.VDF") + "\r\n" +
                              tree.path("VANTO/NAME.DID") + "\t" + didTarget + "\r\n";
        if (c.done) {
            journal += "done\r\n";
        }
        tree.file("VANTO/renamed.jnl", journal);
        const bool recordMoved =
            std::find(c.movedBefore.begin(), c.movedBefore.end(), "VDF") != c.movedBefore.end();
        const bool daysMoved =
            std::find(c.movedBefore.begin(), c.movedBefore.end(), "DID") != c.movedBefore.end();
        tree.file(recordMoved ? "VANTO/D1/2.VDF" : "VANTO/NAME.VDF", "record");
        tree.file(daysMoved ? "VANTO/D1/2.DID" : "VANTO/NAME.DID", "days");
        // The log already holds the record's line. Recovery must add just the companion's, so the
        // expected text has no line twice.
        if (std::string(c.name) == "all moved and half logged") {
            tree.file("VANTO/renamed.txt", record);
        }

        const RenameRecovery recovery = finishInterruptedRename(tree.path("VANTO"));
        EXPECT_TRUE(recovery.ok) << c.name;
        EXPECT_TRUE(recovery.interrupted) << c.name;
        EXPECT_FALSE(tree.exists("VANTO/renamed.jnl")) << c.name;
        const bool undone = c.companionTargetMissing;
        // Undone means that both files are back under the old name, including the record that had
        // already moved; finished means that both are under the new one.
        EXPECT_EQ(tree.exists("VANTO/NAME.VDF"), undone) << c.name;
        EXPECT_EQ(tree.exists("VANTO/NAME.DID"), undone) << c.name;
        EXPECT_EQ(tree.exists("VANTO/D1/2.VDF"), !undone) << c.name;
        EXPECT_EQ(tree.exists("VANTO/D1/2.DID"), !undone) << c.name;
        // An undone move leaves no log entry; a log that does not exist is compared as empty text.
        EXPECT_EQ(tree.exists("VANTO/renamed.txt") ? tree.read("VANTO/renamed.txt") : "", c.expectedLog)
            << c.name;
        EXPECT_NE(recovery.message.find(undone ? "was undone" : "was finished"), std::string::npos)
            << recovery.message;
    }

    // A run finds the journal itself and then renames on from the new state.
    std::filesystem::remove_all(tree.path("VANTO"));
    // The record already has its new name and its companion does not. The run must first bring
    // NAME.DID over to 2.DID, and only then give OTHER the next free number, 3.
    tree.file("VANTO/D1/1.VDF");
    tree.file("VANTO/D1/2.VDF", "record");
    tree.file("VANTO/NAME.DID", "days");
    tree.file("VANTO/OTHER.VDF", "other");
    tree.file("VANTO/renamed.jnl", tree.path("VANTO/NAME.VDF") + "\t" + tree.path("VANTO/D1/2.VDF") + "\r\n" +
                                       tree.path("VANTO/NAME.DID") + "\t" + tree.path("VANTO/D1/2.DID") +
                                       "\r\n");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    RenameOutcome outcome = renameNonNumericFiles(index, settings());
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(tree.read("VANTO/D1/2.DID"), "days");
    EXPECT_EQ(tree.read("VANTO/D1/3.VDF"), "other");
}

// The disk fills after the first record: the second keeps its name and the
// run says what it moved.
TEST_F(RecordTree, FullDiskStopsBetweenRecords) {
    // Passes writes through until the allowance is used up, then fails each further one with
    // ENOSPC, as a full disk would.
    class FillingFileSystem : public SystemFileSystem {
    public:
        int writesLeft = 0;
        ssize_t write(int fd, const void* data, std::size_t size) override {
            if (writesLeft-- <= 0) {
                errno = ENOSPC;
                return -1;
            }
            return SystemFileSystem::write(fd, data, size);
        }
    };
    tree.file("VANTO/D1/1.VDF");
    tree.file("VANTO/AAA.VDF", "first");
    tree.file("VANTO/AAA.DID", "first days");
    tree.file("VANTO/BBB.VDF", "second");
    BuildRecordIndex(index, tree.path("VANTO"), "A");
    FillingFileSystem system;
    system.writesLeft = 3;  // the empty log takes none: the first journal, its done mark, the log
    // The fourth write is the journal for BBB. It comes before any of that record's files move, so
    // its failure leaves BBB untouched while AAA stays moved and logged.
    RenameOutcome outcome = renameNonNumericFiles(index, settings(), system);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.recordsRenamed, 1);
    EXPECT_NE(outcome.error.find("unable to write " + tree.path("VANTO/renamed.jnl")), std::string::npos)
        << outcome.error;
    EXPECT_NE(outcome.error.find("No space left on device"), std::string::npos) << outcome.error;
    EXPECT_EQ(tree.read("VANTO/D1/2.VDF"), "first");
    EXPECT_EQ(tree.read("VANTO/D1/2.DID"), "first days");
    EXPECT_EQ(tree.read("VANTO/BBB.VDF"), "second");
    // The outcome carries the same log text as the file, so the caller can show what was moved
    // even though the run failed.
    EXPECT_EQ(outcome.log, tree.read("VANTO/renamed.txt"));
}

TEST_F(RecordTree, TaggedListMarksAndLeavesOutBadHeaders) {
    tree.file("VANTO/1.VDF", testing::recordFile("HPX 1", "Jane Doe"));
    tree.file("VANTO/1.DID");
    tree.file("VANTO/1.vd1");
    tree.file("VANTO/2.VDF", "not a record\r\n");
    tree.file("VANTO/D1/3.VDF", testing::recordFile("HPX 3", "John Roe"));
    TaggedList list;
    list.build(true, tree.path("VANTO"));
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(taggedLine(list.entries()[0]),
              "07/03/1994 to 02/05/1994 I,_,_,M\t1.VDF, Id = HPX 1, Name = Jane Doe");
    EXPECT_EQ(list.entries()[1].path, tree.path("VANTO/D1/3.VDF"));
    TaggedCounts counts = countTagged(list);
    EXPECT_EQ(counts.files, 2);
    // Record 3 has no companions, so both of these counts come from record 1 alone.
    EXPECT_EQ(counts.interpretations, 1);
    EXPECT_EQ(counts.corrected, 1);
    ASSERT_TRUE(FindTaggedEntry(list, "3"));
    EXPECT_EQ(FindTaggedEntry(list, "3")->patientName, "John Roe");
    // A file left out for its header cannot be found by number either, although it is on disk.
    EXPECT_FALSE(FindTaggedEntry(list, "2"));
}

}  // namespace
}  // namespace vanto
