/*
 * Chooses paths for new record files, keeps the record index in step with saved files, finds
 * records by typed name, reports the files and gives non-numeric record files a number. The index
 * is passed in by the caller and changed in place. Renaming handles one record at a time: the
 * planned moves go into a journal, the files are moved, the index and the log are updated, and
 * only then is the journal removed. A journal found at the start of a renaming run therefore marks
 * an interrupted one, which finishInterruptedRename settles first.
 */
#include "records/FileManagement.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "platform/Text.h"
#include "records/DateText.h"

namespace vanto {

namespace {

// Adds the closing slash only where it is missing; an empty directory becomes "/".
std::string slashed(const std::string& directory) {
    return !directory.empty() && directory.back() == '/' ? directory : directory + "/";
}

// The result has no closing slash: number 3 gives the installed directory followed by "/D3".
// Callers add the slash before appending a file name or storing the path in the index.
std::string newDirectoryPath(const std::string& installed, std::int32_t number) {
    return slashed(installed) + "D" + std::to_string(number);
}

// First numbered directory with room for another record file.
std::optional<std::size_t> directoryWithRoom(const RecordIndex& index) {
    const auto& entries = index.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A directory holding 39 files is still chosen and one holding 40 is passed over;
        // directories without the numbered mark are not considered.
        if (entries[i].isDirectory && entries[i].numbered && entries[i].fileCount < 40) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> firstNonNumericFile(const RecordIndex& index) {
    const auto& entries = index.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].isDirectory && entries[i].number == -1) {
            return i;
        }
    }
    return std::nullopt;
}

using Moves = std::vector<std::pair<std::string, std::string>>;

std::string journalPathOf(const std::string& installed) {
    return files::join(installed, "renamed.jnl");
}

std::string logPathOf(const std::string& installed) {
    return files::join(installed, "renamed.txt");
}

// "FROM<tab>TO" a move, then "done" once all are made.
std::string journalText(const Moves& moves, bool done) {
    std::string text;
    for (const auto& [from, to] : moves) {
        text += from + "\t" + to + "\r\n";
    }
    // With this line present, recovery moves nothing and only brings the log up to date.
    if (done) {
        text += "done\r\n";
    }
    return text;
}

// The record file's move is logged with "->", its companions' with "=>".
std::string logLines(const Moves& moves) {
    std::string text;
    // Position alone tells the record file from its companions, so it must be the first move in
    // the list.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        text += moves[i].first + (i == 0 ? " -> " : " => ") + moves[i].second + "\r\n";
    }
    return text;
}

std::string reasonOf(const WriteResult& written) {
    return written.error.empty() ? std::string("write failed") : written.error;
}

// Moves back what was moved, last first.
void undoMoves(const Moves& moves, std::size_t made) {
    // The count drops before the body uses it: with two moves made, index 1 is undone and then
    // index 0. The move that failed, at index made, is not touched.
    while (made-- > 0) {
        files::renameNoReplace(moves[made].second, moves[made].first);
    }
}

std::optional<std::size_t> findPath(const RecordIndex& index, const std::string& path) {
    const auto& entries = index.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].path == path) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

// Without BaseSystem the file goes straight into the installed directory as letter plus number.
// With it, the first directory with room is used, and only when all are full is a new one proposed
// to the user.
FileSuggestion SuggestRecordFileName(const RecordIndex& index, const FileManagementSettings& settings,
                                     Prompter& prompter) {
    FileSuggestion suggestion;
    suggestion.number = NextFreeFileNumber(index);
    const std::string name = std::to_string(suggestion.number) + ".VDF";
    if (!settings.BaseSystem) {
        suggestion.path = slashed(settings.installed) + settings.BaseLetter + name;
        return suggestion;
    }
    if (std::optional<std::size_t> directory = directoryWithRoom(index)) {
        // The name is appended without a separator, so the path of a directory entry has to end in
        // a slash.
        suggestion.path = index.entries()[*directory].path + name;
        return suggestion;
    }
    const std::string newDirectory = newDirectoryPath(settings.installed, NextFreeDirectoryNumber(index));
    suggestion.path = newDirectory + "/" + name;
    Answer answer =
        prompter.message("The suggested file name requires a new dir " + suggestion.path + ", is this ok ?",
                         "New Directory Required", MessageIcon::Question, MessageButtons::YesNoCancel);
    // The directory is created only on Yes. The suggested path is returned after any answer, and
    // also when creation fails, which directoryFailed reports.
    if (answer == Answer::Yes && !files::makeDirectory(newDirectory)) {
        suggestion.directoryFailed = true;
        prompter.message("Unable to create new directory " + newDirectory, "", MessageIcon::Exclamation);
    }
    return suggestion;
}

