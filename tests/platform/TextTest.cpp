/*
 * Pins down the small text helpers: trimming, ASCII case, line splitting and printf formatting.
 * Each test feeds literal input to the functions and compares the whole result, mostly in tables
 * that print the offending input.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanto {
namespace {

using Lines = std::vector<std::string_view>;

TEST(Text, TrimsBlanksOrWhiteSpace) {
    struct Case {
        // Blanks are space and tab only, so "\r\n a \f\v" keeps both its ends under the plain trim
        // and shrinks to "a" only with isSpace.
        std::string_view in, blanksTrimmed, spaceTrimmed, rightTrimmed;
    };
    for (const Case& c : {
             Case{"", "", "", ""},
             Case{" \t ", "", "", ""},
             Case{"\t a b \t", "a b", "a b", "\t a b"},
             Case{"\r\n a \f\v", "\r\n a \f\v", "a", "\r\n a \f\v"},
             Case{"x", "x", "x", "x"},
         }) {
        EXPECT_EQ(text::trim(c.in), c.blanksTrimmed) << '"' << c.in << '"';
        EXPECT_EQ(text::trim(c.in, text::isSpace), c.spaceTrimmed) << '"' << c.in << '"';
        EXPECT_EQ(text::trimRight(c.in), c.rightTrimmed) << '"' << c.in << '"';
        // A line is blank exactly when the plain trim leaves nothing of it.
        EXPECT_EQ(text::isBlankLine(c.in), c.blanksTrimmed.empty()) << '"' << c.in << '"';
    }
}

TEST(Text, ChangesTheCaseOfAsciiLettersOnly) {
    // The characters @ [ ` { are the direct neighbours of the letter ranges in ASCII, so a range
    // check that is off by one would change them.
    EXPECT_EQ(text::upper("vdf.Vd1 @[`{ 09"), "VDF.VD1 @[`{ 09");
    EXPECT_EQ(text::lower("PNG.Svg @[`{ 09"), "png.svg @[`{ 09");
    // Bytes of other encodings stay as they are, whatever the locale.
    EXPECT_EQ(text::upper("\xE9\xC9\xC3\xA9"), "\xE9\xC9\xC3\xA9");
    EXPECT_EQ(text::lower("\xE9\xC9\xC3\x89"), "\xE9\xC9\xC3\x89");
}

TEST(Text, SplitsCrLfAndLfLines) {
    struct Case {
        std::string_view in;
        Lines lines;
    };
    // A final line end opens no further line: "a\r\n" is one line, and empty input has none.
    for (const Case& c : {
             Case{"", {}}, Case{"a", {"a"}}, Case{"a\r\nb\nc", {"a", "b", "c"}}, Case{"a\r\n", {"a"}},
             Case{"\n\r\n", {"", ""}},
             Case{"a\rb\r\r\n", {"a\rb\r"}},  // only the CR of a CR LF ends with the line
         }) {
        EXPECT_EQ(text::splitLines(c.in), c.lines) << '"' << c.in << '"';
    }
}

TEST(Text, FormatsTextOfAnyLength) {
    EXPECT_EQ(text::format("%3d|%-4s|%.2f", 7, "ab", 2.345), "  7|ab  |2.35");
    // Long enough to overrun a small fixed buffer, so the result must be sized to fit.
    const std::string longWord(1000, 'w');
    EXPECT_EQ(text::format("<%s>", longWord.c_str()), "<" + longWord + ">");
    std::string out = "head ";
    text::appendFormat(out, "%5d", 42);
    text::appendFormat(out, "%s", longWord.c_str());
    // appendFormat adds to what is there: "head ", then 42 padded to five places, then the word.
    EXPECT_EQ(out, "head    42" + longWord);
    EXPECT_EQ(text::format("%s", ""), "");
    EXPECT_EQ(text::fixed(2.345, 2), "2.35");
    // The sign survives rounding to zero, as it does in printf.
    EXPECT_EQ(text::fixed(-0.25, 0), "-0");
    EXPECT_EQ(text::fixed(12.5, 3), "12.500");
}

}  // namespace
}  // namespace vanto
