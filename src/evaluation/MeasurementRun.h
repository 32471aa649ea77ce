#pragma once
// The measurement run of the evaluation menu: every record taken from the
// evaluation list is loaded with its saved interpretation, cut into
// work-rest complexes, and each complex measured by the formulas of dac.vda.
// Five tab-separated result files (header line, CR LF) go into one
// directory (docs/EvaluationFiles.md):
//
//   wrw.dat   record, first_date, last_date, length1..3, one column per
//             work-rest-work formula (kind 0) in file order; "NA" where a
//             formula has no value
//   rwr.dat   the same for rest-work-rest complexes and the other formulas
//   wrwi.dat  record, complexes, scored, work_effect_index (WRW complexes)
//   rwri.dat  the same over the RWR complexes
//   used.dat  record, path, status: "used" or why the record was skipped
//
// The records are measured on the batch runner's threads and written in
// list order, so the files do not depend on the number of threads.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/DiscriminantModel.h"
#include "evaluation/EvaluationList.h"
#include "formula/Formula.h"
#include "formula/ScoreGroups.h"
#include "platform/StreamingAtomicFile.h"

namespace vanto {

inline constexpr const char* kUsedFileName = "used.dat";
inline constexpr const char* kWrwFileName = "wrw.dat";
inline constexpr const char* kRwrFileName = "rwr.dat";
inline constexpr const char* kWrwIndexFileName = "wrwi.dat";
inline constexpr const char* kRwrIndexFileName = "rwri.dat";
inline constexpr const char* kNoValue = "NA";

inline constexpr const char* kMeasurementsQuestion =
    "This will take some time, do you still wish to proceed ?";
inline constexpr const char* kMeasurementsCaption = "Measurements";
inline constexpr const char* kMeasurementFilesMessage =
    "Unable to load measurement files - Terminating measurements";
inline constexpr const char* kSearchingForFilesStatus = "Searching for files, please wait...";
inline constexpr const char* kSearchCompletedStatus = "Search completed.";
inline constexpr const char* kMeasurementsCompletedStatus = "Measurements completed";

struct MeasurementSettings {
    std::vector<Formula> formulas;        // dac.vda, in file order
    const ScoreGroups* groups = nullptr;  // range.dta; null: none loaded
    int rangeCount = kDefaultScoreGroupCount;
    // The discriminant model scores the complexes for the index files;
    // null: the index columns read "NA".
    const DiscriminantModel* model = nullptr;
    bool excludeBlankDays = false;  // "Exclude All blank days" (411)
};

// What one record gives the five files: whole lines, each ended by CR LF.
struct RecordMeasurements {
    std::string status;  // "used" or the reason it was skipped
    std::string wrwLines;
    std::string rwrLines;
    std::string wrwIndexLine;  // empty for a skipped record
    std::string rwrIndexLine;
};

// Measures one step of the list. Runs on any thread: the settings are only read.
RecordMeasurements measureRecord(const EvaluationStep& step, const MeasurementSettings& settings);

// The header lines of wrw.dat and rwr.dat for the formulas.
std::string complexHeader(const std::vector<Formula>& formulas, bool workRestWork);

// The five files in one directory, written piece by piece and put in place
// by commit(): a run that stops keeps what it wrote.
class MeasurementFiles {
public:
    explicit MeasurementFiles(const std::string& directory);
    // Creates the five files in the order used, wrw, rwr, wrwi, rwri; false
    // and the reason when one cannot be created.
    WriteResult open();
    void writeHeaders(const std::vector<Formula>& formulas);
    void write(std::int16_t number, const std::string& path, const RecordMeasurements& measured);
    // Puts every file in place; the first failure is reported.
    WriteResult commit();
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
    std::vector<std::unique_ptr<StreamingAtomicFile>> m_files;
};

// Called after each record is written with the count done so far (1 to
// total) and the step; false stops the run after that record.
using MeasurementProgress =
    std::function<bool(std::size_t done, std::size_t total, const EvaluationStep& step)>;

struct MeasurementRunResult {
    std::size_t records = 0;  // list entries written to used.dat
    std::size_t used = 0;
    bool cancelled = false;
};

// Measures every step on `jobs` threads (0 or 1: the calling thread) and
// writes them in list order; the progress runs on the calling thread.
MeasurementRunResult runMeasurements(const std::vector<EvaluationStep>& steps,
                                     const MeasurementSettings& settings, MeasurementFiles& files,
                                     unsigned jobs, const MeasurementProgress& progress = {});

}  // namespace vanto