// Adds a saved file to the index unless a file entry of that name, ignoring case, is there
// already. An index not yet built is left alone.
void IndexSavedFile(RecordIndex& index, const std::string& path, const FileManagementSettings& settings,
                    const FileSuggestion& lastSuggestion, const Clock& clock) {
    if (!index.built()) {
        return;
    }
    std::string name = files::baseNameOf(path);
    if (!settings.BaseSystem) {
        // The name comes from the last suggestion here and not from the path, so lastSuggestion
        // must belong to the file just saved.
        name = std::to_string(lastSuggestion.number);
    }
    for (const IndexEntry& entry : index.entries()) {
        if (!entry.isDirectory && files::equalsIgnoringCase(indexNamePart(entry.path), name)) {
            return;
        }
    }
    IndexEntry entry;
    entry.number = numberOfName(name);
    entry.path = path;
    entry.scanned = true;
    // The entry is stamped with the time of this call, not with a time read from the file.
    LocalDateTime now = clock.now();
    entry.timeStamp = EventTime{static_cast<std::int16_t>(now.year),   static_cast<std::int16_t>(now.month),
                                static_cast<std::int16_t>(now.day),    static_cast<std::int16_t>(now.hour),
                                static_cast<std::int16_t>(now.minute), static_cast<std::int16_t>(now.second)};
    index.add(std::move(entry));
}

std::optional<std::string> FindRecordFile(const RecordIndex& index, const std::string& typedName) {
    if (!index.built()) {
        return std::nullopt;
    }
    std::string name = typedName;
    // The length test keeps the subtraction from wrapping below zero on short names. "12.vdf" is
    // looked up as "12", while a bare ".VDF" is left as it is.
    if (name.size() > 4 && files::equalsIgnoringCase(name.substr(name.size() - 4), ".VDF")) {
        name.resize(name.size() - 4);
    }
    if (name.empty()) {
        return std::nullopt;
    }
    for (const IndexEntry& entry : index.entries()) {
        if (!entry.isDirectory && files::equalsIgnoringCase(indexNamePart(entry.path), name)) {
            return entry.path;
        }
    }
    return std::nullopt;
}

std::string filesReportText(const RecordIndex& index) {
    static const char* const kCompanions[] = {".SDF", ".DID", ".VD1", ".IH", ".VCF"};
    std::string text;
    for (const IndexEntry& entry : index.entries()) {
        if (entry.isDirectory) {
            continue;
        }
        // The star marks record files whose index entry has no number, the same -1 that the
        // renaming looks for.
        if (entry.number == -1) {
            text += "* ";
        }
        const EventTime& t = entry.timeStamp;
        text += FormatDayMonth(t.day, t.month, t.year);
        text += '\t';
        text += FormatClockSeconds(t.hour, t.minute, t.second);
        text += '\t';
        text += entry.path;
        text += ' ';
        // Companions share the record's directory and base name, so each one is probed by putting
        // its extension on this stem; the extensions found end the line.
        const std::string stem = files::join(files::directoryOf(entry.path), files::baseNameOf(entry.path));
        for (const char* extension : kCompanions) {
            if (files::findExisting(stem + extension)) {
                text += extension;
                text += ' ';
            }
        }
        text += "\r\n";
    }
    return text;
}

bool writeFilesReport(const RecordIndex& index, const std::string& installed) {
    return static_cast<bool>(
        writeFileAtomically(files::join(installed, "vfiles.txt"), filesReportText(index)));
}

