// vanto files report|rename|suggest: the file management of the record
// directory tree without the desktop program.

#include <ostream>
#include <string>

#include "Cli.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Prompter.h"
#include "platform/Text.h"
#include "records/FileManagement.h"
#include "records/RecordIndex.h"

namespace vanto::cli {

namespace {

// The one question file management may ask ("New Directory Required")
// is answered by a flag; nothing else is asked.
class AnsweringPrompter : public Prompter {
public:
    // The stream is kept by reference, so it must outlive the prompter.
    explicit AnsweringPrompter(bool yes, std::ostream& err) : m_yes(yes), m_err(err) {}
    // Any question with Yes and No gets the same fixed answer, and its text is not shown. Any
    // other message is written to the error stream and answered with Ok, so the caller never waits
    // for input.
    Answer message(const std::string& text, const std::string&, MessageIcon,
                   MessageButtons buttons) override {
        if (buttons == MessageButtons::YesNoCancel || buttons == MessageButtons::YesNo) {
            return m_yes ? Answer::Yes : Answer::No;
        }
        m_err << text << '\n';
        return Answer::Ok;
    }
    void beep() override {}
    // There is no one to choose a file, so both file dialogs return no name.
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }

private:
    bool m_yes;
    std::ostream& m_err;
};

// What the three subcommands start from. The index is built from the settings, so the settings
// must not be changed once prepare has returned.
struct FilesRun {
    FileManagementSettings settings;
    // Set by prepare for any of the subcommands, but read only by runSuggest.
    bool createDirectory = false;
    RecordIndex index;  // of the installation directory tree
};

// Does the work common to the subcommands: reads the options, fills the settings, checks the
// directory and scans it. An empty result means that the reason has already been printed, so the
// callers just return 1.
std::optional<FilesRun> prepare(Context& context, const char* name) {
    Arguments arguments(context.args);
    FilesRun run;
    std::optional<std::string> installed = arguments.option("--installed");
    const bool baseSystem = arguments.flag("--base-system");
    run.createDirectory = arguments.flag("--create-directory");
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto files " << name << ": unknown option " << *unknown << '\n';
        return std::nullopt;
    }
    if (!arguments.positional().empty()) {
        context.err << "vanto files " << name << ": unexpected argument " << arguments.positional().front()
                    << '\n';
        return std::nullopt;
    }
    // A directory given on the command line takes precedence over the configured one.
    run.settings.installed = installed ? *installed : context.installationDirectory();
    Profile profile = context.profile();
    const std::string letter = profile.readString("vanto", "BaseLetter", "A");
    // Only the first character counts, so a value of "BC" gives "B". An empty value stays empty,
    // since substr from position 0 is valid on an empty string.
    run.settings.BaseLetter = letter.substr(0, 1);
    // Either source can turn this on, and the command line cannot turn off what the profile has
    // set. In the profile only the exact text "1" counts as on.
    run.settings.BaseSystem = baseSystem || profile.readString("vanto", "BaseSystem") == "1";
    // Checked before the scan, so that a mistyped directory gives a message and not an index
    // without records.
    if (!files::isDirectory(run.settings.installed)) {
        context.err << "vanto files " << name << ": no installation directory " << run.settings.installed
                    << '\n';
        return std::nullopt;
    }
    // Comes last because it needs the final directory and base letter.
    BuildRecordIndex(run.index, run.settings.installed, run.settings.BaseLetter);
    return run;
}

int runReport(Context& context) {
    std::optional<FilesRun> run = prepare(context, "report");
    if (!run) {
        return 1;
    }
    // Used only in the error message; the writer is given the directory and forms the name itself.
    const std::string path = files::join(run->settings.installed, "vfiles.txt");
    // The file is written before anything is printed, so a failure leaves standard output empty.
    if (!writeFilesReport(run->index, run->settings.installed)) {
        context.err << "Unable to write " << path << '\n';
        return 1;
    }
    context.out << filesReportText(run->index);
    return 0;
}

int runRename(Context& context) {
    std::optional<FilesRun> run = prepare(context, "rename");
    if (!run) {
        return 1;
    }
    RenameOutcome outcome = renameNonNumericFiles(run->index, run->settings);
    // Told first and whatever the outcome, because it is separate from the moves of this run
    // listed in the log.
    if (!outcome.recovery.empty()) {
        context.err << outcome.recovery << '\n';
    }
    // Printed even when the run failed, since the moves made before the stop remain in effect.
    context.out << outcome.log;
    if (!outcome.ok) {
        context.err << outcome.error << '\n';
        // Repeats the log on the error stream, so that someone who sees only the errors learns
        // which records have already moved. The test avoids a heading with no moves under it.
        if (outcome.recordsRenamed > 0) {
            context.err << "Moves made before it stopped:\n";
            for (std::string_view line : text::splitLines(outcome.log)) {
                context.err << line << '\n';
            }
        }
        return 1;
    }
    return 0;
}

int runSuggest(Context& context) {
    std::optional<FilesRun> run = prepare(context, "suggest");
    if (!run) {
        return 1;
    }
    // The flag becomes the answer to the question about a new directory: without
    // --create-directory it is No.
    AnsweringPrompter prompter(run->createDirectory, context.err);
    const FileSuggestion suggestion = SuggestRecordFileName(run->index, run->settings, prompter);
    // The path is printed even when the directory could not be made, so a caller has to look at
    // the exit status before using it.
    context.out << suggestion.path << '\n';
    return suggestion.directoryFailed ? 1 : 0;
}

// Appended to the help of all three subcommands, so an option described here must be one that
// prepare takes for each of them.
const char* const kOptions =
    "  --installed DIR      the installation directory (default: the profile's \"installed\")\n"
    "  --base-system        number records in directories D<n> (default: the profile's BaseSystem)\n";

const Registration reportRegistration({
    "files report",
    "list every record file of the installation with its companion files",
    std::string("usage: vanto files report [--installed DIR] [--base-system]\n\n"
                "Scans the installation directory and its record directories D<n> and writes\n"
                "vfiles.txt there: one line per record file (non-numeric names first, marked\n"
                "\"* \") with its date, time, path and the companion files found beside it.\n"
                "The report is also printed.\n\n") +
        kOptions,
    runReport,
});

const Registration renameRegistration({
    "files rename",
    "give non-numeric record files numbers and move them into record directories",
    std::string("usage: vanto files rename [--installed DIR] [--base-system]\n\n"
                "Renames every record file whose name is not a number to the next free number,\n"
                "in the first record directory D<n> with fewer than 40 records (a new one when\n"
                "all are full), together with its companion files, and adds each move to\n"
                "renamed.txt. No file is ever overwritten: a clash or a failed move stops the\n"
                "run with an error (naming the moves made), and a record and its companions\n"
                "keep one name, old or new. The moves of each record are written to\n"
                "renamed.jnl first, so that a run cut short is finished or undone by the next\n"
                "one (or by the start of vgraph).\n\n") +
        kOptions,
    runRename,
});

const Registration suggestRegistration({
    "files suggest",
    "print the file name suggested for a new record",
    std::string("usage: vanto files suggest [--installed DIR] [--base-system] [--create-directory]\n\n"
                "Prints the path a new record would be saved under. When every record directory\n"
                "is full the suggestion lies in a new directory, which is made only with\n"
                "--create-directory.\n\n") +
        kOptions,
    runSuggest,
});

}  // namespace

}  // namespace vanto::cli
