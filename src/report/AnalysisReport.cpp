/*
 * Gathers the figures of an analysis report into one value and turns some of them into text.
 * makeAnalysisReport fills the report in one pass, calling dayRuns and dvFigures with different
 * day-class tests so that the work, rest and whole-record rows come from the same code. The page
 * list and the graph lookup read the finished report alone, so the graphs it holds decide which
 * shift pages exist.
 */
#include "report/AnalysisReport.h"

#include "report/FactorSections.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Text.h"
#include "records/DateText.h"

namespace vanto {

namespace {

// Leaves out days that are neither work nor rest, so the whole-record DV row covers the days of
// the work and rest rows together.
bool isAnalysedDay(DayType type) {
    return IsWorkDay(type) || IsRestDay(type);
}

// One non-zero part is enough to count as a date; only when year, month and day are all 0 does
// dateText give an empty string.
bool hasDate(const EventTime& time) {
    return time.year != 0 || time.month != 0 || time.day != 0;
}

// The record's full path, as the header names it: a record opened by a
// relative name still shows where it lies. The letters keep their case.
std::string fullPath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    // With an error code, a failed lookup of the current directory does not throw, and the path is
    // shown as it was given. lexically_normal works on the text alone, so "x/../a.pef" ends as
    // "a.pef" without the file having to exist.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::string dateText(const EventTime& time) {
    return hasDate(time) ? FormatDate(time, "/") : std::string();
}

// This order fixes the order of the graphs in the report, and through them that of the shift
// pages.
constexpr DayType kShiftOrder[] = {DayType::Day, DayType::Afternoon, DayType::Night};

}  // namespace

// A run grows in `current` and is booked by `close`, which does nothing when no run is open, so
// several days of another class in a row add no empty runs. For days in, in, out, out, in the runs
// are 2 and 1: count 2, average 1.50, shortest 1, longest 2.
DayRuns dayRuns(const DaySummaryTable& table, bool (*inClass)(DayType)) {
    DayRuns runs;
    long long total = 0;
    int current = 0;
    auto close = [&] {
        if (current == 0) {
            return;
        }
        // The first run sets the shortest length outright; compared with the initial 0, the
        // minimum would stay 0.
        runs.shortest = runs.count == 0 ? current : std::min(runs.shortest, current);
        runs.longest = std::max(runs.longest, current);
        ++runs.count;
        total += current;
        current = 0;
    };
    for (const DaySummaryTableItem& item : table) {
        if (inClass(item.dayType)) {
            ++current;
        } else {
            close();
        }
    }
    // A run that reaches the last day has no later day to end it, so it is closed here.
    close();
    runs.averageLength = runs.count == 0 ? 0.0 : static_cast<double>(total) / runs.count;
    return runs;
}

DvFigures dvFigures(const DaySummaryTable& table, int predictedPef, bool (*inClass)(DayType)) {
    DvFigures figures;
    // Without a predicted PEF there is nothing to divide by. dvText tests for the same 0 and
    // prints words in place of these empty figures.
    if (predictedPef == 0) {
        return figures;
    }
    double sum = 0;
    for (const DaySummaryTableItem& item : table) {
        // A day without readings has no variability to speak of: its 0 would
        // only pull the mean down.
        if (!inClass(item.dayType) || item.count == 0) {
            continue;
        }
        const double dv =
            diurnalVariation(DvMode::OfPredictedPef, item.max, item.min, item.mean, 0, predictedPef);
        // The first day sets both bounds, so the initial 0 does not enter them. Daily values of 4,
        // 10 and 7 give smallest 4, largest 10 and mean 7.
        figures.smallest = figures.days == 0 ? dv : std::min(figures.smallest, dv);
        figures.largest = figures.days == 0 ? dv : std::max(figures.largest, dv);
        sum += dv;
        ++figures.days;
    }
    figures.mean = figures.days == 0 ? 0.0 : sum / figures.days;
    return figures;
}

