#include "platform/AtomicFile.h"
#include "platform/StreamingAtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "../support/FailingFileSystem.h"
#include "../support/TempDirectory.h"

namespace vanto {
namespace {

using testing::entriesOf;
using testing::FailingFileSystem;
using testing::readBytes;
using testing::TempDirectory;
using testing::writeBytes;
using Names = std::vector<std::string>;

TEST(AtomicFile, ReplacesTheContentsAndKeepsThePermissions) {
    TempDirectory dir;
    const std::string path = dir / "1.VDF";
    writeBytes(path, "old contents that are longer");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    AtomicFile file(path);
    file.writeLine("line one");
    file.write("tail");
    WriteResult result = file.commit();
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(readBytes(path), "line one\r\ntail");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(dir.path()), Names{"1.VDF"}) << "no temporary file left behind";
}

// A killed save leaves its hidden temporary file; the next save of the same
// target clears those no live writer holds.
TEST(AtomicFile, StaleTemporaryFilesOfTheTargetGoWhenItIsNextWritten) {
    for (const bool streaming : {false, true}) {
        TempDirectory dir;
        auto make = [&](const std::string& name, bool old) {
            writeBytes(dir / name, "left over");
            if (old) {
                const struct timespec times[2] = {{std::time(nullptr) - 3600, 0},
                                                  {std::time(nullptr) - 3600, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
            }
        };
        make(".1.VDF.abc123", true);   // stale
        make(".1.VDF.def456", false);  // a write going on just now
        make(".1.VDF.ghi789", true);   // old, but held by a live writer
        make(".2.VDF.jkl012", true);   // another target's
        make("1.VDF.abc123", true);    // not one of ours
        const int held = ::open((dir / ".1.VDF.ghi789").c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        holdTemporaryFile(held);
        if (streaming) {
            StreamingAtomicFile file(dir / "1.VDF");
            ASSERT_TRUE(file.open());
            file.stream() << "record";
            ASSERT_TRUE(file.commit());
        } else {
            ASSERT_TRUE(writeFileAtomically(dir / "1.VDF", "record"));
        }
        ::close(held);
        EXPECT_EQ(entriesOf(dir.path()),
                  (Names{".1.VDF.def456", ".1.VDF.ghi789", ".2.VDF.jkl012", "1.VDF", "1.VDF.abc123"}))
            << streaming;
    }
}

TEST(AtomicFile, CreatesANewFile) {
    TempDirectory dir;
    ASSERT_TRUE(writeFileAtomically(dir / "new.txt", ""));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "new.txt"));
    EXPECT_EQ(readBytes(dir / "new.txt"), "");
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
    TempDirectory dir;
    writeBytes(dir / "real.ini", "old");
    ASSERT_EQ(::symlink("real.ini", (dir / "link.ini").c_str()), 0);
    ASSERT_TRUE(writeFileAtomically(dir / "link.ini", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(readBytes(dir / "real.ini"), "new");
}

// Failures root cannot bypass either: each leaves what was there and says why.
TEST(AtomicFile, FailureLeavesTheOldStateAndIsReported) {
    TempDirectory dir;
    writeBytes(dir / "plain", "precious");
    ASSERT_TRUE(std::filesystem::create_directory(dir / "folder"));
    writeBytes(dir / "folder/inside", "kept");

    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"directory missing", dir / "missing/1.VDF"},
        {"a path component is a file", dir / "plain/1.VDF"},
        {"the target is a directory", dir / "folder"},
        {"no name", ""},
    };
    for (const Case& c : cases) {
        WriteResult result = writeFileAtomically(c.path, "new contents");
        EXPECT_FALSE(result) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
    }
    EXPECT_EQ(readBytes(dir / "plain"), "precious");
    EXPECT_EQ(entriesOf(dir.path()), (Names{"folder", "plain"}));
    EXPECT_EQ(entriesOf(dir / "folder"), Names{"inside"});
    EXPECT_EQ(readBytes(dir / "folder/inside"), "kept");
}

// Failures of the disk itself, at each step of the save: the old contents
// stay, no temporary file is left, and the error names the step and cause.
TEST(AtomicFile, EachFailingStepKeepsTheOldFileAndIsReported) {
    using Call = FailingFileSystem::Call;
    struct Case {
        Call call;
        int error;
        const char* message;
    };
    const Case cases[] = {
        {Call::CreateUnique, EACCES, "cannot create a temporary file for "},
        {Call::SetMode, EPERM, "cannot set the permissions of "},
        {Call::Write, ENOSPC, "cannot write "},
        {Call::Sync, EIO, "cannot flush "},
        {Call::Close, EDQUOT, "cannot close "},
        {Call::Rename, EXDEV, "cannot replace "},
    };
    for (const Case& c : cases) {
        TempDirectory dir;
        writeBytes(dir / "1.VDF", "precious");
        FailingFileSystem disk(c.call, c.error);
        AtomicFile file(dir / "1.VDF", disk);
        file.write("new contents");
        const WriteResult result = file.commit();
        EXPECT_FALSE(result) << c.message;
        EXPECT_EQ(result.error, c.message + (dir / "1.VDF") + ": " + std::strerror(c.error));
        EXPECT_EQ(readBytes(dir / "1.VDF"), "precious") << c.message;
        EXPECT_EQ(entriesOf(dir.path()), Names{"1.VDF"}) << c.message;
    }
}

TEST(AtomicFile, ShortAndInterruptedWritesStillWriteEverything) {
    TempDirectory dir;
    const std::string contents = "a record of some length\r\nwritten a few bytes at a time\r\n";
    FailingFileSystem disk;
    disk.writeLimit = 3;
    disk.interruptedWrites = 2;
    ASSERT_TRUE(writeFileAtomically(dir / "1.VDF", contents, disk));
    EXPECT_EQ(readBytes(dir / "1.VDF"), contents);
    EXPECT_EQ(disk.writeCalls, 2 + static_cast<int>((contents.size() + 2) / 3));
}

TEST(AtomicFile, AWriteThatMakesNoProgressFailsInsteadOfLooping) {
    TempDirectory dir;
    writeBytes(dir / "1.VDF", "precious");
    FailingFileSystem disk;
    disk.stalledWrites = true;
    const WriteResult result = writeFileAtomically(dir / "1.VDF", "new", disk);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error.rfind("cannot write ", 0), 0u) << result.error;
    EXPECT_EQ(disk.writeCalls, 1);
    EXPECT_EQ(readBytes(dir / "1.VDF"), "precious");
    EXPECT_EQ(entriesOf(dir.path()), Names{"1.VDF"});
}

// Once the new contents are in place, a directory that cannot be synced is
// no reason to call the save failed.
TEST(AtomicFile, ADirectoryThatCannotBeSyncedIsNoFailure) {
    TempDirectory dir;
    FailingFileSystem disk(FailingFileSystem::Call::OpenDirectory);
    ASSERT_TRUE(writeFileAtomically(dir / "1.VDF", "new", disk));
    EXPECT_EQ(readBytes(dir / "1.VDF"), "new");
}

}  // namespace
}  // namespace vanto

