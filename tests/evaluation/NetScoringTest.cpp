// The neural input configuration file, the baseline and input vector of a
// complex, and scoring by net through the runtime as the analysis loads it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "NetFileBytes.h"
#include "evaluation/NetAnalysis.h"
#include "evaluation/NetScoring.h"
#include "evaluation/NeuralInputConfiguration.h"
#include "support/TempDirectory.h"

namespace vanto {
namespace {

using testing::TempDirectory;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

InputItem averagedItem(std::int16_t type, std::int16_t period, DayMeasure measure, std::int16_t input) {
    InputItem item;
    item.complexType = type;
    item.period = period;
    item.measure = static_cast<std::int16_t>(measure);
    item.firstInput = item.lastInput = input;
    item.firstDay = 1;
    item.lastDay = -1;  // to the period's end
    item.key = inputItemKey(item.measure, input, input);
    return item;
}

TEST(NeuralInputConfiguration, FileHoldsItemsInTheirLayoutAndReadsBack) {
    NeuralInputConfiguration configuration;
    InputItem item = averagedItem(kConfigurationRwr, 2, DayMeasure::Maximum, 3);
    item.lastInput = 7;
    item.lastDay = 5;
    item.N = 5;
    item.sequence = 4;
    item.listLine = 1;
    item.key = inputItemKey(1, 3, 7);
    insertItem(configuration, item);
    BoxItem box{1, 10, 20, 30, 40, 1, 1, 1};
    insertItem(configuration, box);
    insertItem(configuration, baselineItem(2, 3));
    const std::string bytes = formatNeuralInputConfiguration(configuration);
    // Header, then a 17-byte baseline, a 17-byte box and a 27-byte input item, each after its tag.
    ASSERT_EQ(bytes.size(), 8u + 2 + 17 + 2 + 17 + 2 + 27);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x98\x00\x03\x00\x36\x00\x05\x00", 8));
    EXPECT_EQ(bytes.substr(8, 7), std::string("\x97\x00\x00\xfe\xff\xff\xff", 7));  // tag 151, kind 0, key -2
    EXPECT_EQ(bytes.substr(46, 3), std::string("\x96\x00\x01", 3));                 // tag 150, kind 1
    EXPECT_EQ(bytes.substr(53, 4), std::string("\x43\x28\x00\x00", 4));             // key 10307

    const std::optional<NeuralInputConfiguration> read = readNeuralInputConfiguration(bytesOf(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, configuration);
    EXPECT_EQ(baselineTypesOf(*read), (BaselineTypes{2, 3}));
    EXPECT_EQ(inputItemsOf(*read, kConfigurationRwr), std::vector<InputItem>{item});
    EXPECT_TRUE(inputItemsOf(*read, kConfigurationWrw).empty());
}

TEST(NeuralInputConfiguration, DamagedFilesDoNotLoad) {
    NeuralInputConfiguration configuration;
    insertItem(configuration, averagedItem(kConfigurationWrw, 1, DayMeasure::Mean, 1));
    const std::string good = formatNeuralInputConfiguration(configuration);
    std::string wrongList = good;
    wrongList[0] = '\x97';
    std::string wrongItem = good;
    wrongItem[8] = '\x99';
    std::string negative = good;
    negative[3] = '\xff';
    for (const std::string& bytes : {std::string(), good.substr(0, 7), wrongList, wrongItem, negative,
                                     good.substr(0, good.size() - 1)}) {
        EXPECT_FALSE(readNeuralInputConfiguration(bytesOf(bytes))) << bytes.size();
    }
    EXPECT_TRUE(readNeuralInputConfiguration(bytesOf(good)));
}

TEST(NeuralInputConfiguration, BaselineTypesOutsideOneToFourCountAsOne) {
    NeuralInputConfiguration configuration;
    EXPECT_EQ(baselineTypesOf(configuration), (BaselineTypes{1, 1}));
    configuration.items.emplace_back(baselineItem(7, 4));
    EXPECT_EQ(baselineTypesOf(configuration), (BaselineTypes{1, 4}));
    // The last baseline item found counts.
    configuration.items.emplace_back(baselineItem(3, 0));
    EXPECT_EQ(baselineTypesOf(configuration), (BaselineTypes{3, 1}));
}

TEST(NeuralInputConfiguration, KeysOrderTheListInSixteenBitArithmetic) {
    EXPECT_EQ(inputItemKey(2, 3, 7), 20307);
    EXPECT_EQ(inputItemKey(3, 99, 99), 39999 - 65536);  // wraps, and sorts before the maxima
    NeuralInputConfiguration configuration;
    InputItem a = averagedItem(kConfigurationRwr, 1, DayMeasure::Mean, 2);
    InputItem b = averagedItem(kConfigurationRwr, 2, DayMeasure::Maximum, 2);
    InputItem c = averagedItem(kConfigurationRwr, 3, DayMeasure::Mean, 2);  // a's key
    insertItem(configuration, a);
    insertItem(configuration, b);
    insertItem(configuration, c);
    insertItem(configuration, baselineItem(1, 1));
    const std::vector<InputItem> items = inputItemsOf(configuration, kConfigurationRwr);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].period, 2);  // maximum first
    EXPECT_EQ(items[1].period, 3);  // an equal key goes in before
    EXPECT_EQ(items[2].period, 1);
    EXPECT_TRUE(std::holds_alternative<BoxItem>(configuration.items.front()));
}

DaySummary day(DayType type, int max, int mean, int min, int count = 6) {
    DaySummary summary;
    summary.dayType = type;
    summary.max = max;
    summary.mean = mean;
    summary.min = min;
    summary.count = count;
    return summary;
}

// An RWR complex: rest days 0-1 (means 451, 452), work days 2-4 (means 400,
// 390, 380), rest days 5-6 (means 453, 0 without readings).
struct Fixture {
    DaySummaryList days{day(DayType::Off, 480, 451, 420), day(DayType::Off, 482, 452, 421),
                        day(DayType::Day, 430, 400, 370), day(DayType::Day, 420, 390, 360),
                        day(DayType::Day, 410, 380, 350), day(DayType::Off, 484, 453, 422),
                        day(DayType::Off, 0, 0, 0, 0)};
    SignificanceElement complex;
    Fixture() {
        complex.startDay = 0;
        complex.endDay = 7;
        complex.length1 = 2;
        complex.length2 = 3;
        complex.length3 = 2;
        complex.elementType = kRestWorkRest;
    }
};

TEST(NetScoring, BaselineByType) {
    const Fixture f;
    // 1: (round(903 / 2) + round(453 / 2)) / 2 = (452 + 226) / 2, halves to even.
    // 2: round(1170 / 3); 3: round(2526 / 7) = round(360.86); 4: mean of 451, 452, 453.
    const struct {
        int type;
        double baseline;
    } cases[] = {{1, 339}, {2, 390}, {3, 361}, {4, 452}, {7, 339}, {0, 339}};
    for (const auto& c : cases) {
        EXPECT_EQ(complexBaseline(f.complex, f.days, c.type), c.baseline) << c.type;
    }
    SignificanceElement outside = f.complex;
    outside.length3 = 3;
    EXPECT_FALSE(complexBaseline(outside, f.days, 1));
    SignificanceElement empty = f.complex;
    empty.length2 = 0;
    EXPECT_FALSE(complexBaseline(empty, f.days, 2));
}

TEST(NetScoring, InputVectorFollowsTheItemsInOrder) {
    const Fixture f;
    InputItem workMaxima = averagedItem(kConfigurationRwr, 2, DayMeasure::Maximum, 1);
    workMaxima.lastInput = 3;  // one input per day
    workMaxima.lastDay = 3;
    InputItem restMean = averagedItem(kConfigurationRwr, 1, DayMeasure::Mean, 4);
    InputItem lastButOne = averagedItem(kConfigurationRwr, 2, DayMeasure::Minimum, 5);
    lastButOne.endOffset = -1;  // day 1 to the day before the last
    const std::optional<std::vector<double>> inputs =
        complexInputVector(f.complex, f.days, {workMaxima, restMean, lastButOne}, 400);
    ASSERT_TRUE(inputs);
    EXPECT_EQ(*inputs, (std::vector<double>{30, 20, 10, 51.5, -35}));

    // The third period's day without readings stays out of an average...
    InputItem afterRest = averagedItem(kConfigurationRwr, 3, DayMeasure::Mean, 6);
    EXPECT_EQ(complexInputVector(f.complex, f.days, {afterRest}, 400), (std::vector<double>{53}));
    // ...but cannot stand for a day's own input.
    InputItem perDay = afterRest;
    perDay.lastInput = 7;
    EXPECT_FALSE(complexInputVector(f.complex, f.days, {perDay}, 400));
    // Days beyond the period are another period's: no vector.
    InputItem beyond = workMaxima;
    beyond.lastDay = 4;
    EXPECT_FALSE(complexInputVector(f.complex, f.days, {beyond}, 400));
    InputItem badPeriod = restMean;
    badPeriod.period = 4;
    EXPECT_FALSE(complexInputVector(f.complex, f.days, {badPeriod}, 400));
}

TEST(NetScoring, AnswersRoundToTheNearestWithHalvesToEven) {
    const struct {
        double output;
        std::optional<std::int16_t> score;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {2.4999, 2},
                 {1.51, 2},
                 {-0.5, 0},
                 {NAN, std::nullopt},
                 {40000, std::nullopt},
                 {-32768.4, -32768}};
    for (const auto& c : cases) {
        EXPECT_EQ(scoreFromOutput(c.output), c.score) << c.output;
    }
}

// A net whose answer is its first input plus `shift`: linear throughout, no scaling.
std::string identityNet(int inputs, float shift = 0) {
    testing::TinyNetSpec spec;
    spec.neurons = {static_cast<std::int16_t>(inputs), 1};
    spec.roles = {1, 3};
    spec.transfers = {0, 0};
    std::vector<float> weights(static_cast<std::size_t>(inputs) + 1, 0.0f);
    weights[0] = 1;
    weights.back() = shift;
    spec.links = {{0, 1, weights}};
    spec.inputMinima.assign(static_cast<std::size_t>(inputs), 0);
    spec.inputMaxima.assign(static_cast<std::size_t>(inputs), 0);
    spec.outputMinima = {0};
    spec.outputMaxima = {0};
    spec.inputScaling = spec.outputScaling = 0;
    return testing::netFileBytes(spec);
}

TEST(NetRuntime, IsFoundInThePackagesLibraryFolderAfterFilesThatDoNotLoad) {
    TempDirectory tree;
    tree.directory("usr/bin");
    const std::vector<std::string> candidates = netRuntimeCandidates(tree / "usr/bin");
    ASSERT_GE(candidates.size(), 4u);
    EXPECT_EQ(candidates.front(), tree / "usr/bin/libnshell2.so");
    EXPECT_EQ(candidates.back(), "libnshell2.so");
    // A file of that name that is no library is passed over, with its reason kept until one loads.
    tree.file("usr/bin/libnshell2.so", "not a library");
    NetRuntimeLoad load = loadNetRuntime({candidates.front()});
    EXPECT_FALSE(load.runtime);
    EXPECT_FALSE(load.error.empty());
    const std::string packaged = candidates[1];
    std::filesystem::create_directories(std::filesystem::path(packaged).parent_path());
    std::filesystem::copy_file(VANTO_NSHELL2_PATH, packaged);
    load = loadNetRuntime(candidates);
    ASSERT_TRUE(load.runtime) << load.error;
    EXPECT_TRUE(load.error.empty());
    EXPECT_NE(netRuntimeMissingMessage("x").find(
                  "libnshell2.so could not be loaded: neural-net scoring is unavailable."),
              std::string::npos);
}

class NetScoringWithRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        NetRuntimeLoad load = loadNetRuntime({VANTO_NSHELL2_PATH});
        ASSERT_TRUE(load.runtime) << load.error;
        m_runtime = load.runtime;
    }
    std::string net(const std::string& name, const std::string& bytes) const {
        const std::string path = m_directory / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    const NetRuntime* runtime() const { return m_runtime.get(); }
    const TempDirectory& directory() const { return m_directory; }

private:
    TempDirectory m_directory;
    std::shared_ptr<const NetRuntime> m_runtime;
};

