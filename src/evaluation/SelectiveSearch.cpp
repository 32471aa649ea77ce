/*
 * Tests record files against the criteria and appends the data of those that pass to text files
 * for the nets. planSearch settles the directories and file prefixes, SearchSession::start resets
 * numbering and counters, and testRecord then handles one path at a time. A record is turned down
 * at the first criterion it fails; otherwise its text is gathered in memory and appended at the
 * end. Because the files are appended to, text of an earlier run stays in them unless
 * createEmptyFiles clears them first.
 */
#include "evaluation/SelectiveSearch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "analysis/ComplexScoring.h"
#include "analysis/Complexes.h"
#include "analysis/SignificanceFile.h"
#include "analysis/WorkRestPeriod.h"
#include "evaluation/NetScoring.h"
#include "interpretation/InterpretDays.h"
#include "interpretation/InterpretedDayStore.h"
#include "interpretation/MarkerCheck.h"
#include "interpretation/SolarDays.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "records/DateText.h"
#include "records/RecordFile.h"
#include "records/TaggedList.h"
#include "summaries/DaySummary.h"

namespace vanto {

namespace {

constexpr const char* kLineEnd = "\r\n";

// The values index both the texts gathered in testAndWrite and the paths from searchDataFiles, so
// their order has to match searchDataFileEndings.
enum DataFile : std::size_t { kRwrXls, kWrwXls, kRwrTxt, kWrwTxt, kRwrSts, kWrwSts, kDataFileCount };

std::int32_t dailyValue(const DaySummary& day, VariationValue value) {
    switch (value) {
        case VariationValue::Maximum:
            return day.max;
        case VariationValue::Minimum:
            return day.min;
        case VariationValue::Mean:
            break;
    }
    return day.mean;
}

// One complex is enough to pass. Its variation is the highest less the lowest daily value: means
// of 400, 0 and 520 give 120, which passes 100-200. The complexes are built afresh from the days,
// not taken from a significance file.
bool anyComplexVaries(const DaySummaryList& days, const SearchCriteria& criteria, bool excludeBlankDays) {
    SignificanceList complexes;
    buildComplexes(delimitPeriods(days, excludeBlankDays), complexes);
    const int low = variationLow(criteria);
    const int high = variationHigh(criteria);
    for (const SignificanceElement& complex : complexes) {
        std::int32_t highest = 0;
        std::int32_t lowest = 0;
        bool any = false;
        for (int day = std::max(0, static_cast<int>(complex.startDay));
             day < complex.endDay && day < static_cast<int>(days.size()); ++day) {
            const std::int32_t value = dailyValue(days[static_cast<std::size_t>(day)], criteria.variationOf);
            // Zero is taken as a day without a value; counted, it would become the lowest and turn
            // that 120 into 520.
            if (value == 0) {
                continue;
            }
            highest = any ? std::max(highest, value) : value;
            lowest = any ? std::min(lowest, value) : value;
            any = true;
        }
        const std::int32_t variation = highest - lowest;
        if (any && low < variation && variation < high) {
            return true;
        }
    }
    return false;
}

bool hasDayOfType(const DaySummaryList& days, DayType type) {
    return std::any_of(days.begin(), days.end(),
                       [type](const DaySummary& day) { return day.dayType == type; });
}

// Whether every day of the complex lies in the list, is not Blank and has readings.
bool complexUsable(const SignificanceElement& complex, const DaySummaryList& days) {
    // endDay is one past the last day, so it may equal the size of the list. Refusing bad ranges
    // here lets loops from startDay to endDay index the days without further tests.
    if (complex.startDay < 0 || complex.endDay > static_cast<int>(days.size()) ||
        complex.endDay <= complex.startDay) {
        return false;
    }
    for (int day = complex.startDay; day < complex.endDay; ++day) {
        const DaySummary& summary = days[static_cast<std::size_t>(day)];
        if (summary.dayType == DayType::Blank || summary.max == 0 || summary.min == 0 || summary.mean == 0) {
            return false;
        }
    }
    return true;
}

// Periods count from 1. A complex starting at day 3 with lengths 2, 5 and 2 has its periods at 3,
// 5 and 10.
int periodStart(const SignificanceElement& complex, int period) {
    int start = complex.startDay;
    if (period >= 2) {
        start += complex.length1;
    }
    if (period >= 3) {
        start += complex.length2;
    }
    return start;
}

int periodLengthOf(const SignificanceElement& complex, int period) {
    return period == 1 ? complex.length1 : period == 2 ? complex.length2 : complex.length3;
}

}  // namespace

const std::vector<std::string>& searchDataFileEndings() {
    static const std::vector<std::string> endings{"RWR.XLS", "WRW.XLS", "RWR.TXT",
                                                  "WRW.TXT", "RWR.STS", "WRW.STS"};
    return endings;
}

std::vector<std::string> searchDataFiles(const std::string& base) {
    std::vector<std::string> paths;
    for (const std::string& ending : searchDataFileEndings()) {
        paths.push_back(base + ending);
    }
    return paths;
}

WriteResult createEmptyFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const WriteResult written = writeFileAtomically(path, "");
        if (!written) {
            return {false, path + ": " + written.error};
        }
    }
    return {true, {}};
}

