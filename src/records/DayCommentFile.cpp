/*
 * Reads and writes a record's day comments as a companion text file with one line per comment: a
 * day index, a blank and the text. Loading replaces the list in the record, and saving writes the
 * whole list back through an atomic file write.
 */
#include "records/DayCommentFile.h"

#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "records/GenericReader.h"
#include "records/RecordFile.h"

namespace vanto {

// Appends to `comments` and does not clear it. A line without a leading number stops the parse
// with false, and the comments read before it stay in the list.
bool parseDayComments(std::string_view contents, std::list<DayComment>& comments) {
    LineReader lines(contents);
    std::string_view line;
    while (lines.next(line)) {
        std::size_t at = 0;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        if (at == line.size()) {
            continue;  // blank lines carry nothing
        }
        bool negative = false;
        if (line[at] == '-' || line[at] == '+') {
            negative = line[at] == '-';
            ++at;
        }
        std::size_t digitsStart = at;
        long value = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            // The cap keeps a long run of digits from overflowing; 99999999 ends as 1000000, which
            // the range check below then skips.
            value = std::min<long>(value * 10 + (line[at] - '0'), 1000000);
            ++at;
        }
        if (at == digitsStart) {
            return false;
        }
        if (negative) {
            value = -value;
        }
        if (value < INT16_MIN || value > INT16_MAX) {
            continue;  // no day of a record has such an index
        }
        if (at < line.size()) {
            // Skips exactly one character, so further blanks belong to the comment: "12  late"
            // gives index 12 and the text " late".
            ++at;  // the blank between the index and the text
        }
        DayComment comment;
        comment.dayIndex = static_cast<std::int16_t>(value);
        comment.text = std::string(line.substr(at, kDayCommentLength));
        comments.push_back(std::move(comment));
    }
    return true;
}

std::string formatDayComments(const std::list<DayComment>& comments) {
    std::string text;
    for (const DayComment& comment : comments) {
        text += std::to_string(comment.dayIndex);
        text += ' ';
        // A line break inside a comment would start a bogus comment line.
        std::string body = comment.text.substr(0, kDayCommentLength);
        // Each character is replaced singly, so a CR LF pair becomes two blanks and the length
        // stays the same.
        std::replace_if(
            body.begin(), body.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        text += body;
        text += "\r\n";
    }
    return text;
}

bool LoadDayComments(PefRecord& record) {
    // Clearing first means a failed read leaves the record with no comments instead of the old
    // ones.
    FreeDayComments(record);
    std::optional<std::string> path = findCompanionFile(record, ".VCF");
    if (!path) {
        // A record without a comment file is normal and counts as loaded.
        return true;
    }
    std::optional<std::string> contents = files::readFile(*path);
    if (!contents) {
        return false;
    }
    return parseDayComments(*contents, record.dayComments);
}

bool SaveDayComments(const PefRecord& record, Prompter* prompter) {
    // An existing companion file is overwritten where it was found; only without one is the path
    // built anew.
    std::string path = findCompanionFile(record, ".VCF").value_or(CompanionPath(record, ".VCF"));
    WriteResult written = writeFileAtomically(path, formatDayComments(record.dayComments));
    // With no prompter the failure shows only in the return value.
    if (!written && prompter) {
        prompter->message(unableToSaveMessage(path, written.error), "Save", MessageIcon::Exclamation);
    }
    return written.ok;
}

}  // namespace vanto
