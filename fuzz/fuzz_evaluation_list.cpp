// Reader of evaluation lists (.VEV).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "evaluation/EvaluationList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const vanto::EvaluationListRead read = vanto::readEvaluationList(text);
    if (read.ok()) {
        // The numbers written back one a line read the same.
        std::string again;
        for (std::int16_t number : read.numbers) {
            again += std::to_string(number) + "\r\n";
        }
        if (vanto::readEvaluationList(again).numbers != read.numbers) {
            std::abort();
        }
    } else if (read.badLine == 0) {
        std::abort();
    }
    return 0;
}
