#pragma once
// What the summary subcommands share: load a record, divide it into
// interpreted or solar days as the max/min/mean views do, and build the day
// summaries. Failures are written to the context's error stream.

#include <optional>
#include <string>

#include "Cli.h"
#include "interpretation/InterpretedDay.h"
#include "platform/AtomicFile.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto::cli {

struct DaySummaryInput {
    PefRecord record;
    InterpretedDayList days;
    DayListKind kind = DayListKind::Interpreted;
    DaySummaryList summaries;
};

// False (with the message on context.err) when the record does not load, the
// decision table is not loaded, the markers fail the check, or no day results.
bool loadDaySummaries(Context& context, const std::string& path, DayListKind kind, DaySummaryInput& input);

// The graph subcommands' --qc and --no-qc: quality control is on unless
// turned off, as the option starts; nothing when both are given.
std::optional<bool> takeQualityControl(Arguments& arguments);

// The end of a graph subcommand: says where its data file went (exit status
// 0), or why it could not be written (1).
int reportGraphDataFile(Context& context, const std::string& target, const WriteResult& written);

}  // namespace vanto::cli
