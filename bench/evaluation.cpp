// Scoring by net: firing a delivered net, training a small one.

#include <benchmark/benchmark.h>

#include <span>

#include "evaluation/NetTraining.h"
#include "evaluation/nshell2/BackPropagationNet.h"
#include "evaluation/nshell2/NetFile.h"
#include "platform/Files.h"

namespace {

// A file that cannot be read becomes empty bytes instead of an error here, so the caller has to
// look at the result of build.
vanto::nshell2::NetFile deliveredNet() {
    const std::string bytes =
        vanto::files::readFile(std::string(VANTO_DATA_DIR) + "/nn1rwr.def").value_or("");
    // The span only views the bytes, which live until this function returns.
    return vanto::nshell2::readNetFile(
               std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        .net;
}

void FireDeliveredNet(benchmark::State& state) {
    vanto::nshell2::BackPropagationNet net;
    if (net.build(deliveredNet()) != 0) {
        state.SkipWithError("data/nn1rwr.def does not build");
        return;
    }
    const std::vector<double> inputs{10, -30, 5, 0, -45, 2, -8, -60, 1};
    double output = 0;
    // The result comes back through the pointer, so both the return value and the output are kept
    // from being optimised away.
    for (auto _ : state) {
        benchmark::DoNotOptimize(net.fire(inputs.data(), &output));
        benchmark::DoNotOptimize(output);
    }
}
BENCHMARK(FireDeliveredNet);

void TrainOnAThousandSamples(benchmark::State& state) {
    std::vector<vanto::TrainingSample> samples;
    for (int i = 0; i < 1000; ++i) {
        // The factors share no divisor with the primes 101 and 97, so x takes all tenths from 0 to
        // 10 and y those from 0 to 9.6 before repeating. Sample 5 has x 8.4 and y 7.1, a sum of
        // 15.5 and so the target 4.
        const double x = (i * 37 % 101) / 10.0;
        const double y = (i * 53 % 97) / 10.0;
        samples.push_back({{x, y, x - y}, x + y > 10 ? 4.0 : 1.0});
    }
    vanto::TrainingOptions options;
    options.epochs = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vanto::trainBackPropagationNet(samples, options).ok);
    }
}
BENCHMARK(TrainOnAThousandSamples)->Unit(benchmark::kMillisecond);

}  // namespace
