#pragma once
// An RGB colour of eight bits per channel.

#include <cstdint>

namespace vanto {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return {red, green, blue};
    }
    static constexpr Colour black() { return {0, 0, 0}; }
    static constexpr Colour white() { return {255, 255, 255}; }
    friend bool operator==(const Colour&, const Colour&) = default;
};

}  // namespace vanto