WriteResult appendToFile(const std::string& path, const std::string& text) {
    // The data files grow record by record over a search of thousands of
    // records; rewriting them whole each time would cost the square.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {false, path + ": " + std::strerror(errno)};
    }
    const bool wrote = writeAll(systemFileSystem(), fd, text);
    // Saved now because close may overwrite errno.
    const int writeError = errno;
    // The descriptor is closed even after a failed write, and a failing close counts as an error
    // too, since some file systems report a lost write only then.
    const bool closed = ::close(fd) == 0;
    if (!wrote || !closed) {
        return {false, path + ": " + std::strerror(wrote ? errno : writeError)};
    }
    return {true, {}};
}

// Subdirectories found are listed in the plan even when convert is off, but they get passes of
// their own only with it on. Otherwise one pass over the directory itself writes under the prefix
// NN and is planned without scores.
SearchPlan planSearch(const SearchCriteria& criteria, const std::string& installed,
                      const std::string& outputDirectory) {
    SearchPlan plan;
    if (criteria.specificDirectory) {
        for (const char* name : {"LEARN", "TEST", "INTER"}) {
            const std::string path = files::join(criteria.directory, name);
            if (files::isDirectory(path)) {
                plan.subdirectories.emplace_back(name);
            }
        }
    }
    const bool withScores = criteria.format != ConvertFormat::WrwRwr;
    if (!plan.subdirectories.empty() && criteria.convert) {
        for (const std::string& name : plan.subdirectories) {
            const std::string directory = files::join(criteria.directory, name);
            // The name serves again as file prefix, so LEARN's files begin with LEARN and passes
            // that share one output directory do not mix their data.
            const std::string base =
                outputDirectory.empty() ? files::join(directory, name) : files::join(outputDirectory, name);
            plan.passes.push_back({directory, base, withScores});
        }
        return plan;
    }
    const std::string directory = criteria.specificDirectory ? criteria.directory : installed;
    const std::string base = files::join(outputDirectory.empty() ? directory : outputDirectory, "NN");
    plan.passes.push_back({directory, base, false});
    return plan;
}

std::string subdirectoryMessage(const std::vector<std::string>& found) {
    std::string message = "Selected path contains sub-directories : ";
    for (const std::string& name : found) {
        message += "+\\" + name;
    }
    return message;
}

// Incremental hour does not reach writeComplexes, where the configuration picks the inputs; it
// adds the statistics line alone.
bool searchNeedsConfiguration(const SearchCriteria& criteria) {
    return criteria.convert && criteria.format != ConvertFormat::IncrementalHour;
}

std::vector<std::string> searchRecordPaths(const std::string& directory) {
    TaggedList list;
    list.build(false, directory);
    std::vector<std::string> paths;
    for (const TaggedEntry& entry : list.entries()) {
        paths.push_back(entry.path);
    }
    return paths;
}

