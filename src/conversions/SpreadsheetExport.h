#pragma once
// CSV exports for spreadsheets: a record's events (readable again by the
// spreadsheet import) and a list of day summaries.

#include <string>

#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

// "date,time,PEF,wake,bed,work start,work end,reliever,reproducibility
// flag,reproducibility": one row per event in chain order, dates as
// yyyy-mm-dd, times as hh:mm:ss, an "x" in the column of a marker; CR LF.
std::string formatEventsCsv(const PefRecord& record);

// "day,date,day type,max,min,mean,readings,included": one row per summary,
// the day index from 0, the date of the day's span.
std::string formatDaySummariesCsv(const DaySummaryList& summaries);

// The record's ".CSV" companion path (beside the record, its name).
std::string csvExportPath(const std::string& recordPath);

}  // namespace vanto
