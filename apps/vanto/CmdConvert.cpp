// vanto convert, vanto splice, vanto linearise: the conversions of the
// Conversions menu. Meter data files, incremental-hour files and spreadsheet
// diaries become record files; records become incremental-hour files;
// stretches of solar days are spliced; Mini-Wright records are corrected.

#include <ostream>
#include <string>
#include <vector>

#include "AnalysisInput.h"
#include "Cli.h"
#include "DaySummaryInput.h"
#include "RecordInput.h"
#include "conversions/ConvertFromCommand.h"
#include "conversions/IncrementalHour.h"
#include "conversions/MeterImport.h"
#include "conversions/MiniWright.h"
#include "conversions/SpreadsheetImport.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto::cli {

namespace {

// Turns the files of other programs into records, records into incremental hours, chosen solar
// days into spliced files, and readings into corrected ones. Each command checks its arguments,
// loads its input completely, converts it in memory and writes only at the end, so a refused input
// leaves no output. Single files go through one helper that writes atomically and reports a
// failure, while splicing has its own writer for its pair of files. A path is printed on standard
// output only after its file was written.
bool writeOrSay(Context& context, const std::string& path, const std::string& contents) {
    WriteResult written = writeFileAtomically(path, contents);
    if (!written.ok) {
        context.err << "Unable to write " << path << ": " << written.error << '\n';
        return false;
    }
    return true;
}

const char* const kConvertUsage =
    "usage: vanto convert --from dss|vm2|ih|micromedical|canadian|csv FILE [--start dd/mm/yyyy]\n"
    "                     [--year YYYY] -o OUT.VDF\n"
    "       vanto convert --to ih FILE -o OUT.IH\n";

// Works on the Arguments object from which runConvert has already taken --from and --to, so
// neither counts as unknown here. Options are turned into an ImportRequest, the request is checked
// against the format, and only then is the file imported.
int convertFrom(Context& context, Arguments& arguments, const std::string& formatName) {
    const auto output = arguments.option("-o");
    const auto startText = arguments.option("--start");
    const auto yearText = arguments.option("--year");
    if (arguments.unknownOption() || arguments.positional().size() != 1 || !output) {
        context.err << kConvertUsage;
        return 1;
    }
    const std::optional<ImportFormat> chosen = importFormatNamed(formatName);
    if (!chosen) {
        context.err << "vanto convert: unknown format " << formatName << '\n' << kConvertUsage;
        return 1;
    }
    // The clock is read once, so day, month and year belong to the same moment even around
    // midnight.
    const LocalDateTime now = systemClock().now();
    ImportRequest request;
    request.path = arguments.positional().front();
    request.format = *chosen;
    request.today = CalendarDate{now.day, now.month, now.year};
    if (startText) {
        request.startDate = parseSpreadsheetDate(*startText);
        if (!request.startDate) {
            context.err << "Invalid date: " << *startText << '\n';
            return 1;
        }
    }
    if (yearText) {
        // The range is tested on the wide value before it is narrowed to int. Without --year the
        // field stays unset, which is not the same as a year of 0.
        const auto year = parseWhole(*yearText);
        if (!year || *year < 1 || *year > 2099) {
            context.err << "vanto convert: invalid year " << *yearText << '\n';
            return 1;
        }
        request.year = static_cast<int>(*year);
    }
    // The format can follow from the file as well as from --from: a file named .IH is incremental
    // hours even with "--from dss". The start date and year rules must use this effective format,
    // or such a file would pass without its start date.
    const ImportFormat effective = effectiveImportFormat(request.path, request.format);
    if (needsStartDate(effective) && !request.startDate) {
        context.err << "vanto convert: " << request.path << " needs a start date (--start dd/mm/yyyy)\n";
        return 1;
    }
    // Only a notice: the import goes on with the year unset, and the message tells the user which
    // year will be assumed.
    if (takesYear(effective) && !request.year) {
        context.err << "The file holds no year: its first reading is taken to be of "
                    << suggestedImportYear(request.path, request.today) << " (--year gives another)\n";
    }
    ImportResult result = importMeterFile(request);
    // Printed before the result is tested, so the notes of a failed import appear too, ahead of
    // its error.
    for (const std::string& note : result.notes) {
        context.err << note << '\n';
    }
    if (!result.ok) {
        context.err << terminalLines(importErrorMessage(request.path, result));
        return 1;
    }
    // The import is applied to a fresh record, which is then given the output path as its own and
    // formatted with the source it holds after the import.
    PefRecord record;
    applyImport(record, result);
    record.filePath = *output;
    if (!writeOrSay(context, *output, formatRecordFile(record, record.source))) {
        return 1;
    }
    context.out << *output << '\n';
    return 0;
}

int convertTo(Context& context, Arguments& arguments, const std::string& formatName) {
    const auto output = arguments.option("-o");
    if (arguments.unknownOption() || arguments.positional().size() != 1 || !output) {
        context.err << kConvertUsage;
        return 1;
    }
    // The only target is ih, compared in any letter case. It is tested before the record is
    // loaded, so a wrong target is reported without reading the file.
    if (!files::equalsIgnoringCase(formatName, "ih")) {
        context.err << "vanto convert: records convert to ih only\n";
        return 1;
    }
    PefRecord record;
    if (!loadRecordForCommand(context, arguments.positional().front(), record)) {
        return 1;
    }
    if (!writeOrSay(context, *output, formatIncrementalHourFile(record))) {
        return 1;
    }
    context.out << *output << '\n';
    return 0;
}

int runConvert(Context& context) {
    Arguments arguments(context.args);
    const auto from = arguments.option("--from");
    const auto to = arguments.option("--to");
    // True when both options are given or neither is; exactly one must be present to fix the
    // direction. After this line, no from means that to holds a value.
    if (from.has_value() == to.has_value()) {
        context.err << kConvertUsage;
        return 1;
    }
    return from ? convertFrom(context, arguments, *from) : convertTo(context, arguments, *to);
}

// "0:7,14:21": 0-based first day and end (excluded) of each stretch.
std::optional<std::vector<SpliceRegion>> parseRegions(const std::string& text) {
    // Regions are kept in the order typed, and overlaps or repeats are not refused. For
    // "0:7,14:21" the first pass reads "0:7" and moves start to 4, the second finds no comma and
    // stops, giving {0, 7} and {14, 21}, seven days each.
    std::vector<SpliceRegion> regions;
    std::size_t start = 0;
    // The <= lets a last, empty part be examined. In "0:7," start becomes 4, the length of the
    // text, and the empty part has no colon, so the list is refused; with < the trailing comma
    // would be accepted. An empty text is refused the same way.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t colon = part.find(':');
        if (colon == std::string::npos) {
            return std::nullopt;
        }
        const auto first = parseWhole(part.substr(0, colon));
        const auto end = parseWhole(part.substr(colon + 1));
        // The end is excluded, so it must be greater than the first day: "7:7" would be an empty
        // stretch and is refused. The upper limit also keeps both numbers within int for the casts
        // below.
        if (!first || !end || *first < 0 || *end <= *first || *end > 100000) {
            return std::nullopt;
        }
        regions.push_back({static_cast<int>(*first), static_cast<int>(*end)});
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return regions;
}

// The day list is parsed before the record is loaded, so a malformed --days is reported without
// reading the file.
int runSplice(Context& context) {
    Arguments arguments(context.args);
    const auto output = arguments.option("-o");
    const auto daysText = arguments.option("--days");
    const char* usage = "usage: vanto splice FILE --days FIRST:END[,FIRST:END...] -o OUT\n";
    if (arguments.unknownOption() || arguments.positional().size() != 1 || !output || !daysText) {
        context.err << usage;
        return 1;
    }
    const auto regions = parseRegions(*daysText);
    if (!regions) {
        context.err << "vanto splice: invalid --days " << *daysText << '\n' << usage;
        return 1;
    }
    // Loaded as solar days, since the numbers in --days count solar days from 0.
    DaySummaryInput input;
    if (!loadDaySummaries(context, arguments.positional().front(), DayListKind::Solar, input)) {
        return 1;
    }
    // Used only to name both files in the error message; on success the paths printed are those
    // the writer returned.
    const IncrementalHourPaths paths = incrementalHourPathsOf(*output);
    ConversionWrite written = writeSplicedFiles(input.record, input.summaries, *regions, *output);
    if (!written.ok) {
        context.err << "Unable to write " << paths.incrementalHour << " and " << paths.splicedRecord << ": "
                    << written.error << '\n';
        return 1;
    }
    for (const std::string& path : written.paths) {
        context.out << path << '\n';
    }
    return 0;
}

// Standard output carries either the corrected record, without -o, or just the path of the written
// file, with -o.
int runLinearise(Context& context) {
    Arguments arguments(context.args);
    const auto output = arguments.option("-o");
    if (arguments.unknownOption() || arguments.positional().size() != 1) {
        context.err << "usage: vanto linearise FILE [-o OUT.VD1]\n";
        return 1;
    }
    PefRecord record;
    if (!loadRecordForCommand(context, arguments.positional().front(), record)) {
        return 1;
    }
    // The record is changed in place, and false means it was already corrected. Stopping here
    // keeps the correction from being applied twice to the same readings.
    if (!correctRecordInMemory(record)) {
        context.err << kAlreadyCorrectedMessage << '\n';
        return 1;
    }
    // The corrected source is passed explicitly, so the text is marked as corrected and a later
    // run on it is refused.
    const std::string text = formatRecordFile(record, kSourceCorrected);
    if (!output) {
        context.out << text;
        return 0;
    }
    if (!writeOrSay(context, *output, text)) {
        return 1;
    }
    context.out << *output << '\n';
    return 0;
}

// kConvertUsage is wrapped in std::string because two character pointers cannot be joined with +.
// The same text is printed on bad arguments, so help and error show one usage.
const Registration convertRegistration({
    "convert",
    "meter data, incremental-hour and spreadsheet files to records, records to incremental hours",
    std::string(kConvertUsage) + "\n"
                                 "--from reads FILE as the Convert From command does and saves the record\n"
                                 "to OUT.VDF: dss (DSS PEF), vm2 (SU-MERG VM2), ih (incremental hours),\n"
                                 "micromedical (Micro Medical), canadian (Canadian data), csv (a\n"
                                 "spreadsheet diary with a header row: date, time, PEF and the optional\n"
                                 "columns wake, bed, work start, work end, reliever, reproducibility\n"
                                 "flag, reproducibility; or one ISO 8601 date-time column). A file\n"
                                 "named .IH is read as incremental hours whatever --from says.\n"
                                 "Incremental-hour and Canadian files need\n"
                                 "--start; DSS files hold no year: --year gives that of the first\n"
                                 "reading (by default this year, or last year when the first reading's\n"
                                 "date has not come yet this year). A file that does not load prints the\n"
                                 "load report and exits 1.\n"
                                 "\n"
                                 "--to ih writes the record FILE's readings as incremental hours.\n",
    runConvert,
});

// The usage line here is a second copy of the one in runSplice, so a change to the options must be
// made in both.
const Registration spliceRegistration({
    "splice",
    "join stretches of solar days into an .IH file and a spliced record (.IA)",
    "usage: vanto splice FILE --days FIRST:END[,FIRST:END...] -o OUT\n"
    "\n"
    "Writes the given stretches of solar days of the record FILE (0-based\n"
    "first day, end excluded), in the order given, end to end: OUT's .IH file\n"
    "(the readings) and OUT's .IA file (every event, dated from 1 January\n"
    "1991 on). A 1 in OUT's extension (.VD1) is appended to both extensions.\n",
    runSplice,
});

// The refusal quoted in the help is printed from kAlreadyCorrectedMessage, so the quotation must
// follow any change to that constant.
const Registration lineariseRegistration({
    "linearise",
    "Mini-Wright correction of a record's PEF readings",
    "usage: vanto linearise FILE [-o OUT.VD1]\n"
    "\n"
    "Applies the Rendal correction to every PEF reading of the record FILE\n"
    "and writes the corrected record (source 5) to OUT, or to standard\n"
    "output without -o. A record of source 5 is refused: \"This record has\n"
    "already been corrected\".\n",
    runLinearise,
});

}  // namespace

}  // namespace vanto::cli
