// The neural input configuration reader (.stm), and the baselines and input
// vectors its items make of a fixed complex.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "evaluation/NetAnalysis.h"
#include "evaluation/NeuralInputConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    // The input goes in as raw bytes with its length, without a detour through text.
    const std::optional<NeuralInputConfiguration> configuration =
        readNeuralInputConfiguration(std::span(data, size));
    if (!configuration) {
        return 0;
    }
    // Written back, it reads the same.
    const std::string bytes = formatNeuralInputConfiguration(*configuration);
    // The span only refers to the characters of the string, so bytes has to stay alive and
    // unchanged during this read.
    const auto again = readNeuralInputConfiguration(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    fuzz::check(again.has_value() && *again == *configuration);
    const BaselineTypes types = baselineTypesOf(*configuration);
    // Holds for every configuration the reader accepts, since both types are checked before any
    // vector is made.
    fuzz::check(types.rwr >= 1 && types.rwr <= 4 && types.wrw >= 1 && types.wrw <= 4);

    DaySummaryList days(12);
    for (std::size_t i = 0; i < days.size(); ++i) {
        days[i].max = 500;
        days[i].mean = 450;
        days[i].min = 400;
        // Days 4 and 9 get a count of zero but keep their max, mean and min, so the vectors also
        // meet days without readings.
        days[i].count = i % 5 == 4 ? 0 : 6;
    }
    for (std::int16_t type : {kRestWorkRest, kWorkRestWork}) {
        SignificanceElement complex;
        complex.elementType = type;
        complex.startDay = 1;
        complex.endDay = 11;
        // The lengths add up to 10, so from day 1 the runs cover days 1-3, 4-8 and 9-10, and
        // endDay 11 is one past the last. The zero-count days 4 and 9 thus open the second and
        // third runs.
        complex.length1 = 3;
        complex.length2 = 5;
        complex.length3 = 2;
        (void)netInputVector(complex, days, *configuration);
    }
    return 0;
}
