#pragma once
// What the mouse and the dialogs do to the significance list of a
// max/min/mean view: the day column under a point, the region a drag makes
// (its run-length complex structure), the region under a right click, the
// splice regions' overlap rule, and the contents of the "SIGN" and "COMMENT"
// ("Details") dialogs. The Qt window only passes its events and dialogs on.

#include <optional>
#include <string>

#include "analysis/SignificanceElement.h"
#include "plot/MaxMinMeanView.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

inline constexpr const char* kInvalidRegionMessage = "Invalid significance region";
inline constexpr const char* kSpliceOverlapMessage = "Splice region overlaps with an existing region";
inline constexpr const char* kSignificanceSaveQuestion =
    "You have altered this records details, do you wish to save these changes ?";
inline constexpr const char* kSignificanceSaveCaption = "Significance Scores";

// The 1-based day column whose span [left + w(k-1), left + wk) holds the
// pixel's x (client pixels of the last paint, scrolled), or nullopt outside
// the plot's left and right edges.
std::optional<int> dayColumnAt(const MaxMinMeanLayout& layout, int pixelX);
// Whether the pixel lies in the plot area: between the edges and between the
// plot's top and the bottom area.
bool inPlotArea(const MaxMinMeanLayout& layout, Point pixel);
// -1 left of the plot's left edge, +1 right of its right edge (or of the
// client's width when the plot runs on past it), else 0: a drag there
// scrolls.
int dragEdgeAt(const MaxMinMeanLayout& layout, int pixelX, int clientWidth);
// The column a drag ends on: the one under x, or the nearest visible one
// when x lies beyond an edge.
int dragColumnAt(const MaxMinMeanLayout& layout, int pixelX, int clientWidth);

// The day column under a press in the comments row, 0-based; nullopt when
// the row is not shown or the press misses it.
std::optional<int> commentsRowColumnAt(const MaxMinMeanLayout& layout, Point pixel);

enum class DayClass { Neutral, Work, Rest };
DayClass dayClassOf(DayType type);

// The region of a drag from column `startColumn` to `endColumn` (1-based,
// either order): first day min - 1, end day max, up to three runs of
// one class (neutral days join the run in progress) as the lengths, type 2
// when two runs were counted and the first is rest, else 0. nullopt when
// the first day lies beyond the day list and `checkDays` (mode 0).
std::optional<SignificanceElement> RegionOfDrag(const DaySummaryList& days, int startColumn, int endColumn,
                                                bool checkDays);

// Half-open day ranges sharing a day, or the new one enclosing the other.
bool spliceRegionsOverlap(const SignificanceElement& added, const SignificanceElement& existing);
bool overlapsAnyRegion(const SignificanceList& list, const SignificanceElement& added);

// The first element whose stored band, shifted by the scroll offset,
// contains the pixel; list.end() for none.
SignificanceList::iterator RegionAt(SignificanceList& list, Point pixel, int scrollOffset);

// The "SIGN" dialog.
struct SignDialogContent {
    int score = 0;               // the scroll bar's start, 0 to 100
    bool deleteEnabled = false;  // an existing region
    bool analysed = false;       // bar and "Delete" disabled, the text shows the values
    std::string text;            // " 40 %" or the four discriminant values
};
// "NNN %": the position right-aligned in 3 characters.
std::string signPercentText(int position);
// The four discriminant values in scientific notation, separated by single blanks.
std::string discriminantValuesText(const SignificanceElement& element);
SignDialogContent signDialogContentFor(const SignificanceElement& element, bool existing,
                                       bool analysisDetail);

// What the "SIGN" dialog answers.
enum class SignChoice { Ok, Delete, Cancel };
struct SignAnswer {
    SignChoice choice = SignChoice::Cancel;
    int score = 0;
};

// The "COMMENT" ("Details") dialog of one day.
struct DayDetails {
    std::string highest;        // 114, right-aligned in 5 characters
    std::string lowest;         // 115
    std::string mean;           // 116
    std::string readings;       // 117
    std::string shiftType;      // 118
    std::string date;           // 119, day/month/year
    std::string startReading;   // 120: date, a blank and the clock text
    std::string endReading;     // 121
    std::string wakingReading;  // 122: the substitute, else the start reading
    std::string comment;        // 113
    bool included = true;       // 124 "Include in analysis"
};
// A reading line: the event's date and its hour as the clock text.
std::string readingLine(const RecordEvent& event);
DayDetails dayDetailsFor(const PefRecord& record, const DaySummaryList& days, int dayIndex);
// "Ok": the inclusion mark and the comment (replacing the day's comment or
// adding one; cut to 255 characters).
void applyDayDetails(PefRecord& record, DaySummaryList& days, int dayIndex, const std::string& comment,
                     bool included);

}  // namespace vanto