TEST_F(NetScoringWithRuntime, ScoreIsTheRoundedAnswerAndOtherwiseNone) {
    const std::string one = net("one.def", identityNet(1));
    EXPECT_EQ(scoreWithNet(runtime(), one, {2.5}).score, 2);
    EXPECT_EQ(scoreWithNet(runtime(), one, {3.5, 99}).score, 4);  // only the first n inputs go in

    // Fewer values than the net's inputs: nothing is made up for the rest.
    const std::string three = net("three.def", identityNet(3));
    const NetScore shorter = scoreWithNet(runtime(), three, {2, 2});
    EXPECT_FALSE(shorter.score);
    EXPECT_EQ(shorter.problem, NetScoreProblem::ShortInput);

    const NetScore missing = scoreWithNet(runtime(), directory() / "absent.def", {1});
    EXPECT_FALSE(missing.score);
    EXPECT_EQ(missing.problem, NetScoreProblem::NoNet);
    EXPECT_EQ(missing.code, NSHELL2_BAD_FILE);
    EXPECT_EQ(scoreWithNet(nullptr, one, {1}).problem, NetScoreProblem::NoRuntime);
    // Every net was closed again: a hundred and twenty-eight more open.
    for (int i = 0; i < 130; ++i) {
        ASSERT_EQ(scoreWithNet(runtime(), one, {1}).score, 1) << i;
    }
}

