#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempDirectory.h"

namespace vanto {
namespace {

using testing::readBytes;
using testing::TempDirectory;
using testing::writeBytes;

using Names = std::vector<std::string>;

TEST(Files, FindsNamesWithoutRegardToCaseExactMatchFirst) {
    TempDirectory dir;
    for (const char* name : {"112.vdf", "112.Did", "A.VDF", "a.vdf", "b.VDF"}) {
        writeBytes(dir / name, name);
    }
    struct Case {
        const char* asked;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"112.VDF", "112.vdf"}, {"112.did", "112.Did"},        {"A.VDF", "A.VDF"}, {"a.vdf", "a.vdf"},
        {"a.Vdf", "A.VDF"},  // no exact match: the first in byte order, whatever the directory order
        {"B.vdf", "b.VDF"},     {"missing.vdf", std::nullopt}, {"", std::nullopt},
    };
    // The same answers from a listing kept for the thread as from the directory.
    for (bool cached : {false, true}) {
        std::optional<files::DirectoryListingCache> cache;
        if (cached) {
            cache.emplace();
        }
        for (const Case& c : cases) {
            std::optional<std::string> expected;
            if (c.found) {
                expected = dir / *c.found;
            }
            EXPECT_EQ(files::findInDirectory(dir.path(), c.asked), expected) << c.asked << cached;
            if (*c.asked != '\0') {
                EXPECT_EQ(files::findExisting(dir / c.asked), expected) << c.asked << cached;
            }
        }
        EXPECT_EQ(files::findInDirectory(dir / "nosuchdir", "a.vdf"), std::nullopt);
    }
}

TEST(Files, AListingKeptForTheThreadMissesOnlyNamesThatChangedCaseSinceAndEndsWithItsScope) {
    TempDirectory dir;
    writeBytes(dir / "1.VDF", "x");
    {
        files::DirectoryListingCache cache;
        EXPECT_EQ(files::findInDirectory(dir.path(), "1.did"), std::nullopt);
        writeBytes(dir / "1.Did", "x");
        EXPECT_EQ(files::findInDirectory(dir.path(), "1.did"), std::nullopt);  // listed before it came
        EXPECT_EQ(files::findInDirectory(dir.path(), "1.Did"),
                  dir / "1.Did");  // an exact name is always seen
        std::string other;
        std::thread([&] { other = files::findInDirectory(dir.path(), "1.did").value_or(""); }).join();
        EXPECT_EQ(other, dir / "1.Did");  // other threads do not share it
    }
    EXPECT_EQ(files::findInDirectory(dir.path(), "1.did"), dir / "1.Did");
}

// Each damaged file keeps its own name beside the next; none is replaced.
TEST(Files, DamagedFilesAreKeptBesideEachOther) {
    TempDirectory dir;
    const std::string path = dir / "1.CFF";
    writeBytes(path, "first");
    EXPECT_EQ(files::keepAsDamaged(path), path + ".damaged");
    writeBytes(path, "second");
    EXPECT_EQ(files::keepAsDamaged(path), path + ".damaged2");
    EXPECT_EQ(readBytes(path + ".damaged"), "first");
    EXPECT_EQ(readBytes(path + ".damaged2"), "second");
    EXPECT_FALSE(files::keepAsDamaged(path));  // gone already
}

TEST(Files, ListsByDosPatternWithoutRegardToCase) {
    TempDirectory dir;
    for (const char* name : {"1.VDF", "2.vdf", "10.Vdf", "a.b.VDF", "x.VDFX", "README", "notes.txt"}) {
        writeBytes(dir / name, "");
    }
    ASSERT_TRUE(files::makeDirectory(dir / "sub.VDF"));
    struct Case {
        const char* pattern;
        Names expected;
    };
    const Case cases[] = {
        {"*.VDF", {"1.VDF", "10.Vdf", "2.vdf", "a.b.VDF"}},
        {"*.vdf", {"1.VDF", "10.Vdf", "2.vdf", "a.b.VDF"}},
        {"*.*", {"1.VDF", "10.Vdf", "2.vdf", "README", "a.b.VDF", "notes.txt", "x.VDFX"}},
        {"*", {"1.VDF", "10.Vdf", "2.vdf", "README", "a.b.VDF", "notes.txt", "x.VDFX"}},
        {"?.vdf", {"1.VDF", "2.vdf"}},
        {"1*.VDF", {"1.VDF", "10.Vdf"}},
        {"*.", {"README"}},
        {"readme", {"README"}},
        {"*.TXT", {"notes.txt"}},
        {"*.VDF?", {"x.VDFX"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::list(dir.path(), c.pattern), c.expected) << c.pattern;
    }
    EXPECT_EQ(files::listDirectories(dir.path(), "*.vdf"), Names{"sub.VDF"});
    EXPECT_TRUE(files::list(dir / "nosuchdir", "*.*").empty());
}

TEST(Files, PatternMatchingNeverBacktracksWithoutEnd) {
    const std::string name(5000, 'a');
    EXPECT_FALSE(files::matchesPattern(name, "*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(files::matchesPattern(name + "b", "*a*a*a*a*a*a*a*a*a*a*B"));
}

TEST(Files, RenameNeverReplacesAnExistingTarget) {
    TempDirectory dir;
    writeBytes(dir / "1.VDF", "first");
    writeBytes(dir / "2.VDF", "second");
    EXPECT_FALSE(files::renameNoReplace(dir / "1.VDF", dir / "2.VDF"));
    EXPECT_EQ(readBytes(dir / "1.VDF"), "first");
    EXPECT_EQ(readBytes(dir / "2.VDF"), "second");

    EXPECT_TRUE(files::renameNoReplace(dir / "1.VDF", dir / "3.VDF"));
    EXPECT_FALSE(files::exists(dir / "1.VDF"));
    EXPECT_EQ(readBytes(dir / "3.VDF"), "first");
    EXPECT_FALSE(files::renameNoReplace(dir / "1.VDF", dir / "4.VDF"));
}

TEST(Files, ModificationTimeIsLocalDateAndTime) {
    TempDirectory dir;
    const std::string path = dir / "1.VDF";
    writeBytes(path, "x");
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 7;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    std::optional<files::FileStamp> stamp = files::modificationTime(path);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->year, 2024);
    EXPECT_EQ(stamp->month, 3);
    EXPECT_EQ(stamp->day, 5);
    EXPECT_EQ(stamp->hour, 14);
    EXPECT_EQ(stamp->minute, 7);
    EXPECT_EQ(stamp->second, 9);
    EXPECT_FALSE(files::modificationTime(dir / "missing"));
}

TEST(Files, MakesDirectoriesWithTheirParents) {
    TempDirectory dir;
    EXPECT_TRUE(files::makeDirectory(dir / "a/b/c"));
    EXPECT_TRUE(files::isDirectory(dir / "a/b/c"));
    EXPECT_TRUE(files::makeDirectory(dir / "a/b/c"));  // already there
    writeBytes(dir / "file", "");
    EXPECT_FALSE(files::makeDirectory(dir / "file/sub"));
    EXPECT_FALSE(files::makeDirectory(dir / "file"));
    EXPECT_TRUE(files::exists(dir / "file"));
    EXPECT_FALSE(files::isDirectory(dir / "file"));
    EXPECT_FALSE(files::exists(""));
}

TEST(Files, PathParts) {
    EXPECT_EQ(files::join("dir", "1.VDF"), "dir/1.VDF");
    EXPECT_EQ(files::join("dir/", "1.VDF"), "dir/1.VDF");
    EXPECT_EQ(files::join("", "1.VDF"), "1.VDF");
    EXPECT_EQ(files::directoryOf("/a/b/1.VDF"), "/a/b");
    EXPECT_EQ(files::directoryOf("/1.VDF"), "/");
    EXPECT_EQ(files::directoryOf("1.VDF"), "");
    EXPECT_EQ(files::baseNameOf("/a.b/112.vdf"), "112");
    EXPECT_EQ(files::extensionOf("/a.b/112"), "");
    EXPECT_EQ(files::replaceExtension("/a.b/112.vdf", "DID"), "/a.b/112.DID");
    EXPECT_EQ(files::replaceExtension("/a.b/112", ".SDF"), "/a.b/112.SDF");
    EXPECT_EQ(files::replaceExtension("/a.b/112.tar.gz", ""), "/a.b/112.tar");
    EXPECT_EQ(files::fileNameOf("/a/b/"), "");
    EXPECT_EQ(files::extensionOf("rec/1.VD1"), "VD1");
    EXPECT_EQ(files::extensionOf("1."), "");
    // A hidden file's leading dot starts no extension.
    EXPECT_EQ(files::extensionOf("/home/u/.vanto"), "");
    EXPECT_EQ(files::baseNameOf("/home/u/.vanto"), ".vanto");
    EXPECT_EQ(files::extensionOf("/home/u/.vanto.ini"), "ini");
    // A name never leaves the directory it is joined to.
    EXPECT_EQ(files::join("dir", "/etc/passwd"), "dir/etc/passwd");
}

TEST(Files, ReadsWholeFilesButNoDirectories) {
    TempDirectory dir;
    const std::string large(200000, 'x');
    writeBytes(dir / "large", large + "\r\nend");
    EXPECT_EQ(files::readFile(dir / "large"), large + "\r\nend");
    writeBytes(dir / "empty", "");
    EXPECT_EQ(files::readFile(dir / "empty"), "");
    EXPECT_EQ(files::readFile(dir.path()), std::nullopt);
    EXPECT_EQ(files::readFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(files::readFile(""), std::nullopt);
}

// Only regular files are read; a pipe in a file's place is refused at once
// instead of waiting for a writer that never comes.
TEST(Files, ReadsOnlyRegularFilesAndSaysWhy) {
    TempDirectory dir;
    writeBytes(dir / "record", "text");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
    struct Case {
        std::string path;
        bool ok;
        std::string error;
    };
    const std::vector<Case> cases = {
        {dir / "record", true, ""},
        {dir / "pipe", false, dir / "pipe" + ": not a regular file"},
        {"/dev/zero", false, "/dev/zero: not a regular file"},
        {dir.path(), false, "Unable to open " + dir.path() + ": Is a directory"},
        {dir / "missing", false, "Unable to open " + dir / "missing" + ": No such file or directory"},
        {dir / "loop", false, "Unable to open " + dir / "loop" + ": Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        const files::ReadResult read = files::readRegularFile(c.path);
        EXPECT_EQ(static_cast<bool>(read), c.ok) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
        EXPECT_EQ(files::notRegularFileError(c.path).has_value(),
                  c.error.find("not a regular") != std::string::npos)
            << c.path;
    }
    EXPECT_EQ(files::readRegularFile(dir / "record").contents, "text");
}

TEST(Files, SameFileUnderAnyName) {
    TempDirectory dir;
    writeBytes(dir / "a", "x");
    writeBytes(dir / "b", "x");
    ASSERT_EQ(::link((dir / "a").c_str(), (dir / "hard").c_str()), 0);
    EXPECT_TRUE(files::sameFile(dir / "a", dir.path() + "/./a"));
    EXPECT_TRUE(files::sameFile(dir / "a", dir / "hard"));
    EXPECT_FALSE(files::sameFile(dir / "a", dir / "b"));
    EXPECT_FALSE(files::sameFile(dir / "a", dir / "missing"));
}

}  // namespace
}  // namespace vanto
