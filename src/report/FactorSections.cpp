/*
 * Builds one line of text for each of three kinds of confounding factor by matching the window's
 * factors against what detection finds in the record. Detection runs once; then, for each kind,
 * the factors are listed, candidates that overlap none of them are added, and the list is sorted
 * by first day and written out. Day positions count from 0 and end days are exclusive.
 */
#include "report/FactorSections.h"

#include <algorithm>

#include "analysis/FactorDetection.h"
#include "records/DateText.h"

namespace vanto {

namespace {

struct Listed {
    int firstDay = 0;
    int endDay = 0;
    bool detected = false;
    bool excluded = false;
};

// A position outside the table, or a day without a valid date, is named by its number counted from
// 1, so position 4 reads "day 5".
std::string dateAt(const DaySummaryTable& table, int day) {
    if (day < 0 || day >= static_cast<int>(table.size())) {
        return "day " + std::to_string(day + 1);
    }
    const EventTime& span = table[static_cast<std::size_t>(day)].span;
    return IsValidDate(span.day, span.month, span.year) ? FormatDate(span, "/")
                                                        : "day " + std::to_string(day + 1);
}

// An end at or before its first day counts as a range of one day. Thus 4-4 meets 2-5, while 2-5
// and 5-7 only touch and do not overlap.
bool overlaps(int firstA, int endA, int firstB, int endB) {
    return firstA < std::max(endB, firstB + 1) && firstB < std::max(endA, firstA + 1);
}

}  // namespace

std::array<std::string, 3> factorSectionLines(const PefRecord& record, const DaySummaryTable& table,
                                              const ConfoundingFactors& factors) {
    const std::vector<FactorCandidate> candidates =
        detectFactorCandidates(record, daySummariesOfTable(table));
    const ConfoundingKind order[] = {ConfoundingKind::LearningEffect, ConfoundingKind::LazeEffect,
                                     ConfoundingKind::RespiratoryTractInfection};
    std::array<std::string, 3> lines;
    for (std::size_t section = 0; section < 3; ++section) {
        const ConfoundingKind kind = order[section];
        std::vector<Listed> listed;
        for (const ConfoundingFactor& factor : factors) {
            if (factor.factorKind != kind) {
                continue;
            }
            const bool detected =
                std::any_of(candidates.begin(), candidates.end(), [&](const FactorCandidate& c) {
                    return c.kind == kind && overlaps(c.firstDay, c.endDay, factor.firstDay, factor.endDay);
                });
            listed.push_back({factor.firstDay, factor.endDay, detected, factor.excludeInAnalysis});
        }
        for (const FactorCandidate& candidate : candidates) {
            const bool held = std::any_of(factors.begin(), factors.end(), [&](const ConfoundingFactor& f) {
                return f.factorKind == kind &&
                       overlaps(candidate.firstDay, candidate.endDay, f.firstDay, f.endDay);
            });
            if (candidate.kind == kind && !held) {
                // No factor of this kind overlaps the candidate, so there is no exclusion flag to
                // read and it is listed as not excluded.
                listed.push_back({candidate.firstDay, candidate.endDay, true, false});
            }
        }
        std::sort(listed.begin(), listed.end(),
                  [](const Listed& a, const Listed& b) { return a.firstDay < b.firstDay; });
        std::string& line = lines[section];
        for (const Listed& item : listed) {
            if (!line.empty()) {
                line += "; ";
            }
            // Turns the exclusive end into the last day itself: 4 to 7 prints the dates of
            // positions 4 and 6, while 4 to 5 and 4 to 4 print one date.
            const int last = item.endDay > item.firstDay ? item.endDay - 1 : item.firstDay;
            line += dateAt(table, item.firstDay);
            if (last != item.firstDay) {
                line += " to " + dateAt(table, last);
            }
            // A factor of the window also reads as a candidate when detection found an overlapping
            // range of its kind; "marked" is left for those it did not find.
            line += item.detected ? " (candidate, " : " (marked, ";
            line += item.excluded ? "excluded)" : "not excluded)";
        }
        if (line.empty()) {
            line = kNoFactorFound;
        }
    }
    return lines;
}

}  // namespace vanto
