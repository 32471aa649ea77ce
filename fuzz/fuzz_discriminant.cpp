// The discriminant-analysis file reader, and scoring with whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analysis/ComplexScoring.h"
#include "analysis/DiscriminantModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vanto::DiscriminantModelLoad load = vanto::readDiscriminantModel(text);
    if (!load.ok) {
        return 0;
    }
    // What was read is written back and reads the same.
    const std::string written = vanto::formatDiscriminantModel(load.model);
    const vanto::DiscriminantModelLoad again = vanto::readDiscriminantModel(written);
    if (!again.ok || vanto::formatDiscriminantModel(again.model) != written) {
        std::abort();
    }
    // Score a WRW and an RWR complex over a small day list, one with a run beyond its end.
    std::vector<vanto::DayValues> days;
    for (int d = 0; d < 9; ++d) {
        days.push_back({450 + 7 * d, 380 - 5 * d, d == 4 ? 0 : 410 + d});
    }
    for (std::int16_t type : {vanto::kWorkRestWork, vanto::kRestWorkRest}) {
        vanto::SignificanceElement complex;
        complex.elementType = type;
        complex.startDay = type == vanto::kWorkRestWork ? 0 : 5;
        complex.length1 = 2;
        complex.length2 = 3;
        complex.length3 = 4;
        const int score = vanto::scoreComplex(complex, load.model, days);
        if (score < -1 || score > load.model.groupCount) {
            std::abort();
        }
    }
    return 0;
}