SearchSession::SearchSession(SearchCriteria criteria, SearchServices services)
    : m_criteria(std::move(criteria)), m_services(std::move(services)) {}

// A null configuration stands for an empty one. The baseline types are derived from the
// configuration, so the two have to be set together. Complex numbers restart at 1 here and then
// run on from record to record.
void SearchSession::start(const NeuralInputConfiguration* configuration) {
    m_configuration = configuration ? *configuration : NeuralInputConfiguration{};
    m_baselines = baselineTypesOf(m_configuration);
    m_complexNumber = 1;
    m_tested = 0;
    m_passed = 0;
}

SearchRecordResult SearchSession::testRecord(const std::string& path, bool withScores) {
    m_last = testAndWrite(path, withScores);
    m_lastPath = path;
    ++m_tested;
    m_passed += m_last.passed ? 1 : 0;
    return m_last;
}

// A rejection returns its reason before anything is written. The check for a significance file
// comes ahead of loading because it needs the path alone and can spare the load.
SearchRecordResult SearchSession::testAndWrite(const std::string& path, bool withScores) {
    SearchRecordResult result;
    PefRecord record;
    // The significance file's path is derived from the record, which is not loaded yet at that
    // point, so filePath has to be set first.
    record.filePath = path;
    if (m_criteria.attachedScores &&
        !files::findExisting(significanceFilePath(record, SignificanceFileKind::Significance))) {
        result.reason = "no significance file";
        return result;
    }
    if (!loadRecordFromPath(record, path)) {
        result.reason = "record file not loaded";
        return result;
    }
    InterpretedDayList days;
    if (m_criteria.solarDays) {
        DivideSolarDays(record, days);
    } else if (LoadDays(days, record) != kLoadDaysRead) {
        FreeDays(days);
        const DecisionTable noTable;
        const DecisionTable& table = m_services.decisionTable ? *m_services.decisionTable : noTable;
        if (!CheckMarkerSequence(record) || !InterpretDays(record, days, table, DiagnosticSink{})) {
            result.reason = "no interpretation";
            return result;
        }
    }
    DaySummaryBuild build =
        buildDaySummaries(days, record, m_criteria.solarDays ? DayListKind::Solar : DayListKind::Interpreted);
    if (!build.ok) {
        result.reason = "no days";
        return result;
    }
    DaySummaryList& summaries = build.summaries;
    const double mean = record.pefMean;
    if (m_criteria.pefRange.on && !passesBound(m_criteria.pefRange, mean)) {
        result.reason = "PEF range";
        return result;
    }
    // A predicted value of 0 skips the test, so such a record is not turned down here, whereas a
    // mean of 0 in the test above is compared like other values.
    if (m_criteria.predictedPef.on && record.predictedPef != 0 &&
        !passesBound(m_criteria.predictedPef, record.predictedPef)) {
        result.reason = "predicted PEF";
        return result;
    }
    // Each shift asked for needs at least one day of its type; day and night together demand both,
    // not either.
    if ((m_criteria.dayShift && !hasDayOfType(summaries, DayType::Day)) ||
        (m_criteria.afternoonShift && !hasDayOfType(summaries, DayType::Afternoon)) ||
        (m_criteria.nightShift && !hasDayOfType(summaries, DayType::Night))) {
        result.reason = "shifts";
        return result;
    }
    if (m_criteria.complexVariation.on &&
        !anyComplexVaries(summaries, m_criteria, m_services.excludeBlankDays)) {
        result.reason = "complex variation";
        return result;
    }
    // Set before the writing, so a record still counts as passed when appending its data fails;
    // that failure is reported in written.
    result.passed = true;
    std::int64_t readings = 0;
    for (const DaySummary& day : summaries) {
        readings += day.count;
    }
    const std::size_t dayCount = summaries.size();

    std::vector<std::string> out(kDataFileCount);
    // With solar days no data are converted, but the path still goes to the check file below.
    if (m_criteria.convert && !m_criteria.solarDays) {
        SignificanceList significance;
        const bool loaded = loadSignificanceFile(record, SignificanceFileKind::Significance, significance) ==
                            SignificanceLoad::Loaded;
        bool write = false;
        bool scores = withScores;
        // Evaluate and WrwRwr need a loaded significance file; VdfOnly works on records without
        // one and builds the complexes itself. In the other cases, such as VdfOnly with a loaded
        // file, just the statistics line below is added.
        if (loaded &&
            (m_criteria.format == ConvertFormat::Evaluate || m_criteria.format == ConvertFormat::WrwRwr)) {
            write = true;
        } else if (!loaded && m_criteria.format == ConvertFormat::VdfOnly) {
            significance.clear();
            buildComplexes(delimitPeriods(summaries, true), significance);
            write = true;
            // Scores are written here even in a pass planned without them, such as the single NN
            // pass.
            scores = true;
        }
        if (write) {
            result.complexesWritten = writeComplexes(record, summaries, significance, scores, out);
        }
        // One line per record: 120 readings over 16 days give 120, 16 and 7.50, then the path.
        // Without days the average is written as 0.00, avoiding a division by zero.
        out[kRwrSts] +=
            std::to_string(readings) + '\t' + std::to_string(dayCount) + '\t' +
            text::fixed(dayCount > 0 ? static_cast<double>(readings) / static_cast<double>(dayCount) : 0.0,
                        2) +
            '\t' + path + kLineEnd;
    }
    if (!m_services.checkFile.empty()) {
        result.written = appendToFile(m_services.checkFile, path + kLineEnd);
    }
    const std::vector<std::string> targets = searchDataFiles(m_base);
    // Stops at the first failed append, so files earlier in the order may hold this record while
    // later ones lack it.
    for (std::size_t file = 0; file < kDataFileCount && result.written; ++file) {
        if (!out[file].empty()) {
            result.written = appendToFile(targets[file], out[file]);
        }
    }
    return result;
}

