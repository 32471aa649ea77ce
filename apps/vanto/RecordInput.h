#pragma once
// Loading the record a subcommand works on, with the load report written to
// standard error when the file does not load.

#include <string>

#include "Cli.h"
#include "records/PefRecord.h"

namespace vanto::cli {

// A message whose lines are separated by CR, as a message box wants them,
// with LF instead and ending in a line break.
std::string terminalLines(std::string text);

// The load report of a file that did not load, one fault a line, ending in a
// line break.
std::string loadReportForTerminal(const std::string& path, unsigned flags);

// Loads the record; false (and the report on context.err) when it did not load.
bool loadRecordForCommand(Context& context, const std::string& path, PefRecord& record);

// False, with "PATH: the record has no PEF readings" on context.err, for a
// record of markers only: commands whose results are made of readings stop.
bool requirePefReadings(Context& context, const std::string& path, const PefRecord& record);

// For "vanto NAME FILE": loads the one FILE argument; false (and the unknown
// option, the usage or the load report on context.err) otherwise.
bool loadRecordArgument(Context& context, const std::string& name, PefRecord& record);

}  // namespace vanto::cli
