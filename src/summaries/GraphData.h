#pragma once
// What the time-of-day and day-index graphs share: the quality-control rule
// for drawing a point, the series codes of their data files, and where those
// files go.

#include <string>
#include <string_view>

namespace vanto {

// Series codes written in the graph data files (the same 0 rest / 1 work
// convention as the max/min/mean exports).
inline constexpr int kRestSeriesCode = 0;
inline constexpr int kWorkSeriesCode = 1;

// A point (a bin's mean, a day index's average) is drawn only when it rests on
// at least this many values: 2 with "Apply Quality Control" on, else 1.
inline int minimumValuesPerPoint(bool qualityControl) {
    return qualityControl ? 2 : 1;
}
inline bool isPointDrawn(long long values, bool qualityControl) {
    return values >= minimumValuesPerPoint(qualityControl);
}

// The record's directory and base name with `extension` (".DHD"); an existing
// file of that name in another letter case is that file.
std::string graphDataPath(const std::string& recordPath, std::string_view extension);

}  // namespace vanto
