/*
 * Analyses record files one at a time and turns each into a row of text cells for a table. For
 * each entry the record is loaded, its days are read from a saved interpretation or derived, its
 * factors are attached and the analysis is run; the row is then filled from the result. A record
 * that fails at any of these steps still yields a row, with its path and the error. The caller may
 * pass a sink that sees each analysed record after its cells are made.
 */
#include "batch/BatchAnalysis.h"

#include <algorithm>
#include <exception>

#include "analysis/DataQuality.h"
#include "analysis/FactorFile.h"
#include "analysis/OtherMeasures.h"
#include "analysis/RecordDays.h"
#include "interpretation/InterpretedDayStore.h"
#include "platform/Text.h"
#include "records/RecordFile.h"

namespace vanto::batch {

namespace {

// ISO dates sort and parse the same everywhere.
std::string isoDate(const EventTime& time) {
    // Years below 100 count from 1900, so 97 becomes 1997 while 2004 stays as it is.
    const int year = time.year < 100 ? time.year + 1900 : time.year;
    return text::format("%04d-%02d-%02d", year, time.month, time.day);
}

std::string percent(int count, int total) {
    // The cast comes before the division, since whole-number division would make 3 of 4 into 0
    // instead of 75. A total of 0 has no percentage and gives the not-available text.
    return total == 0 ? std::string(kNotAvailable)
                      : std::to_string(roundHalfEven(static_cast<double>(count) / total * 100.0));
}

}  // namespace

// The table is built on the first call and shared afterwards. The flag is true for columns of
// counts and measures and false for those of text and dates. Cells are written by column index, so
// a column added or moved here needs the matching change in the index constants and in rowOf.
const std::vector<ColumnSpec>& batchColumns() {
    static const std::vector<ColumnSpec> columns = {
        {"path", false},
        {"patient", false},
        {"first_date", false},
        {"last_date", false},
        {"days", true},
        {"work_days", true},
        {"rest_days", true},
        {"wrw_complexes", true},
        {"rwr_complexes", true},
        {"work_effect_index", true},
        {"abc", true},
        {"time_points_significant", true},
        {"time_points_used", true},
        {"work_rest_difference", true},
        {"work_rest_percent_predicted", true},
        {"slope", true},
        {"readings_ending_in_0_percent", true},
        {"days_under_5_readings", true},
        {"work_outliers", true},
        {"rest_outliers", true},
        {"tens_digit_0_or_5_percent", true},
        {"interpretation", false},
        {"error", false},
    };
    return columns;
}

// Joins the lines of a text with "; ", turning tabs into blanks and dropping lines that are empty
// after trimming: "a\r\n\r\nb\tc" becomes "a; b c".
std::string oneLine(const std::string& text) {
    std::string line;
    std::string current;
    auto flush = [&] {
        current = std::string(text::trim(current));
        if (!current.empty()) {
            line += line.empty() ? current : "; " + current;
            current.clear();
        }
    };
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            flush();
        } else {
            current += c == '\t' ? ' ' : c;
        }
    }
    // The last line may have no line end after it, so it is flushed here.
    flush();
    return line;
}

