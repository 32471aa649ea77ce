/*
 * Renders the input items of a neural input configuration as text, one line per item. The listing
 * walks the configuration's items in order, and each description asks for its period's name along
 * the way. Nothing is validated here: unknown values get a fallback text.
 */
#include "evaluation/InputItemDescription.h"

#include <variant>

namespace vanto {

std::string periodName(std::int16_t complexType, int period) {
    static const char* const rwr[] = {"Ra", "W", "Rb"};
    static const char* const wrw[] = {"Wa", "R", "Wb"};
    // Periods count from 1, so this guard keeps period - 1 within the three-name arrays.
    if (period < 1 || period > 3) {
        return "?";
    }
    return complexType == kConfigurationWrw ? wrw[period - 1] : rwr[period - 1];
}

std::string describeInputItem(const InputItem& item) {
    std::string text = "input(" + std::to_string(item.firstInput);
    if (item.firstInput != item.lastInput) {
        text += ".." + std::to_string(item.lastInput);
    }
    text += ") : " + periodName(item.complexType, item.period) + "[" + std::to_string(item.N) + "]" +
            std::to_string(item.firstDay) + "..";
    text += item.endRelative() ? std::string("x") : std::to_string(item.lastDay);
    switch (item.measure) {
        case static_cast<std::int16_t>(DayMeasure::Maximum):
            text += "(Max)";
            break;
        case static_cast<std::int16_t>(DayMeasure::Minimum):
            text += "(Min)";
            break;
        // A measure matching neither case above, not just the one for the mean, is shown as
        // "(Mean)".
        default:
            text += "(Mean)";
            break;
    }
    return text;
}

std::string nnconfigListing(const NeuralInputConfiguration& configuration) {
    std::string listing;
    for (const ConfigurationItem& item : configuration.items) {
        // get_if gives null for the other kinds of configuration item, which thus add no line.
        if (const auto* input = std::get_if<InputItem>(&item)) {
            listing += describeInputItem(*input) + "\r\n";
        }
    }
    return listing;
}

}  // namespace vanto
