/*
 * Maps each DayType to a string literal, so the returned view stays valid throughout the run;
 * codes outside the enumeration leave the switch for an empty view.
 */
#include "interpretation/DayType.h"

namespace vanto {

std::string_view dayTypeName(DayType type) {
    switch (type) {
        case DayType::None:
            return "None";
        case DayType::Blank:
            return "Blank";
        case DayType::Off:
            return "Off";
        case DayType::Day:
            return "Day";
        case DayType::Night:
            return "Night";
        case DayType::Afternoon:
            return "Afternoon";
    }
    return {};
}

}  // namespace vanto
