// Training nets, and the search's training files they learn from.

#include <gtest/gtest.h>

#include <cmath>

#include "evaluation/NetTraining.h"
#include "evaluation/SearchTrainingFile.h"
#include "evaluation/nshell2/NetFile.h"

namespace vanto {
namespace {

// Two inputs in different units; group 4 above the line x + y/10 = 5, else 1.
std::vector<TrainingSample> separable(std::uint64_t seed, int count) {
    std::vector<TrainingSample> samples;
    std::uint64_t state = seed;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    while (static_cast<int>(samples.size()) < count) {
        const double x = next() * 10;
        const double y = next() * 100;
        const double margin = x + y / 10 - 5;
        if (std::abs(margin) > 0.5) {
            samples.push_back({{x, y}, margin > 0 ? 4.0 : 1.0});
        }
    }
    return samples;
}

TEST(NetTraining, LearnsASeparableProblemAndIsRepeatable) {
    TrainingOptions options;
    options.seed = 7;
    options.hiddenNeurons = 3;
    options.epochs = 200;
    const TrainingResult trained = trainBackPropagationNet(separable(1, 300), options);
    ASSERT_TRUE(trained.ok) << trained.error;
    EXPECT_GE(trained.agreeing, 294);

    // New samples, through the net as the runtime reads it from the file.
    const std::string bytes = nshell2::formatNetFile(trained.net);
    const nshell2::NetFileRead read =
        nshell2::readNetFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(read.code, 0);
    int right = 0;
    const std::vector<TrainingSample> fresh = separable(2, 200);
    for (const TrainingSample& sample : fresh) {
        const double answer = netAnswer(read.net, sample.inputs);
        ASSERT_GE(answer, 1);
        ASSERT_LE(answer, 4);
        right += std::nearbyint(answer) == sample.target ? 1 : 0;
    }
    EXPECT_GE(right, 190);

    // The same seed gives the same file; another seed another.
    EXPECT_EQ(nshell2::formatNetFile(trainBackPropagationNet(separable(1, 300), options).net), bytes);
    options.seed = 8;
    EXPECT_NE(nshell2::formatNetFile(trainBackPropagationNet(separable(1, 300), options).net), bytes);
}

TEST(NetTraining, RefusesSamplesItCannotLearnFrom) {
    EXPECT_FALSE(trainBackPropagationNet({}, {}).ok);
    EXPECT_FALSE(trainBackPropagationNet({{{1, 2}, 1}, {{1}, 4}}, {}).ok);
    EXPECT_FALSE(trainBackPropagationNet({{{}, 1}}, {}).ok);
    // An input that never varies is still scaled (to the middle).
    const TrainingResult constant = trainBackPropagationNet({{{5, 1}, 1}, {{5, 2}, 4}}, {});
    ASSERT_TRUE(constant.ok) << constant.error;
    EXPECT_EQ(constant.net.inputMinima[0], constant.net.inputMaxima[0]);
    EXPECT_TRUE(std::isfinite(netAnswer(constant.net, {5, 1.5})));
}

TEST(SearchTrainingFile, ReadsEachComplexsInputsAndScoreGroup) {
    const std::string text =
        "\r\n[a1]\t0\t0\t1\t2\t4\t5\t6\r\n\r\n"
        "480\t451\t420\t2\t2.1.2023\r\n430\t400\t370\t3\t3.1.2023\r\n\r\n"
        "0 1 0,1 0 1\r\n2 1 2,4 0 4\r\n"
        "-2.5\t-51.0\t3.0\t\r\nBaseline = \t451.50\r\n/DATA/1.VDF\r\n3\t45\r\n"
        // Without a baseline line: damaged, and the next block still reads.
        "\r\n[a2]\t0\t0\t1\t2\t4\t5\t6\r\n\r\n1.0\t\r\n/DATA/1.VDF\r\n1\t0\r\n"
        "\n[a3]\t7\t7\t8\t9\t11\t12\t13\n\n** /data/2.vdf - complex error\n"
        "4.0\t-60.5\t\nBaseline = \t400.00\n/DATA/2.VDF\n4\t80\n"
        "\n[a4]\t0\t0\t1\t2\t4\t5\t6\n1.x\t\nBaseline = \t1\n/P\n1\t1\n"
        // Unscored (group 0, score -1): no sample, whatever its inputs.
        "\n[a5]\t0\t0\t1\t2\t4\t5\t6\n2.0\t\nBaseline = \t1\n/P\n0\t-1\n";
    const SearchTrainingRead read = readSearchTrainingFile(text);
    ASSERT_EQ(read.samples.size(), 2u);
    EXPECT_EQ(read.samples[0].inputs, (std::vector<double>{-2.5, -51, 3}));
    EXPECT_EQ(read.samples[0].target, 3);
    EXPECT_EQ(read.samples[1].inputs, (std::vector<double>{4, -60.5}));
    EXPECT_EQ(read.samples[1].target, 4);
    EXPECT_EQ(read.damagedBlocks, 2);
    EXPECT_EQ(read.unscoredBlocks, 1);
}

}  // namespace
}  // namespace vanto
