// vanto search DIR: the selective search of the evaluation menu without its
// dialogs: the record files below DIR tested against the criteria, the
// passed ones listed in check.vef and converted into the six data files.

#include <iostream>

#include "AnalysisInput.h"
#include "Cli.h"
#include "NetInput.h"
#include "evaluation/SearchCriteria.h"
#include "evaluation/SelectiveSearch.h"
#include "platform/Files.h"

namespace vanto::cli {

namespace {

// Searches a directory for records that meet a set of criteria. runSearch collects the options as
// name and value pairs, lays them over the default criteria and those of a file, and loads the
// tables, model and net runtime that SearchServices points to. planSearch splits the work into
// passes, each with a directory and an output base, and one SearchSession tests the records of
// them all. The check file is emptied before the first pass and each pass's data files before its
// records, so results of an earlier run do not mix in.
constexpr const char* kUsage =
    "usage: vanto search DIR [--variation B] [--variation-of mean|max|min] [--predicted B]\n"
    "                    [--pef-range B] [--shift day|afternoon|night]... [--solar] [--any-files]\n"
    "                    [--no-convert] [--format evaluate|wrw-rwr|vdf|incremental]\n"
    "                    [--criteria FILE] [--stm FILE] [--model FILE] [-o OUTDIR]\n"
    "       B is >LOW, <HIGH or LOW-HIGH (0 to 999)\n";

// Writes the text behind the command's prefix and returns 1, the exit status, so that runSearch
// can report and leave in a single return statement.
int fail(Context& context, const std::string& text) {
    context.err << "vanto search: " << text << '\n';
    return 1;
}

int runSearch(Context& context) {
    Arguments arguments(context.args);
    const std::optional<std::string> criteriaFile = arguments.option("--criteria");
    const std::optional<std::string> stmPath = arguments.option("--stm");
    const std::optional<std::string> modelPath = arguments.option("--model");
    const std::optional<std::string> output = arguments.option("-o");
    // The settings are collected first and applied later, because the defaults and the criteria
    // file have to be in place before the command line can override them.
    std::vector<std::pair<std::string, std::string>> settings;
    // The names are stored without their dashes, as applySearchCriterion takes them: "--pef-range
    // 300-500" becomes the pair "pef-range" and "300-500".
    for (const char* name : {"variation", "variation-of", "predicted", "pef-range", "format"}) {
        if (std::optional<std::string> value = arguments.option(std::string("--") + name)) {
            settings.emplace_back(name, *value);
        }
    }
    // --shift may be given several times, and each one becomes a setting of its own.
    for (const std::string& shift : arguments.options("--shift")) {
        settings.emplace_back("shift", shift);
    }
    // This and the next two flags carry no value, so each is translated into the criterion name
    // and value it stands for. A flag that is absent adds nothing, which leaves the defaults or
    // the criteria file in force.
    if (arguments.flag("--solar")) {
        settings.emplace_back("days", "solar");
    }
    if (arguments.flag("--any-files")) {
        settings.emplace_back("attached-scores", "off");
    }
    if (arguments.flag("--no-convert")) {
        settings.emplace_back("convert", "off");
    }
    if (arguments.unknownOption() || arguments.positional().size() != 1) {
        context.err << kUsage;
        return 1;
    }
    const std::string directory = arguments.positional().front();
    if (!files::isDirectory(directory)) {
        return fail(context, directory + " is not a directory");
    }
    const std::string installed = context.installationDirectory();
    SearchCriteria criteria = defaultSearchCriteria(installed);
    if (criteriaFile) {
        const std::optional<std::string> text = files::readFile(*criteriaFile);
        if (!text) {
            return fail(context, "cannot read " + *criteriaFile);
        }
        // The defaults go in as the starting point, and the criteria that come back replace them
        // only when the whole text was read without an error.
        SearchCriteriaRead read = readSearchCriteria(*text, criteria);
        if (!read) {
            return fail(context, *criteriaFile + " " + read.error);
        }
        criteria = std::move(read.criteria);
    }
    for (const auto& [name, value] : settings) {
        // A returned text is the error; an empty result means that the criterion was applied.
        // Settings run in the order collected, and the first bad one ends the run before a file is
        // created.
        if (const std::optional<std::string> error = applySearchCriterion(criteria, name, value)) {
            return fail(context, "--" + name + " " + value + ": " + *error);
        }
    }
    // Set after the criteria file and the settings, so that the directory of the command line
    // holds whatever they contain.
    criteria.specificDirectory = true;
    criteria.directory = directory;

    ScoreGroupsLoad groups = loadScoreGroups(context.configurationFile("range.dta"));
    if (!groups) {
        return fail(context, "range.dta does not load");
    }
    // Stays empty without --stm, and session.start then gets a null pointer. A file that was named
    // but does not load is an error, not a reason to go on without it.
    std::optional<NeuralInputConfiguration> configuration;
    if (stmPath) {
        configuration = loadNeuralInputConfiguration(*stmPath);
        if (!configuration) {
            return fail(context, std::string(kNeuralConfigurationLoadMessage) + " " + *stmPath);
        }
    }
    const std::string checkDirectory = output ? *output : installed;
    // An existing directory is used as it is. This has to come before the check file is created,
    // since that file lies in it.
    if (output && !files::isDirectory(*output) && !files::makeDirectory(*output)) {
        return fail(context, "cannot create " + *output);
    }
    SearchServices services;
    const DecisionTable table = loadDecisionTable(context);
    // services holds plain pointers to table, model, groups and runtime. All of them are locals
    // declared before the session, so they are destroyed after it; keep that order when moving
    // code.
    services.decisionTable = &table;
    std::optional<DiscriminantModel> model;
    std::shared_ptr<const NetRuntime> runtime;
    // Without conversion, and for the two formats named here, neither model nor runtime is loaded,
    // and both pointers in services are null.
    if (criteria.convert && criteria.format != ConvertFormat::WrwRwr &&
        criteria.format != ConvertFormat::IncrementalHour) {
        model = loadModel(context, modelPath);
        runtime = loadRuntime(context);
    }
    services.model = model ? &*model : nullptr;
    services.groups = &groups.groups;
    services.rangeCount = groups.linesRead;
    services.net =
        NetAnalysisSettings{runtime.get(), installedNetFiles(context), &groups.groups, groups.linesRead};
    services.checkFile = files::join(checkDirectory, kCheckFileName);
    // Made empty even if no record passes later, so the file reflects this run alone. A failure
    // here stops the search before a record is read.
    if (const WriteResult created = createEmptyFiles({services.checkFile}); !created) {
        return fail(context, "cannot create " + created.error);
    }

    // Without -o the plan gets an empty output text; the check file falls back to the installation
    // directory by the separate choice made above.
    const SearchPlan plan = planSearch(criteria, installed, output ? *output : std::string());
    // Only a notice on the error stream: the search goes on, and the exit status is not changed.
    if (!plan.subdirectories.empty()) {
        context.err << subdirectoryMessage(plan.subdirectories) << '\n';
    }
    SearchSession session(criteria, services);
    session.start(configuration ? &*configuration : nullptr);
    std::size_t tested = 0;
    std::size_t passed = 0;
    for (const SearchPass& pass : plan.passes) {
        // Emptied once per pass, ahead of its first record. Doing it inside the record loop would
        // wipe what the records before had written.
        if (const WriteResult created = createEmptyFiles(searchDataFiles(pass.base)); !created) {
            return fail(context, "cannot create " + created.error);
        }
        session.setOutputBase(pass.base);
        for (const std::string& path : searchRecordPaths(pass.directory)) {
            const SearchRecordResult result = session.testRecord(path, pass.withScores);
            ++tested;
            passed += result.passed ? 1 : 0;
            // A failed write ends the whole search at once, without the closing count; a record
            // that merely does not pass is counted as tested and the loop goes on.
            if (!result.written) {
                return fail(context, "cannot write " + result.written.error);
            }
        }
    }
    // nextComplexNumber is the number the next complex would get, counted from 1, so one less is
    // the number written: 8 means 7 complexes. A search in which no record passed also ends with
    // status 0.
    context.out << passed << " of " << tested << " records passed, " << session.nextComplexNumber() - 1
                << " complexes written; " << services.checkFile << '\n';
    return 0;
}

const Registration registration{{
    "search",
    "the selective search: records below DIR tested, check.vef and the six data files",
    std::string(kUsage) + "\n"
                          "Tests every record file below DIR as the \"Selective search...\" command does:\n"
                          "by default a record needs its significance file (.SDF) and usable interpreted\n"
                          "days; --pef-range tests the record's mean PEF, --predicted its predicted PEF,\n"
                          "--shift asks for days of that shift, --variation for a complex whose daily\n"
                          "value (--variation-of) spans so many l/min. Passed records are listed in\n"
                          "check.vef (in OUTDIR, else the installation directory) and, unless\n"
                          "--no-convert, their complexes written to NNRWR.XLS, NNWRW.XLS, NNRWR.TXT,\n"
                          "NNWRW.TXT, NNRWR.STS and NNWRW.STS in DIR (or OUTDIR); with sub-directories\n"
                          "LEARN, TEST or INTER each gets its own files. --stm gives the net inputs;\n"
                          "--criteria FILE reads \"name value\" lines with the option names above.\n",
    runSearch,
}};

}  // namespace

}  // namespace vanto::cli
