/*
 * Writes a record's events, or its day summaries, as comma-separated text with a heading row and
 * CR LF line ends. Both formatters build the whole text in memory and leave writing it to the
 * caller, who gets the file's place from csvExportPath.
 */
#include "conversions/SpreadsheetExport.h"

#include "interpretation/DayType.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

namespace {

void appendDate(std::string& out, const EventTime& time) {
    text::appendFormat(out, "%04d-%02d-%02d", time.year, time.month, time.day);
}

}  // namespace

// Every row has the heading's ten fields, so empty ones still get their commas. A start of work at
// 8:00 ends in "08:00:00,,,,x,,,,": PEF, wake and bed empty, the mark, then four empty fields.
std::string formatEventsCsv(const PefRecord& record) {
    std::string out =
        "date,time,PEF,wake,bed,work start,work end,reliever,reproducibility flag,reproducibility\r\n";
    for (const RecordEvent& event : record.events) {
        appendDate(out, event.time);
        text::appendFormat(out, ",%02d:%02d:%02d,", event.time.hour, event.time.minute, event.time.second);
        if (isReading(event.kind)) {
            text::appendFormat(out, "%d,,,,,,%d,%d", event.value, event.reproducibilityFlag,
                               event.reproducibilityValue);
        } else {
            // Columns: wake, bed, work start, work end, reliever.
            int column = -1;
            switch (event.kind) {
                case EventKind::WakeUp:
                    column = 0;
                    break;
                case EventKind::Bed:
                    column = 1;
                    break;
                case EventKind::StartOfWork:
                    column = 2;
                    break;
                case EventKind::EndOfWork:
                    column = 3;
                    break;
                case EventKind::ReliefInhaler:
                    column = 4;
                    break;
                default:
                    break;
            }
            for (int i = 0; i < 5; ++i) {
                out += ',';
                if (i == column) {
                    out += 'x';
                }
            }
            out += ",,";
        }
        out += "\r\n";
    }
    return out;
}

std::string formatDaySummariesCsv(const DaySummaryList& summaries) {
    std::string out = "day,date,day type,max,min,mean,readings,included\r\n";
    for (std::size_t index = 0; index < summaries.size(); ++index) {
        const DaySummary& day = summaries[index];
        // Days are numbered from 0, by their place in the list.
        text::appendFormat(out, "%zu,", index);
        // A day whose year is 0 has no date to show; its field stays empty, and the comma that
        // follows keeps the columns in line.
        if (day.span.year != 0) {
            appendDate(out, day.span);
        }
        // The name goes through a string because %s needs a terminating null; the temporary lives
        // until the call has returned. The numbers are cast to int to match %d.
        text::appendFormat(out, ",%s,%d,%d,%d,%d,%d\r\n", std::string(dayTypeName(day.dayType)).c_str(),
                           static_cast<int>(day.max), static_cast<int>(day.min), static_cast<int>(day.mean),
                           static_cast<int>(day.count), day.included ? 1 : 0);
    }
    return out;
}

std::string csvExportPath(const std::string& recordPath) {
    const std::string path =
        files::join(files::directoryOf(recordPath), files::baseNameOf(recordPath) + ".CSV");
    // An existing file that findExisting matches to this path is used under its own name;
    // otherwise the name built above is returned.
    return files::findExisting(path).value_or(path);
}

}  // namespace vanto
