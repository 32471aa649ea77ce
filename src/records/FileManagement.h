#pragma once
// File management over the record directory index: the name suggested for a
// new record, learning saved files, Quick File Find, the files report
// (vfiles.txt) and the renaming of non-numeric record files (renamed.txt).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "records/RecordIndex.h"

namespace vanto {

class Prompter;

// What file management needs of the settings.
struct FileManagementSettings {
    std::string installed;
    bool BaseSystem = false;
    std::string BaseLetter = "A";
};

struct FileSuggestion {
    std::string path;
    std::int32_t number = 0;       // the record number in the suggested name
    bool directoryFailed = false;  // the new directory agreed to could not be made
};

// With BaseSystem: the first numbered directory holding fewer than 40 record
// files, else a new directory D<m> (created only when the user agrees to the
// "New Directory Required" question). Without: installed + "/" + letter + n.
FileSuggestion SuggestRecordFileName(const RecordIndex& index, const FileManagementSettings& settings,
                                     Prompter& prompter);

// Adds a newly saved record file, unless the index is not built or already
// knows the name. Without BaseSystem the name counts as the number of the
// last suggestion.
void IndexSavedFile(RecordIndex& index, const std::string& path, const FileManagementSettings& settings,
                    const FileSuggestion& lastSuggestion, const Clock& clock = systemClock());

// Quick File Find: the first record file whose name (".VDF" assumed) matches
// without regard to case; none when the index is not built or has no match.
std::optional<std::string> FindRecordFile(const RecordIndex& index, const std::string& typedName);

// The files report, one line per record file in index order.
std::string filesReportText(const RecordIndex& index);
bool writeFilesReport(const RecordIndex& index, const std::string& installed);

struct RenameOutcome {
    bool ok = true;          // false: the run stopped at a failure
    int recordsRenamed = 0;  // record files moved, with their companions
    std::string error;       // what failed, for the user
    std::string log;         // the lines of renamed.txt
    std::string recovery;    // what was done about a run cut short before this one
    explicit operator bool() const { return ok; }
};

// Gives every record file whose name is not a number the next free number,
// moving it (with every file of the same name and another extension) into a
// numbered directory with room, and appends each move to renamed.txt. Nothing
// is ever overwritten: a target that exists, or a move that fails, stops the
// run, and a record and its companions keep one name, old or new. The moves
// of a record are written to the journal renamed.jnl before they are made,
// so that a run cut short is finished or undone by the next one (which
// rebuilds the index when it did so).
RenameOutcome renameNonNumericFiles(RecordIndex& index, const FileManagementSettings& settings,
                                    FileSystem& system = systemFileSystem());

struct RenameRecovery {
    bool interrupted = false;  // a journal was found
    bool ok = true;            // false: the journal is left for the next try
    std::string message;       // what was done, for the user
    explicit operator bool() const { return ok; }
};
// Finishes the renaming of the record a run was cut short in, or undoes it
// when it cannot be finished, logs the moves in effect in renamed.txt and
// removes the journal.
RenameRecovery finishInterruptedRename(const std::string& installed, FileSystem& system = systemFileSystem());

enum class FileManagementRun { SuggestOnly, Report, Rename };

struct FileManagementResult {
    FileSuggestion suggestion;
    RenameOutcome rename;        // for Rename
    bool reportWritten = false;  // for Report
};

// Builds the index when it is missing, suggests a name (this may ask about a
// new directory), then writes the report or renames as asked.
FileManagementResult RunFileManagement(RecordIndex& index, const FileManagementSettings& settings,
                                       FileManagementRun run, Prompter& prompter);

}  // namespace vanto
