/*
 * Turns a parsed net file into arrays ready to evaluate, and evaluates them for one input vector
 * at a time. build checks the slab table, the links, the answering slab and the scaling data in
 * that order and returns at the first mismatch; the members are assigned only after the last
 * check, so a refused file leaves an earlier net in place. fire relies on what build has
 * established, such as links sorted by target and weight arrays of the exact length, and does not
 * test it again. It keeps its activations in local vectors and changes no member.
 */
#include "evaluation/nshell2/BackPropagationNet.h"

#include <algorithm>
#include <cmath>

#include "evaluation/nshell2/nshell2.h"

namespace vanto::nshell2 {

namespace {

// The codes are contiguous, so a range test is enough. transfer treats a code it does not know as
// linear, and this test in build keeps such a code from being run that way.
bool knownTransfer(std::int16_t code) {
    return code >= kLinear && code <= kGaussian;
}

double transfer(std::int16_t code, double x) {
    switch (code) {
        case kLogistic:
            return 1 / (1 + std::exp(-x));
        case kTanh:
            return std::tanh(x);
        case kGaussian:
            return std::exp(-x * x);
        default:
            return x;
    }
}

bool knownScaling(std::int16_t code) {
    return code >= kNoScaling && code <= kSymmetricRange;
}

// A single NaN or infinity among the weights or limits would spread through the sums. An empty
// vector passes, so lengths are checked separately.
bool allFinite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

// A value of [minimum, maximum] into the net's range; a range of one point
// maps to the middle of the net's range.
double scaleIn(std::int16_t code, double value, double minimum, double maximum) {
    if (code == kNoScaling) {
        return value;
    }
    // Nothing is clamped: on [10, 20] the value 15 gives 0.5 and 25 gives 1.5, which the symmetric
    // range turns into 0 and 2.
    const double unit = maximum > minimum ? (value - minimum) / (maximum - minimum) : 0.5;
    return code == kUnitRange ? unit : 2 * unit - 1;
}

double scaleOut(std::int16_t code, double value, double minimum, double maximum) {
    if (code == kNoScaling) {
        return value;
    }
    // Undoes scaleIn: on [10, 20] a symmetric output of 0.5 becomes 0.75 of the range, so 17.5.
    // Outputs beyond the net's range land outside the limits.
    const double unit = code == kUnitRange ? value : (value + 1) / 2;
    return minimum + unit * (maximum - minimum);
}

}  // namespace

std::int16_t BackPropagationNet::build(const NetFile& file) {
    const NetHeader& header = file.header;
    if (header.paradigm != kBackPropagation || header.kind < 1 || header.kind > 11) {
        return NSHELL2_BAD_PARADIGM;
    }
    // Slabs 0 to S-1 are there and no others: the input slab, hidden slabs,
    // and the output slab last.
    const int slabs = header.slabCount;
    if (slabs < 2 || slabs > kTableSize) {
        return NSHELL2_BAD_SLABS;
    }
    for (int i = 0; i < kTableSize; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Presence means a neuron count above 0, so each slab accepted here has at least one
        // neuron and the later casts of counts to sizes cannot meet a negative.
        if (slabPresent(header, i) != (i < slabs)) {
            return NSHELL2_BAD_SLABS;
        }
        if (i >= slabs) {
            continue;
        }
        const std::int16_t role = i == 0 ? kInputSlab : i == slabs - 1 ? kOutputSlab : kHiddenSlab;
        if (header.roles[index] != role) {
            return NSHELL2_BAD_SLABS;
        }
        if (!knownTransfer(header.transfers[index])) {
            return NSHELL2_BAD_TRANSFER;
        }
    }

    std::vector<NetLink> links;
    std::vector<bool> fed(static_cast<std::size_t>(slabs), false);
    for (int i = 0; i < kTableSize; ++i) {
        if (!linkPresent(header, i)) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        const int from = header.linkFrom[index];
        const int to = header.linkTo[index];
        // Feeding forward by slab index keeps the evaluation order the index order.
        if (from < 0 || to >= slabs || from >= to) {
            return NSHELL2_BAD_LINKS;
        }
        // The added one is the bias: a link from 3 neurons to 2 needs (3 + 1) * 2 = 8 weights.
        const std::int64_t expected =
            (static_cast<std::int64_t>(header.neurons[static_cast<std::size_t>(from)]) + 1) *
            header.neurons[static_cast<std::size_t>(to)];
        // Both the header's count and the array's real length must match, because fire computes
        // its weight indices from the neuron counts alone.
        if (header.weightCounts[index] != expected ||
            file.weights[index].size() != static_cast<std::size_t>(expected) ||
            !allFinite(file.weights[index])) {
            return NSHELL2_BAD_LINKS;
        }
        links.push_back(
            {from, to, std::vector<double>(file.weights[index].begin(), file.weights[index].end())});
        fed[static_cast<std::size_t>(to)] = true;
    }
    // linkCount is the number of entries present, wherever they stand in the table. A negative
    // count becomes a huge size and cannot match.
    if (static_cast<std::size_t>(header.linkCount) != links.size()) {
        return NSHELL2_BAD_LINKS;
    }
    // A slab without an incoming link would keep zero sums and give the same activation for every
    // input. Slab 0 is left out because it takes the inputs.
    for (int slab = 1; slab < slabs; ++slab) {
        if (!fed[static_cast<std::size_t>(slab)]) {
            return NSHELL2_UNCONNECTED;
        }
    }
    // fire walks the links once with a single cursor, which needs this order. Links 0 to 2, 0 to 1
    // and 1 to 2 become 0 to 1, 0 to 2 and 1 to 2; those sharing a target keep their table order.
    std::stable_sort(links.begin(), links.end(),
                     [](const NetLink& a, const NetLink& b) { return a.to < b.to; });

    const int inputs = header.neurons[0];
    const int outputs = header.neurons[static_cast<std::size_t>(slabs - 1)];
    // This runtime answers from the last slab; a net the layout says answers
    // from another one is not one it can run.
    if (nshell2::outputCount(header) != outputs) {
        return NSHELL2_BAD_SLABS;
    }
    const std::int16_t inputScaling = file.scaling.inputScaling();
    const std::int16_t outputScaling = file.scaling.outputScaling();
    if (!knownScaling(inputScaling) || !knownScaling(outputScaling) ||
        file.inputMinima.size() != static_cast<std::size_t>(inputs) ||
        file.inputMaxima.size() != static_cast<std::size_t>(inputs) ||
        file.outputMinima.size() != static_cast<std::size_t>(outputs) ||
        file.outputMaxima.size() != static_cast<std::size_t>(outputs) || !allFinite(file.inputMinima) ||
        !allFinite(file.inputMaxima) || !allFinite(file.outputMinima) || !allFinite(file.outputMaxima)) {
        return NSHELL2_BAD_SCALING;
    }

    // A filled m_slabSizes is also what marks the net as open for fire and the two count methods.
    m_slabSizes.assign(header.neurons.begin(), header.neurons.begin() + slabs);
    m_transfers.assign(header.transfers.begin(), header.transfers.begin() + slabs);
    m_links = std::move(links);
    m_inputMinima.assign(file.inputMinima.begin(), file.inputMinima.end());
    m_inputMaxima.assign(file.inputMaxima.begin(), file.inputMaxima.end());
    m_outputMinima.assign(file.outputMinima.begin(), file.outputMinima.end());
    m_outputMaxima.assign(file.outputMaxima.begin(), file.outputMaxima.end());
    m_inputScaling = inputScaling;
    m_outputScaling = outputScaling;
    m_tableWord = header.tableWord;
    return NSHELL2_OK;
}

std::int16_t BackPropagationNet::fire(const double* inputs, double* outputs) const {
    if (m_slabSizes.empty()) {
        return NSHELL2_NOT_OPEN;
    }
    // Each vector holds a slab's sums first and its transferred values afterwards. The sums start
    // at zero because several links may add to one slab.
    std::vector<std::vector<double>> activation(m_slabSizes.size());
    for (std::size_t slab = 0; slab < m_slabSizes.size(); ++slab) {
        activation[slab].assign(static_cast<std::size_t>(m_slabSizes[slab]), 0.0);
    }
    std::vector<double>& first = activation.front();
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (!std::isfinite(inputs[i])) {
            return NSHELL2_NOT_A_NUMBER;
        }
        // The input slab's own transfer function applies too, after scaling, so the first
        // activations equal the scaled inputs only when it is linear.
        first[i] = transfer(m_transfers.front(),
                            scaleIn(m_inputScaling, inputs[i], m_inputMinima[i], m_inputMaxima[i]));
    }
    // Links are ordered by target, so a slab's sums are complete before the
    // first link leaving it is taken.
    std::size_t link = 0;
    for (std::size_t slab = 1; slab < m_slabSizes.size(); ++slab) {
        std::vector<double>& sums = activation[slab];
        // The cursor is not reset between slabs; it stops at the first link with a later target,
        // which the next slab picks up.
        for (; link < m_links.size() && static_cast<std::size_t>(m_links[link].to) == slab; ++link) {
            const std::vector<double>& source = activation[static_cast<std::size_t>(m_links[link].from)];
            const std::vector<double>& weights = m_links[link].weights;
            // Each target neuron owns one row with its bias last: with 3 source neurons a row is 4
            // long, so neuron 1 has weights 4 to 6 and bias 7.
            const std::size_t row = source.size() + 1;
            for (std::size_t j = 0; j < sums.size(); ++j) {
                double sum = weights[j * row + source.size()];
                for (std::size_t i = 0; i < source.size(); ++i) {
                    sum += weights[j * row + i] * source[i];
                }
                // Each link brings its own bias, so a slab fed by two links gets the sum of both.
                sums[j] += sum;
            }
        }
        for (double& value : sums) {
            value = transfer(m_transfers[slab], value);
        }
    }
    const std::vector<double>& last = activation.back();
    for (std::size_t j = 0; j < last.size(); ++j) {
        const double value = scaleOut(m_outputScaling, last[j], m_outputMinima[j], m_outputMaxima[j]);
        // Finite weights and inputs can still overflow on the way. Earlier outputs are already
        // stored by then, so the output array is complete only when the result is NSHELL2_OK.
        if (!std::isfinite(value)) {
            return NSHELL2_NOT_A_NUMBER;
        }
        outputs[j] = value;
    }
    return NSHELL2_OK;
}

}  // namespace vanto::nshell2
