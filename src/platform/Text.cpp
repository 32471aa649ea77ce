/*
 * Helpers for trimming, ASCII-style case conversion, line splitting and printf-style formatting.
 * The trimming and splitting functions return views into the caller's text, which must outlive
 * them, while case conversion and formatting build new strings. Formatting goes through
 * appendFormatted(), which holds a CLocaleScope so that numbers come out the same under any
 * desktop locale.
 */
#include "platform/Text.h"

#include <locale.h>

#include <algorithm>
#include <cstdio>

namespace vanto::text {

// An empty line counts as blank, since all_of is true for no characters.
bool isBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return isBlank(c); });
}

std::string_view trimLeft(std::string_view text, CharTest cut) {
    while (!text.empty() && cut(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view trimRight(std::string_view text, CharTest cut) {
    while (!text.empty() && cut(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The result lies within the given text even when everything is cut, so callers may compute
// offsets from its data pointer.
std::string_view trim(std::string_view text, CharTest cut) {
    return trimRight(trimLeft(text, cut), cut);
}

std::string upper(std::string_view text) {
    std::string result(text);
    // A char argument selects the single-character overload, so this does not call itself. The
    // length stays the same.
    std::transform(result.begin(), result.end(), result.begin(), [](char c) { return upper(c); });
    return result;
}

std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char c) { return lower(c); });
    return result;
}

// A final line end adds no empty line: "a\r\n\nb\n" gives "a", "" and "b". A lone CR does not
// split a line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

namespace {

// For the length of a call, this thread formats as the C locale does; the
// process's locale (a Qt program takes the desktop's) is left alone.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(::uselocale(cLocale())) {}
    ~CLocaleScope() { ::uselocale(m_previous); }
    // A copy would restore the previous locale a second time, at the wrong moment.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        // Created on first use and kept for the life of the process, so later calls do not pay for
        // it.
        static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
        return locale;
    }
    locale_t m_previous;
};

void appendFormatted(std::string& out, const char* pattern, std::va_list arguments) {
    const CLocaleScope cLocale;
    char buffer[256];
    std::va_list again;
    // The first vsnprintf uses up arguments, so a second pass needs its own copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
    // Up to 255 characters fit beside the terminator. A negative length, meaning an error, appends
    // nothing.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(length));
    } else if (length > 0) {
        const std::size_t start = out.size();
        // One byte more than the text, because vsnprintf also writes a terminator: for 300
        // characters out grows by 301 and then shrinks by 1.
        out.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out.data() + start, static_cast<std::size_t>(length) + 1, pattern, again);
        out.resize(start + static_cast<std::size_t>(length));
    }
    va_end(again);
}

}  // namespace

std::string format(const char* pattern, ...) {
    std::string out;
    std::va_list arguments;
    va_start(arguments, pattern);
    appendFormatted(out, pattern, arguments);
    va_end(arguments);
    return out;
}

void appendFormat(std::string& out, const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    appendFormatted(out, pattern, arguments);
    va_end(arguments);
}

// The decimal separator is a point in every locale: 2.5 with 2 places gives 2.50. Negative places
// act as if no precision were given, which means six.
std::string fixed(double value, int places) {
    return format("%.*f", places, value);
}

}  // namespace vanto::text
