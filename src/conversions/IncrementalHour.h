#pragma once
// The incremental-hour exchange file (.IH): one line per PEF reading, the
// whole hours since midnight of the record's first day and the value. Also
// splicing: stretches of solar days written end to end as an .IH file and as
// a record (.IA) whose days are renumbered from 1 January 1991.

#include <memory>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "records/GenericReader.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

struct IncrementalHourPaths {
    std::string incrementalHour;  // ".IH", ".IH1" for a corrected record
    std::string splicedRecord;    // ".IA", ".IA1"
};
// Beside the source path with its name; a "1" in the source's extension
// (".VD1") is appended to both extensions. Existing files of those names in
// another letter case are the ones replaced.
IncrementalHourPaths incrementalHourPathsOf(const std::string& sourcePath);

// One line per reading: 24 x (days since the first event's date) + hour,
// right-aligned in 7 characters, a blank, the value; CR LF. Empty without events.
std::string formatIncrementalHourFile(const PefRecord& record);
// Writes the record's .IH file beside `sourcePath` (nothing for a record
// without events: ok with an empty path).
struct ConversionWrite {
    bool ok = false;
    std::vector<std::string> paths;  // the files written
    std::string error;
    explicit operator bool() const { return ok; }
};
ConversionWrite writeIncrementalHourFile(const PefRecord& record, const std::string& sourcePath);

// A stretch of days of a solar-day list: first day included, end excluded.
struct SpliceRegion {
    int startDay = 0;
    int endDay = 0;
};
inline constexpr const char* kSplicedRecordHeader = "01 01 91 01 01 91 PATIENT X";
struct SplicedFiles {
    std::string incrementalHour;
    std::string splicedRecord;
};
// The regions in the order given, end to end: hours run on across them, and
// every day of a region (with readings or not) advances the artificial date
// of the .IA lines by one day from 1 January 1991. The .IA file holds every
// event, the .IH file the readings. Regions that start past the day list are
// left out.
SplicedFiles formatSplicedFiles(const PefRecord& record, const DaySummaryList& days,
                                const std::vector<SpliceRegion>& regions);
ConversionWrite writeSplicedFiles(const PefRecord& record, const DaySummaryList& days,
                                  const std::vector<SpliceRegion>& regions, const std::string& sourcePath);

// The line rule of the incremental-hour import (format code 1): exactly two
// numbers, the hour count and the value; the date is the start date plus
// the whole days of the hour count.
std::unique_ptr<FormatRules> makeIncrementalHourRules();

}  // namespace vanto
