/*
 * Numbers the days of a summary table within their runs of work or rest days, then averages mean
 * PEF and diurnal variation for each position in a run. computeDayIndex takes the numbers from
 * DayIndexes, adds up counts and sums per slot, and has finish turn the sums into averages.
 * formatDayIndexFile renders the finished graph as text, which writeDayIndexFile saves beside the
 * record.
 */
#include "summaries/DayIndex.h"

#include "platform/Text.h"
#include "summaries/GraphData.h"

namespace vanto {

namespace {

enum class DayClass { Neither, Work, Rest };

DayClass classOf(DayType type) {
    if (IsWorkDay(type)) {
        return DayClass::Work;
    }
    if (IsRestDay(type)) {
        return DayClass::Rest;
    }
    return DayClass::Neither;
}

// Expects dayCount already filled in by the caller, and divides by it only when it is above 0. The
// dayIndex is set for empty slots too, because the data file prints a line for each slot.
template <std::size_t N>
void finish(std::array<DayIndexAverage, N>& averages, const std::array<long double, N>& pefSums,
            const std::array<long double, N>& dvSums) {
    for (std::size_t i = 0; i < N; ++i) {
        DayIndexAverage& average = averages[i];
        average.dayIndex = static_cast<int>(i) + 1;
        if (average.dayCount > 0) {
            average.meanPef = static_cast<double>(pefSums[i] / average.dayCount);
            average.meanDv = static_cast<double>(dvSums[i] / average.dayCount);
        }
    }
}

}  // namespace

// Days work, none, work, off, none, work give 1, 2, 3, 1, 0, 1: the first gap is numbered once the
// run resumes, the second stays 0 because the class changes.
std::vector<int> DayIndexes(const DaySummaryTable& table) {
    std::vector<int> indexes(table.size(), 0);
    DayClass runClass = DayClass::Neither;
    int runIndex = 0;
    std::size_t pendingFrom = 0;  // first of the neither-class days since the last classed day
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DayClass dayClass = classOf(table[i].dayType);
        if (dayClass == DayClass::Neither) {
            continue;
        }
        if (dayClass == runClass) {
            // The days of neither class in between belong to the run.
            for (std::size_t j = pendingFrom; j < i; ++j) {
                indexes[j] = ++runIndex;
            }
            indexes[i] = ++runIndex;
        } else {
            runClass = dayClass;
            runIndex = 1;
            indexes[i] = 1;
        }
        pendingFrom = i + 1;
    }
    return indexes;
}

DayIndexGraph computeDayIndex(const DaySummaryTable& table, const PefRecord& record) {
    DayIndexGraph graph;
    graph.dayIndexes = DayIndexes(table);
    std::array<long double, kWorkDayIndexes> workPef{}, workDv{};
    std::array<long double, kRestDayIndexes> restPef{}, restDv{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DaySummaryTableItem& day = table[i];
        const int index = graph.dayIndexes[i];
        // A day without readings is skipped here but has already taken its place in the run, so
        // later days keep their numbers.
        if (day.count == 0 || index < 1) {
            continue;
        }
        const double dv = diurnalVariation(DvMode::OfDayMean, day, record);
        const auto slot = static_cast<std::size_t>(index - 1);
        // Gap days inside a run have an index above 0 too, yet match neither branch. The index
        // limits keep slot within the arrays, so an eighth work day is left out.
        if (IsWorkDay(day.dayType) && index <= kWorkDayIndexes) {
            ++graph.work[slot].dayCount;
            workPef[slot] += day.mean;
            workDv[slot] += dv;
        } else if (IsRestDay(day.dayType) && index <= kRestDayIndexes) {
            ++graph.rest[slot].dayCount;
            restPef[slot] += day.mean;
            restDv[slot] += dv;
        }
    }
    finish(graph.work, workPef, workDv);
    finish(graph.rest, restPef, restDv);
    return graph;
}

std::string formatDayIndexFile(const DayIndexGraph& graph, bool qualityControl) {
    std::string out;
    auto writeLine = [&](const DayIndexAverage& average, int code) {
        text::appendFormat(out, "%2d\t%2d\t%2d", average.dayIndex, code, average.dayCount);
        // With quality control on, an average of one day ends its line after the count; with it
        // off, the two averages follow.
        if (isPointDrawn(average.dayCount, qualityControl)) {
            text::appendFormat(out, "\t%.2f\t%.2f", average.meanPef, average.meanDv);
        }
        out += "\r\n";
    };
    for (const DayIndexAverage& average : graph.rest) {
        writeLine(average, kRestSeriesCode);
    }
    for (const DayIndexAverage& average : graph.work) {
        writeLine(average, kWorkSeriesCode);
    }
    return out;
}

WriteResult writeDayIndexFile(const std::string& recordPath, const DayIndexGraph& graph,
                              bool qualityControl) {
    return writeFileAtomically(graphDataPath(recordPath, kDayIndexFileExtension),
                               formatDayIndexFile(graph, qualityControl));
}

}  // namespace vanto
