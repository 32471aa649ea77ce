// vanto abc FILE [--solar] [--exclude-blanks] [--exclude-cfs] [-o OUT.tsv]:
// the two curves of the ABC score
// (rest-day and work-day PEF against hours since waking) bin by bin.

#include <ostream>
#include <string>

#include "AnalysisInput.h"
#include "Cli.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/OtherMeasures.h"
#include "platform/AtomicFile.h"
#include "platform/Text.h"

namespace vanto::cli {

namespace {

// Makes the text for both the screen and the -o file. The lines differ in length: a bin that is
// not used ends after "no" in the ninth column, a used bin without a valid test ends after the
// difference in the tenth, and only a tested bin fills all fourteen.
std::string curvesTable(const AbcScore& abc) {
    std::string text =
        "from\tto\trest_days\trest_readings\trest_mean\twork_days\twork_readings\twork_mean\t"
        "used\trest_minus_work\tt\tdf\tp\tsignificant\n";
    for (const AbcBin& bin : abc.bins) {
        // Bins are two hours wide and only the start is stored, so a startHour of 4 prints as "4h"
        // and "6h".
        text += std::to_string(bin.startHour) + "h\t" + std::to_string(bin.startHour + 2) + "h\t";
        // A side without readings has no mean to show; its cell stays empty but keeps its tab, so
        // the later columns do not shift.
        text += std::to_string(bin.rest.days) + '\t' + std::to_string(bin.rest.readings) + '\t' +
                (bin.rest.readings > 0 ? text::fixed(bin.rest.mean, 2) : "") + '\t';
        text += std::to_string(bin.work.days) + '\t' + std::to_string(bin.work.readings) + '\t' +
                (bin.work.readings > 0 ? text::fixed(bin.work.mean, 2) : "") + '\t';
        text += bin.used ? "yes" : "no";
        if (bin.used) {
            text += '\t' + text::fixed(bin.difference, 2);
            if (bin.test.valid) {
                text += '\t' + text::fixed(bin.test.t, 3) + '\t' + text::fixed(bin.test.degreesOfFreedom, 1) +
                        '\t' + text::fixed(bin.test.p, 4) + '\t' + (bin.significant ? "yes" : "no");
            }
        }
        text += '\n';
    }
    return text;
}

// Any type other than the three shifts falls to the default wording, so a new kind of shift needs
// a case here to get a name of its own.
const char* shiftWord(DayType shift) {
    switch (shift) {
        case DayType::Day:
            return "day shift";
        case DayType::Afternoon:
            return "afternoon shift";
        case DayType::Night:
            return "night shift";
        default:
            return "all work days";
    }
}

// Takes the options out first, then loads the record, marks the days to be used, computes the
// measures and prints them. The return value is the exit status: 1 for wrong usage, a record that
// could not be loaded or a table that could not be written.
int runAbc(Context& context) {
    Arguments arguments(context.args);
    const bool solar = arguments.flag("--solar");
    AnalysisOptions options;
    options.excludeBlankDays = arguments.flag("--exclude-blanks");
    options.excludeAllFactors = arguments.flag("--exclude-cfs");
    const std::optional<std::string> output = arguments.option("-o");
    // The count means something only after the known options and their values are gone. A misspelt
    // option, a repeated flag and a second file all end here.
    if (arguments.unknownOption() || arguments.positional().size() != 1) {
        context.err << "usage: vanto abc FILE [--solar] [--exclude-blanks] [--exclude-cfs] [-o OUT.tsv]\n";
        return 1;
    }
    const std::string& path = arguments.positional().front();
    const DecisionTable table = loadDecisionTable(context);
    std::unique_ptr<AnalysisInput> input = loadAnalysisInput(context, path, table, solar);
    if (!input) {
        return 1;
    }
    // The days "vanto analyse" with the same options would take.
    const std::vector<bool> taken =
        applyAnalysisExclusions({input->days.summaries, input->significance, input->factors}, options);
    // `taken` was made from the same day summaries as the table passed here. The two have to stay
    // in step, or the marks would stand for other days.
    const OtherMeasures measures =
        computeOtherMeasures(input->record, buildDaySummaryTable(input->days.summaries), taken);
    // Built once, so the screen and the file get the same text. The file holds the table alone,
    // without the "#" line above it and the scores below it.
    const std::string curves = curvesTable(measures.abc);
    context.out << "# hours since waking, rest days and all work days; a bin is used with readings on "
                << kAbcMinimumBinDays << " days or more on each side\n"
                << curves;
    context.out << "ABC score = " << abcScoreText(measures.abc) << '\n';
    context.out << "time points significant = " << measures.abc.significantBins << " of "
                << measures.abc.usedBins << " ("
                << (measures.abc.timePointsPositive ? "positive" : "negative") << ": "
                << timePointCriterionText() << ")\n";
    // An empty list prints nothing, so a record without scores by shift ends with the lines above.
    for (const AbcScore& shift : measures.abcByShift) {
        context.out << "ABC score, " << shiftWord(shift.shift) << " = " << abcScoreText(shift) << '\n';
    }
    // Done last, so when the file cannot be written the results are already on the screen and only
    // the exit status changes.
    if (output) {
        const WriteResult written = writeFileAtomically(*output, curves);
        if (!written.ok) {
            context.err << "vanto abc: cannot write " << *output << ": " << written.error << '\n';
            return 1;
        }
    }
    return 0;
}

// Constructing this object enters the command in the table, so nothing else has to name it. The
// values follow the order of Command's fields. The limits quoted in the usage text are plain
// words: a change of kAbcMinimumBinDays shows in the "#" line by itself but has to be made here by
// hand.
const Registration registration{{
    "abc",
    "print the rest and work curves of the ABC score bin by bin",
    "usage: vanto abc FILE [--solar] [--exclude-blanks] [--exclude-cfs] [-o OUT.tsv]\n"
    "\n"
    "Times every PEF reading of the record's rest days and work days from the\n"
    "latest wake-up marker before it, in two-hour bins since waking, as the\n"
    "synchronized time-of-day graph does, and prints per bin: its limits, the\n"
    "number of days and readings and the mean PEF of rest days and of work\n"
    "days, whether the bin is used (readings on 3 days or more on each side), and\n"
    "for used bins rest minus work and Welch's t-test of the per-day bin means\n"
    "(t, degrees of freedom, two-sided p, significant at p < 0.05 with rest\n"
    "above work). Then the ABC score: the mean of rest minus work over the used\n"
    "bins in l/min/h, positive from 15; n/a with fewer than 7 work days or 3 rest\n"
    "days. Then the time-point criterion and, when the record has more than one\n"
    "kind of shift, the score of each. Days are interpreted days, or calendar\n"
    "days with --solar. The days are those 'vanto analyse' takes: the days of the\n"
    "record's confounding factors marked for exclusion (its .CFF file) are left\n"
    "out, with --exclude-cfs those of every factor, with --exclude-blanks Blank days.\n"
    "-o writes the table (tab-separated) to OUT.tsv too.\n",
    runAbc,
}};

}  // namespace

}  // namespace vanto::cli
