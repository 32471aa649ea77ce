/*
 * Runs Profile against real files in a fresh temporary directory and checks both the values it
 * returns and the exact bytes it leaves on disk. Most tests take one path: writeBytes lays down a
 * file, a Profile is built on its path and read or edited, and readBytes fetches the result for
 * comparison. The later tests put obstacles in the way, such as a file without read permission, a
 * directory or a fifo, and expect a refusal or a problem text instead of a change. The last test
 * depends on environment variables, which ScopedEnvironment sets and puts back.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "../support/TempDirectory.h"

namespace vanto {
namespace {

using testing::readBytes;
using testing::TempDirectory;
using testing::writeBytes;

// Reads the bytes unconverted, so the CR LF line ends of the fixture reach the comparisons intact.
std::string fixture() {
    return readBytes(std::string(VANTO_FIXTURES_DIR) + "/platform/vanto.ini");
}

TEST(Profile, RewritingOneKeyKeepsEveryOtherByteOfTheFile) {
    TempDirectory dir;
    const std::string path = dir / "vanto.ini";
    const std::string original = fixture();
    writeBytes(path, original);

    Profile profile(path);
    EXPECT_EQ(profile.readString("VANTO", "Installed"), "/home/doctor/VANTO");
    EXPECT_EQ(profile.readString("windows", "run"), "clock.exe");
    ASSERT_TRUE(profile.writeString("vanto", "installed", "/srv/VANTO"));

    // The expected file is the original with one line exchanged. The key keeps the file's
    // spelling, and the new line keeps CR LF. If the fixture ever lost this line, find would
    // return npos and replace would throw, so the test cannot pass by accident.
    std::string expected = original;
    const std::string line = "installed=/home/doctor/VANTO\r\n";
    expected.replace(expected.find(line), line.size(), "installed=/srv/VANTO\r\n");
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(profile.readString("Vanto", "INSTALLED"), "/srv/VANTO");
    // A key that bears the name of the edited section, but sits in another section, must not be
    // touched or mixed up with it.
    EXPECT_EQ(profile.readString("Desktop", "vanto"), "not this one");
}

TEST(Profile, MissingAndEmptyKeysReadAlike) {
    TempDirectory dir;
    writeBytes(dir / "vanto.ini", fixture());
    Profile profile(dir / "vanto.ini");
    EXPECT_EQ(profile.readString("vanto", "UserName", "none"), "none");  // present, empty
    EXPECT_EQ(profile.readString("vanto", "DAFileName", "none"), "none");
    EXPECT_EQ(profile.readString("nosuch", "UserName", "none"), "none");
    // With no default argument the fallback is the empty string, so an absent and an empty value
    // cannot be told apart here.
    EXPECT_EQ(profile.readString("windows", "load"), "");
}

TEST(Profile, ReadsIntegersFromTheStartOfTheValue) {
    TempDirectory dir;
    writeBytes(dir / "vanto.ini",
               "[n]\nplain=42\nsigned=-7\nplus=+3\ntrailing=12abc\nword=abc\nempty=\nsign=-\n"
               "max=2147483647\nmin=-2147483648\nover=2147483648\nhuge=99999999999999999999\n");
    Profile profile(dir / "vanto.ini");
    // 99 is the default passed below, so it marks every value that yields no number. Digits are
    // read up to the first other character (12abc gives 12), while a lone sign or a word gives the
    // default. 2147483648 is one more than an int holds and also gives the default, neither
    // wrapped nor clamped. The minimum is spelled as a subtraction because 2147483648 is not an
    // int literal that could be negated.
    const std::pair<const char*, int> cases[] = {
        {"plain", 42}, {"signed", -7}, {"plus", 3},     {"trailing", 12},    {"word", 99},
        {"empty", 99}, {"sign", 99},   {"missing", 99}, {"max", 2147483647}, {"min", -2147483647 - 1},
        {"over", 99},  {"huge", 99},
    };
    for (const auto& [key, expected] : cases) {
        // The file says [n] and the lookup says N, so each row also relies on section names
        // ignoring case.
        EXPECT_EQ(profile.readInt("N", key, 99), expected) << key;
    }
}

TEST(Profile, MissingFileReadsEmptyAndIsCreatedWithItsDirectoryOnFirstWrite) {
    TempDirectory dir;
    const std::string path = dir / "config/vanto/vanto.ini";
    Profile profile(path);
    EXPECT_EQ(profile.readString("vanto", "installed", "fallback"), "fallback");
    EXPECT_TRUE(profile.keys("vanto").empty());
    EXPECT_TRUE(profile.removeKey("vanto", "installed"));  // nothing to remove is no failure
    // Neither the reads nor the removal above may create anything; even the parent directory
    // appears only with the first write.
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));

    ASSERT_TRUE(profile.writeString("vanto", "installed", "/home/doctor/VANTO"));
    ASSERT_TRUE(profile.writeString("vanto", "BaseLetter", "A"));
    // The first write creates the section and the second adds to it rather than starting another
    // [vanto]. A file made from nothing gets CR LF line ends.
    EXPECT_EQ(readBytes(path), "[vanto]\r\ninstalled=/home/doctor/VANTO\r\nBaseLetter=A\r\n");
    EXPECT_EQ(profile.keys("VANTO"), (std::vector<std::string>{"installed", "BaseLetter"}));
}

TEST(Profile, RemovesKeysAndSectionsInTheFile) {
    TempDirectory dir;
    const std::string path = dir / "vanto.ini";
    writeBytes(path, "[a]\r\nk=1\r\nj=2\r\n[b]\r\nk=3\r\n");
    Profile profile(path);
    ASSERT_TRUE(profile.removeKey("A", "K"));
    // Only the k of [a] is gone; the k of [b] shows that a removal stays inside its section.
    EXPECT_EQ(readBytes(path), "[a]\r\nj=2\r\n[b]\r\nk=3\r\n");
    // Removing the section takes the header as well as the remaining j=2, so the file now begins
    // with [b].
    ASSERT_TRUE(profile.removeSection("a"));
    EXPECT_EQ(readBytes(path), "[b]\r\nk=3\r\n");
    EXPECT_EQ(profile.readString("a", "j", "gone"), "gone");
}

TEST(Profile, RefusedNamesLeaveTheFileAlone) {
    TempDirectory dir;
    const std::string path = dir / "vanto.ini";
    writeBytes(path, "[a]\nk=1\n");
    Profile profile(path);
    // A '=' inside the key would be read back as the end of the name, and a line feed in the value
    // would start a line of its own. Both are refused before the file is written.
    EXPECT_FALSE(profile.writeString("a", "k=x", "1"));
    EXPECT_FALSE(profile.writeString("a", "k", "two\nlines"));
    EXPECT_EQ(readBytes(path), "[a]\nk=1\n");
}

// Runs `body` without read access to `path`: as root, in a child process that
// has become an ordinary user (root reads every file); otherwise in place.
// Returns the body's result, nullopt when the test cannot arrange it.
std::optional<bool> withoutReadAccess(const std::string& directory, const std::string& path,
                                      bool (*body)(const std::string&)) {
    if (::chmod(path.c_str(), 0) != 0) {
        return std::nullopt;
    }
    // An ordinary user is held back by mode 0 even on a file of their own, so no child process is
    // needed.
    if (::geteuid() != 0) {
        // The mode is restored after the body has run, because the caller reads the file back to
        // compare it.
        bool result = body(path);
        ::chmod(path.c_str(), 0644);
        return result;
    }
    const uid_t nobody = 65534;
    // The directory is opened to everyone and the file handed over, so the child could create or
    // replace files here. An unchanged file then shows restraint by the code under test, not a
    // lack of rights in the directory.
    if (::chmod(directory.c_str(), 0777) != 0 || ::chown(path.c_str(), nobody, nobody) != 0) {
        return std::nullopt;
    }
    pid_t child = ::fork();
    // Dropping root cannot be undone, hence the child. Each way out of this branch is _exit:
    // returning would carry on with the tests in a second process and remove the parent's
    // temporary directory. The exit status carries the answer: 0 for false, 1 for true, 2 for a
    // setup that failed.
    if (child == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(2);
        }
        // The child may read its own 0000 file only by chance of a bug here.
        if (::access(path.c_str(), R_OK) == 0) {
            ::_exit(2);
        }
        ::_exit(body(path) ? 1 : 0);
    }
    int status = 0;
    // A failed fork, a failed wait, a child killed by a signal and status 2 all count as not
    // arranged, so none of them is taken for a result of the body.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 2) {
        return std::nullopt;
    }
    // The file still has mode 0 on this path; the parent is root and can read it regardless.
    return WEXITSTATUS(status) == 1;
}

TEST(Profile, UnreadableFileIsNeverOverwritten) {
    TempDirectory dir;
    const std::string path = dir / "vanto.ini";
    const std::string original = fixture();
    writeBytes(path, original);

    // The lambda captures nothing because the helper takes a plain function pointer; the path
    // comes in as an argument.
    std::optional<bool> wrote = withoutReadAccess(dir.path(), path, [](const std::string& p) {
        Profile profile(p);
        // The chain stops at the first step that gets through, so false means that the read fell
        // back to its default and the write and both removals were refused.
        return profile.readString("vanto", "installed", "fallback") != "fallback" ||
               profile.writeString("vanto", "installed", "/elsewhere") ||
               profile.removeKey("vanto", "installed") || profile.removeSection("vanto");
    });
    if (!wrote) {
        GTEST_SKIP() << "cannot take read access away from the test";
    }
    EXPECT_FALSE(*wrote);
    EXPECT_EQ(readBytes(path), original);
    // A leftover working file beside the original would show up in this list.
    EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"vanto.ini"});
}

TEST(Profile, DirectoryInPlaceOfTheFileIsLeftAlone) {
    TempDirectory dir;
    const std::string path = dir / "vanto.ini";
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    Profile profile(path);
    EXPECT_FALSE(profile.writeString("vanto", "installed", "/srv/VANTO"));
    EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"vanto.ini"});
    // Nothing may be written inside the directory either.
    EXPECT_TRUE(testing::entriesOf(path).empty());
}

TEST(Profile, ProblemsThatLeaveTheDefaults) {
    TempDirectory dir;
    const std::string path = dir / "vanto.ini";
    // `make` prepares the path, `mustExist` is passed on as the third argument, and `reason` is
    // the middle part of the expected message, or nullopt when no problem is to be reported. The
    // same missing file is fine with false and a problem with true.
    struct Case {
        const char* name;
        std::function<void()> make;
        bool mustExist;
        std::optional<std::string> reason;
    } cases[] = {
        {"sound", [&] { writeBytes(path, "[vanto]\r\ninstalled=/srv\r\n"); }, true, std::nullopt},
        {"section in another case", [&] { writeBytes(path, "[VANTO]\r\n"); }, false, std::nullopt},
        {"missing default file", [] {}, false, std::nullopt},
        {"missing named file", [] {}, true, "No such file or directory"},
        {"empty", [&] { writeBytes(path, ""); }, false, "the file is empty"},
        {"garbage", [&] { writeBytes(path, std::string("\x01\xff garbage\0", 12)); }, false,
         "no [vanto] section"},
        {"other sections only", [&] { writeBytes(path, "[other]\r\nkey=1\r\n"); }, false,
         "no [vanto] section"},
        {"directory", [&] { ::mkdir(path.c_str(), 0755); }, false, "a directory, not a settings file"},
        {"fifo", [&] { ::mkfifo(path.c_str(), 0644); }, false, "not a regular file"},
    };
    for (const Case& c : cases) {
        // The row before may have left a file, a directory or a fifo, and remove_all clears each
        // of them as well as a path that does not exist.
        std::filesystem::remove_all(path);
        c.make();
        // Nobody writes to the fifo of the last row, so a blocking open for reading would hang the
        // test there.
        std::optional<std::string> problem = profileProblem(Profile(path), "vanto", c.mustExist);
        if (!c.reason) {
            EXPECT_EQ(problem, std::nullopt) << c.name;
        } else {
            EXPECT_EQ(problem, path + ": " + *c.reason + "; using the defaults") << c.name;
        }
    }
}

// Sets or unsets one environment variable for the length of a scope and then restores the earlier
// state, including the state of being unset.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, since the pointer from getenv may no longer be valid after
            // setenv or unsetenv.
            m_old = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Profile, DefaultLocation) {
    struct Case {
        const char* vantoIni;
        const char* xdgConfigHome;
        const char* expected;
        bool named;  // a missing file is then an error, not a first start
    };
    // The rows run in order of precedence: VANTO_INI is taken as it stands, then XDG_CONFIG_HOME
    // with vanto/vanto.ini added, then .config below HOME. An empty VANTO_INI counts as unset, and
    // a relative XDG_CONFIG_HOME is passed over.
    const Case cases[] = {
        {"/etc/site/vanto.ini", "/xdg", "/etc/site/vanto.ini", true},
        {nullptr, "/xdg", "/xdg/vanto/vanto.ini", false},
        {"", "/xdg", "/xdg/vanto/vanto.ini", false},
        {nullptr, nullptr, "/home/doctor/.config/vanto/vanto.ini", false},
        {nullptr, "relative/dir", "/home/doctor/.config/vanto/vanto.ini", false},
    };
    ScopedEnvironment home("HOME", "/home/doctor");
    for (const Case& c : cases) {
        // Declared inside the loop, so each row starts from the outer environment and not from the
        // row before.
        ScopedEnvironment ini("VANTO_INI", c.vantoIni);
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(Profile::defaultPath(), c.expected);
        EXPECT_EQ(Profile::pathNamedByEnvironment(), c.named) << (c.vantoIni ? c.vantoIni : "unset");
    }
    // A second guard on HOME is fine: destruction runs in reverse, so this one puts back
    // /home/doctor and the first one then restores the real value.
    ScopedEnvironment noHome("HOME", nullptr);
    ScopedEnvironment noIni("VANTO_INI", nullptr);
    ScopedEnvironment noXdg("XDG_CONFIG_HOME", nullptr);
    // The account's directory differs between machines, so only the leading slash is checked.
    EXPECT_EQ(Profile::defaultPath().front(), '/')
        << "the account's home directory, not the working directory";
}

}  // namespace
}  // namespace vanto
