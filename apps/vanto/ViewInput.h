#pragma once
// Loading the record a drawing subcommand shows, with the checks the frame
// makes before it opens a plot window on it.

#include <optional>
#include <string>

#include "Cli.h"
#include "interpretation/DecisionTable.h"
#include "plot/PlotTables.h"
#include "records/PefRecord.h"

namespace vanto::cli {

// The view of --view (intraday, solar or interpreted); nullopt, with the
// reason on context.err, for another word.
std::optional<ViewMode> viewModeNamed(Context& context, const std::string& command, const std::string& name);

// Loads the record at `path` for a view in `mode`: false, with the reason on
// context.err, when it does not load, holds no events, or (for the
// interpreted view) the decision table is missing or the markers fail their
// check. On success the record has its caption and `table` is loaded for the
// interpreted view.
bool loadRecordForView(Context& context, const std::string& command, const std::string& path, ViewMode mode,
                       PefRecord& record, DecisionTable& table);

}  // namespace vanto::cli
