#pragma once
// Text helpers shared by the readers and writers of the system's files. They
// work on ASCII bytes only: the files come from systems that know no other
// letters, and the result must not depend on the locale of the desktop.

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::text {

// A blank separates words on a line: space or tab.
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
// White space as free-format readers skip it: blanks, line ends, form feed
// and vertical tab.
constexpr bool isSpace(char c) {
    return isBlank(c) || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether the line holds nothing but blanks (or nothing at all).
bool isBlankLine(std::string_view line);

using CharTest = bool (*)(char);
// The text without the characters `cut` takes at either end (blanks unless told otherwise).
std::string_view trim(std::string_view text, CharTest cut = isBlank);
std::string_view trimLeft(std::string_view text, CharTest cut = isBlank);
std::string_view trimRight(std::string_view text, CharTest cut = isBlank);

constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string upper(std::string_view text);
std::string lower(std::string_view text);

// The lines of a text: each ends at LF, and a CR just before the LF is no
// part of the line, so CR LF and LF files read alike. A final line end does
// not start another (empty) line.
std::vector<std::string_view> splitLines(std::string_view text);

// printf-style formatting into a string of whatever length it takes, always
// with the C locale's decimal point: what is written to files and shown must
// not change with the desktop's language.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
void appendFormat(std::string& out, const char* pattern, ...) __attribute__((format(printf, 2, 3)));
// The value with `places` digits after the point ("%.*f").
std::string fixed(double value, int places);

}  // namespace vanto::text
