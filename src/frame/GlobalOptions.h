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

// "Day Plot Print Configure": the Intra-Day pages.
struct DayPrintSettings {
    int panelsPerPage = 3;  // 1 to 5
    int daysPerPanel = 3;   // 1 to 7
    bool fixedTextSize = false;
    int textSize = 18;     // 8 to 72, used when fixed
    int yAxisLimit = 800;  // 800, 700, 600 or 500 l/min
};

// "Max, Min, Mean Print Setup": the max/min/mean pages; the Intra-Day pages
// take their margins and font face from here too.
struct MmmPrintSettings {
    int leftMargin = 2;  // cm, 0 to 10
    int rightMargin = 2;
    int topMargin = 2;
    int bottomMargin = 2;
    int litresPerCm = 20;  // 10 to 100
    bool boxed = true;
    bool centreYAxis = true;
    bool fitOnYAxis = false;
    bool fixedFont = false;
    PrintFont font;
    int widthPerDay = 50;  // 0.1 mm: 50, 75, 100 or 200
};

struct GlobalOptions {
    // Analysis toggles (menu 410-414, 420).
    bool reportAnalysisResults = true;
    bool excludeAllBlankDays = false;
    bool excludeAllConfoundingFactors = false;
    bool useSynchronizedDays = false;
    bool applyQualityControl = true;
    bool discriminantMethod = true;  // false: neural-net analysis

    DayPrintSettings dayPrint;
    // Its font is also the analysis report's face.
    MmmPrintSettings mmmPrint;

    bool discriminantFileLoaded = false;
    bool databaseLinkUp = false;
};

}  // namespace vanto::frame
