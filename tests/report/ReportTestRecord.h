#pragma once
// A small record and its day table for the report tests, one day per letter:
// D a day shift, A an afternoon shift, N a night shift, R a rest day, B a
// blank day (no readings). Each other day starts with a wake-up marker at
// 07:00 and has readings at 07:00, 09:00, ... 17:00 (six) of `work` l/min on
// work days and `rest` l/min on rest days; day k is (k + 1) March 1994.

#include <memory>
#include <string_view>

#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto::test {

struct ReportTestRecord {
    std::unique_ptr<PefRecord> record = std::make_unique<PefRecord>();
    DaySummaryTable table;
};

ReportTestRecord reportTestRecord(std::string_view letters, int work = 400, int rest = 450,
                                  int readingsPerDay = 6);

}  // namespace vanto::test
