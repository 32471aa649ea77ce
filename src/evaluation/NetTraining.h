#pragma once
// Training of a back-propagation net for scoring complexes: inputs scaled by
// their minima and maxima into [-1, 1], one hidden slab of tanh neurons, one
// logistic output scaled to the score range, online gradient descent with
// momentum on the squared error, samples in a fresh order each epoch.
// Everything random comes from the seed through our own draws, so a seed
// gives the same net on every machine.

#include <cstdint>
#include <string>
#include <vector>

#include "evaluation/nshell2/NetFile.h"

namespace vanto {

struct TrainingSample {
    std::vector<double> inputs;
    double target = 0;  // the score the net should give
};

struct TrainingOptions {
    std::uint64_t seed = 1;
    int hiddenNeurons = 6;
    int epochs = 300;
    double learningRate = 0.02;
    double momentum = 0.8;
    double targetMinimum = 1;  // the range of the output; targets outside it are clipped
    double targetMaximum = 4;
};

struct TrainingResult {
    bool ok = false;
    std::string error;
    nshell2::NetFile net;            // in the runtime's layout
    double rootMeanSquareError = 0;  // over the samples, of the trained net, in score units
    int agreeing = 0;                // samples whose rounded answer is their target
    explicit operator bool() const { return ok; }
};

// Samples must all have the same number of inputs (1 to 32767); fails
// without samples or with options out of range.
TrainingResult trainBackPropagationNet(const std::vector<TrainingSample>& samples,
                                       const TrainingOptions& options);

// The net's answer for one sample as the runtime computes it from the
// stored (32-bit) weights; NaN when the net does not build.
double netAnswer(const nshell2::NetFile& net, const std::vector<double>& inputs);

}  // namespace vanto
