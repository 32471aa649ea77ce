/*
 * Runs the import command as a chain of questions, each of which can end it with false. The format
 * and file chosen give an effective format, which decides whether a start date or a year is asked
 * for; the answers fill one ImportRequest. The record is touched only after importMeterFile
 * succeeds, so a cancelled or failed import leaves it as it was.
 */
#include "conversions/ConvertFromCommand.h"

#include "platform/Files.h"
#include "records/ExtractIntegers.h"
#include "records/GenericReader.h"
#include "records/RecordFile.h"

namespace vanto {

int suggestedImportYear(const std::string& path, const CalendarDate& today) {
    const std::optional<std::string> contents = files::readFile(files::findExisting(path).value_or(path));
    if (!contents) {
        return today.year;
    }
    LineReader lines(*contents);
    std::string_view line;
    std::vector<std::int16_t> numbers;
    // The empty body skips up to two header lines, whose numbers could otherwise pass for a
    // reading.
    for (int header = 0; header < 2 && lines.next(line); ++header) {
    }
    while (lines.next(line)) {
        const std::size_t count = ExtractIntegers(line, false, numbers);
        // The first line with 7 or 8 numbers decides and the rest is not looked at. With today 10
        // March 2024, a reading of 11 March gives 2023 and one of 10 March gives 2024. A file
        // without such a line gives this year.
        if (count == 7 || count == 8) {
            const int day = numbers[0];
            const int month = numbers[1];
            return month > today.month || (month == today.month && day > today.day) ? today.year - 1
                                                                                    : today.year;
        }
    }
    return today.year;
}

std::vector<FileFilter> importFileFilters(ImportFormat format) {
    const ImportFormatInfo& info = importFormatInfoOf(format);
    return {{info.listText, info.pattern},
            {"VANTO (*.VDF)", "*.vdf"},
            {"MM (*.txt)", "*.txt"},
            {"Corrected PEF (*.VD1)", "*.vd1"},
            {"Any (*.*)", "*.*"}};
}

bool convertFromCommand(PefRecord& record, Prompter& prompter, std::string& lastDirectory,
                        const ConvertFromSteps& steps, const CalendarDate& today) {
    const std::optional<ImportFormat> format = steps.chooseFormat ? steps.chooseFormat() : std::nullopt;
    if (!format) {
        return false;
    }
    const std::optional<std::string> path = FileOpenDialog(
        prompter, lastDirectory, importFormatInfoOf(*format).pattern, importFileFilters(*format));
    if (!path) {
        return false;
    }
    // Kept from here on even if a later question is cancelled or the import fails.
    lastDirectory = files::directoryOf(*path);

    ImportRequest request;
    request.path = *path;
    request.format = *format;
    request.today = today;
    // The questions below follow the effective format, which may differ from the one chosen; the
    // request still carries the chosen one.
    const ImportFormat effective = effectiveImportFormat(*path, *format);
    if (needsStartDate(effective)) {
        request.startDate = steps.askStartDate ? steps.askStartDate() : std::nullopt;
        if (!request.startDate) {
            // As a file with nothing after its header: the report without faults.
            prompter.message(loadErrorMessage(*path, 0), kLoadErrorCaption, MessageIcon::Exclamation);
            return false;
        }
    }
    if (takesYear(effective)) {
        const int suggested = suggestedImportYear(*path, today);
        // Only a missing askYear falls back to the suggestion; an askYear that returns nullopt
        // ends the command without a message.
        request.year = steps.askYear ? steps.askYear(suggested) : std::optional<int>(suggested);
        if (!request.year) {
            return false;
        }
    }
    const ImportResult result = importMeterFile(request);
    if (!result) {
        prompter.beep();
        prompter.message(importErrorMessage(*path, result), kLoadErrorCaption, MessageIcon::Exclamation);
        return false;
    }
    applyImport(record, result);
    if (!result.notes.empty()) {
        std::string text;
        for (const std::string& note : result.notes) {
            // The separator goes before each note but the first, so the text has no trailing line
            // break.
            text += (text.empty() ? "" : "\r") + note;
        }
        prompter.message(text, kMeterConvertCaption, MessageIcon::Information);
    }
    return true;
}

}  // namespace vanto
