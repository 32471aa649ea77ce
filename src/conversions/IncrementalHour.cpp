#include "conversions/IncrementalHour.h"

#include <algorithm>
#include <optional>

#include "platform/Files.h"
#include "platform/Text.h"
#include "records/RecordFile.h"

namespace vanto {

namespace {

std::string besideSource(const std::string& sourcePath, std::string extension) {
    if (files::extensionOf(sourcePath).find('1') != std::string::npos) {
        extension += '1';
    }
    const std::string path =
        files::join(files::directoryOf(sourcePath), files::baseNameOf(sourcePath) + "." + extension);
    return files::findExisting(path).value_or(path);
}

void appendHourLine(std::string& out, long long hour, int value) {
    text::appendFormat(out, "%7lld %d\r\n", hour, value);
}

// The record layout with a two-digit year, as the spliced record is read back.
void appendSplicedLine(std::string& out, const RecordEvent& event, const CalendarDate& date) {
    // Past 1999 the year is written whole: "00" would read back as 1900.
    const int year = date.year < 2000 ? date.year % 100 : date.year;
    text::appendFormat(out, "%02d %02d %02d %02d %02d %02d %02d", date.day, date.month, year, event.time.hour,
                       event.time.minute, event.time.second, static_cast<int>(event.kind));
    if (isReading(event.kind)) {
        text::appendFormat(out, " %d", event.value);
        if (event.reproducibilityFlag != 0) {
            text::appendFormat(out, " %d %d", event.reproducibilityFlag, event.reproducibilityValue);
        }
    }
    out += "\r\n";
}

ConversionWrite writeAll(const std::vector<std::pair<std::string, std::string>>& files) {
    ConversionWrite result;
    result.ok = true;
    for (const auto& [path, contents] : files) {
        WriteResult written = writeFileAtomically(path, contents);
        if (!written.ok) {
            result.ok = false;
            result.error = written.error;
            return result;
        }
        result.paths.push_back(path);
    }
    return result;
}

}  // namespace

IncrementalHourPaths incrementalHourPathsOf(const std::string& sourcePath) {
    return {besideSource(sourcePath, "IH"), besideSource(sourcePath, "IA")};
}

std::string formatIncrementalHourFile(const PefRecord& record) {
    std::string text;
    if (record.events.empty()) {
        return text;
    }
    // Days are counted by day number: matching readings to days by the day
    // of the month alone would put a reading after a gap of a month or more
    // on the wrong day.
    std::optional<DayNumber> firstDay = DayNumberOf(record.events.begin()->time);
    if (!firstDay) {
        return text;
    }
    for (const RecordEvent& event : record.events) {
        if (!isReading(event.kind)) {
            continue;
        }
        const std::optional<DayNumber> day = DayNumberOf(event.time);
        if (!day || *day < *firstDay) {
            continue;
        }
        appendHourLine(text, 24LL * (*day - *firstDay) + event.time.hour, event.value);
    }
    return text;
}

ConversionWrite writeIncrementalHourFile(const PefRecord& record, const std::string& sourcePath) {
    if (record.events.empty()) {
        ConversionWrite nothing;
        nothing.ok = true;
        return nothing;
    }
    return writeAll(
        {{incrementalHourPathsOf(sourcePath).incrementalHour, formatIncrementalHourFile(record)}});
}

SplicedFiles formatSplicedFiles(const PefRecord& record, const DaySummaryList& days,
                                const std::vector<SpliceRegion>& regions) {
    SplicedFiles files;
    files.splicedRecord = std::string(kSplicedRecordHeader) + "\r\n";
    long long hourBase = 0;
    CalendarDate artificial{1, 1, 1991};
    for (const SpliceRegion& region : regions) {
        if (region.startDay < 0 || region.startDay >= static_cast<int>(days.size()) ||
            region.endDay <= region.startDay) {
            continue;
        }
        const EventTime& span = days[static_cast<std::size_t>(region.startDay)].span;
        std::optional<DayNumber> day = DayNumberOf(span.day, span.month, span.year);
        if (!day) {
            continue;
        }
        // The chain is in time order: each region starts at the first event
        // of its first day, and every later day continues from there.
        auto event = record.events.begin();
        while (event != record.events.end() && DayNumberOf(event->time).value_or(0) < *day) {
            ++event;
        }
        for (int index = region.startDay; index < region.endDay; ++index, ++*day) {
            while (event != record.events.end()) {
                const std::optional<DayNumber> eventDay = DayNumberOf(event->time);
                if (eventDay && *eventDay > *day) {
                    break;
                }
                if (eventDay && *eventDay == *day) {
                    if (isReading(event->kind)) {
                        appendHourLine(files.incrementalHour, hourBase + event->time.hour, event->value);
                    }
                    appendSplicedLine(files.splicedRecord, *event, artificial);
                }
                ++event;
            }
            hourBase += 24;
            NextDay(artificial.day, artificial.month, artificial.year);
        }
    }
    return files;
}

ConversionWrite writeSplicedFiles(const PefRecord& record, const DaySummaryList& days,
                                  const std::vector<SpliceRegion>& regions, const std::string& sourcePath) {
    const IncrementalHourPaths paths = incrementalHourPathsOf(sourcePath);
    SplicedFiles spliced = formatSplicedFiles(record, days, regions);
    return writeAll({{paths.incrementalHour, std::move(spliced.incrementalHour)},
                     {paths.splicedRecord, std::move(spliced.splicedRecord)}});
}

namespace {

class IncrementalHourRules : public FormatRules {
    // Far past every valid date, yet short of years the date fields cannot hold.
    static constexpr long long kLongestOffset = 1'000'000;

public:
    std::int16_t source() const override { return kSourceIncrementalHour; }
    bool readHeader(LineReader&, RecordHeader&, ReaderState&) override { return true; }

