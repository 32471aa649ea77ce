// vanto batch PATH...: every record below the paths analysed in parallel,
// one row per record in sorted path order; --merge joins the outputs of the
// shards of a cluster job.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

#include "AnalysisInput.h"
#include "BatchReports.h"
#include "Cli.h"
#include "NetInput.h"
#include "batch/BatchAnalysis.h"
#include "batch/BatchTable.h"
#include "batch/OrderedRunner.h"
#include "batch/RecordCollection.h"
#include "evaluation/NetAnalysis.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/StreamingAtomicFile.h"
#include "platform/Text.h"

namespace vanto::cli {

namespace {

// Parses the options of a batch run, finds the record files, analyses them on several threads and
// writes one table row per record, or with --merge joins tables written earlier. Every option is
// checked before the search starts, and the model, tables, report directories and output are ready
// before the first thread runs. The threads fill rows from settings, collection and plan, which
// they share by reference, while the delivery callback writes the rows, counts failures and drives
// the progress line. Output to a file becomes final only with the commit at the end.
constexpr const char* kUsage =
    "usage: vanto batch PATH... [-j N] [--solar] [--method discriminant|net] [--format tsv|csv|json]\n"
    "                   [-o OUT] [--reports DIR] [--shard K/N] [--exclude-blanks] [--exclude-cfs]\n"
    "                   [--model FILE] [--config FILE.stm]\n"
    "       vanto batch --merge OUT PART...\n";

// Exit status of a run in which some records failed.
constexpr int kSomeRecordsFailed = 2;

// "-j8" as "-j 8".
std::vector<std::string> splitJobsOption(const std::vector<std::string>& args) {
    // Arguments are copied in order, and only one that begins with -j and has more text is cut in
    // two: "-j8" gives "-j" and "8". A bare "-j" and the form "-j=8" pass through unchanged.
    std::vector<std::string> split;
    for (const std::string& arg : args) {
        if (arg.size() > 2 && arg.rfind("-j", 0) == 0 && arg[2] != '=') {
            split.emplace_back("-j");
            split.push_back(arg.substr(2));
        } else {
            split.push_back(arg);
        }
    }
    return split;
}

// The extension is lower-cased before it is looked up, so OUT.CSV and out.csv choose the same
// format. An extension that names no format gives nullopt and leaves the default to the caller.
std::optional<batch::TableFormat> formatOfExtension(const std::string& path) {
    return batch::parseTableFormat(text::lower(files::extensionOf(path)));
}

// "records done of total, rate, time left" on one line of a terminal.
class Progress {
public:
    // m_last is initialised from m_start, which works because members are initialised in the order
    // they are declared; m_start must stay above m_last.
    Progress(std::ostream& err, std::size_t total, bool shown)
        : m_err(err), m_total(total), m_shown(shown), m_start(Clock::now()), m_last(m_start) {}

    // The count is the total finished so far, not an increment. The rate is the average since
    // construction, so the time left changes slowly even when single records differ much in size.
    void done(std::size_t count) {
        if (!m_shown) {
            return;
        }
        const auto now = Clock::now();
        // Redraws at most every 200 ms so that fast runs don't flood the terminal. The last count
        // passes regardless of time, otherwise the line could stop short of the total.
        if (count < m_total && now - m_last < std::chrono::milliseconds(200)) {
            return;
        }
        m_last = now;
        const double seconds = std::chrono::duration<double>(now - m_start).count();
        const double rate = seconds > 0 ? static_cast<double>(count) / seconds : 0;
        std::string line = text::format("\r%zu of %zu records, %.0f/s", count, m_total, rate);
        if (count < m_total && rate > 0) {
            // Rounded to the nearest second: 50 of 200 records after 10 s is 5 per second, so 150
            // / 5 = 30 s, shown as "0:30". Minutes are not carried into hours, so 3700 s is shown
            // as "61:40".
            const auto left = static_cast<long>(static_cast<double>(m_total - count) / rate + 0.5);
            text::appendFormat(line, ", %ld:%02ld left", left / 60, left % 60);
        }
        m_err << line << "\x1b[K" << std::flush;  // clears the rest of the last line
    }

