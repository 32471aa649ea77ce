// The net-file reader and the back-propagation net the runtime builds from
// it: any bytes are refused or give a net that fires within its arrays.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "evaluation/nshell2/BackPropagationNet.h"
#include "evaluation/nshell2/NetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto::nshell2;
    const NetFileRead read = readNetFile(std::span(data, size));
    if (read.code != 0) {
        return 0;
    }
    // What was read is written back to the bytes it came from.
    const std::string bytes = formatNetFile(read.net);
    vanto::fuzz::check(bytes.size() <= size &&
                       bytes == std::string(reinterpret_cast<const char*>(data), bytes.size()));

    BackPropagationNet net;
    if (net.build(read.net) != 0) {
        return 0;
    }
    vanto::fuzz::check(net.inputCount() == inputCount(read.net.header));
    vanto::fuzz::check(net.outputCount() == outputCount(read.net.header));
    // Exactly sized arrays: the sanitizers catch any read or write beyond them.
    std::vector<double> inputs(static_cast<std::size_t>(net.inputCount()));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        inputs[i] = static_cast<double>(i) - 1.5;
    }
    std::vector<double> outputs(static_cast<std::size_t>(net.outputCount()));
    if (net.fire(inputs.data(), outputs.data()) == 0) {
        for (double value : outputs) {
            vanto::fuzz::check(std::isfinite(value));
        }
    }
    return 0;
}
