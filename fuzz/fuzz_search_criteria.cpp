// Reader of the selective search's criteria text ("name value" lines).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "evaluation/SearchCriteria.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const vanto::SearchCriteria start = vanto::defaultSearchCriteria("/installed");
    const vanto::SearchCriteriaRead read = vanto::readSearchCriteria(text, start);
    if (read.ok) {
        for (const vanto::BoundCriterion* bound :
             {&read.criteria.complexVariation, &read.criteria.predictedPef, &read.criteria.pefRange}) {
            if (bound->low < 0 || bound->low > 999 || bound->high < 0 || bound->high > 999) {
                std::abort();
            }
        }
        // What was read is written back and reads the same.
        if (vanto::readSearchCriteria(vanto::formatSearchCriteria(read.criteria), start).criteria !=
            read.criteria) {
            std::abort();
        }
    }
    return 0;
}