    bool readLine(std::string_view line, ReaderState& state) override {
        // Hour counts are read as 32-bit numbers: records of more than about
        // 1365 days give counts above the 16-bit range, and their own files
        // must read back.
        long long numbers[2];
        int count = 0;
        std::size_t i = 0;
        while (i < line.size()) {
            if (line[i] < '0' || line[i] > '9') {
                ++i;
                continue;
            }
            long long value = 0;
            std::size_t digits = 0;
            while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
                if (digits < 12) {
                    value = value * 10 + (line[i] - '0');
                }
                ++digits;
                ++i;
            }
            if (count == 2 || digits > 9) {
                return false;
            }
            numbers[count++] = value;
        }
        if (count != 2 || numbers[1] > 32767 || !state.startDate) {
            return false;
        }
        const std::optional<DayNumber> start =
            DayNumberOf(state.startDate->day, state.startDate->month, state.startDate->year);
        if (!start) {
            return false;
        }
        // The date follows from the hour count itself, so that a line out of
        // order shows as a sequence fault instead of taking the later date.
        const long long offset = numbers[0] / 24;
        if (offset > kLongestOffset) {
            return false;
        }
        state.dayOffset = std::max(state.dayOffset, static_cast<int>(offset));
        const CalendarDate date = DateOfDayNumber(static_cast<DayNumber>(*start + offset));
        RecordEvent& reading = state.working;
        reading.time = EventTime{static_cast<std::int16_t>(date.year),
                                 static_cast<std::int16_t>(date.month),
                                 static_cast<std::int16_t>(date.day),
                                 static_cast<std::int16_t>(numbers[0] % 24),
                                 0,
                                 0};
        reading.kind = EventKind::Reading;
        reading.value = static_cast<std::int16_t>(numbers[1]);
        reading.reproducibilityFlag = 0;
        state.ready = true;
        return true;
    }
};

}  // namespace

std::unique_ptr<FormatRules> makeIncrementalHourRules() {
    return std::make_unique<IncrementalHourRules>();
}

}  // namespace vanto
