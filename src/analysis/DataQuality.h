#pragma once
// Data-quality figures of the analysis report: the 99 % limits of the
// record's readings, the quality-control lists, the preference for tens
// digits, readings per day and the length of the record in periods.

#include <array>
#include <string>
#include <vector>

#include "analysis/WorkRestPeriod.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

inline constexpr std::size_t kQualityListLimit = 15;
inline constexpr const char* kNoneFound = "None found";

struct ConfidenceLimits {
    double upper = 0;  // record mean + 2.58 x SD
    double lower = 0;  // record mean - 2.58 x SD
};

// Zero limits for a record without readings.
ConfidenceLimits confidenceLimits(const PefRecord& record);

struct QualityControlLists {
    std::vector<std::string> fewReadingDays;  // "days with < 5 PEFs"
    std::vector<std::string> workOutliers;    // "work PEFs > 99% CI*"
    std::vector<std::string> restOutliers;    // "rest PEFs > 99% CI*"
    // Days with < 5 PEFs that have no date of their own (no start reading):
    // they are not in fewReadingDays, and the shown list ends with a line
    // saying how many were left out.
    int undatedFewReadingDays = 0;
};

// "1 day without a date", "2 days without a date".
std::string undatedDaysEntry(int count);

// Each list in table order, at most 15 entries, "None found" when empty.
// Days are written day/month/year with "/" as the day itself is dated, and
// the list of days ends with undatedDaysEntry when days were left out;
// readings as their date, a blank and the time of day.
QualityControlLists qualityControlLists(const DaySummaryTable& table, const PefRecord& record,
                                        const ConfidenceLimits& limits);
// The same entries, all of them and without "None found": what a summary
// over many records counts.
QualityControlLists qualityControlEntries(const DaySummaryTable& table, const PefRecord& record,
                                          const ConfidenceLimits& limits);

// The percentage of readings per tens digit (PEF mod 100 div 10), each
// rounded to the nearest integer; all 0 without readings.
std::array<int, 10> tensDigitFrequencies(const PefRecord& record);
// The number of readings per tens digit.
std::array<int, 10> tensDigitCounts(const PefRecord& record);

struct ReadingsPerDay {
    int total = 0;            // T, days in the table
    int fivePlus = 0;         // N5, days with >= 5 readings
    int fivePlusPercent = 0;  // P5
    int fourOrFewer = 0;      // N4, days with <= 4 readings
    int fourOrFewerPercent = 0;
};
ReadingsPerDay readingsPerDay(const DaySummaryTable& table);
// Section E: "N5 of T (P5%) of days had >=5 PEFs." and "... <=4 PEFs."
std::array<std::string, 2> readingsPerDayLines(const ReadingsPerDay& counts);

struct RecordLength {
    int restPeriodsOf2 = 0;   // rest periods of 2 days or more
    int restPeriodsOf10 = 0;  // rest periods of 10 days or more
    int workPeriodsOf4 = 0;   // work periods of 4 days or more
    int blankDays = 0;
    int blankPercent = 0;
};
// Excluded periods never count.
RecordLength recordLength(const WorkRestPeriods& periods, const DaySummaryTable& table);
// Section F, four lines.
std::array<std::string, 4> recordLengthLines(const RecordLength& length);

// Section G: the overall data-quality score, 0-100 %, the sum of four parts
// of 25 built from the checks above (docs/DataQualityScore.md):
//   readings per day   25 x the share of days with >= 5 PEFs;
//   record length      25 x min(1, days / 28) x (1 - the share of blank days);
//   work and rest      12.5 x min(1, work periods of >= 4 days / 3)
//                    + 12.5 x min(1, rest periods of >= 2 days / 3);
//   digit preference   25 x max(0, 1 - 2 D), D the distance of the tens-digit
//                      shares from 10 % each (half the sum of the differences).
// 0 for a record without days.
struct QualityScore {
    double readings = 0;
    double length = 0;
    double periods = 0;
    double digits = 0;
    int percent = 0;  // the sum, rounded
};
QualityScore overallQualityScore(const ReadingsPerDay& readings, const RecordLength& length,
                                 const std::array<int, 10>& tensDigitCounts);

// The average score of the 400 simulated diaries the delivered discriminant
// file was fitted on (seed 1001), as tools/quality_score_average.sh gives it.
inline constexpr int kTrainingAverageQualityScore = 84;

// Section G: "The record scored N%" and the average of the diaries the
// delivered discriminant file was fitted on.
std::array<std::string, 2> overallQualityLines(int recordPercent);

// Section headings A to G of the data-quality page.
inline constexpr std::array<const char*, 7> kQualitySectionHeadings = {
    "A. Variable exposure. (VE)",     "B. Learning effects. (LE)",
    "C. Laze effects. (LZ)",          "D. Respiratory tract infections. (RTI)",
    "E. No. of readings per day.",    "F. Length of record.",
    "G. Overall data quality score.",
};

// "Apply Quality Control" (menu option 414) changes only the time-of-day and
// day-index graphs: an average is drawn when it rests on at least this many
// values.
inline int minimumValuesForAverage(bool applyQualityControl) {
    return applyQualityControl ? 2 : 1;
}

// All figures of the report's quality sections.
struct DataQuality {
    ConfidenceLimits limits;
    QualityControlLists lists;
    std::array<int, 10> tensDigits{};
    ReadingsPerDay readings;
    RecordLength length;
    QualityScore score;
};
DataQuality assessDataQuality(const PefRecord& record, const DaySummaryTable& table,
                              const WorkRestPeriods& periods);

// Nearest integer, halves to the even neighbour.
long long roundHalfEven(double value);

}  // namespace vanto
