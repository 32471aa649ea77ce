/*
 * Measures records on worker threads and appends their results to five open files. runMeasurements
 * hands the batch runner two functions: measureRecord, which turns a step into finished text
 * without touching the files, and a delivery, which writes that text and updates the counts. The
 * caller must call open and writeHeaders on the files beforehand and commit afterwards, since
 * runMeasurements does none of these. The groups and model behind the settings' pointers are
 * shared by the threads and must outlive the run.
 */
#include "evaluation/MeasurementRun.h"

#include <exception>

#include "analysis/ComplexScoring.h"
#include "analysis/Complexes.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/WorkRestPeriod.h"
#include "batch/OrderedRunner.h"
#include "formula/SummaryComplex.h"
#include "interpretation/InterpretedDayStore.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "records/DateText.h"
#include "records/RecordFile.h"
#include "summaries/DaySummary.h"

namespace vanto {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Thrown from the delivery to stop the runner after the record written.
struct RunStopped {};

// A zero in any one of year, month and day makes the date count as absent.
bool hasDate(const EventTime& time) {
    return time.year != 0 && time.month != 0 && time.day != 0;
}

// The date of a day of the list; a Blank day without a date of its own
// takes the last dated day before it.
std::string dayDate(const DaySummaryList& days, int index) {
    // An index past the end is tolerated: with 10 days and index 12, the search skips 12, 11 and
    // 10 and starts at day 9. An empty list, a negative index or a lack of dated days gives "NA".
    for (int day = index; day >= 0; --day) {
        if (day < static_cast<int>(days.size()) && hasDate(days[static_cast<std::size_t>(day)].span)) {
            return FormatDate(days[static_cast<std::size_t>(day)].span, "/");
        }
    }
    return kNoValue;
}

std::string indexLine(std::int16_t number, const SignificanceList& complexes, bool scored,
                      const MeasurementSettings& settings) {
    int scoredCount = 0;
    for (const SignificanceElement& element : complexes) {
        // A negative score marks a complex without a score; 0 counts as scored.
        scoredCount += element.score >= 0 ? 1 : 0;
    }
    std::string index = kNoValue;
    if (scored) {
        // The index is computed on a copy, so whatever the calculation does to its list stays out
        // of the caller's.
        SignificanceList copy = complexes;
        const ScoreGroups noGroups;
        index = formatWorkEffectIndex(
            workEffectIndex(copy, false, settings.groups ? *settings.groups : noGroups, settings.rangeCount));
    }
    // The number of complexes is given even without a model; only the last two columns then read
    // "NA". With a model, record 12 with four complexes of which three are scored starts with 12,
    // 4, 3.
    return std::to_string(number) + '\t' + std::to_string(complexes.size()) + '\t' +
           (scored ? std::to_string(scoredCount) : std::string(kNoValue)) + '\t' + index + kLineEnd;
}

// A cell of a tab-separated line: its own tabs and line ends become blanks.
std::string cellOf(const std::string& text) {
    std::string cell;
    // A tab or line end inside a formula text or path would otherwise start a new column or line
    // and shift what follows.
    for (char c : text) {
        cell += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return cell;
}

}  // namespace

std::string complexHeader(const std::vector<Formula>& formulas, bool workRestWork) {
    std::string header = "record\tfirst_date\tlast_date\tlength1\tlength2\tlength3";
    for (const Formula& formula : formulas) {
        // measureRecord picks formulas by the same test and in the same order. Both must change
        // together, or values end up under the wrong headings.
        if ((formula.kind == 0) == workRestWork) {
            header += '\t' + cellOf(formula.text);
        }
    }
    return header + kLineEnd;
}

RecordMeasurements measureRecord(const EvaluationStep& step, const MeasurementSettings& settings) {
    RecordMeasurements measured;
    // Each early return below leaves the four line texts empty, so a skipped record adds a line to
    // used.dat and nothing to the other files.
    if (step.outcome != StepOutcome::Taken) {
        measured.status = stepOutcomeText(step.outcome);
        return measured;
    }
    PefRecord record;
    if (!loadRecordFromPath(record, step.path)) {
        measured.status = "record file not loaded";
        return measured;
    }
    InterpretedDayList days;
    if (LoadDays(days, record) != kLoadDaysRead) {
        measured.status = "interpreted-day file corrupted";
        return measured;
    }
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Interpreted);
    if (!build.ok) {
        measured.status = "no interpreted days";
        return measured;
    }
    const DaySummaryList& summaries = build.summaries;
    SignificanceList complexes;
    buildComplexes(delimitPeriods(summaries, settings.excludeBlankDays), complexes);

