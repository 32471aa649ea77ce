// The significance file reader (.SDF / .ADF), and the analysis steps that
// take its elements' day ranges: measures, factor exclusions, the index.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analysis/ComplexScoring.h"
#include "analysis/ConfoundingFactor.h"
#include "analysis/SignificanceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vanto::SignificanceList list;
    (void)vanto::readSignificanceElements(text, list);

    // Written back, the elements other than factors read the same.
    vanto::SignificanceList again;
    if (vanto::readSignificanceElements(vanto::formatSignificanceElements(list), again) !=
        vanto::SignificanceLoad::Loaded) {
        std::abort();
    }

    vanto::DaySummaryList days(12);
    std::vector<vanto::DayValues> values(12, {500, 400, 450});
    std::vector<vanto::Formula> formulas;
    formulas.push_back(*vanto::parseFormula("b means mean a c means mean /"));
    for (const vanto::SignificanceElement& element : list) {
        (void)vanto::complexMeasures(element, formulas, values);
    }
    vanto::ConfoundingFactors factors{{0, vanto::ConfoundingKind::LazeEffect, 2, 5, true}};
    vanto::applyFactorExclusions(days, list, factors, false);
    vanto::applyFactorExclusions(days, list, factors, true);
    (void)vanto::workEffectIndex(list, false, vanto::ScoreGroups{}, 4);
    return 0;
}
