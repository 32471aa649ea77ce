/*
 * Collects the record files of a directory tree into a flat list and answers lookups, display
 * lines and totals from it. TaggedList::build starts a recursive scan that takes the files of a
 * directory before going into its subdirectories. The running position and the set of visited
 * directories are passed by reference through all levels, so numbering continues across
 * directories. The other functions only read the entries that build left behind.
 */
#include "records/TaggedList.h"

#include <filesystem>
#include <set>

#include "platform/Files.h"
#include "records/DateText.h"
#include "records/GenericReader.h"
#include "records/RecordFile.h"

namespace vanto {

namespace {

// Only the first line is parsed. An unreadable file and one without any line both give nullopt,
// which makes scan leave the file out.
std::optional<RecordHeader> readHeader(const std::string& path) {
    std::optional<std::string> contents = files::readFile(path);
    if (!contents) {
        return std::nullopt;
    }
    LineReader lines(*contents, 255);
    std::string_view line;
    if (!lines.next(line)) {
        return std::nullopt;
    }
    return parseHeaderLine(line);
}

void scan(std::vector<TaggedEntry>& entries, int& position, bool readHeaders, const std::string& directory,
          std::set<std::string>& seen) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(directory, error);
    // A directory already visited under its resolved name ends this branch; without the check, a
    // link back up the tree would recurse without end. If the name cannot be resolved, the path as
    // given is remembered instead.
    if (!seen.insert(error ? directory : canonical.string()).second) {
        return;
    }
    for (const std::string& name : files::list(directory, "*.VDF")) {
        TaggedEntry entry;
        // The number is used up before the header is read. If the second of three files has no
        // readable header, the entries carry positions 0 and 2, so a position is not an index into
        // the list.
        entry.position = position++;
        entry.fileName = name;
        entry.path = files::join(directory, name);
        if (readHeaders) {
            std::optional<RecordHeader> header = readHeader(entry.path);
            if (!header) {
                continue;
            }
            entry.patientIdentifier = header->patientIdentifier;
            entry.patientName = header->patientName;
            entry.period = FormatDateRange(header->firstDate, header->secondDate);
        }
        // Companions share the record's directory and base name and differ only in the extension.
        // Each one found adds its own bit: interpretation and analysis together give 2 + 16 = 18.
        const std::string stem = files::join(directory, files::baseNameOf(name));
        if (files::findExisting(stem + ".DID")) {
            entry.companions |= kHasInterpretation;
        }
        if (files::findExisting(stem + ".VD1")) {
            entry.companions |= kHasCorrected;
        }
        if (files::findExisting(stem + ".SDF")) {
            entry.companions |= kHasSignificance;
        }
        if (files::findExisting(stem + ".ADF")) {
            entry.companions |= kHasAnalysis;
        }
        entries.push_back(std::move(entry));
    }
    // Record files managed by number lie in the directories below.
    for (const std::string& name : files::listDirectories(directory, "*")) {
        scan(entries, position, readHeaders, files::join(directory, name), seen);
    }
}

}  // namespace

void TaggedList::build(bool readHeaders, const std::string& directory) {
    m_entries.clear();
    // Set even if the scan finds nothing, so built() can tell an empty tree from a list that was
    // never built.
    m_built = true;
    int position = 0;
    std::set<std::string> seen;
    scan(m_entries, position, readHeaders, directory, seen);
}

// On equal names the first in scan order wins, so a file in an upper directory comes before one
// further down. The pointer refers into the list and is valid only until the next build or clear.
const TaggedEntry* FindTaggedEntry(const TaggedList& list, const std::string& name) {
    for (const TaggedEntry& entry : list.entries()) {
        if (files::equalsIgnoringCase(files::baseNameOf(entry.fileName), name)) {
            return &entry;
        }
    }
    return nullptr;
}

// The marks have fixed places, so lines stay comparable: companions 18 gives "I,_,A,_" and a tab.
// Without headers the period is empty and the line begins with a blank.
std::string taggedLine(const TaggedEntry& entry) {
    std::string line = entry.period + " ";
    line += (entry.companions & kHasInterpretation) ? "I," : "_,";
    line += (entry.companions & kHasSignificance) ? "S," : "_,";
    line += (entry.companions & kHasAnalysis) ? "A," : "_,";
    line += (entry.companions & kHasCorrected) ? "M\t" : "_\t";
    line += entry.fileName + ", Id = " + entry.patientIdentifier + ", Name = " + entry.patientName;
    return line;
}

// A file with several companions is counted once in `files` and once under each companion kind, so
// the other totals need not add up to `files`.
TaggedCounts countTagged(const TaggedList& list) {
    TaggedCounts counts;
    for (const TaggedEntry& entry : list.entries()) {
        ++counts.files;
        counts.interpretations += (entry.companions & kHasInterpretation) ? 1 : 0;
        counts.significance += (entry.companions & kHasSignificance) ? 1 : 0;
        counts.analysis += (entry.companions & kHasAnalysis) ? 1 : 0;
        counts.corrected += (entry.companions & kHasCorrected) ? 1 : 0;
    }
    return counts;
}

}  // namespace vanto
