#pragma once
// The record file (.VDF, and .VD1 for corrected records): writer, reader,
// load with its error report, save, companion file names and the file dialogs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Prompter.h"
#include "records/GenericReader.h"
#include "records/PefRecord.h"

namespace vanto {

// Writer ---------------------------------------------------------------

// "14 10 1993 07 05 00 05 560" (markers end after the kind; readings with a
// reproducibility flag add the flag and the value). No line end.
std::string FormatEventLine(const RecordEvent& event);
void appendEventLine(std::string& out, const RecordEvent& event);
// Dates of the first and last event, the identifier in a field of 16
// characters, predicted PEF, source and name. No line end.
std::string formatHeaderLine(const PefRecord& record, int source);
// The whole file as SaveRecordFile writes it (CR LF line ends; empty for a
// record without events).
std::string formatRecordFile(const PefRecord& record, int source);

// Reader ---------------------------------------------------------------

std::optional<RecordHeader> parseHeaderLine(std::string_view line);
enum class EventLineResult { Event, Skipped };
// Numbers 1-6 are the date and time (years below 100 get 1900 added); 7
// numbers make a marker, 8-10 a reading. The event is not validated.
EventLineResult parseEventLine(std::string_view line, RecordEvent& event, std::vector<std::int16_t>& scratch);
// The same rule taken number by number, without the quick path for lines in
// the writer's own layout (tests and fuzzing compare the two).
EventLineResult parseEventLineByNumbers(std::string_view line, RecordEvent& event,
                                        std::vector<std::int16_t>& scratch);
// The built-in rules of format code 0.
std::unique_ptr<FormatRules> makeRecordFileRules();

// Load -----------------------------------------------------------------

// The report lines of the flags set, in report order (16, 2, 4, 1, 8).
std::string loadReportText(unsigned flags);
// "The following errors were found when trying to load" CR "File : " path CR CR + report.
std::string loadErrorMessage(const std::string& path, unsigned flags);
inline constexpr const char* kLoadErrorCaption = "Opening data file";

struct LoadResult {
    bool ok = false;
    unsigned flags = 0;  // the load-error flags; the report's lines say what was wrong
    std::string error;   // said before the report: the file could not be read, or is empty
    // Said after a load that went on: lines skipped, time running backwards.
    std::vector<std::string> warnings;
    explicit operator bool() const { return ok; }
};
// The warnings of a read that went on, each naming the file.
std::vector<std::string> loadWarnings(const std::string& path, const ReadOutcome& outcome);
// Reads the record file at `path` into the record without asking anything:
// on success the chain, statistics, path and header fields are set; on
// failure the chain is untouched and the record's source becomes the header's.
LoadResult loadRecordFromPath(PefRecord& record, const std::string& path);

struct LoadContext {
    Prompter& prompter;
    // Directory of the last record file opened; the open dialog starts there
    // and learns the chosen one.
    std::string* lastDirectory = nullptr;
    // Asks for the start date of an incremental-hour file; nullopt cancels.
    std::function<std::optional<CalendarDate>()> askStartDate;
};
// ask: choose the file with the open dialog (cancel: source -1, false, no
// report), else load the record's path. Failures beep and show the report.
bool LoadRecordFile(PefRecord& record, bool ask, LoadContext& context);

// Save -----------------------------------------------------------------

enum class SaveMode : int { RecordPath = 1, Corrected = 3 };
struct SaveResult {
    bool ok = false;
    std::string path;   // where it was (to be) written
    std::string error;  // for logs and tests
    explicit operator bool() const { return ok; }
};
// Mode 1 writes to the record's path, mode 3 to its .VD1 companion with
// source 5; a record of source 5 is always written in mode 3. The write is
// atomic: on failure the old file stays and, with a prompter, "Unable to save "
// + the path is shown.
SaveResult SaveRecordFile(const PefRecord& record, SaveMode mode, Prompter* prompter = nullptr,
                          FileSystem& system = systemFileSystem());

// Companion files ------------------------------------------------------

// Directory + name of the record's path + extension (".DID", ".VCF", ...).
// For a record whose own extension holds a "1" (.VD1), ".SDF" and ".ADF"
// names get "1" appended.
std::string CompanionPath(const PefRecord& record, std::string_view extension);
std::string CompanionPath(const std::string& recordPath, std::string_view extension);
// The existing companion file, matched without regard to case, or nullopt.
std::optional<std::string> findCompanionFile(const PefRecord& record, std::string_view extension);

// File dialogs ---------------------------------------------------------

// "File Open" for record files: filters VANTO, MM, Corrected PEF and Any;
// the file and path must exist.
std::optional<std::string> FileOpenDialog(Prompter& prompter, const std::string& initialDirectory,
                                          const std::string& pattern);
std::optional<std::string> FileOpenDialog(Prompter& prompter, const std::string& initialDirectory,
                                          const std::string& pattern, std::vector<FileFilter> filters);
// "File Save As" for records: filter "VANTO data" (*.vdf); the path must exist.
std::optional<std::string> FileSaveAsDialog(Prompter& prompter, const std::string& initialDirectory,
                                            const std::string& name);
std::optional<std::string> FileSaveAsDialog(Prompter& prompter, const std::string& initialDirectory,
                                            const std::string& name, std::vector<FileFilter> filters);

}  // namespace vanto
