#pragma once
// Program-wide options: analysis toggles, print set-ups and the print font.
// They are reset to their start values at every start and never stored.

#include <string>

namespace vanto::frame {

struct PrintFont {
    std::string face = "Times New Roman";
    int height = 10;
    int width = 7;
    int weight = 400;
    bool italic = false;
    bool underlined = false;
};

struct GlobalOptions {
    // Analysis toggles (menu 410-414, 420).
    bool reportAnalysisResults = true;
    bool excludeAllBlankDays = false;
    bool excludeAllConfoundingFactors = false;
    bool useSynchronizedDays = false;
    bool applyQualityControl = true;
    bool discriminantMethod = true;  // false: neural-net analysis

    // Day-plot print set-up.
    int dayPrintPanelsPerPage = 3;
    int dayPrintDaysPerPanel = 3;
    int dayPrintFixedTextSize = 0;  // 0 = proportional
    int dayPlotYAxisLimit = 800;    // l/min

    // Max/min/mean print set-up.
    int mmmLeftMargin = 2;  // cm
    int mmmRightMargin = 2;
    int mmmTopMargin = 2;
    int mmmBottomMargin = 2;
    int mmmLitresPerCm = 20;
    bool mmmBoxed = true;
    bool mmmCentreYAxis = true;
    bool mmmFitOnYAxis = false;
    bool mmmFixedFont = false;
    int mmmWidthPerDayHundredths = 50;  // 0.5 cm

    PrintFont printFont;

    bool discriminantFileLoaded = false;
    bool databaseLinkUp = false;
};

}  // namespace vanto::frame
