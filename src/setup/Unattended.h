#pragma once
// vsetup --target DIR [--source DIR] [--start]: the installation without dialogs, for
// scripts and tests. Messages go to standard error; the exit status is 1
// when the installation is incomplete.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "setup/Installation.h"

namespace vanto::setup {

struct UnattendedOptions {
    std::string target;
    std::optional<std::string> source;
    bool start = false;  // --start: vgraph is started at the end, as the dialogs do
};

// nullopt when the arguments ask for no unattended run (no --target);
// `error` is set when they are malformed.
std::optional<UnattendedOptions> parseUnattendedArguments(const std::vector<std::string>& arguments,
                                                          std::string& error);

// The environment of this process: the settings file, the menu folders, the
// working and home directories, and the source directory, which is the one
// given, else the first of the working directory, the program's directory and
// the packaged data folder beside it that holds FILES.LST.
InstallEnvironment environmentOfThisProcess(const std::optional<std::string>& source);

// Runs the whole installation as the dialogs do; vgraph is started through
// `start` only when one is given (scripts may have no display).
int runUnattended(const UnattendedOptions& options, const InstallEnvironment& environment, std::ostream& err,
                  const Installation::StartProgram& start = {});

}  // namespace vanto::setup
