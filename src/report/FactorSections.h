#pragma once
// The findings under the report's headings B to D (learning effects, laze
// effects, respiratory tract infections): the record window's factors of
// each kind, with the candidates detection finds that the window does not
// hold yet, each as its first and last date, whether detection found it or
// the user marked it, and whether the analysis left its days out.

#include <array>
#include <string>

#include "analysis/ConfoundingFactor.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

inline constexpr const char* kNoFactorFound = "None found";

// Lines for B (learning), C (laze) and D (infections), in that order.
std::array<std::string, 3> factorSectionLines(const PefRecord& record, const DaySummaryTable& table,
                                              const ConfoundingFactors& factors);

}  // namespace vanto
