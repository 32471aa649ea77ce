// vanto nn-train: trains the net of one complex kind from the selective
// search's training files or from simulated diaries, and writes it in the
// net-file layout the runtime opens.

#include <array>
#include <cmath>
#include <ostream>
#include <span>
#include <string>

#include "AnalysisInput.h"
#include "Cli.h"
#include "NetInput.h"
#include "analysis/Complexes.h"
#include "analysis/RecordDays.h"
#include "evaluation/NetAnalysis.h"
#include "evaluation/NetTraining.h"
#include "evaluation/SearchTrainingFile.h"
#include "evaluation/nshell2/BackPropagationNet.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "simulation/ComplexTruth.h"
#include "simulation/SimulatedSeries.h"

namespace vanto::cli {

namespace {

// Serves as the answer to a bad command line and as the opening of the help text, so an option
// added here appears in both.
const char* const kUsage =
    "usage: vanto nn-train (--from-search DIR | --simulate N) --kind rwr|wrw [--seed S] -o NET.def\n"
    "                      [--config FILE.stm] [--hidden H] [--epochs E]\n";

// The samples of one kind from N simulated diaries of the population the
// delivered discriminant file was fitted on (mixed shifts, 6-12 weeks, 30%
// without effect, the others a mean work-rest difference of 0-30 l/min),
// complexes made as the net analysis makes them, each with its true group (by
// its true work-rest difference, 3, 6 and 12 l/min) as the target.
bool simulatedSamples(Context& context, long count, std::uint64_t seed, bool rwr,
                      const NeuralInputConfiguration& configuration, std::vector<TrainingSample>& samples) {
    // Loaded once for all diaries, since deriveRecordDays() needs it for each of them. Without it
    // no sample can be made, and the false return makes runNnTrain() end with status 1.
    const DecisionTable table = loadDecisionTable(context);
    if (!table.isLoaded()) {
        context.err << DecisionTableMessage(table, "\n") << '\n';
        return false;
    }
    SeriesOptions series;
    // The seed stays the same for the whole series, and the loop index passed to
    // seriesParameters() tells one diary from the next.
    series.seed = seed;
    series.mixedPatterns = true;
    series.effectLitresLow = 0;
    series.effectLitresHigh = 30;
    series.noEffectShare = 0.3;
    series.weeksLow = 6;
    series.weeksHigh = 12;
    for (long i = 0; i < count; ++i) {
        SimulatedRecord simulated = simulateRecord(seriesParameters(series, static_cast<std::uint64_t>(i)));
        const RecordDays days = deriveRecordDays(simulated.record, table, false);
        // A diary whose days cannot be derived is passed over and not replaced, so fewer than
        // count diaries may contribute samples.
        if (!days.ok) {
            continue;
        }
        SignificanceList complexes;
        buildComplexes(delimitPeriods(days.summaries, true), complexes);
        // Has to run between building the complexes and the loop below, which reads the score as
        // the target. The groups come from the simulated true difference and the thresholds, not
        // from an evaluation of the readings.
        labelComplexes(complexes, days.summaries, simulated.record, trueFallLitres(simulated),
                       kLitreThresholds);
        for (const SignificanceElement& complex : complexes) {
            // The comparison with rwr picks the wanted kind in one test. With rwr true, an element
            // that is not rest-work-rest gives false != true and is skipped; with rwr false, a
            // rest-work-rest element gives true != false and is skipped. A score below 1 means
            // there is no group to learn from.
            if ((complex.elementType == kRestWorkRest) != rwr || complex.score < 1) {
                continue;
            }
            // A complex for which no input vector results is left out. Otherwise the vector is
            // moved into the sample, and the whole-number score becomes a floating-point target.
            if (auto inputs = netInputVector(complex, days.summaries, configuration)) {
                samples.push_back({std::move(*inputs), static_cast<double>(complex.score)});
            }
        }
    }
    return true;
}

// Appends the samples of each matching file to the caller's list and reports per file what was
// taken and what was left out. No matching file, or one that cannot be read, returns false and
// stops the command, whereas damaged or unscored blocks are just counted. Samples from files read
// before a failure stay in the list.
bool searchSamples(Context& context, const std::string& directory, bool rwr,
                   std::vector<TrainingSample>& samples) {
    // The file name alone decides the kind of complex; the samples are not checked against it
    // here.
    const std::vector<std::string> names = files::list(directory, rwr ? "*RWR.TXT" : "*WRW.TXT");
    if (names.empty()) {
        context.err << "vanto nn-train: no " << (rwr ? "RWR.TXT" : "WRW.TXT") << " file in " << directory
                    << '\n';
        return false;
    }
    for (const std::string& name : names) {
        const std::string path = files::join(directory, name);
        const std::optional<std::string> text = files::readFile(path);
        if (!text) {
            context.err << "vanto nn-train: cannot read " << path << '\n';
            return false;
        }
        SearchTrainingRead read = readSearchTrainingFile(*text);
        context.out << path << ": " << read.samples.size() << " complexes";
        if (read.damagedBlocks > 0) {
            context.out << ", " << read.damagedBlocks << " damaged and left out";
        }
        if (read.unscoredBlocks > 0) {
            context.out << ", " << read.unscoredBlocks << " unscored and left out";
        }
        context.out << '\n';
        // The samples are moved because read is discarded at the end of this pass, which spares
        // copying each input vector.
        for (TrainingSample& sample : read.samples) {
            samples.push_back(std::move(sample));
        }
    }
    return true;
}

// Gathers samples from one of the two sources, drops those with unusable targets, trains, checks
// the resulting file image in memory and then writes it. Each stage returns 1 on failure, so the
// output path is not touched until everything before it has succeeded.
int runNnTrain(Context& context) {
    Arguments arguments(context.args);
    const auto fromSearch = arguments.option("--from-search");
    const auto simulateText = arguments.option("--simulate");
    const auto kind = arguments.option("--kind");
    const auto seedText = arguments.option("--seed");
    const auto output = arguments.option("-o");
    const auto configPath = arguments.option("--config");
    const auto hiddenText = arguments.option("--hidden");
    const auto epochsText = arguments.option("--epochs");
    // The last comparison is true when both sources are given and also when neither is, so exactly
    // one of --from-search and --simulate gets through. The test on *kind is reached only after
    // !kind has been ruled out.
    if (arguments.unknownOption() || !arguments.positional().empty() || !output || !kind ||
        (*kind != "rwr" && *kind != "wrw") || fromSearch.has_value() == simulateText.has_value()) {
        context.err << kUsage;
        return 1;
    }
    const bool rwr = *kind == "rwr";
    TrainingOptions options;
    // An option left out takes its default, while one that is given but does not parse leaves the
    // optional empty and is caught below. The defaults for hidden neurons and epochs come from
    // TrainingOptions, so they are not repeated here.
    const auto seed = seedText ? parseWhole(*seedText) : std::optional<long>(1);
    const auto count = simulateText ? parseWhole(*simulateText) : std::optional<long>(0);
    const auto hidden = hiddenText ? parseWhole(*hiddenText) : std::optional<long>(options.hiddenNeurons);
    const auto epochs = epochsText ? parseWhole(*epochsText) : std::optional<long>(options.epochs);
    // Each optional is tested before it is dereferenced. The limits also ensure that the casts
    // below keep the values: at most 1000 and 100000 fit an int, and a seed that is not negative
    // fits the unsigned type. A count of 0 passes here and leaves the sample list empty.
    if (!seed || *seed < 0 || !count || *count < 0 || *count > 100000 || !hidden || *hidden < 1 ||
        *hidden > 1000 || !epochs || *epochs < 1 || *epochs > 100000) {
        context.err << "vanto nn-train: invalid option value\n" << kUsage;
        return 1;
    }
    options.seed = static_cast<std::uint64_t>(*seed);
    options.hiddenNeurons = static_cast<int>(*hidden);
    options.epochs = static_cast<int>(*epochs);

    std::vector<TrainingSample> samples;
    if (fromSearch) {
        if (!searchSamples(context, *fromSearch, rwr, samples)) {
            return 1;
        }
    } else {
        // The configuration is needed for simulated diaries, whose input vectors have yet to be
        // made. Search files already carry their input values, so --config has no effect with
        // --from-search.
        const std::optional<NeuralInputConfiguration> configuration =
            loadNetConfiguration(context, configPath);
        // The order matters: an empty configuration ends the test before it would be dereferenced
        // for simulatedSamples().
        if (!configuration ||
            !simulatedSamples(context, *count, options.seed, rwr, *configuration, samples)) {
            return 1;
        }
    }
    // A score outside the groups (none, or a hand score not mapped) teaches nothing.
    std::erase_if(samples, [&](const TrainingSample& sample) {
        // Written as a negated range test so that a target that is not a number is removed too:
        // both comparisons are false for it, and the negation makes the result true. Testing for
        // below or above the limits would keep it.
        return !(sample.target >= options.targetMinimum && sample.target <= options.targetMaximum);
    });
    std::array<int, 4> groups{};
    for (const TrainingSample& sample : samples) {
        // Rounds to the nearest group, halves away from zero, so a target of 2.5 counts as group 3
        // and goes to groups[2]. A target rounding outside 1 to 4 would appear in the total but in
        // none of the four counts.
        const long group = std::lround(sample.target);
        if (group >= 1 && group <= 4) {
            ++groups[static_cast<std::size_t>(group - 1)];
        }
    }
    context.out << samples.size() << ' ' << (rwr ? "RWR" : "WRW") << " complexes, per group " << groups[0]
                << ' ' << groups[1] << ' ' << groups[2] << ' ' << groups[3] << '\n';
    const TrainingResult trained = trainBackPropagationNet(samples, options);
    if (!trained.ok) {
        context.err << "vanto nn-train: " << trained.error << '\n';
        return 1;
    }
    const std::string error = text::fixed(trained.rootMeanSquareError, 3);
    // The shape is printed as inputs, hidden neurons and the single output: 12 inputs with 6
    // hidden neurons read "12-6-1 net". The number of inputs is taken from the first sample.
    context.out << "trained " << samples.front().inputs.size() << '-' << options.hiddenNeurons << "-1 net, "
                << options.epochs << " epochs, seed " << options.seed << ": root mean square error " << error
                << ", rounded answer right for " << trained.agreeing << " of " << samples.size() << '\n';

    // What is written must open in the runtime.
    const std::string bytes = nshell2::formatNetFile(trained.net);
    const nshell2::NetFileRead back =
        nshell2::readNetFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    nshell2::BackPropagationNet net;
    // The bytes are parsed back and built before the file is written, and build() is tried only on
    // a net that parsed. A failure here leaves an existing output file as it was. The rebuilt net
    // serves this check alone.
    if (back.code != 0 || net.build(back.net) != 0) {
        context.err << "vanto nn-train: the trained net does not make a valid net file\n";
        return 1;
    }
    // Writes the same bytes that were just checked, not a second formatting of the net.
    const WriteResult written = writeFileAtomically(*output, bytes);
    if (!written.ok) {
        context.err << "vanto nn-train: cannot write " << *output << ": " << written.error << '\n';
        return 1;
    }
    context.out << "wrote " << *output << '\n';
    return 0;
}

// The defaults quoted in this text (6 hidden neurons, 300 epochs, seed 1) are plain words, so they
// have to be kept in step by hand with TrainingOptions and with the seed default in runNnTrain().
const Registration registration{{
    "nn-train",
    "train a back-propagation net for scoring complexes by net",
    std::string(kUsage) +
        "\n"
        "Trains the net for rest-work-rest (--kind rwr) or work-rest-work (--kind wrw)\n"
        "complexes and writes it to NET.def in the layout libnshell2.so opens.\n"
        "\n"
        "--from-search DIR reads every *RWR.TXT (or *WRW.TXT) file of DIR, as the selective\n"
        "search writes them: each complex's input values and its score group (the target).\n"
        "--simulate N simulates N diaries from --seed as 'vanto simulate' makes them (mixed\n"
        "shifts, 6 to 12 weeks, 30% without work effect, the others a mean work-rest\n"
        "difference of 0-30 l/min: the diaries the delivered discriminant file was fitted\n"
        "on), builds their complexes as the net analysis does (Blank days left out) and\n"
        "takes each complex's true group (its true work-rest difference below 3 l/min 1 no,\n"
        "below 6 2 possible, below 12 3 probable, else 4 definite work effect) as its\n"
        "target and its input vector from the neural input configuration (--config, else\n"
        "NNFileName + rwr.stm of the installation directory).\n"
        "\n"
        "The net: the inputs scaled by their minima and maxima into [-1, 1], H hidden tanh\n"
        "neurons (--hidden, 6), one logistic output scaled to 1..4; trained by online\n"
        "back-propagation with momentum for E epochs (--epochs, 300), the samples in a\n"
        "fresh order each epoch drawn from the seed (--seed, 1), so the same options give\n"
        "the same net. Prints the complexes per group and the fit on them.\n",
    runNnTrain,
}};

}  // namespace

}  // namespace vanto::cli
