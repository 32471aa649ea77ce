// Detection of confounding-factor candidates over the solar days of any
// record file that loads: no crash, and every candidate lies inside the day
// list with a first day before its end and a kind the factors know.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "analysis/FactorDetection.h"
#include "interpretation/SolarDays.h"
#include "records/RecordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReaderState state;
    const ReadOutcome outcome = readGenericContents(text, ReaderFormat::RecordFile, state);
    if (!outcome.ok || outcome.events.empty()) {
        return 0;
    }
    PefRecord record;
    for (const RecordEvent& event : outcome.events) {
        AppendEvent(record, event);
    }
    RecomputeStatistics(record);
    InterpretedDayList days;
    DivideSolarDays(record, days);
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Solar);
    if (!build.ok) {
        return 0;
    }
    const std::vector<FactorCandidate> candidates = detectFactorCandidates(record, build.summaries);
    for (const FactorCandidate& candidate : candidates) {
        fuzz::check(candidate.firstDay >= 0 && candidate.firstDay < candidate.endDay &&
                    candidate.endDay <= static_cast<int>(build.summaries.size()));
        fuzz::check(static_cast<int>(candidate.kind) <= static_cast<int>(ConfoundingKind::LearningEffect));
    }
    ConfoundingFactors factors;
    SignificanceList list;
    (void)addFactorCandidates(candidates, factors, list);
    return 0;
}
