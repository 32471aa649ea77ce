#pragma once
// The neural input configuration: which day measures of a complex feed which
// net inputs, and how the baseline subtracted from them is formed. Saved and
// loaded as a binary .stm file:
//
//   list header  16-bit tag 152, count, capacity, growth step
//   each item    16-bit tag 150 (input item, 27 bytes follow) or 151 (box
//                or baseline item, 17 bytes follow)
//
// little-endian, items in list order (ascending key), no trailer.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/AtomicFile.h"

namespace vanto {

inline constexpr std::int16_t kListTag = 152;
inline constexpr std::int16_t kInputItemTag = 150;
inline constexpr std::int16_t kBoxItemTag = 151;

// complexType of an input item.
inline constexpr std::int16_t kConfigurationRwr = 1;
inline constexpr std::int16_t kConfigurationWrw = 2;

// measure of an input item.
enum class DayMeasure : std::int16_t { Maximum = 1, Mean = 2, Minimum = 3 };

struct InputItem {
    std::int16_t listLine = 0;
    std::int16_t complexType = kConfigurationRwr;
    std::int32_t key = 0;
    std::int16_t firstInput = 1;
    std::int16_t lastInput = 1;
    std::int16_t period = 1;   // 1, 2 or 3
    std::int16_t measure = 2;  // DayMeasure
    std::int16_t firstDay = 1;
    std::int16_t lastDay = 1;    // -1: end-relative
    std::int16_t endOffset = 0;  // end-relative: last day - N as chosen (0 the period's last day)
    std::int16_t sequence = 0;
    std::int16_t N = 1;  // the day count the item was made for

    bool endRelative() const { return lastDay == -1; }
    friend bool operator==(const InputItem&, const InputItem&) = default;
};

struct BoxItem {
    std::int32_t key = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint8_t area = 0;    // 1 upper drawing, 0 lower
    std::uint8_t shaded = 0;  // 1 for a work day
    std::int16_t number = 0;
    friend bool operator==(const BoxItem&, const BoxItem&) = default;
};

using ConfigurationItem = std::variant<InputItem, BoxItem>;

struct NeuralInputConfiguration {
    std::int16_t capacity = 54;
    std::int16_t growth = 5;
    std::vector<ConfigurationItem> items;  // in ascending key order
    friend bool operator==(const NeuralInputConfiguration&, const NeuralInputConfiguration&) = default;
};

// measure x 10000 + first input x 100 + last input, in 16-bit signed
// arithmetic, sign-extended.
std::int32_t inputItemKey(std::int16_t measure, std::int16_t firstInput, std::int16_t lastInput);

std::int32_t keyOf(const ConfigurationItem& item);

// Inserts the item before the first item whose key is not below its own
// (so before the items of an equal key).
void insertItem(NeuralInputConfiguration& configuration, ConfigurationItem item);

// The baseline item: a box with key and number -2 carrying the RWR type in
// `left` and the WRW type in `right`.
BoxItem baselineItem(std::int16_t rwrType, std::int16_t wrwType);
bool isBaselineItem(const BoxItem& box);

struct BaselineTypes {
    int rwr = 1;
    int wrw = 1;
    friend bool operator==(const BaselineTypes&, const BaselineTypes&) = default;
};

// The types of the last baseline item of the list; a type outside 1 to 4
// counts as 1, and without a baseline item both are 1.
BaselineTypes baselineTypesOf(const NeuralInputConfiguration& configuration);

// The input items of one complex type, in list order.
std::vector<InputItem> inputItemsOf(const NeuralInputConfiguration& configuration, std::int16_t complexType);

// nullopt when the data are not a configuration list: a wrong list or item
// tag, a negative count, or data shorter than the items counted.
std::optional<NeuralInputConfiguration> readNeuralInputConfiguration(std::span<const std::uint8_t> data);
std::string formatNeuralInputConfiguration(const NeuralInputConfiguration& configuration);

std::optional<NeuralInputConfiguration> loadNeuralInputConfiguration(const std::string& path);
WriteResult saveNeuralInputConfiguration(const std::string& path,
                                         const NeuralInputConfiguration& configuration);

inline constexpr const char* kNeuralConfigurationLoadMessage = "Error loading neural configuration file";
inline constexpr const char* kNeuralConfigurationSaveMessage = "Error saving neural configuration file";

}  // namespace vanto
