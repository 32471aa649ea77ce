#pragma once
// The analysis report: everything its pages show, taken from the record and
// the record window's day table and periods when the report is made. The
// report keeps no reference to the record afterwards, so it shows what the
// analysis saw even when the record is edited or closed later.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ConfoundingFactor.h"
#include "analysis/DataQuality.h"
#include "analysis/OtherMeasures.h"
#include "analysis/WorkRestPeriod.h"
#include "platform/Clock.h"
#include "records/PefRecord.h"
#include "summaries/DayIndex.h"
#include "summaries/DaySummary.h"
#include "summaries/TimeOfDay.h"

namespace vanto {

// Which days the record window analysed (window mode 0 or 2).
enum class ReportDaysUsed { Interpreted, Solar };

struct AnalysisReportOptions {
    ReportDaysUsed daysUsed = ReportDaysUsed::Interpreted;
    bool synchronizedDays = false;  // "&Use synchronized days" (413): hours since waking
    bool qualityControl = true;     // "Apply &Quality Control" (414)
    // The face of the print font (max/min/mean print set-up).
    std::string fontFace = "Times New Roman";
    // The record window's confounding factors, listed under headings B-D
    // with what detection finds; null: detection's candidates only.
    const ConfoundingFactors* factors = nullptr;
    // The complexes the analysis found; 0 shows no index, -1 is not known.
    int complexes = -1;
    // The days the analysis took, by table position (its result's
    // daysInAnalysis); the other measures leave the rest out. Empty: all.
    std::vector<bool> daysInAnalysis;
};

// Lengths of the maximal runs of consecutive days of one class.
struct DayRuns {
    int count = 0;
    double averageLength = 0;
    int shortest = 0;
    int longest = 0;
};

// One row of the diurnal-variability table: DV as % of the predicted PEF.
struct DvFigures {
    int days = 0;  // days with readings that entered the mean
    double mean = 0;
    double smallest = 0;
    double largest = 0;
};

enum class ReportPageKind { Main, TimeOfDay, DayIndex, DataQuality, OtherMeasures };

struct ReportPage {
    ReportPageKind kind = ReportPageKind::Main;
    DayType shift = DayType::None;  // time-of-day pages only
    friend bool operator==(const ReportPage&, const ReportPage&) = default;
};

struct AnalysisReport {
    // Header.
    std::string patientName;
    std::string patientIdentifier;
    int predictedPef = 0;
    std::string reportDate;  // day/month/year
    std::string fileName;    // the record file's full path
    ReportDaysUsed daysUsed = ReportDaysUsed::Interpreted;
    std::string fontFace = "Times New Roman";

    // Main page.
    double workEffectIndex = 0;
    int complexes = -1;         // found by the analysis; 0: no index to show
    int unscoredComplexes = 0;  // complexes the neural nets could not score (left out of the index)
    std::string firstDate;      // day/month/year of the record's first and last event
    std::string lastDate;
    DayRuns workRuns;
    DayRuns restRuns;
    int workDays = 0;
    int restDays = 0;
    bool linearised = false;  // source 5: already corrected
    DvFigures dvWholeRecord;  // Off, Day, Night, Afternoon
    DvFigures dvWorkDays;     // Day, Night, Afternoon
    DvFigures dvRestDays;     // Off
    DataQuality quality;

    // Graph pages, one time-of-day graph per shift present (Day, Afternoon,
    // Night, in that order).
    bool qualityControl = true;
    std::vector<TimeOfDayGraph> timeOfDay;
    DayIndexGraph dayIndex;

    // Under headings B, C and D of the data-quality page: the factors and
    // candidates of learning, laze and infection.
    std::array<std::string, 3> factorLines;

    // "Other measures" page: the second opinions beside the index.
    OtherMeasures otherMeasures;
};

// Everything is computed here; `table` and `periods` are those of the
// analysis just run on `record`.
AnalysisReport makeAnalysisReport(const PefRecord& record, const DaySummaryTable& table,
                                  const WorkRestPeriods& periods, double workEffectIndex,
                                  const AnalysisReportOptions& options, const Clock& clock = systemClock());

// Main page, a time-of-day page per shift present, the day-index page, the
// data-quality page and the "Other measures" page: 4 + number of shifts.
std::vector<ReportPage> reportPages(const AnalysisReport& report);
// The time-of-day graph of a shift of the report, or nullptr.
const TimeOfDayGraph* timeOfDayGraphOf(const AnalysisReport& report, DayType shift);

// Runs of consecutive days whose type passes `inClass`; any other day ends a run.
DayRuns dayRuns(const DaySummaryTable& table, bool (*inClass)(DayType));
// DV of (max - min) / predicted PEF x 100 over the days whose type passes
// `inClass` and that have readings; empty figures when the predicted PEF is 0.
DvFigures dvFigures(const DaySummaryTable& table, int predictedPef, bool (*inClass)(DayType));

// Texts of the report ----------------------------------------------------

inline constexpr std::string_view kReportTitle = "PEF record report (VANTO-Plot beta release version) - ";
inline constexpr std::string_view kReportMakers = "VANTO, serial PEF record analysis";
inline constexpr std::string_view kNoPredictedPefEntered = "No predicted PEF entered";
inline constexpr std::string_view kNoPredictedPef = "No predicted PEF";

std::string_view daysUsedText(ReportDaysUsed daysUsed);
std::string predictedPefText(int predictedPef);
// "3.50 (1 - 5) days", or `none` ("No work periods") without runs.
std::string dayRunsText(const DayRuns& runs, std::string_view none);
// "6.12% (3.85% - 11.54%)", or "No predicted PEF".
std::string dvText(const DvFigures& figures, int predictedPef);

}  // namespace vanto
