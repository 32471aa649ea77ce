#pragma once
// The command-line tool's frame: subcommands register themselves here, get
// their arguments and streams through a Context, and return the exit status.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace vanto::cli {

struct Context {
    std::vector<std::string> args;  // arguments after the subcommand name
    std::ostream& out;
    std::ostream& err;
    std::optional<std::string> iniPath;       // --ini FILE
    std::optional<std::string> installedDir;  // --installed DIR
    mutable bool profileChecked = false;

    // The settings file (--ini, else the default one); the first call says on
    // err what keeps it from giving settings.
    Profile profile() const;

    // The directory configuration files are read from: --installed, else the
    // profile's "installed" key, else $HOME/VANTO.
    std::string installationDirectory() const;
    // A configuration file of the installation directory (matched without
    // regard to case), else the copy bundled with the sources.
    std::string configurationFile(const std::string& name) const;
};

using Handler = std::function<int(Context&)>;

struct Command {
    std::string name;     // "check", or "export ms" for a two-word command
    std::string summary;  // one line for "vanto help"
    std::string usage;    // full text for "vanto help NAME"
    Handler run;
};

// Registers a subcommand; used from a static object in each subcommand file.
struct Registration {
    Registration(Command command);
};

const std::vector<Command>& registeredCommands();

// Runs the tool on argv-style arguments (without the program name).
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The start-up split: subcommands that draw live in a second program beside
// this one, so that the others start without the drawing libraries. The
// program that lacks them names the drawing program here (a file name,
// looked up in this program's directory); run() then hands every
// subcommand it does not know, and the overview of "vanto help", to it.
void setDrawingProgram(const std::string& fileName);

// Replaces this process by the drawing program with the arguments run() was
// given; returns only when that fails (1, with the reason on context.err).
int runInDrawingProgram(Context& context);

// Small argument helpers shared by the subcommands.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> args);
    // Removes "--name" and returns whether it was there.
    bool flag(const std::string& name);
    // Removes "--name VALUE" (or "--name=VALUE") and returns VALUE.
    std::optional<std::string> option(const std::string& name);
    // Removes every "--name VALUE" and returns the values in order.
    std::vector<std::string> options(const std::string& name);
    // What is left after the options were taken; fails on a leftover "--x".
    const std::vector<std::string>& positional() const { return m_args; }
    std::optional<std::string> unknownOption() const;

private:
    std::vector<std::string> m_args;
};

}  // namespace vanto::cli
