// vanto report FILE -o OUT.pdf|OUT.png|OUT.svg: the analysis report of a
// record, page by page as the report window prints it.

#include <memory>
#include <ostream>
#include <string>

#include "AnalysisInput.h"
#include "Cli.h"
#include "DrawingApplication.h"
#include "NetInput.h"
#include "RecordInput.h"
#include "analysis/DiscriminantAnalysis.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/qt/Render.h"
#include "report/AnalysisCommand.h"
#include "report/AnalysisReport.h"
#include "report/ReportPages.h"

namespace vanto::cli {

namespace {

// Analyses one record and draws the report. runReport sorts the flags into options for the
// analysis and options for the report, loads the model, the record's input and the ranges, and
// then takes one of two ways. The net way gets analysis and finished report from a single call;
// the discriminant way runs the analysis first and builds the report from its result. Both ways
// fill the same two variables, from which the pages are drawn into one PDF or into numbered PNG or
// SVG files.
constexpr const char* kUsage =
    "usage: vanto report FILE [--solar] [--exclude-blanks] [--exclude-cfs] [--sync] [--no-qc]\n"
    "                    [--model FILE] [--method discriminant|net] [--config FILE.stm] [--data-files]\n"
    "                    -o OUT.pdf|OUT.png|OUT.svg\n";

// PNG pages at 150 dpi, PDF and SVG at 300.

// "report.png" -> "report-1.png", "report-2.png", ...
std::string numberedPath(const std::string& path, int page) {
    // The dot stays with the second piece, so page 2 of "a.b.png" becomes "a.b-2.png". The path
    // must contain a dot, as substr throws for a start beyond the end; runReport calls this only
    // after its test of the extension.
    const std::size_t dot = path.find_last_of('.');
    return path.substr(0, dot) + "-" + std::to_string(page) + path.substr(dot);
}

int runReport(Context& context) {
    Arguments arguments(context.args);
    AnalysisReportOptions reportOptions;
    reportOptions.daysUsed = arguments.flag("--solar") ? ReportDaysUsed::Solar : ReportDaysUsed::Interpreted;
    // Kept apart from reportOptions because they act at different stages: these two flags choose
    // what enters the analysis, the others shape the report. The net way copies what it needs from
    // both into its own settings.
    AnalysisOptions options;
    options.excludeBlankDays = arguments.flag("--exclude-blanks");
    options.excludeAllFactors = arguments.flag("--exclude-cfs");
    reportOptions.synchronizedDays = arguments.flag("--sync");
    // The flag switches off, so it is turned round here: quality control is on unless --no-qc is
    // given.
    reportOptions.qualityControl = !arguments.flag("--no-qc");
    const bool dataFiles = arguments.flag("--data-files");
    const std::optional<std::string> modelPath = arguments.option("--model");
    const std::optional<std::string> output = arguments.option("-o");
    const std::optional<std::string> method = arguments.option("--method");
    const std::optional<std::string> configPath = arguments.option("--config");
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto report: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().size() != 1 || !output || output->empty()) {
        context.err << kUsage;
        return 1;
    }
    // Compared in lower case, so "OUT.PDF" is accepted; the file name itself keeps its spelling.
    // The code further down relies on one of these three extensions being there.
    const std::string extension = text::lower(files::extensionOf(*output));
    if (extension != "pdf" && extension != "png" && extension != "svg") {
        context.err << "vanto report: the output must end in .pdf, .png or .svg: " << *output << '\n';
        return 1;
    }