TEST_F(NetScoringWithRuntime, NetAnalysisLeavesComplexesItCannotScoreOutOfTheIndex) {
    // Rest, work, rest, work, Blank, work, rest: the Blank day, always left
    // out, separates the periods, so one RWR and one WRW complex; a day left
    // out by a confounding factor counts, as the net analysis applies none.
    DaySummaryList days;
    for (const char* letters = "RRWWWRRWWBWRR"; *letters != '\0'; ++letters) {
        const DayType type = *letters == 'W' ? DayType::Day : *letters == 'B' ? DayType::Blank : DayType::Off;
        days.push_back(type == DayType::Day ? day(type, 430, 400, 370) : day(type, 480, 450, 420));
    }
    days[2].included = false;
    NeuralInputConfiguration configuration;
    // The work period's mean less the rest level: -50 for RWR, which the net shifts to 3.
    configuration.items.emplace_back(averagedItem(kConfigurationRwr, 2, DayMeasure::Mean, 1));
    configuration.items.emplace_back(averagedItem(kConfigurationWrw, 2, DayMeasure::Mean, 1));
    const std::string rwr = net("rwr.def", identityNet(1, 53));
    SignificanceList significance;
    ConfoundingFactors factors;
    NetAnalysisSettings settings{runtime(), {rwr, directory() / "nowrw.def"}, nullptr, 4};
    const NetAnalysisResult result = runNetAnalysis({days, significance, factors}, configuration, settings);
    // Periods: rest 1-2, work 3-5, rest 6-7, work 8-9, (Blank), work 11, rest 12-13.
    EXPECT_EQ(result.complexes, 2);
    EXPECT_EQ(result.unscored, 1);  // the WRW complex: no net
    std::vector<std::int16_t> scores;
    for (const SignificanceElement& element : significance) {
        scores.push_back(element.score);
    }
    EXPECT_EQ(scores, (std::vector<std::int16_t>{3, -1}));
    EXPECT_EQ(result.workEffectIndex, 3);
    EXPECT_FALSE(days[2].included);  // the window's own marks are left as they were
}

}  // namespace
}  // namespace vanto
