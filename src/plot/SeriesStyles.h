#pragma once
// Names, pens and colours of the plot keys, the hatched region brushes and
// the plot scale. A default-made table holds the start values; the program
// makes one at start-up and hands it to the plot windows.

#include <array>
#include <string>

#include <optional>

#include "graphics/Brush.h"
#include "graphics/Colour.h"

namespace vanto {

enum class SeriesPenStyle { Solid, Dash, Dot, DashDot, DashDotDot };
enum class RegionHatch { ForwardDiagonal, BackwardDiagonal, DiagonalCross };

struct SeriesStyle {
    std::string name;
    SeriesPenStyle penStyle = SeriesPenStyle::Solid;
    int penWidth = 1;
    Colour colour;
};

struct RegionBrush {
    RegionHatch hatch = RegionHatch::ForwardDiagonal;
    Colour colour;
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
    std::array<SeriesStyle, 10> entries{{
        {"Start work", SeriesPenStyle::Dash, 1, Colour::rgb(255, 0, 0)},
        {"End work", SeriesPenStyle::Dash, 1, Colour::rgb(0, 255, 0)},
        {"Wake up", SeriesPenStyle::Dot, 1, Colour::rgb(0, 0, 255)},
        {"Go to bed", SeriesPenStyle::Dot, 1, Colour::rgb(0, 0, 0)},
        {"Relief Inhaler", SeriesPenStyle::DashDotDot, 1, Colour::rgb(164, 164, 0)},
        {"Maximum", SeriesPenStyle::Dot, 1, Colour::rgb(0, 0, 255)},
        {"Minimum", SeriesPenStyle::DashDotDot, 1, Colour::rgb(255, 0, 0)},
        {"Mean", SeriesPenStyle::Solid, 1, Colour::rgb(0, 0, 0)},
        {"Amp % mean(day)", SeriesPenStyle::Solid, 1, Colour::rgb(0, 0, 0)},
        {"Amp % mean(record)", SeriesPenStyle::Solid, 1, Colour::rgb(0, 0, 255)},
    }};
    std::array<RegionBrush, 3> regionBrushes{{
        {RegionHatch::ForwardDiagonal, Colour::rgb(0, 255, 255)},
        {RegionHatch::BackwardDiagonal, Colour::rgb(164, 164, 0)},
        {RegionHatch::DiagonalCross, Colour::rgb(128, 128, 128)},
    }};
    int plotScale = 20;
};

// The hatch brush of a shift's region, in its own colour or in `colour`
// (black on paper).
Brush regionHatchBrush(const RegionBrush& region, std::optional<Colour> colour = std::nullopt);

}  // namespace vanto
