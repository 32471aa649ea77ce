#pragma once
// The measurement formula file dac.vda (one "kind<TAB>formula" per line) and
// the formula library dacplus.vda (one formula per line), both in the
// installation directory.

#include <string>
#include <string_view>
#include <vector>

#include "formula/Formula.h"
#include "platform/AtomicFile.h"

namespace vanto {

inline constexpr std::size_t kMeasurementFileLineLimit = 779;
inline constexpr std::size_t kFormulaLibraryLineLimit = 510;

struct MeasurementFormulasLoad {
    bool ok = false;
    std::vector<Formula> formulas;  // the formulas read before the first bad line, in file order
    std::size_t badLine = 0;        // 1-based number of the line that stopped the reading; 0 when none
    explicit operator bool() const { return ok; }
};

// Reads dac.vda text: lines up to the limit, each a decimal kind, one blank or
// tab, and the formula text to the line end. The first line that is not of
// that form, or whose formula is invalid or longer than the formula limit,
// stops the reading and fails the load. Blank lines are skipped.
MeasurementFormulasLoad readMeasurementFormulas(std::string_view text);
// Reads the file (its name matched without regard to case); fails when it
// cannot be opened.
MeasurementFormulasLoad loadMeasurementFormulas(const std::string& path);

// dac.vda text: every formula of a kind other than 0 first, then the kind-0
// ones, each group in list order, as "kind<TAB>text" lines with CR LF.
std::string formatMeasurementFormulas(const std::vector<Formula>& formulas);
WriteResult saveMeasurementFormulas(const std::string& path, const std::vector<Formula>& formulas);

// Reads dacplus.vda text: one formula per line up to the limit. Any invalid
// line discards the whole library (an empty list). Blank lines are skipped.
std::vector<Formula> readFormulaLibrary(std::string_view text);
// The library, or an empty one when the file cannot be read.
std::vector<Formula> loadFormulaLibrary(const std::string& path);

}  // namespace vanto
