// Cost of the work-effect analysis: a two-year record's complexes, scores,
// index and data quality; and whole records analysed one after another as
// 'vanto analyse' does (load, interpret, summarise, analyse), reported as
// records per second.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "BenchDiary.h"
#include "analysis/DataQuality.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/RecordDays.h"
#include "analysis/SignificanceFile.h"
#include "records/RecordFile.h"
#include "simulation/Simulator.h"

namespace {

using namespace vanto;

// The static local is loaded on the first call and kept until exit, so later calls cost only the
// return of a reference.
const DiscriminantModel& deliveredModel() {
    static const DiscriminantModel model =
        loadDiscriminantModel(std::string(VANTO_DATA_DIR) + "/da1.vda").model;
    return model;
}

const DecisionTable& deliveredTable() {
    static const DecisionTable table = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    return table;
}

void BM_AnalyseTwoYearRecord(benchmark::State& state) {
    SimulationParameters p;
    p.seed = 2;
    p.weeks = 104;
    p.effectPercent = 15;
    SimulatedRecord simulated = simulateRecord(p);
    // The days are derived before the timed loop, which leaves interpretation and summarising out
    // of this measurement.
    const RecordDays days = deriveRecordDays(simulated.record, deliveredTable(), false);
    for (auto _ : state) {
        // Each pass works on its own copy, so it starts from the summaries as derived, whatever
        // the analysis does to its input. The cost of the copy is part of the measured time.
        DaySummaryList summaries = days.summaries;
        SignificanceList significance;
        ConfoundingFactors factors;
        const DiscriminantAnalysisResult result = runDiscriminantAnalysis(
            {summaries, significance, factors}, deliveredModel(), {}, ScoreGroups{}, 4);
        const DataQuality quality =
            assessDataQuality(simulated.record, buildDaySummaryTable(summaries), result.periods);
        // Without these calls the compiler could treat the results as unused and drop the work
        // being measured.
        benchmark::DoNotOptimize(result.workEffectIndex);
        benchmark::DoNotOptimize(quality.tensDigits);
    }
    state.counters["days"] = static_cast<double>(days.summaries.size());
}
BENCHMARK(BM_AnalyseTwoYearRecord)->Unit(benchmark::kMillisecond);

// Everything from the events: interpretation and summaries included.
void BM_AnalyseTwoYearRecordFromEvents(benchmark::State& state) {
    // Same seed, length and effect as the benchmark above, so both run on the same simulated
    // record settings and their times can be set side by side.
    SimulationParameters p;
    p.seed = 2;
    p.weeks = 104;
    p.effectPercent = 15;
    SimulatedRecord simulated = simulateRecord(p);
    for (auto _ : state) {
        RecordDays days = deriveRecordDays(simulated.record, deliveredTable(), false);
        SignificanceList significance;
        ConfoundingFactors factors;
        const DiscriminantAnalysisResult result = runDiscriminantAnalysis(
            {days.summaries, significance, factors}, deliveredModel(), {}, ScoreGroups{}, 4);
        benchmark::DoNotOptimize(result.workEffectIndex);
    }
}
BENCHMARK(BM_AnalyseTwoYearRecordFromEvents)->Unit(benchmark::kMillisecond);

// 1000 simulated eight-week record files, written once and removed at exit.
class SimulatedFiles {
public:
    // The process id in the directory name keeps two benchmark runs at the same time out of each
    // other's files. Index 0 is saved as 1.VDF and index 999 as 1000.VDF; the work effect cycles
    // through 0, 8, 16 and 24%, giving 250 records of each.
    SimulatedFiles()
        : m_directory(std::filesystem::temp_directory_path() /
                      ("vanto_bench_analysis_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_directory);
        for (std::uint64_t i = 0; i < 1000; ++i) {
            m_paths.push_back(bench::saveSimulatedRecord(m_directory, 7, i).record.filePath);
        }
    }
    ~SimulatedFiles() {
        // The overload taking an error code reports failure without a filesystem exception, which
        // would end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::filesystem::path m_directory;
    std::vector<std::string> m_paths;
};

const std::vector<std::string>& simulatedFiles() {
    // Built on first use, so the files are written only when a benchmark asks for them, and the
    // library's repeated calls of that benchmark reuse them.
    static const SimulatedFiles files;
    return files.paths();
}

void BM_AnalyseSimulatedRecords(benchmark::State& state) {
    const std::vector<std::string>& paths = simulatedFiles();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            PefRecord record;
            if (!loadRecordFromPath(record, path).ok) {
                // SkipWithError only marks the run as failed; the return is what leaves both
                // loops.
                state.SkipWithError("a simulated record does not load");
                return;
            }
            RecordDays days = deriveRecordDays(record, deliveredTable(), false);
            SignificanceList significance;
            ConfoundingFactors factors;
            const DiscriminantAnalysisResult result = runDiscriminantAnalysis(
                {days.summaries, significance, factors}, deliveredModel(), {}, ScoreGroups{}, 4);
            const DataQuality quality =
                assessDataQuality(record, buildDaySummaryTable(days.summaries), result.periods);
            benchmark::DoNotOptimize(quality.readings);
        }
    }
    // One iteration analyses the whole set, so items are iterations times 1000 and the reported
    // rate is records per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
}
BENCHMARK(BM_AnalyseSimulatedRecords)->Unit(benchmark::kMillisecond);

// A .SDF of N complexes over a short record read as a window reads it
// (display rows chosen, quadratic) and as da-fit reads it (linear).
void BM_ReadSignificanceFile(benchmark::State& state) {
    std::string text;
    for (long i = 0; i < state.range(0); ++i) {
        const long start = (i * 7) % 41;
        text += std::to_string(start) + " " + std::to_string(start + 9) + " 3 3 3 " + (i % 2 ? "0" : "2") +
                " " + std::to_string(1 + i % 5) + "\r\n";
    }
    const DisplayRows rows = state.range(1) != 0 ? DisplayRows::Choose : DisplayRows::Skip;
    for (auto _ : state) {
        // A new list for each pass keeps elements from piling up across iterations.
        SignificanceList list;
        benchmark::DoNotOptimize(readSignificanceElements(text, list, rows));
    }
    state.SetComplexityN(state.range(0));
}
// The product gives six runs: each of the three sizes with display rows skipped (0) and chosen
// (1).
BENCHMARK(BM_ReadSignificanceFile)->ArgsProduct({{1000, 4000, 16000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
