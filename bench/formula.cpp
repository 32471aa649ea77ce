// Formula checking and evaluation: the measures of the delivered dac.vda over
// complexes of a long record, as an analysis or a measurement run does.
#include <benchmark/benchmark.h>

#include <string>

#include "formula/FormulaEvaluation.h"
#include "formula/MeasurementFormulas.h"

namespace {

std::vector<vanto::DayValues> twoYears() {
    std::vector<vanto::DayValues> days;
    for (int day = 0; day < 730; ++day) {
        int base = 450 + (day % 7 < 5 ? -30 : 0) + (day * 37) % 23;
        days.push_back({base + 40, base - 40, base});
    }
    return days;
}

void BM_CheckFormula(benchmark::State& state) {
    const std::string text = "a c mins mean b maxs mean + b mins mean - a c maxs mean +";
    for (auto _ : state) {
        benchmark::DoNotOptimize(vanto::checkFormula(text));
    }
}
BENCHMARK(BM_CheckFormula);

// Every measure of dac.vda over every weekly complex of a two-year record.
void BM_EvaluateMeasuresOverRecord(benchmark::State& state) {
    const auto load = vanto::loadMeasurementFormulas(std::string(VANTO_DATA_DIR) + "/dac.vda");
    const auto days = twoYears();
    for (auto _ : state) {
        double sum = 0;
        for (int start = 0; start + 12 <= static_cast<int>(days.size()); start += 7) {
            const vanto::ComplexDays complex = vanto::complexDaysOf({start, 5, 2, 5, 0}, days);
            for (const vanto::Formula& formula : load.formulas) {
                sum += vanto::evaluateFormula(formula, complex).value;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EvaluateMeasuresOverRecord);

}  // namespace