// Settles what the journal describes: completes the moves or, if one fails, takes them back, then
// logs finished moves and removes the journal. It can be repeated after another interruption,
// since moves already made and lines already logged are skipped. With no journal it returns at
// once, leaving interrupted unset.
RenameRecovery finishInterruptedRename(const std::string& installed, FileSystem& system) {
    RenameRecovery recovery;
    const std::string journal = journalPathOf(installed);
    std::optional<std::string> contents = files::readFile(journal);
    if (!contents) {
        return recovery;
    }
    recovery.interrupted = true;
    Moves moves;
    bool done = false;
    for (std::string_view line : text::splitLines(*contents)) {
        const std::size_t tab = line.find('\t');
        if (line == "done") {
            done = true;
        } else if (tab != std::string_view::npos && tab > 0 && tab + 1 < line.size()) {
            // Only lines with text on both sides of the tab count as moves; others are ignored.
            moves.emplace_back(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
        }
    }
    bool finished = true;
    if (!done) {
        // The run checked that no target existed: a target that does was moved by it.
        for (const auto& [from, to] : moves) {
            // A failed move does not end the loop; the remaining ones are still tried before the
            // outcome is judged.
            if (!files::exists(to) && files::exists(from) && !files::renameNoReplace(from, to)) {
                finished = false;
            }
        }
        // One failure turns the whole set back, so that the record and its companions keep a
        // common name. Only files present under the new name and absent under the old one are
        // moved.
        if (!finished) {
            for (const auto& [from, to] : moves) {
                if (files::exists(to) && !files::exists(from)) {
                    files::renameNoReplace(to, from);
                }
            }
        }
    }
    const std::string logPath = logPathOf(installed);
    std::string log = files::readFile(logPath).value_or("");
    // Ends an unfinished last line, so the first new entry does not run on from it.
    if (!log.empty() && log.back() != '\n') {
        log += "\r\n";
    }
    if (finished) {
        const std::string lines = logLines(moves);
        for (std::string_view line : text::splitLines(lines)) {
            const std::string entry = std::string(line) + "\r\n";
            // The earlier run may have logged its moves and stopped before removing the journal;
            // searching for the whole line keeps them from being logged twice.
            if (log.find(entry) == std::string::npos) {
                log += entry;
            }
        }
        const WriteResult written = writeFileAtomically(logPath, log, system);
        if (!written) {
            // Returning here leaves the journal in place, so the next run can try the logging
            // again.
            recovery.ok = false;
            recovery.message =
                "The renaming cut short in " + journal + " could not be logged: " + reasonOf(written);
            return recovery;
        }
    }
    files::removeFile(journal);
    if (moves.empty()) {
        recovery.message.clear();
    } else if (finished) {
        recovery.message = "The renaming cut short at " + moves.front().first + " was finished: it is now " +
                           moves.front().second;
    } else {
        recovery.message =
            "The renaming cut short at " + moves.front().first + " could not be finished and was undone";
    }
    return recovery;
}

// Gives each record file without a numeric name the next free number and moves it, with its
// companions, into a numbered directory. The first failure ends the run with its reason in
// outcome.error; records renamed before it stay renamed and logged or, if the log write itself
// failed, journaled.
RenameOutcome renameNonNumericFiles(RecordIndex& index, const FileManagementSettings& settings,
                                    FileSystem& system) {
    RenameOutcome outcome;
    const std::string logPath = logPathOf(settings.installed);
    const std::string journal = journalPathOf(settings.installed);
    auto fail = [&](std::string error) {
        outcome.ok = false;
        outcome.error = std::move(error);
    };
    // This has to come first: the journal path is reused below, and writing it would destroy the
    // only account of the interrupted moves.
    const RenameRecovery recovery = finishInterruptedRename(settings.installed, system);
    if (!recovery) {
        fail(recovery.message);
        return outcome;
    }
    if (recovery.interrupted) {
        outcome.recovery = recovery.message;
        // Recovery may have moved files on disk, so the index is built afresh.
        BuildRecordIndex(index, settings.installed, settings.BaseLetter);
    }
    // Earlier runs' moves stay in the log; this run's are added after them.
    std::string log = files::readFile(logPath).value_or("");
    if (!log.empty() && log.back() != '\n') {
        log += "\r\n";
    }
    // The log must be writable before anything moves: a move is never left unlogged.
    if (const WriteResult written = writeFileAtomically(logPath, log, system); !written) {
        fail("Unable to create " + logPath + ": " + reasonOf(written));
        return outcome;
    }

    // Numbers are read from the names alone now: a system letter in front
    // does not make a name numeric.
    for (std::size_t i = 0; i < index.entries().size(); ++i) {
        IndexEntry& entry = index.at(i);
        if (!entry.isDirectory) {
            entry.number = numberOfName(indexNamePart(entry.path));
        }
    }
    index.sort();

    // Each completed pass replaces one entry numbered -1 by a numbered one, so the loop ends when
    // none is left or a step fails.
    while (outcome.ok) {
        std::optional<std::size_t> found = firstNonNumericFile(index);
        if (!found) {
            break;
        }
        // A copy, because the entry is removed from the index before its time stamp is carried
        // over to the new one.
        const IndexEntry old = index.entries()[*found];
        const std::int32_t number = NextFreeFileNumber(index);

        std::optional<std::size_t> target = directoryWithRoom(index);
        if (!target) {
            const std::int32_t directoryNumber = NextFreeDirectoryNumber(index);
            const std::string directory = newDirectoryPath(settings.installed, directoryNumber);
            if (!files::makeDirectory(directory)) {
                fail("Unable to create new directory " + directory);
                break;
            }
            IndexEntry entry;
            entry.number = directoryNumber;
            entry.path = directory + "/";
            entry.isDirectory = true;
            entry.numbered = true;
            entry.scanned = true;
            index.add(std::move(entry));
            // Searched again, since the position of the added entry is not known here.
            target = directoryWithRoom(index);
        }
        const std::string targetDirectory = index.entries()[*target].path;

        // Every move of this record is checked before the first one is made.
        const std::string oldDirectory = files::directoryOf(old.path);
        const std::string oldStem = files::baseNameOf(old.path);
        Moves moves;
        // The record file goes in first: the log marks, the error texts and the new index entry
        // all rely on moves.front().
        moves.emplace_back(old.path, targetDirectory + std::to_string(number) + ".VDF");
        // Collects the companions by base name, ignoring case. With number 57, SMITH.VDF becomes
        // 57.VDF and smith.SDF becomes 57.SDF in the target directory.
        for (const std::string& name : files::list(oldDirectory, "*")) {
            const std::string path = files::join(oldDirectory, name);
            // Another record file of the same name in other letter case is a
            // record of its own, renamed in its turn.
            if (path != old.path && files::equalsIgnoringCase(files::baseNameOf(name), oldStem) &&
                name.find('.') != std::string::npos &&
                !files::equalsIgnoringCase(files::extensionOf(name), "VDF")) {
                moves.emplace_back(path,
                                   targetDirectory + std::to_string(number) + "." + files::extensionOf(name));
            }
        }
        // None of the record's files has moved yet, so stopping here needs no undo. Recovery also
        // depends on this check when it takes an existing target for a move already made.
        for (const auto& [from, to] : moves) {
            if (files::findExisting(to)) {
                fail("Renaming stopped: " + to + " already exists, " + from + " was not renamed");
                break;
            }
        }
        if (!outcome.ok) {
            break;
        }

        // The journal must be written before the first move; otherwise an interruption could leave
        // a record split between two names with nothing to tell where its files went.
        if (const WriteResult written = writeFileAtomically(journal, journalText(moves, false), system);
            !written) {
            fail("Renaming stopped: unable to write " + journal + ": " + reasonOf(written) + "; " +
                 moves.front().first + " was not renamed");
            break;
        }
        // After a break, made is both the number of moves to undo and the index of the one that
        // failed, which the message names.
        std::size_t made = 0;
        for (; made < moves.size(); ++made) {
            if (!files::renameNoReplace(moves[made].first, moves[made].second)) {
                break;
            }
        }
        if (made < moves.size()) {
            // A record never keeps a name its companions do not have.
            undoMoves(moves, made);
            // With the moves taken back the journal has to go, or the next run would carry them
            // out.
            files::removeFile(journal);
            fail("Renaming stopped: unable to rename " + moves[made].first + " to " + moves[made].second +
                 "; " + moves.front().first + " was not renamed");
            break;
        }
        // The result needs no check: if this write fails, the journal without "done" still serves,
        // as recovery finds every target in place and moves nothing.
        writeFileAtomically(journal, journalText(moves, true), system);
        index.removeAt(*found);
        target = findPath(index, targetDirectory);
        if (target) {
            // Counts the file just placed, so that directoryWithRoom turns to another directory
            // once this one reaches 40.
            index.at(*target).fileCount += 1;
        }
        IndexEntry moved;
        moved.number = number;
        moved.path = moves.front().second;
        moved.scanned = true;
        moved.timeStamp = old.timeStamp;
        index.add(std::move(moved));
        outcome.log += logLines(moves);
        ++outcome.recordsRenamed;

        // The log is kept current after every record, so it tells where each
        // file went; until it is, the journal does.
        if (const WriteResult written = writeFileAtomically(logPath, log + outcome.log, system); !written) {
            fail("Renaming stopped: unable to write " + logPath + ": " + reasonOf(written) + "; " + journal +
                 " keeps the last moves for the next run");
            break;
        }
        // Removed only after the log holds the moves; on a failed log write the loop has already
        // ended and the journal stays.
        files::removeFile(journal);
    }
    return outcome;
}

// Builds the index if needed, then makes a suggestion in every kind of run, which may question the
// user, before any renaming or report. Failures are returned in the result's parts.
FileManagementResult RunFileManagement(RecordIndex& index, const FileManagementSettings& settings,
                                       FileManagementRun run, Prompter& prompter) {
    FileManagementResult result;
    if (!index.built()) {
        BuildRecordIndex(index, settings.installed, settings.BaseLetter);
    }
    result.suggestion = SuggestRecordFileName(index, settings, prompter);
    if (run == FileManagementRun::Rename) {
        result.rename = renameNonNumericFiles(index, settings);
    } else if (run == FileManagementRun::Report) {
        result.reportWritten = writeFilesReport(index, settings.installed);
    }
    return result;
}

}  // namespace vanto
