#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../support/TempDirectory.h"

namespace vanto {
namespace {

using testing::entriesOf;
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

}  // namespace
}  // namespace vanto
