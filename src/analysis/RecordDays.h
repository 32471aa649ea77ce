#pragma once
// From a record to the day summaries the analysis works on, as a record
// window of interpreted days (mode 0) or of solar days (mode 2) makes them.

#include <string>

#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretDays.h"
#include "interpretation/InterpretedDay.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

struct RecordDays {
    bool ok = false;
    std::string message;  // the message a window would show when !ok
    InterpretedDayList days;
    DaySummaryList summaries;
    explicit operator bool() const { return ok; }
};

// Interpreted days: the marker check, then InterpretDays with the table,
// then the day summaries. Solar days: DivideSolarDays and the summaries.
// Fails with the decision table's message, the missing-markers message or
// "Unable to interpret file, ...". The summaries refer to the record's
// events: keep the record unchanged while they are used.
RecordDays deriveRecordDays(PefRecord& record, const DecisionTable& table, bool solarDays,
                            const DiagnosticSink& diagnostics = {});

}  // namespace vanto