    // False when --method is missing, which makes discriminant the default.
    const bool byNet = method && *method == "net";
    if (method && !byNet && *method != "discriminant") {
        context.err << "vanto report: --method takes discriminant or net\n";
        return 1;
    }
    // Either method loads the discriminant model: the analysis by net takes it too.
    AnalysisMethod loaded;
    loaded.model = loadModel(context, modelPath);
    // The net parts are loaded only for --method net and only after the model has loaded. The net
    // branch dereferences loaded.configuration, so it depends on this call having succeeded.
    if (!loaded.model || (byNet && !loadNetMethod(context, configPath, loaded))) {
        return 1;
    }
    const bool solar = reportOptions.daysUsed == ReportDaysUsed::Solar;
    const std::string& path = arguments.positional().front();
    std::unique_ptr<AnalysisInput> input =
        loadAnalysisInput(context, path, loadDecisionTable(context), solar);
    // The null test has to come first, as the second test already reads input->record.
    if (!input || !requirePefReadings(context, path, input->record)) {
        return 1;
    }
    const RangeTable ranges = loadRangeTable(context);
    // A pointer into input, not a copy: input must stay alive, and its factors in place, for as
    // long as reportOptions is used.
    reportOptions.factors = &input->factors;
    DiscriminantAnalysisResult result;
    AnalysisReport report;
    if (byNet) {
        // As the frame runs it: the report library's analysis by net over what a window holds.
        AnalysisCommandSettings settings;
        // settings borrows the model, the groups and the runtime as plain pointers. Their owners,
        // loaded and ranges, are locals of the whole function and so outlive the call.
        settings.model = &*loaded.model;
        settings.groups = &ranges.groups;
        settings.rangeCount = ranges.count;
        settings.options.useSynchronizedDays = reportOptions.synchronizedDays;
        settings.options.applyQualityControl = reportOptions.qualityControl;
        settings.netRuntime = loaded.runtime.get();
        settings.netFiles = installedNetFiles(context);
        // Blank days are always left out on this path: --exclude-blanks holds anyway.
        settings.netExcludesAllFactors = options.excludeAllFactors;
        RecordAnalysis analysed =
            analyseRecordWindowByNet({input->record, input->days.summaries, input->significance,
                                      input->factors, reportOptions.daysUsed},
                                     *loaded.configuration, settings);
        result = std::move(analysed.analysis);
        report = std::move(*analysed.report);
    } else {
        // The blank-day and factor flags reach this path through options, and the error stream
        // goes along for the analysis to write to.
        result = runDiscriminantAnalysis({input->days.summaries, input->significance, input->factors},
                                         *loaded.model, options, ranges.groups, ranges.count, &context.err);
        // Both values come out of the analysis, so they can be filled in only between it and
        // makeAnalysisReport. The net branch has no such step, because its report arrives already
        // made.
        reportOptions.complexes = result.complexes;
        reportOptions.daysInAnalysis = result.daysInAnalysis;
        report = makeAnalysisReport(input->record, buildDaySummaryTable(input->days.summaries),
                                    result.periods, result.workEffectIndex, reportOptions);
    }

    // The pages are still made; the run fails at its end.
    int status = 0;
    if (dataFiles) {
        // One text comes back for each error; an empty list leaves status at 0.
        for (const std::string& error : writeReportGraphFiles(report)) {
            context.err << "vanto report: " << error << '\n';
            status = 1;
        }
    }

    // Must exist before fonts or paint devices are used and stay until the last page is written,
    // hence a named local and not a temporary.
    const DrawingApplication application;
    const std::vector<DrawFunction> pages = reportPageDrawings(report, a4PageGeometry());
    // Goes out before a page file is written, so the title is printed even when the writing then
    // fails.
    context.out << analysisReportTitle(result.workEffectIndex, result.complexes) << '\n';
    // This branch returns in every case, so the code after it deals with png and svg only.
    if (extension == "pdf") {
        const WriteResult written = renderPagesToPdfFile(*output, pages, a4PageRenderSize(300));
        if (!written.ok) {
            context.err << "vanto report: cannot write " << *output << ": " << written.error << '\n';
            return 1;
        }
        context.out << *output << ": " << pages.size() << " pages\n";
        return status;
    }
    const RenderSize size = a4PageRenderSize(extension == "png" ? 150 : 300);
    // Numbers start at 1 and are not padded: the first page is OUT-1.png, the tenth OUT-10.png,
    // and a report of one page still gets the "-1". The first failure ends the run, and pages
    // written before it stay on disk.
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string pagePath = numberedPath(*output, static_cast<int>(page) + 1);
        const WriteResult written = renderToFile(pagePath, pages[page], size);
        if (!written.ok) {
            context.err << "vanto report: cannot write " << pagePath << ": " << written.error << '\n';
            return 1;
        }
        context.out << pagePath << '\n';
    }
    // Still 1 when a data file could not be written, although all pages were drawn.
    return status;
}

const Registration registration{{
    "report",
    "the analysis report of a record as PDF, PNG or SVG pages",
    std::string(kUsage) + "\n"
                          "Runs the analysis as \"&Analysis Report\" does (see \"vanto help analyse\" for\n"
                          "--solar, --exclude-blanks, --exclude-cfs, --model, and --method net with\n"
                          "--config for the analysis by neural net) and draws the report's\n"
                          "pages as the report window prints them on A4: the main page (work effect\n"
                          "index, periods, diurnal variability, quality control, number preference), one\n"
                          "time-of-day page for each shift type of the record, the day-index page and the\n"
                          "data-quality page and the \"Other measures\" page (ABC curves, time points,\n"
                          "work-rest table, slope, rounding).\n"
                          "\n"
                          "--sync counts the time-of-day bins in hours since waking (option 413);\n"
                          "--no-qc draws graph points resting on a single value (option 414 off).\n"
                          "--data-files also writes the graphs' data files beside the record (.DHD, .DHA,\n"
                          ".DHN, .DAW), as the window does when it draws the graphs.\n"
                          "\n"
                          "A .pdf output holds one page per report page; .png and .svg outputs are one\n"
                          "file per page, numbered OUT-1.png, OUT-2.png, ...\n",
    runReport,
}};

}  // namespace

}  // namespace vanto::cli
