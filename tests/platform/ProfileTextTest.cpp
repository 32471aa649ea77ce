/*
 * Tests the parsing and editing of settings text purely in memory: a ProfileText is built from a
 * string, queried or changed, and its text() compared with the expected bytes. The reading tests
 * fix which line answers a lookup, and the editing tests fix which bytes an edit may touch.
 * Fixture files serve as input only and are never written. Most tests walk a table whose row name
 * is printed on failure.
 */
#include "platform/ProfileText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "../support/TempDirectory.h"

namespace vanto {
namespace {

std::string fixture() {
    return testing::readBytes(std::string(VANTO_FIXTURES_DIR) + "/platform/vanto.ini");
}

// The text with exactly one occurrence of `from` turned into `to`.
std::string replacedOnce(const std::string& text, const std::string& from, const std::string& to) {
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value. When
    // `from` is missing, the text comes back unchanged instead of replace throwing on npos; the
    // second search then starts at 0 and finds nothing either.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " is not unique";
    std::string result = text;
    return at == std::string::npos ? result : result.replace(at, from.size(), to);
}

struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    // nullopt means that the key is not found, while an empty string means that it is there
    // without a value. Profile::readString treats the two alike, but this level keeps them apart.
    std::optional<std::string> expected;
};

TEST(ProfileTextRead, FindsValuesWithProfileRules) {
    // The line is split at its first '=', so k=a=b ; note has the key k and the value a=b ; note.
    // Lookups stop at the first section of a name: with [s] and a later [S], the key j of the
    // second one is not found even though the first lacks it.
    const ReadCase cases[] = {
        {"section and key ignore case", "[VANTO]\r\nInstalled=x\r\n", "vanto", "INSTALLED", "x"},
        {"blanks around names and value", "[ vanto ]\n  key\t =  v a l \t\n", "vanto", "key", "v a l"},
        {"empty value is present but empty", "[s]\nk=\n", "s", "k", ""},
        {"missing key", "[s]\nk=1\n", "s", "other", std::nullopt},
        {"missing section", "[s]\nk=1\n", "t", "k", std::nullopt},
        {"key of another section", "[s]\nk=1\n[t]\nj=2\n", "s", "j", std::nullopt},
        {"keys before any section belong to none", "k=1\n[s]\n", "s", "k", std::nullopt},
        {"comment lines are no keys", "[s]\n;k=1\n  #k=2\n", "s", "k", std::nullopt},
        {"value keeps '=' and ';'", "[s]\nk=a=b ; note\n", "s", "k", "a=b ; note"},
        {"first copy of a key wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        {"first section of a name wins", "[s]\nk=1\n[S]\nk=2\nj=3\n", "s", "j", std::nullopt},
        {"LF line ends", "[s]\nk=v\n", "s", "k", "v"},
        {"CR line ends", "[s]\rk=v\r", "s", "k", "v"},
        {"no final line end", "[s]\r\nk=v", "s", "k", "v"},
        {"byte order mark before the first header", "\xEF\xBB\xBF[s]\r\nk=v\r\n", "s", "k", "v"},
        {"header without closing bracket", "[s\nk=v\n", "s", "k", "v"},
        {"line without '=' is not a key", "[s]\nk\n", "s", "k", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ProfileText(c.text).value(c.section, c.key), c.expected) << c.name;
    }
}

TEST(ProfileTextRead, ListsKeysAndSectionsOnceInFileOrder) {
    ProfileText text("[s]\nB=1\n;c=2\na=3\nb=4\n[t]\nz=1\n[S]\nq=1\n");
    // b=4 repeats B under another case and is dropped, c is commented out, and q stands in the
    // second [S], which lookups do not reach. The spelling of the first copy is the one listed.
    EXPECT_EQ(text.keys("S"), (std::vector<std::string>{"B", "a"}));
    EXPECT_EQ(text.sections(), (std::vector<std::string>{"s", "t"}));
    EXPECT_TRUE(text.keys("missing").empty());
}

struct EditCase {
    const char* name;
    // Returns what the edit itself returned, so that a row checks the result as well as the text.
    std::function<bool(ProfileText&)> edit;
    std::string expected;
};

// Each edit of a file shared with other programs changes its own line and
// leaves every other byte (comments, other sections, spacing, CR LF) alone.
TEST(ProfileTextEdit, ChangesOnlyTheLinesItMust) {
    const std::string original = fixture();
    // An unreadable fixture comes back as an empty string; stopping here gives one clear failure
    // instead of one for each row.
    ASSERT_FALSE(original.empty());
    // The names are given in another case than in the file, yet the file's spelling, indentation
    // and blanks around '=' survive. The value " JS " is stored as JS, because blanks around a
    // value would be lost on reading anyway.
    const EditCase cases[] = {
        {"replace a value", [](ProfileText& t) { return t.setValue("vanto", "baseletter", "B"); },
         replacedOnce(original, "BaseLetter=A\r\n", "BaseLetter=B\r\n")},
        {"replace keeps spelling and indentation",
         [](ProfileText& t) { return t.setValue("VANTO", "hospitalprefixed", "HPX"); },
         replacedOnce(original, "  HospitalPrefixed = ???\r\n", "  HospitalPrefixed = HPX\r\n")},
        {"fill an empty value", [](ProfileText& t) { return t.setValue("Vanto", "UserName", " JS "); },
         replacedOnce(original, "UserName=\r\n", "UserName=JS\r\n")},
        {"new key goes after the section's last line, before the blank line",
         [](ProfileText& t) { return t.setValue("vanto", "vdbase", "0"); },
         replacedOnce(original, "UserName=\r\n\r\n", "UserName=\r\nvdbase=0\r\n\r\n")},
        {"new section at the end after a blank line",
         [](ProfileText& t) { return t.setValue("Shell", "x", "1"); }, original + "\r\n[Shell]\r\nx=1\r\n"},
        {"remove a key", [](ProfileText& t) { return t.removeKey("VANTO", "BASELETTER"); },
         replacedOnce(original, "BaseLetter=A\r\n", "")},
        {"remove a section with its comments and blank lines",
         [](ProfileText& t) { return t.removeSection("vanto"); },
         replacedOnce(original,
                      "[Vanto]\r\ninstalled=/home/doctor/VANTO\r\n  HospitalPrefixed = ???\r\n"
                      "# the letter of the record base\r\nBaseLetter=A\r\nUserName=\r\n\r\n",
                      "")},
    };
    for (const EditCase& c : cases) {
        // Each row starts from the untouched fixture, so no edit builds on another.
        ProfileText text(original);
        EXPECT_TRUE(c.edit(text)) << c.name;
        EXPECT_EQ(text.text(), c.expected) << c.name;
    }
}

TEST(ProfileTextEdit, NewLinesFollowTheLineEndsOfTheText) {
    ProfileText empty;
    ASSERT_TRUE(empty.setValue("vanto", "installed", "/srv/VANTO"));
    // Text with no line ends to follow gets CR LF, and the first section has no blank line before
    // it.
    EXPECT_EQ(empty.text(), "[vanto]\r\ninstalled=/srv/VANTO\r\n");

    const std::string unix =
        testing::readBytes(std::string(VANTO_FIXTURES_DIR) + "/platform/lf-no-final-line-end.ini");
    ProfileText newSection(unix);
    ASSERT_TRUE(newSection.setValue("new", "k", "v"));
    // The first \n completes the unfinished last line, the second makes the blank line that sets
    // the new section apart.
    EXPECT_EQ(newSection.text(), unix + "\n\n[new]\nk=v\n");

    ProfileText lastSection(unix);
    ASSERT_TRUE(lastSection.setValue("other", "k2", "v"));
    // Here the section goes on, so the missing line end is supplied but no blank line is added.
    EXPECT_EQ(lastSection.text(), unix + "\nk2=v\n");

    // A lone CR before the LF of a blank line would read as one CR LF and
    // swallow the blank line: the new line takes the line end before it.
    ProfileText mixed("; c\r[s]\n\n[t]\n");
    ASSERT_TRUE(mixed.setValue("s", "k", "v"));
    EXPECT_EQ(mixed.text(), "; c\r[s]\nk=v\n\n[t]\n");
    // The header [t] must still be recognised as a line of its own, with the new key above it and
    // not inside it.
    EXPECT_EQ(mixed.keys("t"), std::vector<std::string>{});
}

TEST(ProfileTextEdit, RefusesNamesAndValuesItCannotStore) {
    struct Refused {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each name would read back as something else: ']' ends a header early, '=' ends a key, a
    // leading ';' or '#' makes a comment and a leading '[' a header. CR and LF would break the
    // line in two. A section name made of blanks is empty once trimmed.
    const Refused cases[] = {
        {"", "k", "v"},   {"  ", "k", "v"},   {"a]b", "k", "v"},  {"a\nb", "k", "v"},
        {"s", "", "v"},   {"s", "a=b", "v"},  {"s", ";k", "v"},   {"s", "#k", "v"},
        {"s", "[k", "v"}, {"s", "a\rb", "v"}, {"s", "k", "a\nb"}, {"s", "k", "a\r"},
    };
    const std::string original = "[s]\r\nk=1\r\n";
    for (const Refused& c : cases) {
        ProfileText text(original);
        EXPECT_FALSE(text.setValue(c.section, c.key, c.value)) << c.section << "|" << c.key << "|" << c.value;
        // The key k exists in this text, so the last rows also show that a refused value leaves
        // the old one in place.
        EXPECT_EQ(text.text(), original);
    }
}

TEST(ProfileTextEdit, RemovesEveryCopy) {
    // " K =3" is the same key once blanks and case are ignored, so it goes together with k=1. The
    // copy in [t] stays.
    ProfileText keys("[s]\nk=1\nj=2\n K =3\n[t]\nk=4\n");
    EXPECT_TRUE(keys.removeKey("S", "k"));
    EXPECT_EQ(keys.text(), "[s]\nj=2\n[t]\nk=4\n");
    // False here means that nothing was there to remove. Profile::removeKey returns true in that
    // case.
    EXPECT_FALSE(keys.removeKey("s", "k"));
    EXPECT_FALSE(keys.removeKey("missing", "k"));

    ProfileText sections("; top\n[s]\nk=1\n[t]\nk=2\n[S]\nk=3\n");
    EXPECT_TRUE(sections.removeSection("s"));
    // The comment above the first header belongs to no section and survives, while both [s] and
    // [S] go with their lines.
    EXPECT_EQ(sections.text(), "; top\n[t]\nk=2\n");
    EXPECT_FALSE(sections.removeSection("s"));
}

}  // namespace
}  // namespace vanto
