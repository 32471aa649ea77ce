#pragma once
// What the conversion commands of a record window do (incremental hours,
// the max/min/mean exports, the spreadsheet export, the Mini-Wright
// correction), apart from the window: the window hands in its record, its
// day summaries and which days they are, and a prompter for the questions.

#include <string>
#include <vector>

#include "conversions/IncrementalHour.h"
#include "platform/Prompter.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

// The days a record window shows.
enum class WindowDays { Interpreted, Solar, Other };

struct ConversionWindow {
    PefRecord& record;
    const DaySummaryList& summaries;
    WindowDays days = WindowDays::Other;
    // The marked splice stretches, in marking order (solar days only).
    std::vector<SpliceRegion> spliceRegions;
};

// A write that failed is said as a save is: "Unable to save " + the path
// (caption "Save"); a conversion that writes nothing is not a success.
void reportConversionWrite(const ConversionWrite& written, Prompter& prompter);

// Command 500: the record's .IH file beside it; in the solar-day view with
// marked stretches the spliced .IH and .IA files instead.
ConversionWrite runIncrementalHourCommand(const ConversionWindow& window);

// Commands 502 (solar days, ".MS") and 503 (interpreted days, ".MI"): the
// max/min/mean rest/work file of the window's days. Nothing (no paths) when
// the window does not show those days.
ConversionWrite runMaxMinMeanCommand(int command, const ConversionWindow& window);

// Command 501: the record's events to "NAME.CSV" and the window's days to
// "NAME-days.CSV" beside the record ("NAME-corrected..." for a .VD1 record).
struct CsvExportPaths {
    std::string events;
    std::string days;
};
CsvExportPaths csvExportPathsOf(const std::string& recordPath);
ConversionWrite runCsvExportCommand(const ConversionWindow& window);

// Command 312, splicing mode. Switching on asks "Switching to splicing mode,
// Ok to proceed ?" and is true on Yes. Switching off with marked stretches
// asks "Save spliced regions ?"; on Yes the save dialog (preset to the
// record's name with ".IH") picks the path the files are written from:
// the spliced .IH and .IA files in the solar-day view, the record's
// incremental hours otherwise. The record's own path is not changed.
inline constexpr const char* kStartSplicingQuestion = "Switching to splicing mode, Ok to proceed ?";
inline constexpr const char* kStartSplicingCaption = "Splice";
inline constexpr const char* kFinishSplicingQuestion = "Save spliced regions ?";
inline constexpr const char* kFinishSplicingCaption = "Finish splicing";
bool askStartSplicing(Prompter& prompter);
ConversionWrite finishSplicing(const ConversionWindow& window, Prompter& prompter);

// Command 504: refuses a corrected record, asks where the correction goes,
// corrects in memory or into the record's .VD1 file. After CorrectedInMemory
// the window rebuilds what it derives from the record.
enum class AdjustedPefOutcome { AlreadyCorrected, Cancelled, CorrectedInMemory, WrittenToFile, Failed };
AdjustedPefOutcome runAdjustedPefCommand(PefRecord& record, Prompter& prompter);

}  // namespace vanto
