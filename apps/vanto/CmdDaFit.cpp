// vanto da-fit FILE...: fits the discriminant file from records whose
// complexes carry known groups in their .SDF files.

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "AnalysisInput.h"
#include "Cli.h"
#include "RecordInput.h"
#include "analysis/ComplexScoring.h"
#include "analysis/DiscriminantFit.h"
#include "analysis/SignificanceFile.h"
#include "formula/MeasurementFormulas.h"
#include "platform/Files.h"

namespace vanto::cli {

namespace {

// Builds a discriminant file from scored complexes in three stages. runDaFit sorts the measurement
// formulas into a WRW and an RWR set, gathers one labelled measure vector for each usable complex
// of the records, then fits the two kinds separately and joins them in one model. printFit shows
// how each fit classifies the complexes it was made from. The model and the fit options share one
// group count, and complexes outside it are left out. A record that fails to load ends the run,
// and the output file is written only after both fits succeed and the formatted model reads back.
void printFit(std::ostream& out, const char* kind, const DiscriminantFit& fit) {
    out << kind << " complexes per group:";
    for (int count : fit.counts) {
        out << ' ' << count;
    }
    out << "\n" << kind << " classified (rows true group, columns fitted group):\n";
    int right = 0;
    int total = 0;
    for (std::size_t g = 0; g < fit.confusion.size(); ++g) {
        out << "  " << g + 1 << ':';
        for (std::size_t h = 0; h < fit.confusion[g].size(); ++h) {
            out << '\t' << fit.confusion[g][h];
            total += fit.confusion[g][h];
            // Only the diagonal counts as agreement, because both indexes run over the same group
            // numbers. Rows 8 2 and 1 9 give right = 8 + 9 = 17 and total = 20, printed as
            // "agreement 17 of 20".
            right += g == h ? fit.confusion[g][h] : 0;
        }
        out << '\n';
    }
    out << kind << " agreement " << right << " of " << total << '\n';
}

// Each failure prints its reason and returns 1 at once. The options are checked before the
// formulas, the formulas before the records and the records before the fits, so a simple mistake
// shows up before the long work starts.
int runDaFit(Context& context) {
    Arguments arguments(context.args);
    // unknownOption() is given no list of the known options, so it has to come after the option()
    // and flag() calls here. A new option must be taken in this block as well, or it would be
    // refused as unknown.
    const auto output = arguments.option("-o");
    const auto formulasPath = arguments.option("--formulas");
    const auto rangesPath = arguments.option("--ranges");
    const auto groupsText = arguments.option("--groups");
    const auto ridgeText = arguments.option("--ridge");
    const bool observedPriors = arguments.flag("--observed-priors");
    const bool solar = arguments.flag("--solar");
    const char* usage =
        "usage: vanto da-fit FILE... -o OUT.vda [--formulas dac.vda] [--groups N] [--ranges range.dta]\n"
        "                    [--ridge X] [--observed-priors] [--solar]\n";
    if (arguments.unknownOption() || arguments.positional().empty() || !output) {
        context.err << usage;
        return 1;
    }
    DiscriminantFitOptions options;
    // The flag is the reverse of the field: equal priors hold unless --observed-priors is given.
    options.equalPriors = !observedPriors;
    if (groupsText) {
        const auto groups = parseWhole(*groupsText);
        // Text that is no whole number and numbers out of range end in the same message. The limit
        // is tested through kMaximumGroups but written out in the message, so a change of one
        // needs a change of the other.
        if (!groups || *groups < 1 || *groups > kMaximumGroups) {
            context.err << "vanto da-fit: --groups takes 1 to 4\n";
            return 1;
        }
        // The range test above has bounded the value, so the cast to int loses nothing.
        options.groups = static_cast<int>(*groups);
    }
    if (ridgeText) {
        const auto ridge = parseNumber(*ridgeText);
        // Zero is accepted and switches nothing else off; only a negative number or text that is
        // no number is refused. Without the option the default of DiscriminantFitOptions stays in
        // force.
        if (!ridge || *ridge < 0) {
            context.err << "vanto da-fit: --ridge takes a number from 0\n";
            return 1;
        }
        options.ridge = *ridge;
    }
    const std::string formulaFile = formulasPath ? *formulasPath : context.configurationFile("dac.vda");
    const MeasurementFormulasLoad formulas = loadMeasurementFormulas(formulaFile);
    if (!formulas.ok) {
        // The failed load gives only a line number, so the file is read a second time to choose
        // the message: if it can be read, the bad line is named, otherwise the read error is
        // shown. When findExisting has no match, the name as given is tried.
        const files::ReadResult read =
            files::readRegularFile(files::findExisting(formulaFile).value_or(formulaFile));
        context.err << "vanto da-fit: the measurement formulas of " << formulaFile << " do not load\n"
                    << (read ? formulaFile + ": line " + std::to_string(formulas.badLine) + " is no formula"
                             : read.error)
                    << '\n';
        return 1;
    }
    DiscriminantModel model;
    // The model must carry the group count the functions are fitted with, so both take it from
    // options.
    model.groupCount = options.groups;
    // Kind 0 goes to the WRW set and any other kind to the RWR set. File order is kept within each
    // set, and the same sets later yield the measures and are written with the model, so they must
    // not be reordered in between.
    for (const Formula& formula : formulas.formulas) {
        (formula.kind == 0 ? model.wrwFormulas : model.rwrFormulas).push_back(formula);
    }
    // A file cut short loses the formulas of one kind, an empty one all: no
    // fit can be made of that.
    if (model.wrwFormulas.empty() || model.rwrFormulas.empty()) {
        context.err << "vanto da-fit: " << formulaFile << ": "
                    << (formulas.formulas.empty()
                            ? std::string("no formulas")
                            : std::string("no ") + (model.wrwFormulas.empty() ? "WRW" : "RWR") + " formulas")
                    << '\n';
        return 1;
    }
    // Hand-scored regions carry per cent scores; their groups come from range.dta.
    std::optional<ScoreGroups> ranges;
    // Left unset, ranges means that the scores already are group numbers. The file is loaded once
    // here and used for the complexes of all records.
    if (rangesPath) {
        ScoreGroupsLoad load = loadScoreGroups(*rangesPath);
        if (!load.ok) {
            context.err << "vanto da-fit: " << *rangesPath << " does not load\n";
            return 1;
        }
        ranges = std::move(load.groups);
    }

    // Loaded once, so that the days of all records are divided by the same table.
    const DecisionTable table = loadDecisionTable(context);
    std::array<std::vector<LabelledMeasures>, 2> labelled;  // WRW, RWR
    int records = 0;
    int skipped = 0;
    for (const std::string& path : arguments.positional()) {
        // The order of the two tests matters: input may be null, and its record may be looked at
        // only after that is ruled out. One bad file ends the run, so a fit is never made from
        // part of the files named.
        std::unique_ptr<AnalysisInput> input = loadAnalysisInput(context, path, table, solar);
        if (!input || !requirePefReadings(context, path, input->record)) {
            return 1;
        }
        SignificanceList scored;
        const SignificanceLoad load = loadSignificanceFile(input->record, SignificanceFileKind::Significance,
                                                           scored, DisplayRows::Skip);
        if (load != SignificanceLoad::Loaded) {
            // A file there that cannot be read (a pipe, no permission) is said as such, not as absent.
            const auto present =
                files::findExisting(significanceFilePath(input->record, SignificanceFileKind::Significance));
            const files::ReadResult read = present ? files::readRegularFile(*present) : files::ReadResult{};
            if (present && !read) {
                context.err << read.error << '\n';
            } else {
                context.err << path << ": "
                            << (load == SignificanceLoad::Missing ? "no .SDF file"
                                                                  : kSignificanceFileDamagedMessage)
                            << '\n';
            }
            return 1;
        }
        ++records;
        const auto days = static_cast<long>(input->days.summaries.size());
        // endDay is one past the last day, so it may equal the number of days. In a record of 30
        // days a complex with endDay 30 still fits, and one with endDay 31 is counted here. The
        // day count was cast to a signed type to keep this comparison signed.
        const long beyond =
            std::count_if(scored.begin(), scored.end(),
                          [days](const SignificanceElement& element) { return element.endDay > days; });
        if (beyond > 0) {
            // They are left out below as complexes without values.
            context.err << significanceFilePath(input->record, SignificanceFileKind::Significance) << ": "
                        << beyond << " complexes beyond the record's " << days
                        << " days (a file of another record?)\n";
        }
        // Worked out once per record, since all its complexes draw on the same day values.
        const std::vector<DayValues> values = dayValuesOf(input->days.summaries);
        for (const SignificanceElement& element : scored) {
            // Elements that are no complexes are passed over without adding to skipped, so the
            // number printed at the end speaks of complexes only.
            if (!isComplex(element)) {
                continue;
            }
            const int group = ranges ? ranges->groupOf(element.score) : element.score;
            // With --groups 3 a score of 0 or 4 is left out and 1 to 3 are kept. The test also
            // covers whatever groupOf returns outside that range, so the fit gets no label it has
            // no group for.
            if (group < 1 || group > options.groups) {
                ++skipped;
                continue;
            }
            const bool wrw = element.elementType == kWorkRestWork;
            // The formulas must be those of the complex's own kind, because the vectors of one
            // kind are fitted together and need the same measures in the same places.
            MeasureVector measures =
                complexMeasures(element, wrw ? model.wrwFormulas : model.rwrFormulas, values);
            // One measure without a value drops the whole complex; a shorter vector would not line
            // up with the others.
            if (!measures.ok()) {
                ++skipped;
                continue;
            }
            // Index 0 is WRW and 1 is RWR, as in the fits below. The values are moved out, so
            // measures must not be used after this.
            labelled[wrw ? 0 : 1].push_back({group, std::move(measures.values)});
        }
    }
    // Printed before the fits, so that the counts are there to explain a fit that fails for want
    // of complexes.
    context.out << records << " records, " << labelled[0].size() << " WRW and " << labelled[1].size()
                << " RWR complexes, " << skipped << " left out (no group or a measure without value)\n";
    const DiscriminantFit wrw = fitDiscriminantFunctions(labelled[0], options);
    const DiscriminantFit rwr = fitDiscriminantFunctions(labelled[1], options);
    // Both fits have run by now, but one message is printed: if both failed, it is the WRW error,
    // and the RWR error shows only when WRW is in order.
    if (!wrw.ok || !rwr.ok) {
        context.err << "vanto da-fit: " << (wrw.ok ? "RWR: " + rwr.error : "WRW: " + wrw.error) << '\n';
        return 1;
    }
    printFit(context.out, "WRW", wrw);
    printFit(context.out, "RWR", rwr);
    // The functions enter the model only after both fits have passed, so a half-filled model is
    // never formatted.
    model.wrwGroups = wrw.functions;
    model.rwrGroups = rwr.functions;
    // What is written must read back as a valid file.
    const std::string text = formatDiscriminantModel(model);
    if (!readDiscriminantModel(text).ok) {
        context.err << "vanto da-fit: the fitted model does not make a valid discriminant file\n";
        return 1;
    }
    // The tables are already printed at this point, so a failed write still leaves the user the
    // result of the fit, with exit status 1.
    const WriteResult written = writeFileAtomically(*output, text);
    if (!written.ok) {
        context.err << "vanto da-fit: cannot write " << *output << ": " << written.error << '\n';
        return 1;
    }
    context.out << "wrote " << *output << '\n';
    return 0;
}

// The first lines of this help repeat the usage text inside runDaFit, so a new option has to be
// added in both places.
const Registration registration{{
    "da-fit",
    "fit a discriminant-analysis file from records with scored complexes",
    "usage: vanto da-fit FILE... -o OUT.vda [--formulas dac.vda] [--groups N] [--ranges range.dta]\n"
    "                    [--ridge X] [--observed-priors] [--solar]\n"
    "\n"
    "Each FILE is a record whose .SDF file beside it scores its work-rest-work (type 0)\n"
    "and rest-work-rest (type 2) complexes with their group 1..N (N = --groups, 4:\n"
    "1 no, 2 possible, 3 probable, 4 definite work effect), as 'vanto simulate' writes\n"
    "them or as a physician scored them by hand; with --ranges the scores (for example\n"
    "per cent significance) are first turned into groups by the score groups of that\n"
    "range.dta file. The record is divided into interpreted days (calendar days with\n"
    "--solar) as the analysis does, so the .SDF day ranges must come from the same days.\n"
    "\n"
    "The measures are the formulas of the measurement file (--formulas, else dac.vda\n"
    "of the installation directory): kind 0 for WRW complexes, other kinds for RWR.\n"
    "For each kind the discriminant functions are fitted by linear discriminant\n"
    "analysis with the pooled within-group covariance (shrunk towards its diagonal by\n"
    "--ridge, 0.001) and equal priors (--observed-priors: each group's share):\n"
    "coefficients S^-1 m(g), constant -m(g)' S^-1 m(g) / 2 + ln prior(g). Complexes\n"
    "without a group or with a measure that has no value are left out. Prints the\n"
    "counts and how the fitted functions classify the complexes they were fitted on,\n"
    "and writes OUT.vda in the discriminant file layout.\n",
    runDaFit,
}};

}  // namespace

}  // namespace vanto::cli