namespace vanto {
namespace {

// The streamed variant, for outputs too long to hold: written in pieces
// larger and smaller than its buffer, it fails at each step as the whole
// write does.
TEST(StreamingAtomicFile, WritesInPiecesAndEachFailingStepKeepsTheOldFile) {
    using testing::FailingFileSystem;
    using Call = FailingFileSystem::Call;
    const std::string piece(100000, 'x');
    {
        testing::TempDirectory dir;
        FailingFileSystem disk;
        disk.writeLimit = 4096;
        StreamingAtomicFile file(dir / "out.tsv", disk);
        ASSERT_TRUE(file.open());
        file.stream() << "head\r\n" << piece << piece;
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(testing::readBytes(dir / "out.tsv"), "head\r\n" + piece + piece);
        EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"out.tsv"});
    }
    for (const auto& [call, message] :
         {std::pair{Call::CreateUnique, "cannot create a temporary file for "},
          std::pair{Call::SetMode, "cannot set the permissions of "}, std::pair{Call::Write, "cannot write "},
          std::pair{Call::Sync, "cannot flush "}, std::pair{Call::Close, "cannot close "},
          std::pair{Call::Rename, "cannot replace "}}) {
        testing::TempDirectory dir;
        testing::writeBytes(dir / "out.tsv", "precious");
        {
            FailingFileSystem disk(call, ENOSPC);
            StreamingAtomicFile file(dir / "out.tsv", disk);
            WriteResult result = file.open();
            if (result) {
                file.stream() << piece;
                result = file.commit();
            }
            EXPECT_EQ(result.error, message + (dir / "out.tsv") + ": " + std::strerror(ENOSPC));
        }
        EXPECT_EQ(testing::readBytes(dir / "out.tsv"), "precious") << message;
        EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"out.tsv"}) << message;
    }
}

}  // namespace
}  // namespace vanto
