/*
 * Applies a fixed quadratic correction to the readings of a record, either in the record itself or
 * in a fresh copy loaded from its file and saved separately. Both ways go through correctReadings,
 * which refuses a record whose source says it is corrected, and then recompute the statistics.
 */
#include "conversions/MiniWright.h"

#include <algorithm>
#include <cstdint>

#include "conversions/Rounding.h"
#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto {

int rendalCorrection(int pef) {
    // In millionths: 859 x^2 + 400892 x + 31 200 000.
    const std::int64_t x = pef;
    // Whole millionths keep the result exact: 400 gives 137440000 + 160356800 + 31200000 =
    // 328996800, rounded to 329. The 64 bits are needed, as 859 x 2000 x 2000 is already past the
    // 32-bit range.
    const std::int64_t corrected = RoundHalfEven(859 * x * x + 400892 * x + 31200000, 1000000);
    return static_cast<int>(std::min<std::int64_t>(corrected, 32767));
}

// Changes only the values. Statistics and source are left to the caller, and until the source is
// set a second call would correct the readings again.
bool correctReadings(PefRecord& record) {
    if (record.source == kSourceCorrected) {
        return false;
    }
    for (ChainedEvent& event : record.events) {
        if (isReading(event.kind)) {
            event.value = static_cast<std::int16_t>(rendalCorrection(event.value));
        }
    }
    if (!record.events.empty()) {
        // The record keeps copies of its first and last event beside the chain, and these would
        // still show the uncorrected values.
        record.firstEvent = static_cast<const RecordEvent&>(*record.events.begin());
        record.lastEvent = static_cast<const RecordEvent&>(*std::prev(record.events.end()));
    }
    return true;
}

bool correctRecordInMemory(PefRecord& record) {
    if (!correctReadings(record)) {
        return false;
    }
    RecomputeStatistics(record);
    // Set only after the correction, because correctReadings does nothing once the source has this
    // value.
    record.source = kSourceCorrected;
    record.filePath = files::replaceExtension(record.filePath, "VD1");
    return true;
}

SeparateCorrection correctIntoSeparateFile(const PefRecord& record) {
    SeparateCorrection result;
    if (record.source == kSourceCorrected) {
        result.outcome = SeparateCorrection::Outcome::AlreadyCorrected;
        return result;
    }
    PefRecord copy;
    copy.filePath = record.filePath;
    LoadResult loaded = loadRecordFromPath(copy, record.filePath);
    if (!loaded.ok) {
        result.outcome = SeparateCorrection::Outcome::LoadFailed;
        result.loadFlags = loaded.flags;
        result.path = record.filePath;
        return result;
    }
    if (copy.events.empty()) {
        result.outcome = SeparateCorrection::Outcome::NoEvents;
        return result;
    }
    // The stored file may say source 5 although the record in memory did not.
    if (copy.source == kSourceCorrected) {
        result.outcome = SeparateCorrection::Outcome::AlreadyCorrected;
        return result;
    }
    correctReadings(copy);
    RecomputeStatistics(copy);
    SaveResult saved = SaveRecordFile(copy, SaveMode::Corrected);
    result.path = saved.path;
    result.error = saved.error;
    result.outcome =
        saved.ok ? SeparateCorrection::Outcome::Written : SeparateCorrection::Outcome::WriteFailed;
    return result;
}

}  // namespace vanto
