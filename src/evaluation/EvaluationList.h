#pragma once
// Evaluation lists (.VEV): one record number per line, a decimal 16-bit
// integer at the start of the line, anything after it ignored. The runs of
// the evaluation menu step through the listed records in list order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/TaggedList.h"

namespace vanto {

inline constexpr const char* kEvaluationOpenFailedMessage = "Unable to open evaluation file";
inline constexpr const char* kEvaluationOpenCaption = "File Open";
inline constexpr const char* kEvaluationCorruptedMessage = "Evaluation file corrupted";
inline constexpr const char* kEvaluationCorruptedCaption = "Load Evaluation File";

enum class EvaluationLoad { Loaded, CannotOpen, Corrupted };

struct EvaluationListRead {
    EvaluationLoad status = EvaluationLoad::Loaded;
    std::vector<std::int16_t> numbers;  // in file order, duplicates kept
    std::size_t badLine = 0;            // 1-based line that ended the reading; 0 when none
    bool ok() const { return status == EvaluationLoad::Loaded; }
    explicit operator bool() const { return ok(); }
};

// Blank lines are skipped. A line whose first non-blank characters are not
// an optionally signed decimal number within 16 bits ends the reading as
// corrupted; the numbers before it are kept in `numbers` but the list is
// not loaded.
EvaluationListRead readEvaluationList(std::string_view text);
EvaluationListRead loadEvaluationFile(const std::string& path);

// What the stepping made of one listed number.
enum class StepOutcome {
    Taken,             // found, with an interpreted-day file
    NotFound,          // no scanned record file of that name
    NoInterpretation,  // found, but no .DID beside it
};

struct EvaluationStep {
    std::int16_t number = 0;
    StepOutcome outcome = StepOutcome::NotFound;
    std::string path;  // the record file, when found
};

// For each number in list order: its decimal text looked up among the
// scanned record files by name without extension, ignoring case.
std::vector<EvaluationStep> stepThroughList(const std::vector<std::int16_t>& numbers,
                                            const TaggedList& scanned);

// "used", "not found", "no interpreted-day file".
std::string stepOutcomeText(StepOutcome outcome);

}  // namespace vanto
