#pragma once
// The discriminant-analysis file (.vda): linear discriminant functions that
// classify a work-rest complex into one of up to four groups from measures
// computed by formulas of the measurement language.
//
// Layout (numbers separated by blanks and line ends):
//   G NW NR
//   G lines, WRW groups 1..G: constant, then NW coefficients
//   G lines, RWR groups 1..G: constant, then NR coefficients
//   NW lines, the WRW measure formulas
//   NR lines, the RWR measure formulas

#include <string>
#include <string_view>
#include <vector>

#include "analysis/SignificanceElement.h"
#include "formula/Formula.h"
#include "platform/AtomicFile.h"

namespace vanto {

struct DiscriminantFunction {
    double constant = 0;
    std::vector<double> coefficients;  // one per measure of its complex kind
};

struct DiscriminantModel {
    int groupCount = 0;                           // G, at most four
    std::vector<DiscriminantFunction> wrwGroups;  // groups 1..G for work-rest-work complexes
    std::vector<DiscriminantFunction> rwrGroups;  // groups 1..G for rest-work-rest complexes
    std::vector<Formula> wrwFormulas;             // NW measures, in file order
    std::vector<Formula> rwrFormulas;             // NR measures, in file order

    int wrwMeasureCount() const { return static_cast<int>(wrwFormulas.size()); }
    int rwrMeasureCount() const { return static_cast<int>(rwrFormulas.size()); }
};

// Longest formula line of the file.
inline constexpr std::size_t kDiscriminantFormulaLineLimit = 255;
// Measures per complex kind a file may declare; more is taken as damage.
inline constexpr int kDiscriminantMeasureLimit = 1000;

struct DiscriminantModelLoad {
    bool ok = false;
    DiscriminantModel model;  // empty unless ok
    // Items counted while reading: the header, each group line, each
    // coefficient and each formula line. A valid file counts
    // 1 + G x (NW + NR + 2) + NW + NR.
    int itemsRead = 0;
    std::string error;  // what was wrong, for the command-line tool and logs
    explicit operator bool() const { return ok; }
};

DiscriminantModelLoad readDiscriminantModel(std::string_view text);
DiscriminantModelLoad loadDiscriminantModel(const std::string& path);

// The file text (CR LF line ends), coefficients with enough digits to read
// back the same doubles.
std::string formatDiscriminantModel(const DiscriminantModel& model);
WriteResult saveDiscriminantModel(const std::string& path, const DiscriminantModel& model);

// What the analysis command shows when no discriminant model is loaded.
inline constexpr const char* kDiscriminantModelMissingMessage =
    "The discriminatory analysis file (daX.vda) in the vanto root is missing or invalid";

}  // namespace vanto
