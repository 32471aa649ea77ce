#pragma once
// Names, pens and colours of the plot keys, the hatched region brushes and
// the plot scale, set once at start-up.

#include <array>
#include <string>

namespace vanto {

enum class SeriesPenStyle { Solid, Dash, Dot, DashDot, DashDotDot };
enum class RegionHatch { ForwardDiagonal, BackwardDiagonal, DiagonalCross };

struct SeriesColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const SeriesColour&, const SeriesColour&) = default;
};

struct SeriesStyle {
    std::string name;
    SeriesPenStyle penStyle = SeriesPenStyle::Solid;
    int penWidth = 1;
    SeriesColour colour;
};

struct RegionBrush {
    RegionHatch hatch = RegionHatch::ForwardDiagonal;
    SeriesColour colour;
};

// Entries 0-4: markers; 5 "Maximum", 6 "Minimum", 7 "Mean", 8 "Amp % mean(day)",
// 9 "Amp % mean(record)".
enum SeriesStyleEntry : int {
    kStyleStartWork = 0,
    kStyleEndWork = 1,
    kStyleWakeUp = 2,
    kStyleGoToBed = 3,
    kStyleReliefInhaler = 4,
    kStyleMaximum = 5,
    kStyleMinimum = 6,
    kStyleMean = 7,
    kStyleAmplitudeDayMean = 8,
    kStyleAmplitudeRecordMean = 9,
};

struct SeriesStyles {
    std::array<SeriesStyle, 10> entries;
    std::array<RegionBrush, 3> regionBrushes;
    int plotScale = 20;
};

void ResetSeriesStyles(SeriesStyles& styles);
// The program-wide table the plots read.
SeriesStyles& seriesStyles();

}  // namespace vanto
