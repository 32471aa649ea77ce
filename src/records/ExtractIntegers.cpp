#include "records/ExtractIntegers.h"

namespace vanto {

std::size_t ExtractIntegers(std::string_view text, bool allowPoint, std::vector<std::int16_t>& values) {
    // At most one number per two characters; writing into room made up front
    // keeps the loop free of capacity checks.
    values.resize(text.size() / 2 + 1);
    std::int16_t* out = values.data();
    std::size_t count = 0;
    auto isRunCharacter = [allowPoint](char c) { return (c >= '0' && c <= '9') || (allowPoint && c == '.'); };
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        if (!isRunCharacter(text[i])) {
            ++i;
            continue;
        }
        long value = 0;
        bool hasPoint = false;
        std::size_t length = 0;
        for (; i < size && length < 5 && isRunCharacter(text[i]); ++i, ++length) {
            if (text[i] == '.') {
                hasPoint = true;
            } else {
                value = value * 10 + (text[i] - '0');
            }
        }
        if (length == 5 && i < size && isRunCharacter(text[i])) {
            ++i;  // a sixth character ends the run and is dropped itself
        }
        if (hasPoint) {
            value = 0;
        }
        if (value <= 32767) {
            out[count++] = static_cast<std::int16_t>(value);
        }
    }
    values.resize(count);
    return count;
}

std::vector<std::int16_t> ExtractIntegers(std::string_view text, bool allowPoint) {
    std::vector<std::int16_t> values;
    ExtractIntegers(text, allowPoint, values);
    return values;
}

}  // namespace vanto
