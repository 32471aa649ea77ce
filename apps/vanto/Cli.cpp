/*
 * Turns an argument list into one subcommand call: run() strips the leading global options, finds
 * a Command in the table that static Registration objects filled, builds a Context and returns the
 * handler's status. When the table has no match, or the overview is asked for, it first tries to
 * replace the process by the drawing program, so what follows such an attempt runs only if nothing
 * was started. Context works out settings and configuration paths on demand, while Arguments takes
 * known options out of a list until the positional ones remain. Before the handler is called, the
 * remaining arguments are checked for files that must not be read or written over.
 */
#include "Cli.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/Files.h"
#include "platform/Profile.h"
#include "setup/DeliveredFiles.h"

namespace vanto::cli {

namespace {

// Local to a function so that the first Registration constructs it, whichever source file's static
// objects are initialised first.
std::vector<Command>& commandTable() {
    static std::vector<Command> table;
    return table;
}

std::string& drawingProgram() {
    static std::string name;
    return name;
}

// What run() was given, for handing the same command to the drawing program.
std::vector<std::string>& runArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

// Found through the /proc link, so neither the working directory nor the way the program was
// called matters: /usr/bin/vanto gives "/usr/bin". A program directly under the root gives an
// empty string, which still makes a right path once "/" and a file name are added.
std::string ownDirectory() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return ".";
    }
    // readlink() writes no terminating null, so the string is built from the returned length.
    std::string self(path, static_cast<std::size_t>(length));
    const std::size_t slash = self.find_last_of('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

// Hands the run to the drawing program when this program has none of the
// drawing subcommands; returns the exit status when that cannot be done.
std::optional<int> delegateToDrawingProgram(std::ostream& err) {
    // nullopt means that nothing was started, because no name was set or no executable lies there,
    // and the caller carries on by itself. A status comes back only after a failed execv().
    if (drawingProgram().empty()) {
        return std::nullopt;
    }
    const std::string program = ownDirectory() + "/" + drawingProgram();
    if (::access(program.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    // The first entry is the program's own path; the others point into runArguments(), which is
    // static and stays alive. execv() needs the null pointer at the end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& argument : runArguments()) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // A successful execv() discards this process's memory, and with it anything still held in the
    // stream buffers.
    std::cout.flush();
    std::cerr.flush();
    ::execv(program.c_str(), argv.data());
    err << "vanto: cannot run " << program << ": " << std::strerror(errno) << '\n';
    return 1;
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home ? home : ".";
}

// Sets `used` to the number of words the name took, which run() drops before it passes on the
// rest. A two-word match returns at once, but a one-word match is only remembered, since the
// longer name may stand later in the table: for "export ms", an "export" entry is kept until
// "export ms" turns up. Of two equal one-word names the one registered first wins.
const Command* findCommand(const std::vector<std::string>& words, std::size_t& used) {
    // Two-word commands ("export ms") win over one-word ones.
    const Command* found = nullptr;
    for (const Command& command : commandTable()) {
        std::string oneWord = words.empty() ? "" : words[0];
        std::string twoWords = words.size() >= 2 ? words[0] + " " + words[1] : "";
        if (!twoWords.empty() && command.name == twoWords) {
            used = 2;
            return &command;
        }
        if (command.name == oneWord && !found) {
            found = &command;
        }
    }
    used = found ? 1 : 0;
    return found;
}

void printOverview(std::ostream& out) {
    out << "usage: vanto [--ini FILE] [--installed DIR] SUBCOMMAND [options] FILE...\n\n"
           "Subcommands:\n";
    // Pointers are sorted, not the table, which keeps its registration order.
    std::vector<const Command*> sorted;
    for (const Command& command : commandTable()) {
        sorted.push_back(&command);
    }
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    for (const Command* command : sorted) {
        out << "  " << command->name;
        // Pads the name to 18 columns, so "abc" gets 15 spaces; a longer name gets only the single
        // space written after the loop.
        for (std::size_t i = command->name.size(); i < 18; ++i) {
            out << ' ';
        }
        out << ' ' << command->summary << '\n';
    }
    out << "\n'vanto help SUBCOMMAND' describes one subcommand.\n";
}

}  // namespace

void setDrawingProgram(const std::string& fileName) {
    drawingProgram() = fileName;
}

int runInDrawingProgram(Context& context) {
    // A status here means that execv() failed and has already reported why; the message below is
    // for a program that was never started.
    if (auto status = delegateToDrawingProgram(context.err)) {
        return *status;
    }
    context.err << "vanto: this needs the drawing program "
                << (drawingProgram().empty() ? "" : drawingProgram() + " ")
                << "beside vanto, which is missing\n";
    return 1;
}

Registration::Registration(Command command) {
    // Growing the table can move its elements, so pointers from findCommand() hold only once every
    // registration is done.
    commandTable().push_back(std::move(command));
}

const std::vector<Command>& registeredCommands() {
    return commandTable();
}

// Builds a new Profile on each call but checks it only on the first; profileChecked is mutable so
// that this const method can remember that. A problem is reported and the settings are returned
// all the same.
Profile Context::profile() const {
    Profile settings(iniPath ? *iniPath : Profile::defaultPath());
    if (!profileChecked) {
        profileChecked = true;
        // A file named on purpose should be there; the default one appears on first start.
        const bool named = iniPath || Profile::pathNamedByEnvironment();
        if (auto problem = profileProblem(settings, "vanto", named)) {
            err << *problem << '\n';
        }
    }
    return settings;
}

// An empty --installed counts as not given. The settings are read only when that option does not
// decide, so their check may not run at all.
std::string Context::installationDirectory() const {
    if (installedDir && !installedDir->empty()) {
        return *installedDir;
    }
    std::string installed = profile().readString("vanto", "installed");
    return installed.empty() ? files::join(homeDirectory(), "VANTO") : installed;
}

// A file in the installation directory wins over a delivered one. When no directory has the name,
// the result is the path it would have in the installation directory, so the caller must still
// cope with a missing file.
std::string Context::configurationFile(const std::string& name) const {
    if (auto found = files::findInDirectory(installationDirectory(), name)) {
        return *found;
    }
    // The packaged data beside an installed vanto, then the source tree's.
    for (const std::string& delivered : {setup::packagedDataDirectory(), std::string(VANTO_DATA_DIR)}) {
        if (auto bundled = delivered.empty() ? std::nullopt : files::findInDirectory(delivered, name)) {
            return *bundled;
        }
    }
    return files::join(installationDirectory(), name);
}

Arguments::Arguments(std::vector<std::string> args) : m_args(std::move(args)) {}

// Takes out the first match only, so a flag given twice leaves one behind for unknownOption() to
// find.
bool Arguments::flag(const std::string& name) {
    auto it = std::find(m_args.begin(), m_args.end(), name);
    if (it == m_args.end()) {
        return false;
    }
    m_args.erase(it);
    return true;
}

// Every occurrence is removed and the last value wins: "--ini a --ini b" gives b.
std::optional<std::string> Arguments::option(const std::string& name) {
    auto values = options(name);
    if (values.empty()) {
        return std::nullopt;
    }
    return values.back();
}

// After an erase the index stays where it is, because the next argument has moved into that place.
// A name in last position has no value to take and stays in the list. Whatever follows the name is
// taken as its value, even when it begins with a dash.
std::vector<std::string> Arguments::options(const std::string& name) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < m_args.size();) {
        if (m_args[i] == name && i + 1 < m_args.size()) {
            values.push_back(m_args[i + 1]);
            m_args.erase(m_args.begin() + static_cast<long>(i), m_args.begin() + static_cast<long>(i) + 2);
        } else if (m_args[i].rfind(name + "=", 0) == 0) {
            values.push_back(m_args[i].substr(name.size() + 1));
            m_args.erase(m_args.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return values;
}

// Useful only after the known names were taken out, as it reports whatever still begins with a
// dash. A lone "-" passes as positional.
std::optional<std::string> Arguments::unknownOption() const {
    for (const std::string& arg : m_args) {
        if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return arg;
        }
    }
    return std::nullopt;
}

namespace {

// Options whose value is a file the subcommand writes.
bool isOutputOption(const std::string& argument) {
    return argument == "-o" || argument == "--merge";
}

// For "-o x" this moves `i` on to the value, so that the caller's loop does not count x among the
// inputs as well. "-o=x" is one argument and leaves `i` alone.
std::optional<std::string> outputValue(const std::vector<std::string>& args, std::size_t& i) {
    for (const char* name : {"-o", "--merge"}) {
        const std::string prefix = std::string(name) + "=";
        if (args[i].rfind(prefix, 0) == 0) {
            return args[i].substr(prefix.size());
        }
    }
    if (isOutputOption(args[i]) && i + 1 < args.size()) {
        return args[++i];
    }
    return std::nullopt;
}

// The file an argument names, when it names one; "--formulas=x" names x.
std::string namedPath(const std::string& argument) {
    if (argument.rfind("--", 0) == 0) {
        const std::size_t equals = argument.find('=');
        return equals == std::string::npos ? std::string() : argument.substr(equals + 1);
    }
    return argument;
}

// Refuses a run that would read a pipe or a device as one of its files, or
// write its output over one of its inputs (the same file under any name).
std::optional<std::string> checkFileArguments(const std::vector<std::string>& args) {
    // The options of the single subcommands are not known here, so a plain word such as "net"
    // after --method is also taken as a possible input. Both lists are filled before anything is
    // compared, so the order on the command line does not matter.
    std::vector<std::string> outputs;
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (auto output = outputValue(args, i)) {
            outputs.push_back(*output);
        } else if (std::string path = namedPath(args[i]); !path.empty()) {
            inputs.push_back(path);
        }
    }
    for (const std::string& input : inputs) {
        if (auto error = files::notRegularFileError(input)) {
            return error;
        }
    }
    for (const std::string& output : outputs) {
        if (files::isDirectory(output)) {
            continue;  // a folder the run writes into is not written over
        }
        for (const std::string& input : inputs) {
            if (files::sameFile(output, input)) {
                return output + " is also an input of this run; it is not written over";
            }
        }
    }
    return std::nullopt;
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Saved before the parsing, so that the drawing program gets the global options too.
    runArguments() = arguments;
    std::vector<std::string> rest;
    std::optional<std::string> ini;
    std::optional<std::string> installed;
    // Global options come before the subcommand.
    std::size_t i = 0;
    // Stops at the first argument that is not a global option with its value: for "--ini a.ini abc
    // x", `i` ends at 2 and the rest is "abc x".
    for (; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if ((arg == "--ini" || arg == "--installed") && i + 1 < arguments.size()) {
            (arg == "--ini" ? ini : installed) = arguments[++i];
        } else if (arg.rfind("--ini=", 0) == 0) {
            ini = arg.substr(6);
        } else if (arg.rfind("--installed=", 0) == 0) {
            installed = arg.substr(12);
        } else {
            break;
        }
    }
    rest.assign(arguments.begin() + static_cast<long>(i), arguments.end());

    if (rest.empty() || rest[0] == "--help" || rest[0] == "-h" || (rest[0] == "help" && rest.size() == 1)) {
        // The drawing program knows every subcommand.
        if (auto status = delegateToDrawingProgram(err)) {
            return *status;
        }
    }
    // A bare "vanto" prints the overview too but counts as a failure, while help that was asked
    // for returns 0.
    if (rest.empty() || rest[0] == "--help" || rest[0] == "-h") {
        printOverview(out);
        return rest.empty() ? 1 : 0;
    }
    if (rest[0] == "help") {
        std::vector<std::string> words(rest.begin() + 1, rest.end());
        if (words.empty()) {
            printOverview(out);
            return 0;
        }
        std::size_t used = 0;
        const Command* command = findCommand(words, used);
        if (!command) {
            if (auto status = delegateToDrawingProgram(err)) {
                return *status;
            }
            err << "vanto: no subcommand '" << words[0] << "'\n";
            return 1;
        }
        out << command->usage;
        if (command->usage.empty() || command->usage.back() != '\n') {
            out << '\n';
        }
        return 0;
    }

    std::size_t used = 0;
    const Command* command = findCommand(rest, used);
    if (!command) {
        if (auto status = delegateToDrawingProgram(err)) {
            return *status;
        }
        err << "vanto: no subcommand '" << rest[0] << "'; 'vanto help' lists them\n";
        return 1;
    }
    // Drops the one or two words of the name: "export ms f" leaves only f.
    Context context{std::vector<std::string>(rest.begin() + static_cast<long>(used), rest.end()), out, err,
                    ini, installed};
    // Subcommands may also take the global options after their name.
    Arguments global(context.args);
    // A value given here replaces one given before the subcommand.
    if (auto value = global.option("--ini")) {
        context.iniPath = value;
    }
    if (auto value = global.option("--installed")) {
        context.installedDir = value;
    }
    context.args = global.positional();
    // Tested after both places were read, so the check is made on the file that will be used.
    if (context.iniPath && !files::exists(*context.iniPath)) {
        err << "vanto " << command->name << ": " << *context.iniPath << ": no such settings file\n";
        return 1;
    }
    if (auto refused = checkFileArguments(context.args)) {
        err << "vanto " << command->name << ": " << *refused << '\n';
        return 1;
    }
    return command->run(context);
}

}  // namespace vanto::cli
