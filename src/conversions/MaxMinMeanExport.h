#pragma once
// The max/min/mean rest/work exports: one line per rest or work day of a
// day-summary list, for statistics programs. Solar days go to a ".MS" file
// (command 502), interpreted days to a ".MI" file (command 503).

#include <string>

#include "platform/AtomicFile.h"
#include "summaries/DaySummary.h"

namespace vanto {

enum class MaxMinMeanExport {
    SolarDays,        // ".MS", the "Solar days" view
    InterpretedDays,  // ".MI", the "Day interpreted" view
};

// The record file's directory and name with ".MS" or ".MI"; when the record
// file's extension holds a "1" (a corrected record, ".VD1") a "1" is appended
// (".MS1", ".MI1"). An existing file of that name in another letter case is
// that file.
std::string maxMinMeanExportPath(const std::string& recordPath, MaxMinMeanExport kind);

// For each rest or work day in list order (None and Blank days left out):
// max, min, mean and 0 (rest) or 1 (work), each right-aligned in 5
// characters (wider when needed), separated by single blanks; CR LF line ends.
// An empty list or one without rest or work days gives an empty text.
std::string formatMaxMinMeanExport(const DaySummaryList& summaries);

// Replaces the file (atomically). The commands ignore a failure, as the
// window and the record are not changed either way; the result says what
// happened for callers that report it.
WriteResult writeMaxMinMeanExport(const std::string& recordPath, MaxMinMeanExport kind,
                                  const DaySummaryList& summaries);

}  // namespace vanto
