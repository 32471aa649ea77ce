#pragma once
// The import of meter data files, incremental-hour files and spreadsheet
// diaries into a record: the list of formats, the choice of the rules for a
// file, the read itself and the load report.

#include <optional>
#include <string>
#include <vector>

#include "records/EventTime.h"
#include "records/GenericReader.h"
#include "records/PefRecord.h"

namespace vanto {

enum class ImportFormat : int {
    IncrementalHour = 1,
    SuMergVm2 = 2,
    DssPef = 4,
    MicroMedical = 7,
    CanadianData = 9,
    Spreadsheet = 20,  // CSV diaries kept in a spreadsheet or a phone app
};

struct ImportFormatInfo {
    ImportFormat format;
    const char* listText;  // as the METER_CONVERT list shows it
    const char* pattern;   // the file dialog's initial name
    bool asksStartDate;
    std::int16_t source;  // the imported record's source
    const char* name;     // for "vanto convert --from"
};
// In the list's order: DSS PEF, SU-MERG VM2, Incremental Hour, Micro
// Medical, Canadian Data, Spreadsheet.
const std::vector<ImportFormatInfo>& importFormats();
const ImportFormatInfo& importFormatInfoOf(ImportFormat format);
std::optional<ImportFormat> importFormatNamed(const std::string& name);

inline constexpr const char* kMeterConvertCaption = "Convert From Meter Data Format";

// The format a chosen file is read with: a file with the extension ".IH" (any
// case) is read as incremental hours whatever was chosen.
ImportFormat effectiveImportFormat(const std::string& path, ImportFormat chosen);
// Whether that format needs a start date (incremental hours, Canadian data).
bool needsStartDate(ImportFormat effective);
// Whether the user may give the year of the file (DSS files hold none).
bool takesYear(ImportFormat effective);

struct ImportRequest {
    std::string path;
    ImportFormat format = ImportFormat::DssPef;  // as chosen; the file may switch it
    std::optional<CalendarDate> startDate;       // for the formats that need one
    std::optional<int> year;                     // for DSS files: the year of the first reading
    CalendarDate today;
};

struct ImportResult {
    bool ok = false;
    unsigned flags = 0;                          // load flags (records/GenericReader.h)
    ImportFormat format = ImportFormat::DssPef;  // the rules the file was read with
    std::string recordPath;                      // the source file's path with ".VDF"
    std::int16_t source = 0;
    std::vector<RecordEvent> events;
    // Report lines beyond the flags' own (the spreadsheet names each
    // fault's line and column), and notes of a successful import.
    std::vector<std::string> faults;
    std::vector<std::string> notes;
    explicit operator bool() const { return ok; }
};

// Reads the file (a missing start date where one is needed fails with no
// flag, as a cancelled date dialog does).
ImportResult importMeterFile(const ImportRequest& request);

// The imported readings become the record's chain (statistics recomputed),
// with the result's path and source and the header defaults.
void applyImport(PefRecord& record, const ImportResult& result);

// The load-error report for a failed import: the record files' report and,
// for spreadsheets, one line per fault.
std::string importErrorMessage(const std::string& path, const ImportResult& result);

}  // namespace vanto
