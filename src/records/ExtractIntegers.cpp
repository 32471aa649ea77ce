#include "records/ExtractIntegers.h"

namespace vanto {

std::size_t ExtractIntegers(std::string_view text, bool allowPoint, std::vector<std::int16_t>& values) {
    values.clear();
    long value = 0;
    std::size_t length = 0;  // characters in the current run
    bool hasPoint = false;
    auto finishRun = [&] {
        if (length > 0) {
            long stored = hasPoint ? 0 : value;
            if (stored <= 32767) {
                values.push_back(static_cast<std::int16_t>(stored));
            }
        }
        value = 0;
        length = 0;
        hasPoint = false;
    };
    for (char c : text) {
        bool digit = c >= '0' && c <= '9';
        bool point = allowPoint && c == '.';
        if (!digit && !point) {
            finishRun();
            continue;
        }
        if (length == 5) {
            // A sixth character ends the run and is dropped itself.
            finishRun();
            continue;
        }
        ++length;
        if (digit) {
            value = value * 10 + (c - '0');
        } else {
            hasPoint = true;
        }
    }
    finishRun();
    return values.size();
}

std::vector<std::int16_t> ExtractIntegers(std::string_view text, bool allowPoint) {
    std::vector<std::int16_t> values;
    ExtractIntegers(text, allowPoint, values);
    return values;
}

}  // namespace vanto
