#pragma once
// The description of an input item as the NNSETUP dialog lists it, and the
// nnconfig.txt listing of a configuration:
//   input(3..7) : W[5]1..5(Max)      input(2) : Rb[3]1..x(Mean)

#include <cstdint>
#include <string>

#include "evaluation/NeuralInputConfiguration.h"

namespace vanto {

// "Ra", "W", "Rb" for RWR (type 1); "Wa", "R", "Wb" for WRW (type 2).
std::string periodName(std::int16_t complexType, int period);

std::string describeInputItem(const InputItem& item);

// One description per input item in list order, each ended by CR LF.
std::string nnconfigListing(const NeuralInputConfiguration& configuration);

inline constexpr const char* kNnconfigFileName = "nnconfig.txt";

}  // namespace vanto
