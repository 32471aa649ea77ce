/*
 * Imports a meter file or spreadsheet diary in two steps: importMeterFile reads it into an
 * ImportResult without touching any record, and applyImport then puts that result into a record.
 * The format table drives the choices in between, giving each format its source and whether it
 * asks for a start date. Spreadsheets go to their own reader, all other formats through the
 * generic reader and its registered rules. After a failed read, importErrorMessage builds the
 * report from the result's flags and faults.
 */
#include "conversions/MeterImport.h"

#include <cctype>

#include "conversions/MeterFormats.h"
#include "conversions/SpreadsheetImport.h"
#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto {

const std::vector<ImportFormatInfo>& importFormats() {
    static const std::vector<ImportFormatInfo> formats = {
        {ImportFormat::DssPef, "DSS PEF (*.DAT)", "*.dat", false, kSourceDssPef, "dss"},
        {ImportFormat::SuMergVm2, "SU-MERG VM2 (*.DAT)", "*.dat", false, kSourceSuMergVm2, "vm2"},
        {ImportFormat::IncrementalHour, "Incremental Hour (*.IH)", "*.ih", true, kSourceIncrementalHour,
         "ih"},
        {ImportFormat::MicroMedical, "Micro Medical (*.TXT)", "*.txt", false, kSourceCorrected,
         "micromedical"},
        {ImportFormat::CanadianData, "Canadian Data (*.TXT)", "*.txt", true, kSourceHandEntered, "canadian"},
        {ImportFormat::Spreadsheet, "Spreadsheet (*.CSV)", "*.csv", false, kSourceHandEntered, "csv"},
    };
    return formats;
}

const ImportFormatInfo& importFormatInfoOf(ImportFormat format) {
    for (const ImportFormatInfo& info : importFormats()) {
        if (info.format == format) {
            return info;
        }
    }
    // A format that is not in the table gets the first entry, DSS PEF, so moving the entries also
    // changes this fallback.
    return importFormats().front();
}

std::optional<ImportFormat> importFormatNamed(const std::string& name) {
    for (const ImportFormatInfo& info : importFormats()) {
        if (files::equalsIgnoringCase(name, info.name)) {
            return info.format;
        }
    }
    return std::nullopt;
}

ImportFormat effectiveImportFormat(const std::string& path, ImportFormat chosen) {
    // A choice of Canadian data stands even for an ".IH" file; every other choice gives way to the
    // extension.
    if (chosen != ImportFormat::CanadianData && files::equalsIgnoringCase(files::extensionOf(path), "IH")) {
        return ImportFormat::IncrementalHour;
    }
    return chosen;
}

bool needsStartDate(ImportFormat effective) {
    return importFormatInfoOf(effective).asksStartDate;
}

bool takesYear(ImportFormat effective) {
    return effective == ImportFormat::DssPef;
}

ImportResult importMeterFile(const ImportRequest& request) {
    registerConversionFormats();
    ImportResult result;
    // Format, source and record path are filled in before the first return, so a failed result
    // carries them too.
    result.format = effectiveImportFormat(request.path, request.format);
    result.source = importFormatInfoOf(result.format).source;
    result.recordPath = files::replaceExtension(request.path, "VDF");
    if (needsStartDate(result.format) && !request.startDate) {
        return result;
    }
    // When no existing file is found, the path as given is tried, and the read itself then reports
    // the failure.
    const std::string actual = files::findExisting(request.path).value_or(request.path);
    if (result.format == ImportFormat::Spreadsheet) {
        std::optional<std::string> contents = files::readFile(actual);
        if (!contents) {
            result.flags = kLoadInvalidHeader;
            return result;
        }
        SpreadsheetImport imported = readSpreadsheet(*contents);
        result.flags = imported.flags;
        // Faults and notes are passed on whether or not the read succeeded; the events follow only
        // on success.
        result.faults = std::move(imported.faults);
        result.notes = std::move(imported.notes);
        result.ok = imported.ok;
        if (result.ok) {
            result.events = std::move(imported.events);
        }
        return result;
    }
    ReaderState state;
    state.today = request.today;
    state.startDate = request.startDate;
    state.year = request.year;
    // The cast needs ImportFormat and ReaderFormat to use the same numbers for the same format.
    // Spreadsheet has returned above and does not get here.
    ReadOutcome outcome = readGenericFile(actual, static_cast<ReaderFormat>(result.format), state);
    result.flags = outcome.flags;
    result.ok = outcome.ok;
    if (result.ok) {
        result.events = std::move(outcome.events);
    }
    return result;
}

// Does not look at result.ok: a failed result holds no events and would empty the record, so
// callers test it first. The old chain is freed before the new events go in, and the statistics
// are computed once the chain is complete.
void applyImport(PefRecord& record, const ImportResult& result) {
    FreeEvents(record);
    for (const RecordEvent& event : result.events) {
        AppendEvent(record, event);
    }
    RecomputeStatistics(record);
    record.filePath = result.recordPath;
    record.source = result.source;
    record.patientIdentifier = "Unknown";
    record.patientName = "Unknown";
    record.predictedPef = 0;
}

std::string importErrorMessage(const std::string& path, const ImportResult& result) {
    std::string message = loadErrorMessage(path, result.flags);
    for (const std::string& fault : result.faults) {
        // Faults are parted by carriage returns; one is added only where the text does not already
        // end with one.
        if (message.back() != '\r') {
            message += '\r';
        }
        message += fault;
    }
    return message;
}

}  // namespace vanto
