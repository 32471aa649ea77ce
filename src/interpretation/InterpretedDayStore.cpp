/*
 * Turns a list of interpreted days into text lines and back, and keeps that text in a companion
 * file of the record. Saving formats the whole list first and then hands it to an atomic write.
 * Loading finds the file, reads it whole, parses it and then compares the dates with the readings
 * they point to. Readings are stored as positions in the record's event chain, so a file fits only
 * the chain it was saved from.
 */
#include "interpretation/InterpretedDayStore.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "records/RecordFile.h"

namespace vanto {

namespace {

// A whole number in free format: blanks and line ends before it, an optional
// sign, digits. Values beyond the 32-bit range are held at its bounds.
bool readNumber(std::string_view text, std::size_t& pos, long long& value) {
    while (pos < text.size() && text::isSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !text::isDigit(text[pos])) {
        return false;
    }
    constexpr long long limit = std::numeric_limits<std::int32_t>::max();
    long long magnitude = 0;
    while (pos < text.size() && text::isDigit(text[pos])) {
        // Capping after each digit keeps the next multiplication far inside the range of long
        // long, however many digits the text holds.
        magnitude = std::min(limit + 1, magnitude * 10 + (text[pos] - '0'));
        ++pos;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

std::int16_t toField(long long value) {
    // Clamping comes before the narrowing cast: 40000 becomes 32767 instead of wrapping round to a
    // negative number.
    return static_cast<std::int16_t>(std::clamp<long long>(value, std::numeric_limits<std::int16_t>::min(),
                                                           std::numeric_limits<std::int16_t>::max()));
}

std::string didPathForWriting(const PefRecord& record) {
    // An existing file keeps its own spelling of the name, so a save replaces it instead of adding
    // a second file that differs in letter case.
    if (std::optional<std::string> existing = findCompanionFile(record, kDidExtension)) {
        return *existing;
    }
    return CompanionPath(record, kDidExtension);
}

}  // namespace

int dayTypeFileCode(DayType type) {
    return static_cast<int>(type) + 1;
}

std::string formatDayLine(const InterpretedDay& day, const PefRecord& record) {
    // A blank day can carry 0 because parseDays accepts it before looking at its indices. For
    // another day type, 0 would come back as a reference to the first event.
    const long missing = day.dayType == DayType::Blank ? 0 : -1;
    const long start = day.start ? static_cast<long>(EventIndexOf(record, *day.start)) : missing;
    const long end = day.end ? static_cast<long>(EventIndexOf(record, *day.end)) : missing;
    return text::format("%2d %2d %2d %ld %ld %d", day.dateTime.day, day.dateTime.month, day.dateTime.year,
                        start, end, dayTypeFileCode(day.dayType));
}

std::string formatDays(const InterpretedDayList& list, const PefRecord& record) {
    std::string text;
    for (const InterpretedDay& day : list) {
        text += formatDayLine(day, record);
        text += "\r\n";
    }
    return text;
}

int parseDays(std::string_view text, PefRecord& record, InterpretedDayList& list) {
    FreeDays(list);
    // Indices resolve in one step instead of a walk from the first event per line.
    std::vector<EventRef> events;
    events.reserve(record.events.size());
    for (EventRef it = record.events.begin(); it != record.events.end(); ++it) {
        events.push_back(it);
    }
    const long long eventCount = static_cast<long long>(events.size());

    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && text::isSpace(text[pos])) {
            ++pos;
        }
        if (pos >= text.size()) {
            break;
        }
        long long numbers[6];
        for (long long& number : numbers) {
            if (!readNumber(text, pos, number)) {
                // A damaged file is not half used: the caller falls back on
                // the automatic interpretation into this same list.
                FreeDays(list);
                return kLoadDaysFailed;
            }
        }
        // Whatever follows the sixth number on the line is ignored.
        while (pos < text.size() && text[pos] != '\n') {
            ++pos;
        }

        InterpretedDay day;
        long long year = numbers[2];
        // A two-digit year belongs to the 1900s: 93 becomes 1993, while 1993 stays as it is.
        if (year < 100) {
            year += 1900;
        }
        day.dateTime = EventTime{toField(year), toField(numbers[1]), toField(numbers[0]), 0, 0, 0};
        const long long code = numbers[5];
        if (code == dayTypeFileCode(DayType::Blank)) {
            day.dayType = DayType::Blank;
            AppendDay(list, day);
            continue;
        }
        // -1 is how a missing reading is saved; other indices outside the
        // record make the line be skipped.
        auto resolve = [&](long long index, std::optional<EventRef>& event) {
            // Accepting -1 leaves the optional empty, so a day with one or both readings missing
            // is still kept.
            if (index == -1) {
                return true;
            }
            if (index < 0 || index >= eventCount) {
                return false;
            }
            event = events[static_cast<std::size_t>(index)];
            return true;
        };
        if (!resolve(numbers[3], day.start) || !resolve(numbers[4], day.end)) {
            continue;
        }
        // The flag has no place in the file, so it is worked out again from the chain. With a
        // wake-up at index 4, a start of work at 5 and the end reading at 6, the two events before
        // the end match and the flag is set. The comparisons with begin() must come before each
        // step back, since nothing precedes the first event.
        if (day.end && *day.end != record.events.begin()) {
            const EventRef before = std::prev(*day.end);
            if (before->kind == EventKind::StartOfWork && before != record.events.begin() &&
                std::prev(before)->kind == EventKind::WakeUp) {
                day.firstReadingAsow = 1;
            }
        }
        // Codes 1 to 6 stand for enum values 0 to 5, so the check must precede the cast. A line
        // skipped for its indices does not get this far, and its code therefore cannot end the
        // reading.
        if (code < 1 || code > 6) {
            break;
        }
        day.dayType = static_cast<DayType>(code - 1);
        AppendDay(list, day);
    }
    // Success is judged by the list alone: empty text, or lines that were all skipped, count as a
    // failure.
    return list.empty() ? kLoadDaysFailed : kLoadDaysRead;
}

SaveDaysResult SaveDays(const InterpretedDayList& list, const PefRecord& record) {
    SaveDaysResult result;
    // The path is filled in before the empty check, so the caller gets it with every status.
    result.path = didPathForWriting(record);
    if (list.empty()) {
        result.status = SaveDaysResult::Status::NothingToSave;
        return result;
    }
    WriteResult written = writeFileAtomically(result.path, formatDays(list, record));
    result.status = written ? SaveDaysResult::Status::Saved : SaveDaysResult::Status::WriteFailed;
    result.error = written.error;
    return result;
}

namespace {

// A saved day is dated by its start reading (a night shift by its end
// reading); a day more than one day away from both is from another record.
bool datesFitTheReadings(const InterpretedDayList& list) {
    auto near = [](const EventTime& a, const std::optional<EventRef>& event) {
        if (!event) {
            return false;
        }
        // Day numbers make neighbouring dates differ by 1 across month and year ends, as 31
        // December and 1 January do. A date without a day number is near nothing.
        const std::optional<DayNumber> day = DayNumberOf(a.day, a.month, a.year);
        const std::optional<DayNumber> other =
            DayNumberOf((*event)->time.day, (*event)->time.month, (*event)->time.year);
        return day && other && *day - *other <= 1 && *other - *day <= 1;
    };
    for (const InterpretedDay& day : list.days) {
        // One matching reading is enough, which covers days dated by either end. Days without
        // readings, such as blank ones, have nothing to compare and pass. A single misfit rejects
        // the whole list.
        if ((day.start || day.end) && !near(day.dateTime, day.start) && !near(day.dateTime, day.end)) {
            return false;
        }
    }
    return true;
}

}  // namespace

LoadDaysResult loadDaysSayingWhy(InterpretedDayList& list, PefRecord& record) {
    LoadDaysResult result;
    FreeDays(list);
    std::optional<std::string> path = findCompanionFile(record, kDidExtension);
    // Without a file the result keeps its defaults: failed status and an empty fault, which lets a
    // caller tell a missing file from a bad one.
    if (!path) {
        return result;
    }
    files::ReadResult text = files::readRegularFile(*path);
    if (!text) {
        result.fault = text.error;
        return result;
    }
    result.status = parseDays(text.contents, record, list);
    if (result.status != kLoadDaysRead) {
        result.fault = *path + ": no day could be read";
    } else if (!datesFitTheReadings(list)) {
        FreeDays(list);
        result.status = kLoadDaysFailed;
        result.fault =
            *path + ": its dates are not those of the record's readings (a file of another record?)";
    }
    return result;
}

int LoadDays(InterpretedDayList& list, PefRecord& record) {
    return loadDaysSayingWhy(list, record).status;
}

bool DidExists(const PefRecord& record) {
    std::optional<std::string> path = findCompanionFile(record, kDidExtension);
    // Only a regular file: opening a pipe in its place would wait for a writer.
    if (!path || files::isDirectory(*path) || files::notRegularFileError(*path)) {
        return false;
    }
    std::ifstream file(*path, std::ios::binary);
    return file.is_open();
}

}  // namespace vanto
