#pragma once
// The common open path of records (a new record in the active list, loaded
// from a file) and the choice of a loaded record for a view, with deleting.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/ActiveRecordList.h"
#include "records/EventTime.h"

namespace vanto {

class Prompter;

inline constexpr int kAnySource = -99;
inline constexpr int kHandEnteredSources = 1;  // sources 1 and 0

struct OpenRecordContext {
    ActiveRecordList& records;
    Prompter& prompter;
    std::string* lastDirectory = nullptr;  // the open dialog's directory
    // Called when a record was accepted: the caller enables the record commands.
    std::function<void()> recordAccepted;
    // Hourglass on (true) and off (false) around the load.
    std::function<void(bool)> busy;
    // Start date of an incremental-hour file; nullopt cancels.
    std::function<std::optional<CalendarDate>()> askStartDate;
};

struct OpenRecordResult {
    PefRecord* record = nullptr;  // the accepted record, in the active list
    int source = 0;               // the file's source (-1: the dialog was cancelled)
    bool loaded = false;          // the file loaded without errors
    bool cancelled() const { return source == -1; }
    explicit operator bool() const { return record != nullptr; }
};

// ask: pick the file with the open dialog; else load `path`. The record is
// kept when it loaded and its source passes the filter (kAnySource, or
// kHandEnteredSources for sources 1 and 0, source 0 even when the load
// reported errors); otherwise it is removed again. A kept record gets its
// title from its identifier and first and last dates.
OpenRecordResult OpenRecordFile(bool ask, int sourceFilter, const std::string& path,
                                OpenRecordContext& context);

enum class SelectPurpose { Plain, ForEditing, ForShowing };

// What the user did in the "Use Peak Flow Record" dialog.
struct SelectChoice {
    enum class Action { Ok, Delete, DeleteAll, Cancel };
    Action action = Action::Cancel;
    std::size_t position = 0;  // the chosen line for Ok and Delete
};

struct SelectContext {
    ActiveRecordList& records;
    Prompter& prompter;
    // Shows the dialog with the record titles and returns what was chosen.
    std::function<SelectChoice(const std::vector<std::string>& titles)> runDialog;
    // Child-window queries (broadcast codes 9 and 6) and the open record windows.
    std::function<bool(const PefRecord&)> isEdited;
    std::function<bool(const PefRecord&)> isShown;
    std::function<bool()> anyRecordWindowOpen;
    // Called when the list became empty by deleting.
    std::function<void()> listEmptied;
};

// The chosen record, or null ("No records opened" when none is loaded; a
// record without events gives null silently; "Delete" and "Delete All" act
// and give null).
PefRecord* SelectRecord(SelectPurpose purpose, SelectContext& context);

}  // namespace vanto
