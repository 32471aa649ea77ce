#pragma once
// A back-propagation net made ready to fire from its file: slabs evaluated
// in index order, each the transfer function of the weighted sums its links
// bring, with the inputs scaled into the net's range and the outputs scaled
// back.

#include <cstdint>
#include <vector>

#include "evaluation/nshell2/NetFile.h"

namespace vanto::nshell2 {

struct NetLink {
    int from = 0;
    int to = 0;
    // For each neuron of `to`: one weight per neuron of `from`, then its bias.
    std::vector<double> weights;
};

class BackPropagationNet {
public:
    // Checks that the file describes a net this runtime can run; 0 or the
    // result code that says why not (see nshell2.h).
    std::int16_t build(const NetFile& file);

    // inputs[0..inputCount()-1] in, outputs[0..outputCount()-1] out. Reads
    // and writes nothing beyond those and the net's own arrays.
    std::int16_t fire(const double* inputs, double* outputs) const;

    int inputCount() const { return m_slabSizes.empty() ? 0 : m_slabSizes.front(); }
    int outputCount() const { return m_slabSizes.empty() ? 0 : m_slabSizes.back(); }
    std::int16_t tableWord() const { return m_tableWord; }

private:
    std::vector<int> m_slabSizes;
    std::vector<std::int16_t> m_transfers;
    std::vector<NetLink> m_links;  // ordered by their target slab
    std::vector<double> m_inputMinima, m_inputMaxima, m_outputMinima, m_outputMaxima;
    std::int16_t m_inputScaling = kNoScaling;
    std::int16_t m_outputScaling = kNoScaling;
    std::int16_t m_tableWord = 0;
};

}  // namespace vanto::nshell2
