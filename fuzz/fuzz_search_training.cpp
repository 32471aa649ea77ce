// The selective search's training files (RWR.TXT, WRW.TXT) as the net trainer reads them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "evaluation/SearchTrainingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vanto::SearchTrainingRead read =
        vanto::readSearchTrainingFile(std::string_view(reinterpret_cast<const char*>(data), size));
    // An empty sample list passes, because nothing is then checked. A sample needs at least one
    // input, and a NaN or an infinity in its target or among its inputs fails the check.
    for (const vanto::TrainingSample& sample : read.samples) {
        vanto::fuzz::check(!sample.inputs.empty() && std::isfinite(sample.target));
        for (double value : sample.inputs) {
            vanto::fuzz::check(std::isfinite(value));
        }
    }
    return 0;
}
