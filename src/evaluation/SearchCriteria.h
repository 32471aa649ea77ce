#pragma once
// The criteria of the selective search (dialog SELECTION) and its convert
// choice (SELECTION_CONVERT), with the defaults set at start-up, and a
// text form of them for the command-line tool: one "name value" per line,
// the same names as the options of "vanto search".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// The radios ">", "<" and "> <" beside a criterion.
enum class Comparison { Above, Below, Between };

// A criterion with its check box, comparison and bounds (0 to 999 each).
struct BoundCriterion {
    bool on = false;
    Comparison comparison = Comparison::Below;
    int low = 0;
    int high = 999;
    friend bool operator==(const BoundCriterion&, const BoundCriterion&) = default;
};

// ">" passes above low, "<" below high, "> <" strictly between them.
bool passesBound(const BoundCriterion& criterion, double value);

// The daily value whose spread over a complex is tested.
enum class VariationValue { Mean, Maximum, Minimum };

// The radios of SELECTION_CONVERT, by control number.
enum class ConvertFormat {
    Evaluate = 101,         // "NNet evaluate (see RWR file/s)"
    WrwRwr = 102,           // "NNet W-R-W, R-W-R files"
    VdfOnly = 103,          // "NNet *.VDF (*.DID) only PEFR data"
    IncrementalHour = 104,  // "Incremental Hour"
};

struct SearchCriteria {
    BoundCriterion complexVariation;
    VariationValue variationOf = VariationValue::Mean;
    BoundCriterion predictedPef;
    BoundCriterion pefRange;
    bool dayShift = false;
    bool afternoonShift = false;
    bool nightShift = false;
    bool solarDays = false;      // "Solar days"; else "Interpreted days"
    bool attachedScores = true;  // "Files with attached scores"
    bool convert = true;         // "Convert to ->"
    bool specificDirectory = true;
    std::string directory;  // "Specific Dir ->"; up to 79 characters
    ConvertFormat format = ConvertFormat::WrwRwr;
    bool individualFiles = false;  // shown, without effect

    friend bool operator==(const SearchCriteria&, const SearchCriteria&) = default;
};

// The start-up defaults, the specific directory being the installation directory.
SearchCriteria defaultSearchCriteria(const std::string& installed);

// The complex-variation bounds as the test uses them: low is the low edit
// for ">" and "> <", else 0; high the high edit for "<" and "> <", else 999.
int variationLow(const SearchCriteria& criteria);
int variationHigh(const SearchCriteria& criteria);

// Sets one criterion by name ("variation", "variation-of", "predicted",
// "pef-range", "shift", "days", "attached-scores", "convert", "format",
// "directory"); the error text when the name or value is not understood.
// Bounds read ">300", "<400" or "300-400", each number 0 to 999.
std::optional<std::string> applySearchCriterion(SearchCriteria& criteria, std::string_view name,
                                                std::string_view value);

struct SearchCriteriaRead {
    bool ok = true;
    SearchCriteria criteria;
    std::string error;  // "line N: ..." when !ok
    explicit operator bool() const { return ok; }
};

// "name value" lines over the given start; blank lines and lines starting
// with "#" are skipped.
SearchCriteriaRead readSearchCriteria(std::string_view text, SearchCriteria start);

// The criteria as such lines, for the tool's log and tests.
std::string formatSearchCriteria(const SearchCriteria& criteria);

}  // namespace vanto
