/*
 * Runs an installation from command-line options instead of dialogs. The arguments become options,
 * the process supplies the directories and settings path, and an Installation is then driven
 * through setUp, begin, openList, repeated copyNext and finish, in that order. Its messages go
 * through a StreamPrompter, so no step waits for a user.
 */
#include "setup/Unattended.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Profile.h"
#include "setup/DeliveredFiles.h"
#include "setup/SetupTexts.h"
#include "setup/StreamPrompter.h"

namespace vanto::setup {

namespace {

std::string currentDirectory() {
    // The error_code overload does not throw when the working directory cannot be read, for
    // instance because it was removed; "." then stands in.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string(".") : here.string();
}

}  // namespace

std::optional<UnattendedOptions> parseUnattendedArguments(const std::vector<std::string>& arguments,
                                                          std::string& error) {
    error.clear();
    UnattendedOptions options;
    bool haveTarget = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--start") {
            options.start = true;
        } else if (argument == "--target" || argument == "--source") {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a directory";
                return std::nullopt;
            }
            // The next argument is taken as the value whatever it looks like, so "--target
            // --start" names a directory "--start". A repeated option overwrites the earlier
            // value.
            const std::string& value = arguments[++i];
            if (argument == "--target") {
                options.target = value;
                haveTarget = true;
            } else {
                options.source = value;
            }
        } else {
            error = "unknown argument: " + argument;
            return std::nullopt;
        }
    }
    // An empty argument list returns nullopt with `error` still empty, which tells the caller to
    // open the dialogs; the other options alone are an error.
    if (!haveTarget) {
        if (options.source || options.start) {
            error = "--source and --start need --target";
        }
        return std::nullopt;
    }
    return options;
}

InstallEnvironment environmentOfThisProcess(const std::optional<std::string>& source) {
    InstallEnvironment environment;
    environment.workingDirectory = currentDirectory();
    const char* home = std::getenv("HOME");
    environment.home = home != nullptr ? home : "";
    environment.profilePath = Profile::defaultPath();
    environment.menu = MenuLocations::fromEnvironment();
    const std::string programs = programDirectory();
    if (source) {
        // A given source is used as it stands, with no fallback to the other candidates.
        environment.sourceDirectory = *source;
    } else {
        environment.sourceDirectory =
            chooseSourceDirectory({environment.workingDirectory, programs, packagedDataDirectory()});
    }
    if (!programs.empty()) {
        if (auto beside = files::findInDirectory(programs, "vgraph")) {
            environment.fallbackProgram = *beside;
        }
    }
    return environment;
}

int runUnattended(const UnattendedOptions& options, const InstallEnvironment& environment, std::ostream& err,
                  const Installation::StartProgram& start) {
    StreamPrompter prompter(err);
    Installation installation(environment, prompter);
    installation.setUp();
    // Without an accepted target there is nothing to finish, so the run ends here with its own
    // warning.
    if (!installation.begin(options.target)) {
        prompter.message(kIncompleteMessage, kSetupCaption, MessageIcon::Exclamation);
        return 1;
    }
    if (installation.openList()) {
        while (installation.copyNext()) {
        }
    }
    // Called even when the list did not open or the copy ended early; its result alone sets the
    // exit status from here on.
    return installation.finish(start) ? 0 : 1;
}

}  // namespace vanto::setup