// Adds text to out and touches no data file itself. A complex that is not usable, or has no
// baseline or input vector, is passed over without using up a number. With scores on, the scores
// in significance are overwritten.
int SearchSession::writeComplexes(PefRecord& record, const DaySummaryList& days,
                                  SignificanceList& significance, bool withScores,
                                  std::vector<std::string>& out) {
    RecomputeStatistics(record);
    const ScoreGroups noGroups;
    const ScoreGroups& groups = m_services.groups ? *m_services.groups : noGroups;
    double indexBefore = 0;
    if (withScores) {
        // The loop below overwrites the scores, so the index over the old ones has to be taken
        // now.
        indexBefore = workEffectIndex(significance, true, groups, m_services.rangeCount);
    }
    const std::vector<DayValues> values = dayValuesOf(days);
    const std::string upperPath = text::upper(record.filePath);
    const std::string lowerPath = text::lower(record.filePath);
    int written = 0;
    for (SignificanceElement& complex : significance) {
        if (!isComplex(complex) || !complexUsable(complex, days)) {
            continue;
        }
        const bool rwr = complex.elementType == kRestWorkRest;
        const std::int16_t type = configurationTypeOf(complex);
        const int baselineType = rwr ? m_baselines.rwr : m_baselines.wrw;
        const std::optional<double> baseline = complexBaseline(complex, days, baselineType);
        const std::vector<InputItem> items = inputItemsOf(m_configuration, type);
        std::optional<std::vector<double>> inputs;
        if (baseline) {
            inputs = complexInputVector(complex, days, items, *baseline);
        }
        if (!baseline || !inputs) {
            continue;
        }
        const int s = complex.startDay;
        const int l1 = complex.length1;
        const int l2 = complex.length2;
        const int e = complex.endDay - 1;
        const std::string label = "[a" + std::to_string(m_complexNumber) + "]\t";
        std::string xls = label;
        // The empty line in front parts the block from the one before. The header gives the start,
        // then the first and last day of each period: start 3, lengths 2, 5 and 2 and endDay 12
        // give 3, 3, 4, 5, 9, 10, 11.
        std::string txt = kLineEnd + label;
        for (int day : {s, s, s + l1 - 1, s + l1, s + l1 + l2 - 1, s + l1 + l2}) {
            txt += std::to_string(day) + '\t';
        }
        txt += std::to_string(e) + kLineEnd + kLineEnd;
        for (int day = s; day <= e; ++day) {
            const DaySummary& summary = days[static_cast<std::size_t>(day)];
            txt += std::to_string(summary.max) + '\t' + std::to_string(summary.mean) + '\t' +
                   std::to_string(summary.min) + '\t' + std::to_string(static_cast<int>(summary.dayType)) +
                   '\t' + FormatDate(summary.span, ".") + kLineEnd;
        }
        txt += kLineEnd;
        // The rest period comes first in a rest-work-rest complex and second in the other kind. If
        // its first day is not Off, the block gets an error line, but the complex is still
        // written.
        const int restStart = rwr ? s : s + l1;
        if (days[static_cast<std::size_t>(restStart)].dayType != DayType::Off) {
            txt += "** " + record.filePath + " - complex error" + kLineEnd;
        }
        for (const InputItem& item : items) {
            // firstDay counts from 1 within the period, while endOffset is added to its last day.
            // For period 2 starting at 5 with length 5, firstDay 2 and endOffset 0 give "5 2 6,9 0
            // 9".
            const int start = periodStart(complex, item.period);
            const int end = start + periodLengthOf(complex, item.period) - 1;
            txt += std::to_string(start) + ' ' + std::to_string(item.firstDay) + ' ' +
                   std::to_string(start + item.firstDay - 1) + ',' + std::to_string(end) + ' ' +
                   std::to_string(item.endOffset) + ' ' + std::to_string(end + item.endOffset) + kLineEnd;
        }
        for (double value : *inputs) {
            const std::string cell = text::fixed(value, 1) + '\t';
            xls += cell;
            txt += cell;
        }
        if (withScores) {
            // Both scorings use the same score field, so the first result goes into xls before the
            // net's turn. The group and score written at the end come from the field as the net
            // scoring leaves it. Without a model the DA column holds -1.
            if (m_services.model) {
                scoreComplex(complex, *m_services.model, values);
            } else {
                complex.score = -1;
            }
            xls += "DA\t" + std::to_string(complex.score) + '\t';
            scoreComplexWithNet(complex, days, m_configuration, m_services.net);
            xls += "NN\t" + std::to_string(complex.score) + '\t';
        }
        txt += kLineEnd;
        // readSearchTrainingFile takes the inputs from the line above this one and the group from
        // two lines below, so no line may be put between them.
        txt += "Baseline = \t" + text::fixed(*baseline, 2) + kLineEnd;
        txt += upperPath + kLineEnd;
        // An unscored complex (score -1: no net answer, or none in its .SDF)
        // belongs to no group, whatever group the ranges put -1 in.
        const int group = complex.score < 0 ? 0 : groups.groupOf(complex.score);
        txt += std::to_string(group) + '\t' + std::to_string(complex.score) + kLineEnd;
        xls += std::to_string(group) + '\t' + std::to_string(complex.score) + '\t' +
               std::to_string(complex.length1) + '\t' + std::to_string(complex.length2) + '\t' +
               std::to_string(complex.length3) + '\t' + lowerPath + kLineEnd;
        out[rwr ? kRwrXls : kWrwXls] += xls;
        out[rwr ? kRwrTxt : kWrwTxt] += txt;
        ++m_complexNumber;
        ++written;
    }
    // Written once per record, and into the RWR table even if its complexes were of the other kind
    // or none was written.
    if (withScores) {
        const double indexAfter = workEffectIndex(significance, false, groups, m_services.rangeCount);
        out[kRwrXls] +=
            text::fixed(indexBefore, 2) + '\t' + text::fixed(indexAfter, 2) + '\t' + lowerPath + kLineEnd;
    }
    return written;
}

}  // namespace vanto
