/*
 * Runs the commands that write files from a record window: it derives the target paths, has other
 * modules format the contents and writes them through writeFiles, which gives back a
 * ConversionWrite. A command with nothing to do returns ok with no paths, so success does not mean
 * that a file was written. reportConversionWrite turns a failed result into a message. The
 * splicing and adjusted PEF steps ask their questions through the Prompter they are given.
 */
#include "conversions/WindowConversions.h"

#include "conversions/MaxMinMeanExport.h"
#include "conversions/MiniWright.h"
#include "conversions/SpreadsheetExport.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto {

void reportConversionWrite(const ConversionWrite& written, Prompter& prompter) {
    if (!written && !written.error.empty()) {
        prompter.message("Unable to save " + written.error, "Save", MessageIcon::Exclamation);
    }
}

namespace {

// The error names the file, so that the message can say which one failed.
ConversionWrite writeFiles(const std::vector<std::pair<std::string, std::string>>& targets) {
    ConversionWrite result;
    result.ok = true;
    // Stops at the first failure. Files written before it stay in place and are listed in paths.
    for (const auto& [path, contents] : targets) {
        if (!writeFileAtomically(path, contents)) {
            result.ok = false;
            result.error = path;
            return result;
        }
        result.paths.push_back(path);
    }
    return result;
}

}  // namespace

ConversionWrite runIncrementalHourCommand(const ConversionWindow& window) {
    const IncrementalHourPaths paths = incrementalHourPathsOf(window.record.filePath);
    // Splicing needs both solar days and at least one region, and writes a pair of files. It is
    // tested before the check for an empty record, which guards just the plain export.
    if (window.days == WindowDays::Solar && !window.spliceRegions.empty()) {
        SplicedFiles spliced = formatSplicedFiles(window.record, window.summaries, window.spliceRegions);
        return writeFiles({{paths.incrementalHour, std::move(spliced.incrementalHour)},
                           {paths.splicedRecord, std::move(spliced.splicedRecord)}});
    }
    if (window.record.events.empty()) {
        ConversionWrite nothing;
        nothing.ok = true;
        return nothing;
    }
    return writeFiles({{paths.incrementalHour, formatIncrementalHourFile(window.record)}});
}

ConversionWrite runMaxMinMeanCommand(int command, const ConversionWindow& window) {
    ConversionWrite result;
    result.ok = true;
    // A command works in the view it belongs to: 502 with solar days, 503 with interpreted ones.
    // Any other pairing returns ok with no file.
    const bool solar = command == 502 && window.days == WindowDays::Solar;
    const bool interpreted = command == 503 && window.days == WindowDays::Interpreted;
    if (!solar && !interpreted) {
        return result;
    }
    const MaxMinMeanExport kind = solar ? MaxMinMeanExport::SolarDays : MaxMinMeanExport::InterpretedDays;
    return writeFiles(
        {{maxMinMeanExportPath(window.record.filePath, kind), formatMaxMinMeanExport(window.summaries)}});
}

CsvExportPaths csvExportPathsOf(const std::string& recordPath) {
    std::string name = files::baseNameOf(recordPath);
    // A '1' in the extension adds "-corrected", so such a record named "diary" gives
    // "diary-corrected.CSV" and "diary-corrected-days.CSV" and shares no names with a "diary"
    // whose extension lacks the digit.
    if (files::extensionOf(recordPath).find('1') != std::string::npos) {
        name += "-corrected";
    }
    const std::string directory = files::directoryOf(recordPath);
    // A path that findExisting returns is used as given; otherwise the built one stands.
    auto existing = [](const std::string& path) { return files::findExisting(path).value_or(path); };
    return {existing(files::join(directory, name + ".CSV")),
            existing(files::join(directory, name + "-days.CSV"))};
}

ConversionWrite runCsvExportCommand(const ConversionWindow& window) {
    const CsvExportPaths paths = csvExportPathsOf(window.record.filePath);
    // Both texts are formatted before the first write. The events go first, and if they cannot be
    // written the day file is not tried.
    return writeFiles({{paths.events, formatEventsCsv(window.record)},
                       {paths.days, formatDaySummariesCsv(window.summaries)}});
}

bool askStartSplicing(Prompter& prompter) {
    return prompter.message(kStartSplicingQuestion, kStartSplicingCaption, MessageIcon::Question,
                            MessageButtons::YesNoCancel) == Answer::Yes;
}

ConversionWrite finishSplicing(const ConversionWindow& window, Prompter& prompter) {
    ConversionWrite nothing;
    nothing.ok = true;
    if (window.spliceRegions.empty()) {
        return nothing;
    }
    if (prompter.message(kFinishSplicingQuestion, kFinishSplicingCaption, MessageIcon::Question,
                         MessageButtons::YesNoCancel) != Answer::Yes) {
        return nothing;
    }
    // A reference to the record's own path, so it changes with the swap below; own has to be a
    // real copy for the restore to work.
    const std::string& recordPath = window.record.filePath;
    const std::optional<std::string> chosen =
        FileSaveAsDialog(prompter, files::directoryOf(recordPath), files::baseNameOf(recordPath) + ".IH");
    if (!chosen) {
        return nothing;
    }
    // Written from the chosen path; the record keeps its own.
    PefRecord& record = window.record;
    const std::string own = record.filePath;
    // runIncrementalHourCommand derives its targets from the record's path, so the path is swapped
    // for the call. window.record refers to the caller's record, so no return may come between the
    // swap and the restore.
    record.filePath = *chosen;
    ConversionWrite written = runIncrementalHourCommand(window);
    record.filePath = own;
    return written;
}

AdjustedPefOutcome runAdjustedPefCommand(PefRecord& record, Prompter& prompter) {
    if (record.source == kSourceCorrected) {
        prompter.message(kAlreadyCorrectedMessage, "", MessageIcon::None);
        return AdjustedPefOutcome::AlreadyCorrected;
    }
    const Answer answer = prompter.message(kCorrectionQuestion, kCorrectionCaption, MessageIcon::Question,
                                           MessageButtons::YesNoCancel);
    // Yes changes the record in memory, No goes on to the separate file below, and anything else
    // cancels.
    if (answer == Answer::Yes) {
        correctRecordInMemory(record);
        return AdjustedPefOutcome::CorrectedInMemory;
    }
    if (answer != Answer::No) {
        return AdjustedPefOutcome::Cancelled;
    }
    const SeparateCorrection done = correctIntoSeparateFile(record);
    switch (done.outcome) {
        case SeparateCorrection::Outcome::Written:
            return AdjustedPefOutcome::WrittenToFile;
        case SeparateCorrection::Outcome::LoadFailed:
            prompter.message(loadErrorMessage(done.path, done.loadFlags), kLoadErrorCaption,
                             MessageIcon::Exclamation);
            return AdjustedPefOutcome::Failed;
        case SeparateCorrection::Outcome::WriteFailed:
            prompter.message("Unable to save " + done.path, "Save", MessageIcon::Exclamation);
            return AdjustedPefOutcome::Failed;
        case SeparateCorrection::Outcome::AlreadyCorrected:
            prompter.message(kAlreadyCorrectedMessage, "", MessageIcon::None);
            return AdjustedPefOutcome::AlreadyCorrected;
        // Shows no message; the caller just sees Failed.
        case SeparateCorrection::Outcome::NoEvents:
            break;
    }
    return AdjustedPefOutcome::Failed;
}

}  // namespace vanto