    // Completes the line that the last done() left without a line end, for example with ", 3
    // failed", so it has to come after the last delivery.
    void finish(std::size_t failed) {
        if (m_shown) {
            m_err << (failed > 0 ? ", " + std::to_string(failed) + " failed" : std::string()) << '\n';
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    // Held by reference, so the stream must outlive this object.
    std::ostream& m_err;
    std::size_t m_total;
    bool m_shown;
    Clock::time_point m_start;
    Clock::time_point m_last;
};

// Returns 1 when a part cannot be read, the merge is refused or the output fails, and otherwise 2
// or 0 depending on whether the parts hold failed rows. All parts are held in memory at once.
int runMerge(Context& context, const std::string& output, const std::vector<std::string>& parts) {
    if (parts.empty()) {
        context.err << kUsage;
        return 1;
    }
    std::vector<std::string> texts;
    // All parts are read before the output is opened, so an unreadable part ends the command with
    // no output begun.
    for (const std::string& part : parts) {
        std::optional<std::string> text = files::readFile(part);
        if (!text) {
            context.err << "vanto batch: cannot read " << part << '\n';
            return 1;
        }
        texts.push_back(std::move(*text));
    }
    StreamingAtomicFile file(output);
    if (const WriteResult opened = file.open(); !opened.ok) {
        context.err << "vanto batch: " << opened.error << '\n';
        return 1;
    }
    // A refused merge leaves OUT as it was: the file is committed only after.
    const batch::MergeResult result = batch::mergeTables(texts, file.stream());
    if (!result.ok) {
        context.err << "vanto batch: " << result.error << '\n';
        return 1;
    }
    const WriteResult written = file.commit();
    if (!written.ok) {
        context.err << "vanto batch: " << written.error << '\n';
        return 1;
    }
    return result.failedRows > 0 ? kSomeRecordsFailed : 0;
}

// The report of each record, DIR/<path below the path given>.pdf; a record
// whose report name another record took first gets no report.
struct ReportPlan {
    std::vector<std::string> paths;   // empty: no report for that record
    std::vector<std::string> errors;  // why not, for the error column
};

// Both vectors get one entry per record, in the order of the records, so an index into the
// collection is also an index into the plan. For each record exactly one of path and error is
// filled.
ReportPlan planReports(const std::string& directory, const std::vector<batch::RecordEntry>& records) {
    ReportPlan plan;
    std::map<std::string, std::string> taken;
    for (const batch::RecordEntry& entry : records) {
        const std::string path = (std::filesystem::path(directory) / (entry.relative + ".pdf")).string();
        // emplace keeps the first owner of a name. With the paths a and b, a/1.VDF and b/1.VDF
        // both map to DIR/1.VDF.pdf: the first gets the report, the second an empty path and a
        // message naming a/1.VDF.
        auto [it, inserted] = taken.emplace(path, entry.path);
        plan.paths.push_back(inserted ? path : std::string());
        plan.errors.push_back(inserted ? std::string()
                                       : "report not written: " + path + " is the report of " + it->second);
    }
    return plan;
}

// The steps run from cheap to costly: options, record search, model and tables, report
// directories, output file, then the threads. Each failure before the threads start returns 1, so
// status 2 is left for a run that completed with failed records.
int runBatch(Context& context) {
    Arguments arguments(splitJobsOption(context.args));
    const std::optional<std::string> merge = arguments.option("--merge");
    const std::optional<std::string> jobsText = arguments.option("-j");
    const bool solar = arguments.flag("--solar");
    const std::string method = arguments.option("--method").value_or("discriminant");
    const std::optional<std::string> formatName = arguments.option("--format");
    const std::optional<std::string> output = arguments.option("-o");
    const std::optional<std::string> reportDirectory = arguments.option("--reports");
    const std::optional<std::string> shardText = arguments.option("--shard");
    batch::BatchSettings settings;
    settings.solarDays = solar;
    settings.options.excludeBlankDays = arguments.flag("--exclude-blanks");
    settings.options.excludeAllFactors = arguments.flag("--exclude-cfs");
    const std::optional<std::string> modelPath = arguments.option("--model");
    const std::optional<std::string> configPath = arguments.option("--config");
    // Has to follow every option() and flag() call above, since an option not yet asked for would
    // count as unknown. A new option must be fetched before this line.
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto batch: unknown option " << *unknown << '\n';
        return 1;
    }
    // A merge needs no records, model or tables, so it leaves here, with the positional arguments
    // taken as the parts.
    if (merge) {
        return runMerge(context, *merge, arguments.positional());
    }
    if (arguments.positional().empty()) {
        context.err << kUsage;
        return 1;
    }

    unsigned jobs = batch::availableCores();
    if (jobsText) {
        const std::optional<long> value = parseWhole(*jobsText);
        // The range is tested while the value is still a signed long; a negative number cast to
        // unsigned first would become a huge thread count.
        if (!value || *value < 1 || *value > 4096) {
            context.err << "vanto batch: -j takes a number of threads from 1 on: " << *jobsText << '\n';
            return 1;
        }
        jobs = static_cast<unsigned>(*value);
    }
    if (method != "discriminant" && method != "net") {
        context.err << "vanto batch: --method is discriminant or net: " << method << '\n';
        return 1;
    }
    // --format wins over the extension of -o, and TSV is the fallback: "--format json -o out.csv"
    // writes JSON, "-o out.csv" alone writes CSV, and "-o out.txt" writes TSV. A bad --format is
    // an error, an unknown extension is not.
    batch::TableFormat format = batch::TableFormat::Tsv;
    if (formatName) {
        const auto chosen = batch::parseTableFormat(*formatName);
        if (!chosen) {
            context.err << "vanto batch: --format is tsv, csv or json: " << *formatName << '\n';
            return 1;
        }
        format = *chosen;
    } else if (output) {
        format = formatOfExtension(*output).value_or(batch::TableFormat::Tsv);
    }
    batch::Shard shard;
    if (shardText) {
        const auto parsed = batch::parseShard(*shardText);
        if (!parsed) {
            context.err << "vanto batch: --shard takes K/N with 1 <= K <= N: " << *shardText << '\n';
            return 1;
        }
        shard = *parsed;
    }
    // The test comes after the options are checked but before any search or output, so the
    // hand-over happens before this process has done work the other would repeat.
    if (reportDirectory && !batchReports().write) {
        // This program draws nothing; the drawing program runs the same command.
        return runInDrawingProgram(context);
    }

    const batch::RecordCollection collection = batch::findRecordFiles(arguments.positional());
    if (!collection.ok) {
        context.err << "vanto batch: " << collection.error << '\n';
        return 1;
    }
    if (collection.records.empty()) {
        context.err << "vanto batch: no record files (.VDF, .VD1) found\n";
        return 1;
    }
    // Report names are chosen over the whole collection, so every shard
    // chooses the same ones.
    ReportPlan plan;
    if (reportDirectory) {
        plan = planReports(*reportDirectory, collection.records);
    }
    // Maps a position in this run to an index in the whole collection. With seven records and
    // shard 2/3 it picks the 2nd and 5th, so taken is {1, 4}; the rows are numbered 0 and 1, but
    // records and plan are indexed by 1 and 4.
    const std::vector<std::size_t> taken = batch::shardPositions(collection.records.size(), shard);

    const std::optional<AnalysisMethod> loaded =
        loadAnalysisMethod(context, method == "net", modelPath, configPath);
    if (!loaded) {
        return 1;
    }
    const DecisionTable table = loadDecisionTable(context);
    // A missing decision table stops the run only without --solar.
    if (!solar && !table.isLoaded()) {
        context.err << "vanto batch: " << DecisionTableMessage(table, "\n") << '\n';
        return 1;
    }
    const RangeTable ranges = loadRangeTable(context);
    // settings keeps plain pointers into table, ranges and, further down, loaded. These locals
    // must therefore stay alive and unchanged until runOrdered has returned.
    settings.decisionTable = &table;
    settings.scoreGroups = &ranges.groups;
    settings.scoreGroupCount = ranges.count;
    std::mutex netLock;
    // Blank days are always left out on the net path: --exclude-blanks holds anyway.
    const NetAnalysisSettings netSettings{loaded->runtime.get(), installedNetFiles(context), &ranges.groups,
                                          ranges.count, settings.options.excludeAllFactors};
    // Exactly one of model and scorer is set: a loaded model is used directly by the threads,
    // while the net goes through the callback.
    if (loaded->model) {
        settings.model = &*loaded->model;
    } else {
        // The runtime shares one open net between all who open its file, and
        // a close by one thread would pull it from under another: one
        // record's complexes are scored at a time.
        settings.scorer = [&](AnalysisSubject subject) {
            const std::lock_guard lock(netLock);
            // The net result is repacked as a discriminant result, so the rest of the batch
            // handles both methods alike. The periods and days are moved out because net ends with
            // this call.
            NetAnalysisResult net = runNetAnalysis({subject.days, subject.significance, subject.factors},
                                                   *loaded->configuration, netSettings);
            return DiscriminantAnalysisResult{std::move(net.periods), net.complexes, net.workEffectIndex,
                                              std::move(net.daysInAnalysis)};
        };
    }

    // Never read again, but it keeps what prepare() returned alive until the function returns, and
    // so through all report writing.
    std::shared_ptr<void> drawing;
    if (reportDirectory) {
        drawing = batchReports().prepare();
        // Directories are made here, on one thread and only for this shard's records, so that a
        // directory that cannot be made stops the run before any analysis. One that already exists
        // is no error.
        for (std::size_t i : taken) {
            if (plan.paths[i].empty()) {
                continue;
            }
            std::error_code error;
            std::filesystem::create_directories(std::filesystem::path(plan.paths[i]).parent_path(), error);
            if (error) {
                context.err << "vanto batch: cannot make the directory for " << plan.paths[i] << ": "
                            << error.message() << '\n';
                return 1;
            }
        }
    }

    // Opened before the analysis, so an output that cannot be created is reported at once and not
    // after a long run.
    std::unique_ptr<StreamingAtomicFile> file;
    if (output) {
        file = std::make_unique<StreamingAtomicFile>(*output);
        if (const WriteResult opened = file->open(); !opened.ok) {
            context.err << "vanto batch: " << opened.error << '\n';
            return 1;
        }
    }
    // With -o this refers to the stream inside *file, so file must not be reset while out or
    // writer is in use.
    std::ostream& out = file ? file->stream() : context.out;
    batch::TableWriter writer(out, format);
    writer.header();

    // Progress is shown only if the context's error stream is std::cerr itself and descriptor 2 is
    // a terminal. A log file or a substituted stream thus gets no carriage returns or escape
    // sequences.
    const bool terminal = &context.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    Progress progress(context.err, taken.size(), terminal);
    std::size_t failed = 0;
    const BatchReports& reports = batchReports();
    // Runs on the worker threads. It only reads the shared collection, plan and settings and
    // returns its own row; a write to shared state added here would need a lock.
    const std::function<batch::BatchRow(std::size_t)> work = [&](std::size_t n) {
        const std::size_t i = taken[n];
        const batch::RecordEntry& entry = collection.records[i];
        batch::AnalysedRecordSink sink;
        if (reportDirectory) {
            // A record without a report name passes its planned message back in place of a write
            // result, so its analysis still gives a row.
            sink = [&, i](const batch::RecordEntry&, const batch::AnalysedRecord& analysed) {
                return plan.paths[i].empty() ? plan.errors[i]
                                             : reports.write(analysed, settings, plan.paths[i]);
            };
        }
        return batch::analyseRecordFile(entry, settings, sink);
    };
    // failed, writer and progress have no lock, so this relies on runOrdered delivering one row at
    // a time. It also relies on the order of n: only then is n + 1 the number of records done.
    const std::function<void(std::size_t, batch::BatchRow&)> deliver = [&](std::size_t n,
                                                                           batch::BatchRow& row) {
        failed += row.failed() ? 1 : 0;
        writer.row(row);
        progress.done(n + 1);
    };
    // Records lie in directories of thousands; each thread lists one once.
    const batch::ThreadScope listings = [] { return std::make_shared<files::DirectoryListingCache>(); };
    batch::runOrdered(taken.size(), jobs, work, deliver, listings);
    // Must come before the commit, so that whatever the writer puts after the last row is part of
    // the committed file.
    writer.finish();
    progress.finish(failed);
    // A failed commit returns 1 even if records failed too, because there is then no output to go
    // with status 2. Standard output has no commit, so the state of its stream is tested instead.
    if (file) {
        if (const WriteResult committed = file->commit(); !committed.ok) {
            context.err << "vanto batch: " << committed.error << '\n';
            return 1;
        }
    } else if (!out) {
        context.err << "vanto batch: cannot write the output\n";
        return 1;
    }
    return failed > 0 ? kSomeRecordsFailed : 0;
}

// Constructing this namespace-scope object registers the command, with runBatch as its handler.
// The help text repeats the columns, defaults and exit statuses, so a change to any of them must
// be made here too.
const Registration registration{{
    "batch",
    "analyse every record below the paths in parallel, one row per record",
    std::string(kUsage) +
        "\n"
        "Finds every record file below the paths (names ending in .VDF or .VD1 in any\n"
        "letter case; links to directories are followed, loops skipped; a file named\n"
        "itself is always taken) and analyses each as \"vanto analyse\" does (see its help\n"
        "for --solar, --exclude-blanks, --exclude-cfs, --model, --method and --config),\n"
        "on -j threads (all processors the job may use by default). A record with a\n"
        "saved interpretation (.DID) is analysed on it, any other on the automatic one.\n"
        "\n"
        "Writes one row per record, in sorted path order whatever -j, as TSV (default),\n"
        "CSV or JSON (--format, or the extension of -o OUT) to standard output or OUT;\n"
        "lines end in CR LF. Columns:\n"
        "  path, patient, first_date, last_date (YYYY-MM-DD), days, work_days, rest_days,\n"
        "  wrw_complexes, rwr_complexes, work_effect_index, abc (l/min/h),\n"
        "  time_points_significant and time_points_used (bins where rest PEF is above\n"
        "  work PEF at p < 0.05, of the bins ABC used), work_rest_difference (l/min),\n"
        "  work_rest_percent_predicted, slope (l/min per day), readings_ending_in_0_percent\n"
        "  (as \"vanto analyse\" computes them; n/a where it says n/a),\n"
        "  days_under_5_readings, work_outliers, rest_outliers (readings outside the 99%\n"
        "  limits), tens_digit_0_or_5_percent (share of readings whose tens digit is 0\n"
        "  or 5), interpretation (.DID, automatic, \"automatic (.DID corrupted)\" or\n"
        "  solar), error (why the record was not analysed, else empty).\n"
        "A record that fails gets its error and the run goes on. Exit status 0 when\n"
        "every record was analysed, 2 when some failed, 1 when the run could not start.\n"
        "On a terminal, standard error shows records done, the rate and the time left.\n"
        "\n"
        "--reports DIR  also writes each record's analysis report as PDF:\n"
        "               DIR/<path below the PATH given>.pdf (e.g. DIR/site1/12.VDF.pdf)\n"
        "--shard K/N    takes every N-th record from the K-th on of the sorted list, so\n"
        "               N jobs split a collection with no coordination\n"
        "--merge OUT PART...  joins the shards' outputs into OUT in the order one run\n"
        "               gives; exit status 2 when a part holds failed records\n",
    runBatch,
}};

}  // namespace

}  // namespace vanto::cli
