#pragma once
// Hand-made day lists for the analysis tests.

#include <string_view>

#include "summaries/DaySummary.h"

namespace vanto::test {

// One day summary per letter: W a Day shift, A Afternoon, N Night, R Off
// (rest), B Blank, 0 None; a lower-case w or r is that day left out of the
// analysis (included 0). Work days have mean 400, rest days 450.
DaySummaryList daysOf(std::string_view letters);

}  // namespace vanto::test
