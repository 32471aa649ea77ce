// vanto analyse FILE...: the discriminant analysis of a record as the
// analysis command runs it, with the data-quality figures of the report.

#include <ostream>
#include <string>

#include "AnalysisInput.h"
#include "Cli.h"
#include "NetInput.h"
#include "RecordInput.h"
#include "analysis/DataQuality.h"
#include "analysis/DiscriminantAnalysis.h"
#include "analysis/FactorFile.h"
#include "analysis/OtherMeasures.h"
#include "analysis/SignificanceFile.h"
#include "evaluation/NetAnalysis.h"
#include "platform/Text.h"

namespace vanto::cli {

namespace {

// The heading is printed even when the list is empty, so each list keeps its place in the output.
void printList(std::ostream& out, const char* heading, const std::vector<std::string>& entries) {
    out << heading << '\n';
    for (const std::string& entry : entries) {
        out << '\t' << entry << '\n';
    }
}

// Prints the figures in a fixed order, with no line left out for a record that lacks some of them,
// apart from the entries of the lists themselves.
void printQuality(std::ostream& out, const DataQuality& quality) {
    out << "upper 99% limit = " << text::fixed(quality.limits.upper, 2) << '\n';
    out << "lower 99% limit = " << text::fixed(quality.limits.lower, 2) << '\n';
    printList(out, "days with < 5 PEFs", quality.lists.fewReadingDays);
    printList(out, "work PEFs > 99% CI*", quality.lists.workOutliers);
    printList(out, "rest PEFs > 99% CI*", quality.lists.restOutliers);
    out << "10s digit";
    // The digits form a heading row for the frequencies below, joined by tabs, so tensDigits has
    // to hold its entries in the order 0 to 9 for the columns to match.
    for (int digit = 0; digit < 10; ++digit) {
        out << '\t' << digit;
    }
    out << "\n% Freq.";
    for (int frequency : quality.tensDigits) {
        out << '\t' << frequency;
    }
    out << '\n';
    // The headings count from 0, so 4, 5 and 6 are the sections E, F and G of the usage text.
    out << kQualitySectionHeadings[4] << '\n';
    for (const std::string& line : readingsPerDayLines(quality.readings)) {
        out << line << '\n';
    }
    out << kQualitySectionHeadings[5] << '\n';
    for (const std::string& line : recordLengthLines(quality.length)) {
        out << line << '\n';
    }
    out << kQualitySectionHeadings[6] << '\n';
    for (const std::string& line : overallQualityLines(quality.score.percent)) {
        out << line << '\n';
    }
}

std::string complexLine(const SignificanceElement& element) {
    SignificanceList one{element};
    std::string line = formatSignificanceElements(one);
    // Relies on the formatter ending the line with exactly these two characters. The size is
    // unsigned, so a text shorter than two would wrap round to a huge length.
    line.resize(line.size() - 2);  // the CR LF
    for (const GroupScore& pair : element.groupDetail) {
        line += '\t' + std::to_string(pair.group) + ' ' + text::fixed(pair.value, 4);
    }
    return line;
}

// What either method leaves for the lines printed.
struct Outcome {
    // The two analyses return different types; copying the shared figures here lets the printing
    // go on without asking which one ran.
    WorkRestPeriods periods;
    int complexes = 0;
    double workEffectIndex = 0;
    int unscored = 0;  // complexes the net could not score
    // Handed to computeOtherMeasures(), so that the other measures rest on the same days as the
    // index.
    std::vector<bool> daysInAnalysis;
};

// Checks the command line and loads the method and both tables once, before the first record. From
// then on a failure only sets the status and the loop goes on: with three files of which the
// second cannot be loaded, the first and third are still printed and the exit status is 1.
int runAnalyse(Context& context) {
    Arguments arguments(context.args);
    const bool solar = arguments.flag("--solar");
    AnalysisOptions options;
    options.excludeBlankDays = arguments.flag("--exclude-blanks");
    options.excludeAllFactors = arguments.flag("--exclude-cfs");
    const bool writeSdf = arguments.flag("--sdf");
    const bool brief = arguments.flag("--brief");
    const std::optional<std::string> modelPath = arguments.option("--model");
    const std::optional<std::string> method = arguments.option("--method");
    const std::optional<std::string> configPath = arguments.option("--config");
    // Has to follow all the flag() and option() calls above, since a name not yet taken out would
    // be reported as unknown.
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto analyse: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().empty()) {
        context.err
            << "usage: vanto analyse FILE... [--solar] [--exclude-blanks] [--exclude-cfs] [--sdf] [--brief] "
               "[--model FILE] [--method discriminant|net] [--config FILE.stm]\n";
        return 1;
    }
    // Without --method the discriminant analysis runs. The value is compared exactly, so "Net" is
    // refused.
    const bool byNet = method && *method == "net";
    if (method && !byNet && *method != "discriminant") {
        context.err << "vanto analyse: --method takes discriminant or net\n";
        return 1;
    }
    // Refuses the whole run before any record is loaded, so no file is left half done.
    if (writeSdf && solar) {
        // A significance file addresses interpreted days; solar-day ranges would land on the wrong days.
        context.err << "vanto analyse: --sdf saves the analysis of interpreted days only\n";
        return 1;
    }
    // The loop dereferences the configuration only with byNet and the model only without it, so
    // the members for the method chosen here must be filled.
    const std::optional<AnalysisMethod> loaded = loadAnalysisMethod(context, byNet, modelPath, configPath);
    if (!loaded) {
        return 1;
    }
    const DecisionTable table = loadDecisionTable(context);
    const RangeTable ranges = loadRangeTable(context);
    int status = 0;
    for (const std::string& path : arguments.positional()) {
        std::unique_ptr<AnalysisInput> input = loadAnalysisInput(context, path, table, solar);
        // The order matters: requirePefReadings() gets the record out of `input`, which must not
        // be null by then.
        if (!input || !requirePefReadings(context, path, input->record)) {
            status = 1;
            continue;
        }
        // Made anew for each file, so no figure of one record can carry over to the next.
        Outcome result;
        if (byNet) {
            // Blank days are always left out on this path: --exclude-blanks holds anyway.
            const NetAnalysisSettings settings{loaded->runtime.get(), installedNetFiles(context),
                                               &ranges.groups, ranges.count, options.excludeAllFactors};
            NetAnalysisResult net =
                runNetAnalysis({input->days.summaries, input->significance, input->factors},
                               *loaded->configuration, settings);
            // Filled by position, in the order of Outcome's fields. Two of them, complexes and
            // unscored, are plain int, so a swap would still compile. The periods and the day
            // marks are moved out, and `net` is not used afterwards.
            result = {std::move(net.periods), net.complexes, net.workEffectIndex, net.unscored,
                      std::move(net.daysInAnalysis)};
        } else {
            // "r1" writes to the diagnostic console: standard error here.
            DiscriminantAnalysisResult discriminant =
                runDiscriminantAnalysis({input->days.summaries, input->significance, input->factors},
                                        *loaded->model, options, ranges.groups, ranges.count, &context.err);
            // The 0 is the unscored count, which this method does not report, so the line about
            // unscored complexes stays away.
            result = {std::move(discriminant.periods), discriminant.complexes, discriminant.workEffectIndex,
                      0, std::move(discriminant.daysInAnalysis)};
        }
        if (brief) {
            // The index is printed here even for a record without complexes; the 0 in the third
            // column is what tells that case apart.
            context.out << path << '\t' << formatWorkEffectIndex(result.workEffectIndex) << '\t'
                        << result.complexes << '\n';
            continue;
        }
        // The path is printed only when there are several files to tell apart; a single record's
        // output begins with its results.
        if (arguments.positional().size() > 1) {
            context.out << "== " << path << '\n';
        }
        // The result holds only totals, so the line for each complex comes from the list that was
        // handed to the analysis, and this loop has to run after it. The list can hold other
        // elements too, such as the factor elements removed before saving, hence the test.
        for (const SignificanceElement& element : input->significance) {
            if (isComplex(element)) {
                context.out << complexLine(element) << '\n';
            }
        }
        // Without complexes there is nothing to average, and a printed number could be mistaken
        // for a real index.
        if (result.complexes == 0) {
            context.out << kNoComplexesIndexText << '\n';
        } else {
            context.out << "work effect index = " << formatWorkEffectIndex(result.workEffectIndex) << '\n';
        }
        if (result.unscored > 0) {
            context.out << unscoredComplexesText(result.unscored) << '\n';
        }
        // One table serves both the quality figures and the other measures. The first also takes
        // the periods and the second the day marks of the result, so both have to wait for the
        // analysis.
        const DaySummaryTable dayTable = buildDaySummaryTable(input->days.summaries);
        const DataQuality quality = assessDataQuality(input->record, dayTable, result.periods);
        printQuality(context.out, quality);
        for (const std::string& line :
             otherMeasuresLines(computeOtherMeasures(input->record, dayTable, result.daysInAnalysis))) {
            context.out << line << '\n';
        }
        if (writeSdf) {
            // As "&Save" does: the factors go to their own file, never into the significance file.
            const FactorSaveResult factors = saveFactorFile(input->record, input->factors);
            // Tested apart from `ok`: this is a notice and leaves the exit status as it is.
            if (!factors.keptDamaged.empty()) {
                context.err << factorFilePath(input->record) << ": the damaged file was kept as "
                            << factors.keptDamaged << '\n';
            }
            // A failed factor file does not stop the significance file from being written; each
            // failure gets its own message and either one makes the status 1.
            if (!factors.ok) {
                context.err << "vanto analyse: cannot write " << factorFilePath(input->record) << ": "
                            << factors.error << '\n';
                status = 1;
            }
            // Changes the list in place, so it has to come before the save. The input belongs to
            // this pass of the loop, and the list is not read again afterwards.
            removeFactorElements(input->significance, input->factors);
            const SignificanceSaveResult saved = saveSignificanceFile(input->record, input->significance);
            // Only Failed is treated as an error; any other status passes without a message.
            if (saved.status == SignificanceSave::Failed) {
                context.err << "vanto analyse: cannot write " << saved.path << ": " << saved.error << '\n';
                status = 1;
            }
        }
    }
    // Still 0 only if every file was loaded, had the readings it needs and, where saving was
    // reached, was saved.
    return status;
}

// Entered in the command table when this object is constructed. The options are listed twice, here
// and in the short usage line of runAnalyse(), and both have to change when an option is added.
const Registration registration{{
    "analyse",
    "score a record's work-rest complexes and print its work effect index",
    "usage: vanto analyse FILE... [--solar] [--exclude-blanks] [--exclude-cfs] [--sdf] [--brief]\n"
    "                     [--model FILE] [--method discriminant|net] [--config FILE.stm]\n"
    "\n"
    "Runs the discriminant analysis as \"&Analysis Report\" does: divides the record\n"
    "into interpreted days (calendar days with --solar), applies the record's\n"
    "confounding factors (its .CFF file; --exclude-cfs leaves out the days of every\n"
    "factor, as option 412), cuts the days into work and rest periods (--exclude-blanks\n"
    "leaves Blank days out, as option 411), builds the work-rest-work and\n"
    "rest-work-rest complexes and scores each with the discriminant file (da1.vda of\n"
    "the installation directory, or --model FILE).\n"
    "\n"
    "Prints one line per complex as the .SDF file holds it (start day, end day, the\n"
    "three period lengths, type 0 WRW or 2 RWR, score = group 1 no, 2 possible,\n"
    "3 probable, 4 definite work effect), then a tab and the four (group from 0,\n"
    "discriminant value) pairs by decreasing value; then \"work effect index = X.XX\"\n"
    "(above 2.5 suggests a work effect), or \"no work-rest complexes: no index\" for\n"
    "a record without complexes; then the data-quality figures of the report:\n"
    "the 99% limits, the three quality-control lists, the tens-digit frequencies and\n"
    "the lines of sections E, F and G (G: the data-quality score, its rule in\n"
    "docs/DataQualityScore.md); then the other measures of the report's \"Other\n"
    "measures\" page: \"ABC score = X.X l/min/h\" (area between the rest and work\n"
    "curves of PEF against hours since waking, per hour; 15 or more is positive) or\n"
    "\"ABC score = n/a (REASON)\", \"time points significant = K of N\" (bins where rest\n"
    "PEF is above work PEF by Welch's t-test at p < 0.05), \"work-rest difference =\n"
    "X l/min (Y.Y % predicted)\", \"slope = X.XX l/min/day\" and \"readings ending in\n"
    "0 = X %\". 'vanto abc' prints the ABC curves bin by bin. The other measures\n"
    "take the days the index was made of: the days of excluded factors and\n"
    "(with --exclude-blanks) Blank days are left out of them too; the rounding\n"
    "share counts every reading.\n"
    "\n"
    "--method net scores the complexes by neural net instead, as \"&Analysis Report\"\n"
    "does with \"Discriminant\" (420) unchecked: Blank days are always left out\n"
    "(--exclude-blanks or not), the confounding factors are not applied unless\n"
    "--exclude-cfs leaves out the days of every factor as above, each complex's inputs\n"
    "are its day measures less its baseline as the neural input configuration chooses\n"
    "them (--config, else NNFileName + rwr.stm of the installation directory,\n"
    "NNFileName from the settings, nn1 by default), and the net NNFileName + rwr.def\n"
    "or wrw.def scores it through libnshell2.so; the score is the net's answer rounded\n"
    "to the nearest. The lines are those above (the group pairs are zero); a complex\n"
    "the net cannot score is left unscored (-1) and out of the index, and a line\n"
    "after the index says how many.\n"
    "\n"
    "--sdf also writes the .SDF file beside the record as \"&Save\" would (and the\n"
    "factors to the .CFF file); not with --solar, as the file addresses interpreted\n"
    "days. --brief prints only FILE, the index and the number of complexes, one line\n"
    "per file.\n",
    runAnalyse,
}};

}  // namespace

}  // namespace vanto::cli
