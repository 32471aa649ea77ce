// vanto measure LIST.VEV: the measurement run of the evaluation menu without
// its questions: every listed record with an interpreted-day file below the
// installation directory measured by the formulas of dac.vda, the five
// result files written into a directory.

#include <unistd.h>

#include <iostream>

#include "AnalysisInput.h"
#include "Cli.h"
#include "analysis/DiscriminantModel.h"
#include "batch/OrderedRunner.h"
#include "evaluation/EvaluationList.h"
#include "evaluation/MeasurementRun.h"
#include "formula/MeasurementFormulas.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "records/TaggedList.h"

namespace vanto::cli {

namespace {

// Printed alone after a bad command line and put in front of the help text at registration, so
// both show the same synopsis.
constexpr const char* kUsage =
    "usage: vanto measure LIST.VEV [--installed DIR] [-o DIR] [-j N] [--model FILE]\n";

// Everything that can be refused early is settled before the long run: options, list, formulas,
// score groups, and output directory and files. Then the listed numbers are matched to records,
// the headers written, the records measured and the files committed. Each failure returns 1 after
// a message on context.err.
int runMeasure(Context& context) {
    Arguments arguments(context.args);
    const std::optional<std::string> output = arguments.option("-o");
    const std::optional<std::string> jobsText = arguments.option("-j");
    const std::optional<std::string> modelPath = arguments.option("--model");
    if (arguments.unknownOption() || arguments.positional().size() != 1) {
        context.err << kUsage;
        return 1;
    }
    unsigned jobs = 1;
    if (jobsText) {
        const std::optional<long> parsed = parseWhole(*jobsText);
        // The range is tested before the conversion, so the cast from long to unsigned cannot
        // change the value. For example, -j 8 gives 8 jobs, -j 0 takes the number from
        // availableCores(), and -j -1 or -j 1025 ends with the usage line.
        if (!parsed || *parsed < 0 || *parsed > 1024) {
            context.err << kUsage;
            return 1;
        }
        jobs = *parsed == 0 ? batch::availableCores() : static_cast<unsigned>(*parsed);
    }
    const std::string listPath = arguments.positional().front();
    const EvaluationListRead list = loadEvaluationFile(listPath);
    // The two failures are told apart because a corrupted list can also name the line at which
    // reading stopped making sense, whereas a list that did not open has no such line.
    if (list.status == EvaluationLoad::CannotOpen) {
        context.err << "vanto measure: " << kEvaluationOpenFailedMessage << ' ' << listPath << '\n';
        return 1;
    }
    if (list.status == EvaluationLoad::Corrupted) {
        context.err << "vanto measure: " << kEvaluationCorruptedMessage << " (" << listPath << " line "
                    << list.badLine << ")\n";
        return 1;
    }
    const std::string installed = context.installationDirectory();
    MeasurementSettings settings;
    const MeasurementFormulasLoad formulas = loadMeasurementFormulas(context.configurationFile("dac.vda"));
    ScoreGroupsLoad groups = loadScoreGroups(context.configurationFile("range.dta"));
    // Both files are required, and one message covers the loss of either.
    if (!formulas || !groups) {
        context.err << "vanto measure: " << kMeasurementFilesMessage << '\n';
        return 1;
    }
    settings.formulas = formulas.formulas;
    // The settings keep a pointer into the local groups, not a copy, so groups must stay alive and
    // in place until runMeasurements() has returned.
    settings.groups = &groups.groups;
    settings.rangeCount = groups.linesRead;
    // Without a model the complexes are measured all the same; only the
    // index columns go without.
    std::optional<DiscriminantModel> model;
    // A model is looked for when --model names one or when da1.vda exists in the installation
    // directory. With neither, loadModel() is not called and the run goes on without a model.
    if (modelPath || files::findExisting(files::join(installed, "da1.vda"))) {
        model = loadModel(context, modelPath);
    }
    // An empty optional becomes a null pointer. Otherwise the pointer refers to the local model,
    // which therefore has to outlive the run just as the groups do.
    settings.model = model ? &*model : nullptr;

    const std::string directory = output ? *output : installed;
    // An existing directory is used as it is, and one that does not exist is created first.
    if (!files::isDirectory(directory) && !files::makeDirectory(directory)) {
        context.err << "vanto measure: cannot create " << directory << '\n';
        return 1;
    }
    MeasurementFiles resultFiles(directory);
    // Opened before the scan and the measuring, so that a directory that cannot be written to is
    // reported at once and not after a long run.
    if (const WriteResult opened = resultFiles.open(); !opened) {
        context.err << "vanto measure: cannot create " << opened.error << '\n';
        return 1;
    }
    TaggedList scanned;
    // The records are sought below the installation directory even when -o sends the results
    // elsewhere.
    scanned.build(false, installed);
    const std::vector<EvaluationStep> steps = stepThroughList(list.numbers, scanned);
    resultFiles.writeHeaders(settings.formulas);
    // The address comparison matters because context.err may be some other stream, and isatty() on
    // the process's standard error would then say nothing about it. Progress is shown when both
    // tests hold, which keeps carriage returns out of logs and pipes.
    const bool terminal = &context.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    const MeasurementRunResult result = runMeasurements(
        steps, settings, resultFiles, jobs, [&](std::size_t done, std::size_t total, const EvaluationStep&) {
            // Shows every fiftieth record and the last one: with 120 records the line changes at
            // 50, 100 and 120. The leading carriage return overwrites the previous count, and the
            // flush makes it visible without a line end.
            if (terminal && (done % 50 == 0 || done == total)) {
                context.err << text::format("\rrecord %zu of %zu", done, total) << std::flush;
            }
            return true;
        });
    // Ends the progress line so that the next message starts on a line of its own. Without steps
    // no count was printed, and no line end is needed.
    if (terminal && !steps.empty()) {
        context.err << '\n';
    }
    // The summary below is printed after a successful commit, so a reader who sees it can take the
    // result files as written.
    if (const WriteResult committed = resultFiles.commit(); !committed) {
        context.err << "vanto measure: cannot write " << committed.error << '\n';
        return 1;
    }
    context.out << result.used << " of " << result.records << " listed records measured into " << directory
                << '\n';
    return 0;
}

// The help text begins with kUsage, converted to std::string because two character pointers cannot
// be joined with +.
const Registration registration{{
    "measure",
    "the measurement run over an evaluation list (.VEV)",
    std::string(kUsage) + "\n"
                          "Looks each record number of the list up among the record files below the\n"
                          "installation directory (by file name, ignoring case); a record is taken when\n"
                          "it has an interpreted-day file (.DID). Each taken record is cut into work-rest\n"
                          "complexes and every complex measured by the formulas of dac.vda. Writes\n"
                          "used.dat, wrw.dat, rwr.dat, wrwi.dat and rwri.dat (tab-separated, a header\n"
                          "line, CR LF) into DIR, by default the installation directory. The index files\n"
                          "score the complexes with da1.vda (or --model FILE); without one they read NA.\n"
                          "-j N measures on N threads (0: every core); the files are the same for any N.\n",
    runMeasure,
}};

}  // namespace

}  // namespace vanto::cli
