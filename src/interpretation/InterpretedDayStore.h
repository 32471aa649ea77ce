#pragma once
// The saved interpretation: a record's interpreted days in its .DID companion
// file, one line per day: day, month, year, event index of the start and of
// the end reading, and the day type code + 1.

#include <string>
#include <string_view>

#include "interpretation/InterpretedDay.h"
#include "records/PefRecord.h"

namespace vanto {

inline constexpr const char* kDidExtension = ".DID";
inline constexpr int kLoadDaysRead = 0;
inline constexpr int kLoadDaysFailed = -4;
// Shown by the plot window and the day editor when LoadDays fails.
inline constexpr const char* kInterpretationFileCorruptedMessage =
    "Interpretation file corrupted, trying automatic interpretation";

// The file code of a day type (its code + 1).
int dayTypeFileCode(DayType type);

// One line without its end: day and month right-aligned in 2 characters, the
// year in at least 2, then the start and end event indices and the type code,
// separated by single spaces (" 5 10 1993 123 130 4"). A blank day writes 0
// for a missing reading; any other day writes -1, which reads back as a
// missing reading instead of as the record's first event.
std::string formatDayLine(const InterpretedDay& day, const PefRecord& record);
// Every day, each line ended by CR LF: the contents SaveDays writes.
std::string formatDays(const InterpretedDayList& list, const PefRecord& record);

// Reads .DID contents into the list (emptied first). Returns 0, or -4 when a
// number cannot be read (the list is left empty) or no day was read. Lines
// whose indices lie outside the record are skipped; a type code outside 1-6
// ends the reading with the days read so far.
int parseDays(std::string_view text, PefRecord& record, InterpretedDayList& list);

struct SaveDaysResult {
    enum class Status { Saved, NothingToSave, WriteFailed };
    Status status = Status::NothingToSave;
    std::string path;
    std::string error;  // for logs and tests
    bool ok() const { return status != Status::WriteFailed; }
    explicit operator bool() const { return ok(); }
};
// Writes the record's .DID file atomically (an existing file of that name in
// any letter case is replaced). An empty list writes nothing and leaves an
// existing file alone.
SaveDaysResult SaveDays(const InterpretedDayList& list, const PefRecord& record);

// Reads the record's .DID file into the list (emptied first): 0, or -4 when
// the file cannot be opened or read, or yields no day, or its dates are not
// those of the readings it names (a file of another record).
int LoadDays(InterpretedDayList& list, PefRecord& record);
struct LoadDaysResult {
    int status = kLoadDaysFailed;
    std::string fault;  // "PATH: REASON" when it failed; empty without a file
    explicit operator bool() const { return status == kLoadDaysRead; }
};
LoadDaysResult loadDaysSayingWhy(InterpretedDayList& list, PefRecord& record);

// Whether the record's .DID file (matched without regard to case) can be
// opened for reading.
bool DidExists(const PefRecord& record);

}  // namespace vanto
