#pragma once
// Picks the numbers out of a text line, as every reader of text files does:
// runs of at most five digits (and, with allowPoint, "." characters); a sixth
// consecutive character ends the run and is itself dropped; runs above 32767
// are skipped; a run holding "." reads as 0; a minus sign is not part of a number.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vanto {

// Clears `values` and fills it; returns the count. Reusing one vector keeps
// line-by-line readers free of allocations.
std::size_t ExtractIntegers(std::string_view text, bool allowPoint, std::vector<std::int16_t>& values);
std::vector<std::int16_t> ExtractIntegers(std::string_view text, bool allowPoint = false);

}  // namespace vanto
