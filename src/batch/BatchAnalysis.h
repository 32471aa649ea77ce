#pragma once
// One record of a batch run: loaded, divided into days (its saved
// interpretation when it has one, else the automatic one, or solar days),
// analysed as the analysis command does, and summed up in one row of the
// output table. Runs on any thread: the settings are only read.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ConfoundingFactor.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/DiscriminantModel.h"
#include "analysis/SignificanceElement.h"
#include "batch/RecordCollection.h"
#include "formula/ScoreGroups.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretedDay.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto::batch {

// Scores the complexes of a record by another method than the discriminant
// (the neural nets live in a library above this one); called on the worker
// threads, so it must be safe to call from several at once. Its result's
// daysInAnalysis says which days it took, for the other measures.
using ComplexScorer = std::function<DiscriminantAnalysisResult(AnalysisSubject subject)>;

struct BatchSettings {
    const DecisionTable* decisionTable = nullptr;
    const DiscriminantModel* model = nullptr;  // the discriminant method, unless `scorer` is set
    ComplexScorer scorer;
    const ScoreGroups* scoreGroups = nullptr;
    int scoreGroupCount = kDefaultScoreGroupCount;
    AnalysisOptions options;
    bool solarDays = false;
};

// Where a record's days came from.
inline constexpr const char* kSavedInterpretation = ".DID";
inline constexpr const char* kAutomaticInterpretation = "automatic";
// A .DID beside the record that cannot be read: interpreted afresh, as a
// window does after its "Interpretation file corrupted" message.
inline constexpr const char* kAutomaticAfterCorruptDid = "automatic (.DID corrupted)";
inline constexpr const char* kSolarDays = "solar";

// Everything one record's analysis made; what the report of the record is
// drawn from.
struct AnalysedRecord {
    PefRecord record;
    InterpretedDayList days;
    DaySummaryList summaries;
    ConfoundingFactors factors;
    SignificanceList significance;
    DiscriminantAnalysisResult result;
    std::string interpretation;  // one of the k...Interpretation / kSolarDays texts
};

// The columns of the output table, in order.
enum Column : std::size_t {
    kPathColumn,
    kPatientColumn,
    kFirstDateColumn,
    kLastDateColumn,
    kDaysColumn,
    kWorkDaysColumn,
    kRestDaysColumn,
    kWrwComplexesColumn,
    kRwrComplexesColumn,
    kWorkEffectIndexColumn,
    kAbcColumn,
    kTimePointsSignificantColumn,
    kTimePointsUsedColumn,
    kWorkRestDifferenceColumn,
    kWorkRestPercentPredictedColumn,
    kSlopeColumn,
    kEndingIn0Column,
    kFewReadingDaysColumn,
    kWorkOutliersColumn,
    kRestOutliersColumn,
    kTensDigit0Or5Column,
    kInterpretationColumn,
    kErrorColumn,
    kColumnCount,
};

struct ColumnSpec {
    const char* name;
    bool numeric;  // JSON writes the cell as a number (null when empty or "n/a")
};
const std::vector<ColumnSpec>& batchColumns();

// The error of a record that loads but holds no PEF reading.
inline constexpr const char* kNoReadingsError = "the record has no PEF readings";

// Cell text of a measure that was not computed for the record.
inline constexpr const char* kNotAvailable = "n/a";

struct BatchRow {
    std::vector<std::string> cells = std::vector<std::string>(kColumnCount);
    bool failed() const { return !cells[kErrorColumn].empty(); }
};

// Loads and analyses the record. `analysed`, when given, gets the record's
// analysis (not for a record that failed); an error text it returns ends
// up in the row's error column. The row's error column holds why a record
// could not be analysed, as one line.
using AnalysedRecordSink = std::function<std::string(const RecordEntry&, const AnalysedRecord&)>;
BatchRow analyseRecordFile(const RecordEntry& entry, const BatchSettings& settings,
                           const AnalysedRecordSink& analysed = {});

// The analysis alone; nullptr and the reason in `error` when the record does
// not load or cannot be divided into days.
std::unique_ptr<AnalysedRecord> analyseRecord(const std::string& path, const BatchSettings& settings,
                                              std::string& error);

// The row of an analysed record (error column empty).
BatchRow rowOf(const std::string& path, const AnalysedRecord& analysed);

// Several lines of a message as one: the lines joined by "; ".
std::string oneLine(const std::string& text);

}  // namespace vanto::batch
