// The confounding-factor file reader, and the exclusions of what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analysis/ConfoundingFactor.h"
#include "analysis/FactorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vanto::FactorFileRead read = vanto::readFactors(text);
    if (read.status != vanto::FactorLoad::Loaded) {
        return 0;
    }
    // The factors are compared, not the text, so input that is laid out differently from the
    // writer's output still passes.
    const vanto::FactorFileRead again = vanto::readFactors(vanto::formatFactors(read.factors));
    if (again.status != vanto::FactorLoad::Loaded || again.factors != read.factors) {
        std::abort();
    }
    vanto::ConfoundingFactors factors;
    vanto::SignificanceList list;
    vanto::attachFactors(read.factors, factors, list);
    // The thirty days are fixed, whatever day numbers the factors carry.
    vanto::DaySummaryList days(30);
    vanto::applyFactorExclusions(days, list, factors, false);
    // Works on the same days as the call before, so it starts from whatever exclusions that one
    // left.
    vanto::applyFactorExclusions(days, list, factors, true);
    // Emptied first, so that the elements edited below come from appendFactorElements alone.
    list.clear();
    vanto::appendFactorElements(factors, list);
    // The edit takes the first element, and begin() of an empty list refers to none.
    if (!list.empty()) {
        (void)vanto::editFactor(factors, list, list.begin(), [](const vanto::FactorDialogContent&) {
            // Stands in for the user: whatever the dialog would show, the answer is the same.
            return std::optional<vanto::FactorDialogAnswer>(vanto::FactorDialogAnswer{true, true});
        });
    }
    vanto::removeFactorElements(list, factors);
    return 0;
}
