/*
 * Fills the table of plot styles with its defaults and hands out one shared instance, which is set
 * up on first use.
 */
#include "records/SeriesStyles.h"

namespace vanto {

void ResetSeriesStyles(SeriesStyles& styles) {
    using P = SeriesPenStyle;
    // Position is meaning here: the order must match SeriesStyleEntry, whose values index this
    // array.
    styles.entries = {{
        {"Start work", P::Dash, 1, {255, 0, 0}},
        {"End work", P::Dash, 1, {0, 255, 0}},
        {"Wake up", P::Dot, 1, {0, 0, 255}},
        {"Go to bed", P::Dot, 1, {0, 0, 0}},
        {"Relief Inhaler", P::DashDotDot, 1, {164, 164, 0}},
        {"Maximum", P::Dot, 1, {0, 0, 255}},
        {"Minimum", P::DashDotDot, 1, {255, 0, 0}},
        {"Mean", P::Solid, 1, {0, 0, 0}},
        {"Amp % mean(day)", P::Solid, 1, {0, 0, 0}},
        {"Amp % mean(record)", P::Solid, 1, {0, 0, 255}},
    }};
    styles.regionBrushes = {{
        {RegionHatch::ForwardDiagonal, {0, 255, 255}},
        {RegionHatch::BackwardDiagonal, {164, 164, 0}},
        {RegionHatch::DiagonalCross, {128, 128, 128}},
    }};
    styles.plotScale = 20;
}

SeriesStyles& seriesStyles() {
    // Initialised once, on the first call. Callers get a modifiable reference, so a change is seen
    // by every later reader until ResetSeriesStyles runs on it.
    static SeriesStyles styles = [] {
        SeriesStyles initial;
        ResetSeriesStyles(initial);
        return initial;
    }();
    return styles;
}

}  // namespace vanto
