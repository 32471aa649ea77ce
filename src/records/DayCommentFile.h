#pragma once
// The day-comment companion file (.VCF): one line per comment, the day index,
// one blank and the text.

#include <list>
#include <string>
#include <string_view>

#include "platform/Prompter.h"
#include "records/PefRecord.h"

namespace vanto {

// Reads comment lines; stops at the first line that does not start with a
// whole number. False when it stopped early (what was read is kept).
bool parseDayComments(std::string_view contents, std::list<DayComment>& comments);
std::string formatDayComments(const std::list<DayComment>& comments);

// Reads the record's .VCF into its (emptied) comment list; a missing file is no error.
bool LoadDayComments(PefRecord& record);
// Writes the comment list (an empty list gives an empty file), atomically;
// on failure and with a prompter "Unable to save " + the path is shown.
bool SaveDayComments(const PefRecord& record, Prompter* prompter = nullptr);

}  // namespace vanto
