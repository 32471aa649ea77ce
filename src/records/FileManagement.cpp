#include "records/FileManagement.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "records/DateText.h"

namespace vanto {

namespace {

std::string slashed(const std::string& directory) {
    return !directory.empty() && directory.back() == '/' ? directory : directory + "/";
}

std::string newDirectoryPath(const std::string& installed, std::int32_t number) {
    return slashed(installed) + "D" + std::to_string(number);
}

// First numbered directory with room for another record file.
std::optional<std::size_t> directoryWithRoom(const RecordIndex& index) {
    const auto& entries = index.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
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
        suggestion.path = index.entries()[*directory].path + name;
        return suggestion;
    }
    const std::string newDirectory = newDirectoryPath(settings.installed, NextFreeDirectoryNumber(index));
    suggestion.path = newDirectory + "/" + name;
    Answer answer =
        prompter.message("The suggested file name requires a new dir " + suggestion.path + ", is this ok ?",
                         "New Directory Required", MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == Answer::Yes && !files::makeDirectory(newDirectory)) {
        prompter.message("Unable to create new directory " + newDirectory, "", MessageIcon::Exclamation);
    }
    return suggestion;
}

void IndexSavedFile(RecordIndex& index, const std::string& path, const FileManagementSettings& settings,
                    const FileSuggestion& lastSuggestion, const Clock& clock) {
    if (!index.built()) {
        return;
    }
    std::string name = files::baseNameOf(path);
    if (!settings.BaseSystem) {
        name = std::to_string(lastSuggestion.number);
    }
    for (const IndexEntry& entry : index.entries()) {
        if (!entry.isDirectory && files::equalsIgnoringCase(IndexNamePart(entry.path), name)) {
            return;
        }
    }
    IndexEntry entry;
    entry.number = NumberOfName(name);
    entry.path = path;
    entry.scanned = true;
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
    if (name.size() > 4 && files::equalsIgnoringCase(name.substr(name.size() - 4), ".VDF")) {
        name.resize(name.size() - 4);
    }
    if (name.empty()) {
        return std::nullopt;
    }
    for (const IndexEntry& entry : index.entries()) {
        if (!entry.isDirectory && files::equalsIgnoringCase(IndexNamePart(entry.path), name)) {
            return entry.path;
        }
    }
    return std::nullopt;
}

std::string FilesReportText(const RecordIndex& index) {
    static const char* const kCompanions[] = {".SDF", ".DID", ".VD1", ".IH", ".VCF"};
    std::string text;
    for (const IndexEntry& entry : index.entries()) {
        if (entry.isDirectory) {
            continue;
        }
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

bool WriteFilesReport(const RecordIndex& index, const std::string& installed) {
    return static_cast<bool>(
        writeFileAtomically(files::join(installed, "vfiles.txt"), FilesReportText(index)));
}

RenameOutcome RenameNonNumericFiles(RecordIndex& index, const FileManagementSettings& settings) {
    RenameOutcome outcome;
    const std::string logPath = files::join(settings.installed, "renamed.txt");
    // The log must be writable before anything moves: a move is never left unlogged.
    if (!writeFileAtomically(logPath, "")) {
        outcome.ok = false;
        outcome.error = "Unable to create " + logPath;
        return outcome;
    }
    auto fail = [&](std::string error) {
        outcome.ok = false;
        outcome.error = std::move(error);
    };

    // Numbers are read from the names alone now: a system letter in front
    // does not make a name numeric.
    for (std::size_t i = 0; i < index.entries().size(); ++i) {
        IndexEntry& entry = index.at(i);
        if (!entry.isDirectory) {
            entry.number = NumberOfName(IndexNamePart(entry.path));
        }
    }
    index.sort();

    while (outcome.ok) {
        std::optional<std::size_t> found = firstNonNumericFile(index);
        if (!found) {
            break;
        }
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
            target = directoryWithRoom(index);
        }
        const std::string targetDirectory = index.entries()[*target].path;

        // Every move of this record is checked before the first one is made.
        const std::string oldDirectory = files::directoryOf(old.path);
        const std::string oldStem = files::baseNameOf(old.path);
        std::vector<std::pair<std::string, std::string>> moves;
        moves.emplace_back(old.path, targetDirectory + std::to_string(number) + ".VDF");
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
        for (const auto& [from, to] : moves) {
            if (files::findExisting(to)) {
                fail("Renaming stopped: " + to + " already exists, " + from + " was not renamed");
                break;
            }
        }
        if (!outcome.ok) {
            break;
        }

        if (!files::renameNoReplace(moves.front().first, moves.front().second)) {
            fail("Renaming stopped: unable to rename " + moves.front().first + " to " + moves.front().second);
            break;
        }
        index.removeAt(*found);
        target = findPath(index, targetDirectory);
        if (target) {
            index.at(*target).fileCount += 1;
        }
        IndexEntry moved;
        moved.number = number;
        moved.path = moves.front().second;
        moved.scanned = true;
        moved.timeStamp = old.timeStamp;
        index.add(std::move(moved));
        outcome.log += moves.front().first + " -> " + moves.front().second + "\r\n";
        ++outcome.recordsRenamed;

        for (std::size_t i = 1; i < moves.size() && outcome.ok; ++i) {
            if (files::renameNoReplace(moves[i].first, moves[i].second)) {
                outcome.log += moves[i].first + " => " + moves[i].second + "\r\n";
            } else {
                fail("Renaming stopped: unable to rename " + moves[i].first + " to " + moves[i].second);
            }
        }
        // The log is kept current after every record, so it tells where
        // each file went even if the run is cut short.
        writeFileAtomically(logPath, outcome.log);
    }

    if (!writeFileAtomically(logPath, outcome.log) && outcome.ok) {
        fail("Unable to write " + logPath);
    }
    return outcome;
}

FileManagementResult RunFileManagement(RecordIndex& index, const FileManagementSettings& settings,
                                       FileManagementRun run, Prompter& prompter) {
    FileManagementResult result;
    if (!index.built()) {
        BuildRecordIndex(index, settings.installed, settings.BaseLetter);
    }
    result.suggestion = SuggestRecordFileName(index, settings, prompter);
    if (run == FileManagementRun::Rename) {
        result.rename = RenameNonNumericFiles(index, settings);
    } else if (run == FileManagementRun::Report) {
        result.reportWritten = WriteFilesReport(index, settings.installed);
    }
    return result;
}

}  // namespace vanto
