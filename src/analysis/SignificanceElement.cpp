/*
 * Gives significance elements their display rows so that elements with overlapping day ranges do
 * not share one. An insertion looks for the lowest free row against the elements already listed
 * and then appends; rows given earlier are not revised.
 */
#include "analysis/SignificanceElement.h"

#include <vector>

namespace vanto {

namespace {

bool strictlyInside(int day, const SignificanceElement& element) {
    return element.startDay < day && day < element.endDay;
}

}  // namespace

// Ranges that only touch do not overlap: 3-6 and 6-9 may share a row. Two identical ranges are
// caught by the last test alone, since no end lies strictly inside the other.
bool elementsOverlap(const SignificanceElement& added, const SignificanceElement& existing) {
    return strictlyInside(added.startDay, existing) || strictlyInside(existing.startDay, added) ||
           strictlyInside(added.endDay, existing) || strictlyInside(existing.endDay, added) ||
           (added.startDay <= existing.startDay && added.endDay >= existing.endDay);
}

std::int16_t displayRowFor(const SignificanceList& list, const SignificanceElement& element) {
    // Rows taken by an overlapping element; a row no element uses is free.
    std::vector<bool> taken;
    for (const SignificanceElement& other : list) {
        // A negative row would become a huge index in the cast below.
        if (other.displayRow < 0 || !elementsOverlap(element, other)) {
            continue;
        }
        const auto row = static_cast<std::size_t>(other.displayRow);
        if (row >= taken.size()) {
            taken.resize(row + 1, false);
        }
        taken[row] = true;
    }
    // With rows 0 and 2 taken the search stops at 1; with no gap it ends one past the highest
    // taken row.
    std::size_t row = 0;
    while (row < taken.size() && taken[row]) {
        ++row;
    }
    return static_cast<std::int16_t>(row);
}

SignificanceElement& insertElement(SignificanceList& list, SignificanceElement element) {
    element.displayRow = displayRowFor(list, element);
    list.push_back(element);
    return list.back();
}

}  // namespace vanto
