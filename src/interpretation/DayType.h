#pragma once
// Day types of interpreted and solar days, and the names they are shown under.

#include <cstdint>
#include <string_view>

namespace vanto {

enum class DayType : std::uint8_t {
    None = 0,       // no type (end of the data)
    Blank = 1,      // a day without readings
    Off = 2,        // rest day
    Day = 3,        // day shift
    Night = 4,      // night shift
    Afternoon = 5,  // afternoon shift
};

// "None", "Blank", "Off", "Day", "Night", "Afternoon"; empty for other codes.
std::string_view dayTypeName(DayType type);

// Day, Night and Afternoon are work days.
inline bool IsWorkDay(DayType type) {
    return type == DayType::Day || type == DayType::Night || type == DayType::Afternoon;
}
inline bool IsRestDay(DayType type) {
    return type == DayType::Off;
}

}  // namespace vanto