AnalysisReport makeAnalysisReport(const PefRecord& record, const DaySummaryTable& table,
                                  const WorkRestPeriods& periods, double workEffectIndex,
                                  const AnalysisReportOptions& options, const Clock& clock) {
    AnalysisReport report;
    report.patientName = record.patientName;
    report.patientIdentifier = record.patientIdentifier;
    report.predictedPef = record.predictedPef;
    const LocalDateTime today = clock.now();
    report.reportDate = FormatDmy("/", today.day, today.month, today.year);
    // The path keeps its letter case: in capitals it would name another file here.
    report.fileName = fullPath(record.filePath);
    report.daysUsed = options.daysUsed;
    report.fontFace = options.fontFace.empty() ? std::string("Times New Roman") : options.fontFace;

    report.workEffectIndex = workEffectIndex;
    report.complexes = options.complexes;
    report.firstDate = dateText(record.firstEvent.time);
    report.lastDate = dateText(record.lastEvent.time);
    report.workRuns = dayRuns(table, IsWorkDay);
    report.restRuns = dayRuns(table, IsRestDay);
    report.workDays = static_cast<int>(
        std::count_if(table.begin(), table.end(), [](const auto& item) { return IsWorkDay(item.dayType); }));
    report.restDays = static_cast<int>(
        std::count_if(table.begin(), table.end(), [](const auto& item) { return IsRestDay(item.dayType); }));
    report.linearised = record.source == kSourceCorrected;
    report.dvWholeRecord = dvFigures(table, record.predictedPef, isAnalysedDay);
    report.dvWorkDays = dvFigures(table, record.predictedPef, IsWorkDay);
    report.dvRestDays = dvFigures(table, record.predictedPef, IsRestDay);
    report.quality = assessDataQuality(record, table, periods);

    report.qualityControl = options.qualityControl;
    const TimeBase base = options.synchronizedDays ? TimeBase::SinceWaking : TimeBase::ClockTime;
    // A shift gets a graph as soon as one day of the table has its type; the readings of that day
    // are not looked at here.
    for (DayType shift : kShiftOrder) {
        const bool present = std::any_of(table.begin(), table.end(),
                                         [shift](const auto& item) { return item.dayType == shift; });
        if (present) {
            report.timeOfDay.push_back(computeTimeOfDay(table, record, shift, base));
        }
    }
    report.dayIndex = computeDayIndex(table, record);
    report.otherMeasures = computeOtherMeasures(record, table, options.daysInAnalysis);
    // Shared by reports made without a factor list. Both branches of the conditional are const
    // objects, so no list is copied.
    static const ConfoundingFactors noFactors;
    report.factorLines = factorSectionLines(record, table, options.factors ? *options.factors : noFactors);
    return report;
}

std::vector<ReportPage> reportPages(const AnalysisReport& report) {
    std::vector<ReportPage> pages;
    pages.push_back({ReportPageKind::Main, DayType::None});
    for (const TimeOfDayGraph& graph : report.timeOfDay) {
        pages.push_back({ReportPageKind::TimeOfDay, graph.shift});
    }
    pages.push_back({ReportPageKind::DayIndex, DayType::None});
    pages.push_back({ReportPageKind::DataQuality, DayType::None});
    pages.push_back({ReportPageKind::OtherMeasures, DayType::None});
    return pages;
}

const TimeOfDayGraph* timeOfDayGraphOf(const AnalysisReport& report, DayType shift) {
    for (const TimeOfDayGraph& graph : report.timeOfDay) {
        if (graph.shift == shift) {
            return &graph;
        }
    }
    return nullptr;
}

std::string_view daysUsedText(ReportDaysUsed daysUsed) {
    return daysUsed == ReportDaysUsed::Solar ? "Solar" : "Pellan interpreted";
}

std::string predictedPefText(int predictedPef) {
    return predictedPef == 0 ? std::string(kNoPredictedPefEntered) : std::to_string(predictedPef);
}

std::string dayRunsText(const DayRuns& runs, std::string_view none) {
    if (runs.count == 0) {
        return std::string(none);
    }
    return text::fixed(runs.averageLength, 2) + " (" + std::to_string(runs.shortest) + " - " +
           std::to_string(runs.longest) + ") days";
}

std::string dvText(const DvFigures& figures, int predictedPef) {
    if (predictedPef == 0) {
        return std::string(kNoPredictedPef);
    }
    return text::fixed(figures.mean, 2) + "% (" + text::fixed(figures.smallest, 2) + "% - " +
           text::fixed(figures.largest, 2) + "%)";
}

}  // namespace vanto
