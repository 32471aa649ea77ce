#pragma once
// The printed max/min/mean page: one column per day, as many days as the
// width per day lets fit between the margins, the day's maximum, minimum and
// mean joined from day to day over shift hatching, the diurnal-variation
// strip above the plot, rows of day names, dates, counts and comments under
// it, the key and the record's details in the left strip, and the
// significance marks in their rows. Laid out in 0.1 mm with y growing
// upward. The same drawing serves the window's print preview, the printer,
// PDF files and `vanto print`.

#include <string>

#include "analysis/SignificanceElement.h"
#include "frame/GlobalOptions.h"
#include "graphics/Canvas.h"
#include "plot/MaxMinMeanView.h"
#include "plot/PlotScale.h"
#include "plot/SeriesStyles.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

inline constexpr int kPageLeftStrip = 400;  // 4 cm between the left margin and the plot
inline constexpr int kPageStripHeight = 200;
inline constexpr const char* kPageTooNarrowMessage =
    "The page is too narrow for one day column: choose a narrower width per day or smaller margins";

struct MaxMinMeanPageInput {
    const DaySummaryList* summaries = nullptr;
    const PefRecord* record = nullptr;
    ReadingStatistics statistics;  // the scale comes from the highest and lowest
    MaxMinMeanOptions options;
    bool key = true;          // 303
    bool details = true;      // 310: the header lines, paper only
    bool interpreted = true;  // mode 0; false: solar days (mode 2)
    const SignificanceList* significance = nullptr;
    const SeriesStyles* styles = nullptr;  // null: the start values
    frame::MmmPrintSettings settings;
};

// How the days fall on pages of a given width.
struct MaxMinMeanPageCount {
    bool ok = false;
    std::string error;
    int daysPerPage = 0;
    int pages = 0;
    explicit operator bool() const { return ok; }
};
// `pageWidth` in 0.1 mm. With the x axis not fixed, all days go on one page.
// Otherwise exactly the pages the days need, at least one; a page that holds
// no whole day column is refused.
MaxMinMeanPageCount mmmPageCount(int dayCount, int pageWidth, const frame::MmmPrintSettings& settings,
                                 bool fixedXAxis);

// Where the page's parts lie, in 0.1 mm of the page, y up from its bottom edge.
struct MaxMinMeanPageLayout {
    Size page;                 // width, height
    int firstDay = 0;          // index of the page's first day in the list
    int dayCount = 0;          // days on this page
    int dayWidth = 50;         // w
    int plotLeft = 0;          // x0
    int plotBottom = 0;        // y of the scale's bottom
    int plotTop = 0;           // y of the scale's top
    double unitsPerLitre = 0;  // scale
    PefScale scale;
    int characterWidth = 0;
    int characterHeight = 0;
    int rowHeight = 0;
    bool stripShown = false;  // the diurnal-variation strip
    int stripBottom = 0;
    // Top lines of the rows under the plot; 0 when not shown.
    int dayNameLine = 0;
    int dateLine = 0;
    int readingsLine = 0;
    int commentsLine = 0;
    Rect key;  // empty without the key

    int y(int value) const { return plotBottom + roundToNearest(unitsPerLitre * (value - scale.bottom)); }
    int columnLeft(int column) const { return plotLeft + column * dayWidth; }
    int plotRight() const { return columnLeft(dayCount); }
};

// The layout of page `page` (from 1) of a page of `pageSize` 0.1 mm.
MaxMinMeanPageLayout mmmPageLayout(const MaxMinMeanPageInput& input, Size pageSize, int page);

// Draws page `page` (from 1) of `pageCount` filling a device of `device`
// pixels that stands for the whole sheet of `pageSize` 0.1 mm.
void drawMaxMinMeanPage(Canvas& canvas, Size device, Size pageSize, const MaxMinMeanPageInput& input,
                        int page, int pageCount);

// The preview: the client filled light grey and the page, white on a black
// shadow, fitted into it at equal scales, 40 pixels from the left.
void drawMaxMinMeanPreview(Canvas& canvas, Size client, Size pageSize, const MaxMinMeanPageInput& input,
                           int page, int pageCount);

}  // namespace vanto