    // The day values depend on the record alone, so they are formed once and reused for each
    // complex.
    const std::vector<DayValues> values = dayValuesOf(summaries);
    SignificanceList wrw;
    SignificanceList rwr;
    for (SignificanceElement& element : complexes) {
        const bool workRestWork = element.elementType == kWorkRestWork;
        // endDay is one past the last day, hence the - 1: a complex with startDay 4 and endDay 12
        // shows the dates of days 4 and 11.
        std::string line = std::to_string(step.number) + '\t' + dayDate(summaries, element.startDay) + '\t' +
                           dayDate(summaries, element.endDay - 1) + '\t' + std::to_string(element.length1) +
                           '\t' + std::to_string(element.length2) + '\t' + std::to_string(element.length3);
        const ComplexSpan span = complexSpanOf(element);
        for (const Formula& formula : settings.formulas) {
            if ((formula.kind == 0) != workRestWork) {
                continue;
            }
            const FormulaResult result = evaluateFormula(formula, span, summaries);
            line += '\t';
            // A formula without a value still fills its cell, which keeps the later columns in
            // line with the header.
            line += result ? text::fixed(result.value, 3) : std::string(kNoValue);
        }
        line += kLineEnd;
        // Scoring has to come before the push_back below: that stores a copy, and the index line
        // reads the score from the copy.
        if (settings.model) {
            scoreComplex(element, *settings.model, values);
        }
        (workRestWork ? measured.wrwLines : measured.rwrLines) += line;
        (workRestWork ? wrw : rwr).push_back(element);
    }
    // This depends on the model alone. If a model is given but scores nothing, the scored column
    // reads 0, not "NA".
    const bool scored = settings.model != nullptr;
    measured.wrwIndexLine = indexLine(step.number, wrw, scored, settings);
    measured.rwrIndexLine = indexLine(step.number, rwr, scored, settings);
    // runMeasurements compares the status with this exact text to count the used records, so the
    // two must stay the same.
    measured.status = "used";
    return measured;
}

MeasurementFiles::MeasurementFiles(const std::string& directory) {
    // The order of these names fixes the positions 0 to 4 by which writeHeaders and write address
    // the files, and by which commit finds the path for an error.
    for (const char* name :
         {kUsedFileName, kWrwFileName, kRwrFileName, kWrwIndexFileName, kRwrIndexFileName}) {
        m_paths.push_back(files::join(directory, name));
    }
}

WriteResult MeasurementFiles::open() {
    m_files.clear();
    for (const std::string& path : m_paths) {
        auto file = std::make_unique<StreamingAtomicFile>(path);
        WriteResult opened = file->open();
        if (!opened) {
            // Dropping the files opened so far means that a failed open leaves none to write to or
            // commit.
            m_files.clear();
            opened.error = path + ": " + opened.error;
            return opened;
        }
        m_files.push_back(std::move(file));
    }
    return {true, {}};
}

void MeasurementFiles::writeHeaders(const std::vector<Formula>& formulas) {
    // The five files are present only between a successful open and the next commit. Outside that
    // span this method and write do nothing and report nothing.
    if (m_files.size() != 5) {
        return;
    }
    m_files[0]->stream() << "record\tpath\tstatus" << kLineEnd;
    m_files[1]->stream() << complexHeader(formulas, true);
    m_files[2]->stream() << complexHeader(formulas, false);
    for (std::size_t index : {3u, 4u}) {
        m_files[index]->stream() << "record\tcomplexes\tscored\twork_effect_index" << kLineEnd;
    }
}

void MeasurementFiles::write(std::int16_t number, const std::string& path,
                             const RecordMeasurements& measured) {
    if (m_files.size() != 5) {
        return;
    }
    m_files[0]->stream() << number << '\t' << cellOf(path) << '\t' << measured.status << kLineEnd;
    m_files[1]->stream() << measured.wrwLines;
    m_files[2]->stream() << measured.rwrLines;
    m_files[3]->stream() << measured.wrwIndexLine;
    m_files[4]->stream() << measured.rwrIndexLine;
}

WriteResult MeasurementFiles::commit() {
    WriteResult first{true, {}};
    // The loop continues after a failure, so one bad file does not keep the others from being put
    // in place. If the second and fourth fail, the second's error is returned.
    for (std::size_t index = 0; index < m_files.size(); ++index) {
        WriteResult committed = m_files[index]->commit();
        if (!committed && first) {
            first = committed;
            first.error = m_paths[index] + ": " + committed.error;
        }
    }
    m_files.clear();
    return first;
}

MeasurementRunResult runMeasurements(const std::vector<EvaluationStep>& steps,
                                     const MeasurementSettings& settings, MeasurementFiles& files,
                                     unsigned jobs, const MeasurementProgress& progress) {
    MeasurementRunResult result;
    const std::function<RecordMeasurements(std::size_t)> work = [&](std::size_t index) {
        // Lines already built for the record are lost with the exception, so no partial result is
        // written. The record still gets its line in used.dat, with the exception's text as
        // status.
        try {
            return measureRecord(steps[index], settings);
        } catch (const std::exception& exception) {
            // One record that breaks the measures must not end the run.
            RecordMeasurements failed;
            failed.status = std::string("measurement failed: ") + exception.what();
            return failed;
        }
    };
    // The counts in result are changed without a lock, which relies on deliveries coming one at a
    // time, in list order, on the calling thread.
    const std::function<void(std::size_t, RecordMeasurements&)> deliver = [&](std::size_t index,
                                                                              RecordMeasurements& measured) {
        files.write(steps[index].number, steps[index].path, measured);
        ++result.records;
        result.used += measured.status == "used" ? 1 : 0;
        // The record is already written and counted when the progress is asked. Stopping at the
        // third of ten records therefore leaves records at 3. Without a progress function the run
        // cannot be stopped here.
        if (progress && !progress(index + 1, steps.size(), steps[index])) {
            throw RunStopped{};
        }
    };
    try {
        batch::runOrdered<RecordMeasurements>(steps.size(), jobs, work, deliver);
    } catch (const RunStopped&) {
        // A stop is a normal outcome, not an error: the files stay open with what was written, and
        // the caller can still commit them.
        result.cancelled = true;
    }
    return result;
}

}  // namespace vanto
