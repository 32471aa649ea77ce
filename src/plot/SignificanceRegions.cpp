/*
 * Translates mouse positions into day columns and regions, and moves day data and scores in and
 * out of the dialogs. Pixel functions share the scrolled plot edges and build on dayColumnAt,
 * whose columns count from 1, while regions and day lists count from 0. A drag's two columns go to
 * RegionOfDrag, and the overlap functions can then test its result against the list. Nothing is
 * kept between calls; applyDayDetails is the one function here that changes the data passed to it.
 */
#include "plot/SignificanceRegions.h"

#include <algorithm>

#include "platform/Text.h"
#include "records/DateText.h"

namespace vanto {

namespace {

// Scrolling moves the plot left, so this can be negative: a strip of 50 and an offset of 120 give
// -70.
int plotLeftPixel(const MaxMinMeanLayout& layout) {
    return layout.leftStrip - layout.scrollOffset;
}

int plotRightPixel(const MaxMinMeanLayout& layout) {
    return plotLeftPixel(layout) + layout.dayCount * layout.dayWidth;
}

std::string Figure(int value) {
    return text::format("%5d", value);
}

}  // namespace

std::optional<int> dayColumnAt(const MaxMinMeanLayout& layout, int pixelX) {
    // The width test also keeps the division below from dividing by zero.
    if (layout.dayCount == 0 || layout.dayWidth <= 0) {
        return std::nullopt;
    }
    const int left = plotLeftPixel(layout);
    // Checked before dividing, because integer division rounds towards zero and a pixel just left
    // of the plot would otherwise count as column 1. With left 50, width 20 and 10 days, pixels 50
    // to 69 give 1, 249 gives 10 and 250 gives none.
    if (pixelX < left || pixelX >= plotRightPixel(layout)) {
        return std::nullopt;
    }
    return (pixelX - left) / layout.dayWidth + 1;
}

bool inPlotArea(const MaxMinMeanLayout& layout, Point pixel) {
    const int top = layout.totalHeight - layout.plotHeight;
    const int bottom = layout.totalHeight - layout.bottomArea;
    return dayColumnAt(layout, pixel.x).has_value() && pixel.y >= top && pixel.y <= bottom;
}

int dragEdgeAt(const MaxMinMeanLayout& layout, int pixelX, int clientWidth) {
    if (pixelX < plotLeftPixel(layout)) {
        return -1;
    }
    if (pixelX >= std::min(plotRightPixel(layout), clientWidth)) {
        return 1;
    }
    return 0;
}

int dragColumnAt(const MaxMinMeanLayout& layout, int pixelX, int clientWidth) {
    // Columns scrolled under the left strip are not visible, so the strip's edge is the limit.
    // With a strip of 50, offset 40 and width 20, a drag to pixel 30 is moved to 50 and gives (50
    // - 10) / 20 + 1 = 3.
    const int left = std::max(plotLeftPixel(layout), layout.leftStrip);
    const int right = std::min(plotRightPixel(layout), clientWidth) - 1;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int x = std::clamp(pixelX, left, std::max(left, right));
    // The fallback applies when even the clamped pixel lies over no column; it yields at least 1
    // even with no days.
    return dayColumnAt(layout, x).value_or(x < plotLeftPixel(layout) ? 1 : std::max(1, layout.dayCount));
}

std::optional<int> commentsRowColumnAt(const MaxMinMeanLayout& layout, Point pixel) {
    if (!layout.commentsRowShown || layout.dayCount == 0) {
        return std::nullopt;
    }
    const int rowTop = layout.totalHeight - layout.commentsRowLine;
    // Both limits are exclusive, so a press exactly on the row's top line misses.
    if (pixel.y <= rowTop || pixel.y >= rowTop + layout.characterHeight + 4) {
        return std::nullopt;
    }
    const std::optional<int> column = dayColumnAt(layout, pixel.x);
    return column ? std::optional<int>(*column - 1) : std::nullopt;
}

DayClass dayClassOf(DayType type) {
    switch (type) {
        case DayType::Off:
            return DayClass::Rest;
        case DayType::Day:
        case DayType::Night:
        case DayType::Afternoon:
            return DayClass::Work;
        default:
            return DayClass::Neutral;
    }
}

std::optional<SignificanceElement> RegionOfDrag(const DaySummaryList& days, int startColumn, int endColumn,
                                                bool checkDays) {
    // Columns 3 and 9, in either order, become the half-open day range 2 to 9, that is days 2
    // through 8 counted from 0.
    const int first = std::min(startColumn, endColumn) - 1;
    const int end = std::max(startColumn, endColumn);
    const int dayCount = static_cast<int>(days.size());
    // Without checkDays a region may start past the last day; the loop then does not run and all
    // lengths stay 0.
    if (first < 0 || (checkDays && first >= dayCount)) {
        return std::nullopt;
    }
    SignificanceElement region;
    region.startDay = static_cast<std::int16_t>(first);
    region.endDay = static_cast<std::int16_t>(end);
    std::array<std::int16_t, 3> lengths{};
    std::array<DayClass, 3> classes{DayClass::Neutral, DayClass::Neutral, DayClass::Neutral};
    int run = 0;
    for (int day = first; day < std::min(end, dayCount); ++day) {
        const DayClass dayClass = dayClassOf(days[static_cast<std::size_t>(day)].dayType);
        // A new run starts only when two non-neutral classes differ. Work, work, neutral, rest,
        // rest, work gives lengths 3, 2 and 1. Neutral days at the very start are counted in the
        // first run, which takes its class from the first work or rest day.
        if (dayClass != DayClass::Neutral && classes[run] != DayClass::Neutral && dayClass != classes[run]) {
            if (run == 2) {
                break;  // days after the third run are not counted
            }
            ++run;
        }
        if (classes[run] == DayClass::Neutral) {
            classes[run] = dayClass;
        }
        ++lengths[static_cast<std::size_t>(run)];
    }
    region.length1 = lengths[0];
    region.length2 = lengths[1];
    region.length3 = lengths[2];
    // A drag over rest days alone has a single run, so it gets kWorkRestWork too.
    region.elementType = run >= 1 && classes[0] == DayClass::Rest ? kRestWorkRest : kWorkRestWork;
    return region;
}

bool spliceRegionsOverlap(const SignificanceElement& added, const SignificanceElement& existing) {
    // Ranges that merely touch do not share a day: 2 to 5 and 5 to 8 pass as separate.
    const bool shareDay = added.startDay < existing.endDay && existing.startDay < added.endDay;
    // This adds something only when the existing range is empty, such as 5 to 5 inside 2 to 5; a
    // range with days would already share one.
    const bool encloses = added.startDay <= existing.startDay && added.endDay >= existing.endDay;
    return shareDay || encloses;
}

bool overlapsAnyRegion(const SignificanceList& list, const SignificanceElement& added) {
    return std::any_of(list.begin(), list.end(), [&added](const SignificanceElement& existing) {
        return spliceRegionsOverlap(added, existing);
    });
}

SignificanceList::iterator RegionAt(SignificanceList& list, Point pixel, int scrollOffset) {
    return std::find_if(list.begin(), list.end(), [&](const SignificanceElement& element) {
        // Stored bands are unscrolled and may have their corners in either order. Only x is
        // shifted, and the right and bottom edges are excluded so that adjoining bands do not both
        // match.
        const ScreenRect& r = element.screenRect;
        const int left = std::min(r.left, r.right) - scrollOffset;
        const int right = std::max(r.left, r.right) - scrollOffset;
        const int top = std::min(r.top, r.bottom);
        const int bottom = std::max(r.top, r.bottom);
        return pixel.x >= left && pixel.x < right && pixel.y >= top && pixel.y < bottom;
    });
}

std::string signPercentText(int position) {
    return text::format("%3d %%", position);
}

std::string discriminantValuesText(const SignificanceElement& element) {
    std::string out;
    for (const GroupScore& group : element.groupDetail) {
        if (!out.empty()) {
            out += ' ';
        }
        out += text::format("%.6e", group.value);
    }
    return out;
}

SignDialogContent signDialogContentFor(const SignificanceElement& element, bool existing,
                                       bool analysisDetail) {
    SignDialogContent content;
    content.analysed = analysisDetail;
    // The analysis view takes precedence over `existing`: deletion stays off even for a region
    // already in the list.
    if (analysisDetail) {
        content.score = std::clamp<int>(element.score, 0, 100);
        content.deleteEnabled = false;
        content.text = discriminantValuesText(element);
        return content;
    }
    content.score = std::clamp<int>(element.score, 0, 100);
    content.deleteEnabled = existing;
    content.text = signPercentText(content.score);
    return content;
}

std::string readingLine(const RecordEvent& event) {
    return FormatDate(event.time, "/") + " " + HourLabel(event.time.hour);
}

DayDetails dayDetailsFor(const PefRecord& record, const DaySummaryList& days, int dayIndex) {
    DayDetails details;
    // An index outside the list returns empty texts with `included` still true.
    if (dayIndex < 0 || dayIndex >= static_cast<int>(days.size())) {
        return details;
    }
    const DaySummary& day = days[static_cast<std::size_t>(dayIndex)];
    // A Blank day shows no figures even when a substituted waking reading counts for it.
    const bool blank = day.count == 0 || day.dayType == DayType::Blank;
    details.highest = Figure(blank ? 0 : day.max);
    details.lowest = Figure(blank ? 0 : day.min);
    details.mean = Figure(blank ? 0 : day.mean);
    details.readings = Figure(blank ? 0 : day.count);
    details.shiftType = std::string(dayTypeName(day.dayType));
    // An invalid date leaves the field empty.
    if (IsValidDate(day.span.day, day.span.month, day.span.year)) {
        details.date = FormatDate(day.span, "/");
    }
    if (!blank) {
        if (day.firstEvent) {
            details.startReading = readingLine(**day.firstEvent);
        }
        if (day.lastEvent) {
            details.endReading = readingLine(**day.lastEvent);
        }
        if (day.wakingReading) {
            details.wakingReading = readingLine(**day.wakingReading);
        } else {
            // Relies on startReading having been filled above; it is empty if the day has no first
            // event.
            details.wakingReading = details.startReading;
        }
    }
    // Comment and inclusion mark are filled in for blank days as well.
    if (const DayComment* comment = FindDayComment(record, dayIndex)) {
        details.comment = comment->text;
    }
    details.included = day.included;
    return details;
}

void applyDayDetails(PefRecord& record, DaySummaryList& days, int dayIndex, const std::string& comment,
                     bool included) {
    if (dayIndex < 0 || dayIndex >= static_cast<int>(days.size())) {
        return;
    }
    days[static_cast<std::size_t>(dayIndex)].included = included;
    // Looking for a comment first keeps this from adding a second one to the day. Empty text
    // replaces the old comment but does not remove its entry.
    if (DayComment* existing = FindDayComment(record, dayIndex)) {
        existing->text = comment.substr(0, kDayCommentLength);
    } else {
        AddDayComment(record, dayIndex, comment);
    }
}

}  // namespace vanto
