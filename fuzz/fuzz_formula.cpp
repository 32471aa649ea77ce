// Formula parser and evaluator on arbitrary text and a small arbitrary complex:
// the first bytes shape the day values, the rest is the formula text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formula/Formula.h"
#include "formula/FormulaEvaluation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    auto next = [&]() -> std::uint8_t { return used < size ? data[used++] : 0; };

    vanto::ComplexDays complex;
    complex.workRestWork = (next() & 1) != 0;
    for (auto& run : complex.runs) {
        std::size_t days = next() % 6;
        for (std::size_t d = 0; d < days; ++d) {
            // Small values, zeros and extremes, so that empty runs, zero divisors and overflow all occur.
            auto value = [&]() -> std::int32_t {
                std::uint8_t b = next();
                switch (b % 4) {
                    case 0:
                        return 0;
                    case 1:
                        return b;
                    case 2:
                        return -static_cast<std::int32_t>(b) * 1000003;
                    default:
                        return static_cast<std::int32_t>(b) * 8421504;
                }
            };
            run.push_back({value(), value(), value()});
        }
    }
    std::string_view text(reinterpret_cast<const char*>(data) + used, size - used);

    std::vector<vanto::FormulaToken> tokens = vanto::tokenizeFormula(text);
    vanto::FormulaCheck check = vanto::checkTokens(tokens);
    vanto::FormulaResult result = vanto::evaluateTokens(tokens, complex);
    // The check and the evaluation must agree on what is a formula.
    if ((check == vanto::FormulaCheck::valid) != (result.fault != vanto::FormulaFault::invalidFormula)) {
        std::abort();
    }
    if (std::optional<vanto::Formula> formula = vanto::parseFormula(text)) {
        (void)vanto::evaluateFormula(*formula, complex);
    }
    return 0;
}