// Returns null with the reason in error when the record cannot be analysed. Unless a scorer is
// set, settings must hold a model and score groups; a decision table is needed whenever the days
// are not read from a saved file, solar days included, because the pointer is dereferenced in that
// call.
std::unique_ptr<AnalysedRecord> analyseRecord(const std::string& path, const BatchSettings& settings,
                                              std::string& error) {
    // Everything lives in one heap object because the summaries refer to the record's events:
    // handing over the pointer leaves the record where it is, and both end together.
    auto analysed = std::make_unique<AnalysedRecord>();
    PefRecord& record = analysed->record;
    const LoadResult loaded = loadRecordFromPath(record, path);
    if (!loaded.ok) {
        error = oneLine(loadErrorMessage(path, loaded.flags));
        return nullptr;
    }
    if (record.pefCount == 0) {
        // Nothing to analyse, as "vanto analyse" says: a row of n/a would pass for a result.
        error = kNoReadingsError;
        return nullptr;
    }
    // Solar days are tested first, so a saved interpretation is not even looked for when they are
    // asked for.
    if (settings.solarDays) {
        analysed->interpretation = kSolarDays;
    } else if (DidExists(record)) {
        if (LoadDays(analysed->days, record) == kLoadDaysRead) {
            analysed->interpretation = kSavedInterpretation;
        } else {
            // A saved interpretation that cannot be read does not fail the record: the days are
            // derived anew, and this label tells the reader of the row.
            analysed->interpretation = kAutomaticAfterCorruptDid;
        }
    } else {
        analysed->interpretation = kAutomaticInterpretation;
    }
    if (analysed->interpretation == kSavedInterpretation) {
        DaySummaryBuild build = buildDaySummaries(analysed->days, record, DayListKind::Interpreted);
        if (!build.ok) {
            error = oneLine(build.message);
            return nullptr;
        }
        analysed->summaries = std::move(build.summaries);
    } else {
        // No diagnostic sink is passed, so messages from the interpretation are dropped.
        RecordDays days = deriveRecordDays(record, *settings.decisionTable, settings.solarDays);
        if (!days.ok) {
            error = oneLine(days.message);
            return nullptr;
        }
        // Replaces the whole list, including anything a failed LoadDays may have left in it.
        analysed->days = std::move(days.days);
        analysed->summaries = std::move(days.summaries);
    }
    if (!settings.solarDays) {
        // A damaged factor file is left out, as a window of interpreted days
        // does, and so is one with days the record does not have (a file of
        // another record), as "vanto analyse" does.
        const FactorFileRead factors = loadFactorFile(record);
        if (factors.status == FactorLoad::Loaded &&
            !factorsBeyondDays(factors.factors, static_cast<long>(analysed->summaries.size()))) {
            // The factors must be attached before the analysis below, which takes the factor and
            // significance lists as part of its subject.
            attachFactors(factors.factors, analysed->factors, analysed->significance);
        }
    }
    const AnalysisSubject subject{analysed->summaries, analysed->significance, analysed->factors};
    // A scorer given in the settings replaces the discriminant analysis altogether; model, options
    // and score groups are then not used.
    analysed->result = settings.scorer
                           ? settings.scorer(subject)
                           : runDiscriminantAnalysis(subject, *settings.model, settings.options,
                                                     *settings.scoreGroups, settings.scoreGroupCount);
    return analysed;
}

