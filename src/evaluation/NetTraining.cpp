/*
 * Trains a small net by gradient descent and packs it into the runtime's file structure.
 * trainBackPropagationNet checks and scales the samples, updates two weight layers after each
 * sample, then fills a NetFile with weights, ranges and slab descriptions. It finally runs each
 * sample through netAnswer, which builds the net from that structure, so the reported error is
 * that of the stored net. One Draws object supplies the starting weights and then the shuffles, so
 * the order of draws is part of what a seed means.
 */
#include "evaluation/NetTraining.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "evaluation/nshell2/BackPropagationNet.h"

namespace vanto {

namespace {

// Our own uniform draw in [0, 1): the standard distributions differ between libraries.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : m_engine(seed) {}
    // The top 53 bits of the 64 fill a double's precision exactly, so the largest result is 1 -
    // 2^-53 and 1 itself cannot occur.
    double unit() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // Gives 0 to bound - 1: for bound 5, a draw of 0.5 gives 2 and one of 0.99 gives 4.
    std::size_t below(std::size_t bound) {
        return static_cast<std::size_t>(unit() * static_cast<double>(bound));
    }

private:
    std::mt19937_64 m_engine;
};

struct Layer {
    int inputs = 0;
    int neurons = 0;
    std::vector<double> weights;  // per neuron: one per input, then the bias
    std::vector<double> change;   // the last step, for momentum
    double& weight(int neuron, int input) {
        // Each neuron owns a row of inputs + 1 values. With 10 inputs, neuron 2 starts at index 22
        // and its bias is at 32.
        return weights[static_cast<std::size_t>(neuron * (inputs + 1) + input)];
    }
    double& bias(int neuron) { return weight(neuron, inputs); }
};

Layer makeLayer(int inputs, int neurons, Draws& draws) {
    Layer layer;
    layer.inputs = inputs;
    layer.neurons = neurons;
    // The range shrinks as inputs are added, so that the starting sums stay moderate and tanh is
    // not saturated: 4 inputs give -0.5 to 0.5.
    const double spread = 1 / std::sqrt(static_cast<double>(inputs));
    layer.weights.resize(static_cast<std::size_t>((inputs + 1) * neurons));
    for (double& weight : layer.weights) {
        weight = draws.between(-spread, spread);
    }
    layer.change.assign(layer.weights.size(), 0.0);
    return layer;
}

double logistic(double x) {
    return 1 / (1 + std::exp(-x));
}

std::vector<float> asFloats(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

}  // namespace

double netAnswer(const nshell2::NetFile& net, const std::vector<double>& inputs) {
    nshell2::BackPropagationNet built;
    // A size mismatch is refused before fire, which receives only pointers and no lengths.
    if (built.build(net) != 0 || static_cast<std::size_t>(built.inputCount()) != inputs.size()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::vector<double> outputs(static_cast<std::size_t>(built.outputCount()));
    return built.fire(inputs.data(), outputs.data()) == 0 ? outputs.front()
                                                          : std::numeric_limits<double>::quiet_NaN();
}

TrainingResult trainBackPropagationNet(const std::vector<TrainingSample>& samples,
                                       const TrainingOptions& options) {
    TrainingResult result;
    if (samples.empty()) {
        result.error = "no samples to train on";
        return result;
    }
    const std::size_t width = samples.front().inputs.size();
    // The upper limit is what the header's 16-bit neuron count can hold.
    if (width < 1 || width > 32767 ||
        std::any_of(samples.begin(), samples.end(),
                    [width](const TrainingSample& sample) { return sample.inputs.size() != width; })) {
        result.error = "the samples do not all have the same number (1 to 32767) of inputs";
        return result;
    }
    // The negated comparison also refuses a range with a NaN end, because any comparison with NaN
    // is false.
    if (options.hiddenNeurons < 1 || options.hiddenNeurons > 1000 || options.epochs < 1 ||
        !(options.targetMaximum > options.targetMinimum)) {
        result.error = "training options out of range";
        return result;
    }
    const int n = static_cast<int>(width);
    const int hidden = options.hiddenNeurons;

    // Min-max scaling of each input, as the runtime will apply it.
    std::vector<double> minima(width, std::numeric_limits<double>::max());
    std::vector<double> maxima(width, std::numeric_limits<double>::lowest());
    for (const TrainingSample& sample : samples) {
        for (std::size_t i = 0; i < width; ++i) {
            minima[i] = std::min(minima[i], sample.inputs[i]);
            maxima[i] = std::max(maxima[i], sample.inputs[i]);
        }
    }
    // Stored as 32-bit floats: scale with the values the runtime will read.
    for (std::size_t i = 0; i < width; ++i) {
        minima[i] = static_cast<float>(minima[i]);
        maxima[i] = static_cast<float>(maxima[i]);
    }
    const auto scaled = [&](const TrainingSample& sample) {
        std::vector<double> x(width);
        for (std::size_t i = 0; i < width; ++i) {
            // An input that is the same in all samples would divide by zero, so it becomes 0 and
            // teaches its weights nothing. Otherwise, with a range of 100 to 200, a value of 150
            // gives 0 and 200 gives 1.
            x[i] =
                maxima[i] > minima[i] ? 2 * (sample.inputs[i] - minima[i]) / (maxima[i] - minima[i]) - 1 : 0;
        }
        return x;
    };
    std::vector<std::vector<double>> inputs;
    std::vector<double> targets;
    for (const TrainingSample& sample : samples) {
        inputs.push_back(scaled(sample));
        // Targets move into the logistic output's range of 0 to 1. With limits 1 and 4, a target
        // of 2 becomes 1/3, and 5 is clipped to 4 and becomes 1.
        const double clipped = std::clamp(sample.target, options.targetMinimum, options.targetMaximum);
        targets.push_back((clipped - options.targetMinimum) /
                          (options.targetMaximum - options.targetMinimum));
    }

    Draws draws(options.seed);
    // The first layer must be drawn before the second, and both before the shuffles; another order
    // would give a different net for the same seed.
    Layer first = makeLayer(n, hidden, draws);
    Layer second = makeLayer(hidden, 1, draws);
    std::vector<std::size_t> order(samples.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::vector<double> h(static_cast<std::size_t>(hidden));
    const double rate = options.learningRate;
    const double momentum = options.momentum;
    for (int epoch = 0; epoch < options.epochs; ++epoch) {
        // A Fisher-Yates shuffle from the end, where each place swaps with itself or an earlier
        // one. It starts from the previous epoch's order, so an epoch cannot be reproduced without
        // those before it.
        for (std::size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[draws.below(i)]);
        }
        for (std::size_t s : order) {
            const std::vector<double>& x = inputs[s];
            for (int j = 0; j < hidden; ++j) {
                double sum = first.bias(j);
                for (int i = 0; i < n; ++i) {
                    sum += first.weight(j, i) * x[static_cast<std::size_t>(i)];
                }
                h[static_cast<std::size_t>(j)] = std::tanh(sum);
            }
            double sum = second.bias(0);
            for (int j = 0; j < hidden; ++j) {
                sum += second.weight(0, j) * h[static_cast<std::size_t>(j)];
            }
            const double y = logistic(sum);
            // The slope of half the squared error with respect to the output neuron's sum; y * (1
            // - y) is the derivative of the logistic function.
            const double delta = (y - targets[s]) * y * (1 - y);
            for (int j = 0; j < hidden; ++j) {
                const auto hj = static_cast<std::size_t>(j);
                // The output error is passed back through the weight that produced it, times the
                // tanh derivative 1 - h². The second layer must still hold its old weights here,
                // which is why it is updated after this loop.
                const double hiddenDelta = delta * second.weight(0, j) * (1 - h[hj] * h[hj]);
                for (int i = 0; i <= n; ++i) {
                    const auto index = static_cast<std::size_t>(j * (n + 1) + i);
                    // The extra turn at i == n updates the bias, which acts as a weight on a
                    // constant input of 1.
                    const double input = i < n ? x[static_cast<std::size_t>(i)] : 1.0;
                    // Part of the previous step is carried on. At momentum 0.8, a last step of 0.1
                    // adds 0.08 to the new one.
                    first.change[index] = momentum * first.change[index] - rate * hiddenDelta * input;
                    first.weights[index] += first.change[index];
                }
            }
            for (int j = 0; j <= hidden; ++j) {
                const auto index = static_cast<std::size_t>(j);
                const double input = j < hidden ? h[index] : 1.0;
                second.change[index] = momentum * second.change[index] - rate * delta * input;
                second.weights[index] += second.change[index];
            }
        }
    }

    nshell2::NetFile& net = result.net;
    nshell2::NetHeader& header = net.header;
    header.kind = 1;
    header.paradigm = nshell2::kBackPropagation;
    header.slabCount = 3;
    header.linkCount = 2;
    header.neurons[0] = static_cast<std::int16_t>(n);
    header.neurons[1] = static_cast<std::int16_t>(hidden);
    header.neurons[2] = 1;
    header.roles[0] = nshell2::kInputSlab;
    header.roles[1] = nshell2::kHiddenSlab;
    header.roles[2] = nshell2::kOutputSlab;
    // The transfers must match the functions used in training, or the stored weights would give
    // other answers.
    header.transfers[0] = nshell2::kLinear;
    header.transfers[1] = nshell2::kTanh;
    header.transfers[2] = nshell2::kLogistic;
    header.linkPresent[0] = 1;
    header.linkFrom[0] = 0;
    header.linkTo[0] = 1;
    // The counts include the biases: 10 inputs and 6 hidden neurons give 66 weights here and 7 on
    // the second link.
    header.weightCounts[0] = static_cast<std::int32_t>(first.weights.size());
    header.linkPresent[1] = 1;
    header.linkFrom[1] = 1;
    header.linkTo[1] = 2;
    header.weightCounts[1] = static_cast<std::int32_t>(second.weights.size());
    net.weights[0] = asFloats(first.weights);
    net.weights[1] = asFloats(second.weights);
    net.inputMinima = asFloats(minima);
    net.inputMaxima = asFloats(maxima);
    net.outputMinima = {static_cast<float>(options.targetMinimum)};
    net.outputMaxima = {static_cast<float>(options.targetMaximum)};
    // These ranges repeat the scaling used in training: -1 to 1 for the inputs, 0 to 1 for the
    // output.
    net.scaling.setWord(0, nshell2::kSymmetricRange);
    net.scaling.setWord(1, nshell2::kUnitRange);
    // The mask keeps the low 31 bits, so the stored value is never negative.
    net.scaling.setValue26(static_cast<std::int32_t>(options.seed & 0x7fffffff));

    double squares = 0;
    for (const TrainingSample& sample : samples) {
        const double answer = netAnswer(net, sample.inputs);
        if (!std::isfinite(answer)) {
            result.error = "the trained net gives no answer";
            return result;
        }
        // The error is measured against the target as given, not the clipped one, so a target
        // outside the range adds to it even at best.
        squares += (answer - sample.target) * (answer - sample.target);
        // The comparison is exact, so a target that is not a whole number can never agree.
        result.agreeing += std::nearbyint(answer) == sample.target ? 1 : 0;
    }
    result.rootMeanSquareError = std::sqrt(squares / static_cast<double>(samples.size()));
    // Set only once each sample has been answered; after a failure in the loop above, result.net
    // is already filled but ok remains false.
    result.ok = true;
    return result;
}

}  // namespace vanto
