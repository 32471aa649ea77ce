// Cost of the evaluation runs over 1000 simulated eight-week records with
// saved interpretations and significance files: the measurement run (one
// core, then every core) and the selective search, as records per second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchDiary.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/DiscriminantModel.h"
#include "analysis/RecordDays.h"
#include "analysis/SignificanceFile.h"
#include "batch/OrderedRunner.h"
#include "evaluation/EvaluationList.h"
#include "evaluation/MeasurementRun.h"
#include "evaluation/NeuralInputConfiguration.h"
#include "evaluation/SelectiveSearch.h"
#include "formula/MeasurementFormulas.h"
#include "interpretation/InterpretedDayStore.h"
#include "records/RecordFile.h"
#include "records/TaggedList.h"
#include "simulation/Simulator.h"

namespace {

using namespace vanto;

const std::string kData = VANTO_DATA_DIR;

// The tree of records, written once and removed at exit.
class EvaluationTree {
public:
    // Everything the runs read is prepared here: each record is simulated and saved, its days are
    // derived and saved, and its significance list is computed and saved. The directory is scanned
    // last.
    EvaluationTree()
        : m_directory(std::filesystem::temp_directory_path() /
                      ("vanto_bench_evaluation_" + std::to_string(::getpid()))) {
        // This makes the root as well, which must exist before the first record is saved. The
        // subdirectory takes the output of the measurement run and the search, apart from the
        // records.
        std::filesystem::create_directories(m_directory / "out");
        const DecisionTable table = loadDecisionTableFile(kData + "/decision.dtf");
        const DiscriminantModel model = loadDiscriminantModel(kData + "/da1.vda").model;
        for (std::uint64_t i = 0; i < 1000; ++i) {
            SimulatedRecord simulated = bench::saveSimulatedRecord(m_directory, 11, i);
            RecordDays days = deriveRecordDays(simulated.record, table, false);
            SaveDays(days.days, simulated.record);
            // The list is declared inside the loop, so no record inherits results from the one
            // before. The analysis has to run before the list is saved.
            SignificanceList significance;
            ConfoundingFactors factors;
            runDiscriminantAnalysis({days.summaries, significance, factors}, model, {}, ScoreGroups{}, 4);
            saveSignificanceFile(simulated.record, significance);
            // The numbers run from 1 to 1000, well within 16 bits.
            numbers.push_back(static_cast<std::int16_t>(i + 1));
        }
        // The scan reads the directory, so it must follow the loop that writes the records, and
        // the steps in turn need the finished scan.
        scanned.build(false, m_directory.string());
        steps = stepThroughList(numbers, scanned);
    }
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    ~EvaluationTree() {
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
    std::string path(const std::string& name) const { return (m_directory / name).string(); }

    std::vector<std::int16_t> numbers;
    TaggedList scanned;
    std::vector<EvaluationStep> steps;

private:
    std::filesystem::path m_directory;
};

// The first caller pays for building the tree and later ones share it. Benchmarks fetch it before
// their timed loop, so the building is not measured. The const reference keeps one benchmark from
// changing the lists another one uses.
const EvaluationTree& tree() {
    static const EvaluationTree built;
    return built;
}

void measure(benchmark::State& state, unsigned jobs) {
    const EvaluationTree& records = tree();
    MeasurementSettings settings;
    settings.formulas = loadMeasurementFormulas(kData + "/dac.vda").formulas;
    const ScoreGroupsLoad groups = loadScoreGroups(kData + "/range.dta");
    const DiscriminantModelLoad model = loadDiscriminantModel(kData + "/da1.vda");
    // The settings hold plain pointers into the two load results, which must therefore stay alive
    // until the last run has finished.
    settings.groups = &groups.groups;
    settings.model = &model.model;
    for (auto _ : state) {
        // Each pass goes through the whole cycle of opening, writing headers, measuring and
        // committing, so file work counts in the time. The headers have to precede the rows of the
        // run.
        MeasurementFiles files(records.path("out"));
        files.open();
        files.writeHeaders(settings.formulas);
        const MeasurementRunResult result = runMeasurements(records.steps, settings, files, jobs);
        files.commit();
        // The rate below assumes that every step was measured. A run that used fewer records would
        // look faster than it is, so it ends the benchmark with an error.
        if (result.used != records.steps.size()) {
            state.SkipWithError("a simulated record was not measured");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(records.steps.size()));
}

void BM_MeasurementRunOneCore(benchmark::State& state) {
    measure(state, 1);
}
BENCHMARK(BM_MeasurementRunOneCore)->Unit(benchmark::kMillisecond);

void BM_MeasurementRunAllCores(benchmark::State& state) {
    measure(state, batch::availableCores());
}
// The work is spread over several threads, so the rate is taken from wall time; the CPU time of
// the calling thread would leave out the others.
BENCHMARK(BM_MeasurementRunAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StepThroughList(benchmark::State& state) {
    const EvaluationTree& records = tree();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stepThroughList(records.numbers, records.scanned).size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(records.numbers.size()));
}
BENCHMARK(BM_StepThroughList)->Unit(benchmark::kMillisecond);

void BM_SelectiveSearch(benchmark::State& state) {
    const EvaluationTree& records = tree();
    const DecisionTable table = loadDecisionTableFile(kData + "/decision.dtf");
    const ScoreGroupsLoad groups = loadScoreGroups(kData + "/range.dta");
    const std::optional<NeuralInputConfiguration> configuration =
        loadNeuralInputConfiguration(kData + "/nn1rwr.stm");
    // The paths are collected before the loop, so that only the search itself is timed.
    std::vector<std::string> paths;
    for (const EvaluationStep& step : records.steps) {
        paths.push_back(step.path);
    }
    for (auto _ : state) {
        SearchServices services;
        services.decisionTable = &table;
        services.groups = &groups.groups;
        services.checkFile = records.path("out/check.vef");
        // The check file and the data files are created empty in every pass, before the session
        // uses them, so output does not build up from pass to pass.
        createEmptyFiles({services.checkFile});
        const std::string base = records.path("out/NN");
        createEmptyFiles(searchDataFiles(base));
        SearchCriteria criteria = defaultSearchCriteria(records.path(""));
        criteria.complexVariation.on = true;
        SearchSession session(criteria, services);
        // Without a loaded configuration the session is started with a null pointer. The output
        // base is set after the start and before the first record is tested.
        session.start(configuration ? &*configuration : nullptr);
        session.setOutputBase(base);
        for (const std::string& path : paths) {
            benchmark::DoNotOptimize(session.testRecord(path, false).passed);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
}
BENCHMARK(BM_SelectiveSearch)->Unit(benchmark::kMillisecond);

}  // namespace