// Cells are assigned by index into a fresh row, so a BatchRow must start with room for all
// columns. Those not set here, such as the error, keep their initial value.
BatchRow rowOf(const std::string& path, const AnalysedRecord& analysed) {
    BatchRow row;
    std::vector<std::string>& cells = row.cells;
    const PefRecord& record = analysed.record;
    cells[kPathColumn] = path;
    cells[kPatientColumn] = oneLine(record.patientIdentifier);
    // firstEvent and lastEvent are used only when the record has events; otherwise both dates keep
    // their initial value.
    if (!record.events.empty()) {
        cells[kFirstDateColumn] = isoDate(record.firstEvent.time);
        cells[kLastDateColumn] = isoDate(record.lastEvent.time);
    }
    const DaySummaryTable table = buildDaySummaryTable(analysed.summaries);
    int workDays = 0;
    int restDays = 0;
    for (const DaySummaryTableItem& day : table) {
        // A day that is neither work nor rest counts in the days column alone, so work and rest
        // days need not add up to the total.
        workDays += IsWorkDay(day.dayType) ? 1 : 0;
        restDays += IsRestDay(day.dayType) ? 1 : 0;
    }
    cells[kDaysColumn] = std::to_string(table.size());
    cells[kWorkDaysColumn] = std::to_string(workDays);
    cells[kRestDaysColumn] = std::to_string(restDays);
    int wrw = 0;
    int rwr = 0;
    for (const SignificanceElement& element : analysed.significance) {
        // The significance list also holds the elements of attached factors, which match neither
        // type and are not counted.
        wrw += element.elementType == kWorkRestWork ? 1 : 0;
        rwr += element.elementType == kRestWorkRest ? 1 : 0;
    }
    cells[kWrwComplexesColumn] = std::to_string(wrw);
    cells[kRwrComplexesColumn] = std::to_string(rwr);
    // No complexes, no index: a 0 here would pass for a negative one.
    cells[kWorkEffectIndexColumn] = analysed.result.complexes == 0
                                        ? std::string(kNotAvailable)
                                        : formatWorkEffectIndex(analysed.result.workEffectIndex);
    // The second opinions, with a decimal more than "vanto analyse" shows.
    // Over the days the index was made of.
    const OtherMeasures measures = computeOtherMeasures(record, table, analysed.result.daysInAnalysis);
    // A measure that could not be worked out is written as not available, so that its default
    // number is not taken for a result.
    const auto orNotAvailable = [](bool available, double value, int places) {
        return available ? text::fixed(value, places) : std::string(kNotAvailable);
    };
    const AbcScore& abc = measures.abc;
    cells[kAbcColumn] = orNotAvailable(abc.available, abc.score, 2);
    cells[kTimePointsSignificantColumn] = abc.available ? std::to_string(abc.significantBins) : kNotAvailable;
    cells[kTimePointsUsedColumn] = abc.available ? std::to_string(abc.usedBins) : kNotAvailable;
    const WorkRestTable& workRest = measures.workRest;
    cells[kWorkRestDifferenceColumn] = orNotAvailable(workRest.available, workRest.difference, 1);
    cells[kWorkRestPercentPredictedColumn] =
        orNotAvailable(workRest.available && workRest.hasPredicted, workRest.percentPredicted, 2);
    cells[kSlopeColumn] = orNotAvailable(measures.slope.record.available, measures.slope.record.slope, 3);
    cells[kEndingIn0Column] = orNotAvailable(measures.rounding.readings > 0, measures.rounding.percent0, 1);

    // The outliers and the days with few readings come from this one call, which judges the table
    // against the record's own confidence limits.
    const QualityControlLists entries = qualityControlEntries(table, record, confidenceLimits(record));
    // Days without a date are not listed but still had fewer than 5 PEFs.
    cells[kFewReadingDaysColumn] = std::to_string(entries.fewReadingDays.size() +
                                                  static_cast<std::size_t>(entries.undatedFewReadingDays));
    cells[kWorkOutliersColumn] = std::to_string(entries.workOutliers.size());
    cells[kRestOutliersColumn] = std::to_string(entries.restOutliers.size());
    const std::array<int, 10> digits = tensDigitCounts(record);
    int readings = 0;
    for (int count : digits) {
        readings += count;
    }
    // Tens digits 0 and 5 are taken together: 6 and 4 out of 40 readings give 25. With no readings
    // counted, percent returns the not-available text.
    cells[kTensDigit0Or5Column] = percent(digits[0] + digits[5], readings);
    cells[kInterpretationColumn] = analysed.interpretation;
    return row;
}

// Always tries the analysis first and makes a full row only if it succeeded. A failed record gets
// a fresh row with nothing but path and error, and the sink is not called for it.
BatchRow analyseRecordFile(const RecordEntry& entry, const BatchSettings& settings,
                           const AnalysedRecordSink& analysed) {
    std::string error;
    std::unique_ptr<AnalysedRecord> result;
    try {
        result = analyseRecord(entry.path, settings, error);
    } catch (const std::exception& exception) {
        // One record that breaks the analysis must not end the run of thousands.
        error = std::string("analysis failed: ") + exception.what();
        result.reset();
    }
    if (!result) {
        BatchRow row;
        row.cells[kPathColumn] = entry.path;
        // An exception sets its own text above, so the general wording is needed only when a
        // failure left error empty.
        row.cells[kErrorColumn] = error.empty() ? "analysis failed" : error;
        return row;
    }
    BatchRow row = rowOf(entry.path, *result);
    if (analysed) {
        // The text the sink returns goes into the error column while the other cells stay, so a
        // row can carry both results and an error.
        row.cells[kErrorColumn] = oneLine(analysed(entry, *result));
    }
    return row;
}

}  // namespace vanto::batch
