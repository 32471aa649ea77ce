// vgraph: the record viewer and analyser.

#include <string>
#include <vector>

#include "VgraphWindows.h"
#include "platform/Profile.h"
#include "setup/DeliveredFiles.h"
#include "setup/FirstStart.h"
#include "shell/Settings.h"
#include "shell/ui/VgraphApplication.h"

int main(int argc, char** argv) {
    // A packaged vgraph started by a user with no settings yet makes the
    // installation directory from the delivered files and opens the example.
    std::vector<char*> arguments(argv, argv + argc);
    std::optional<std::string> example = vanto::setup::prepareFirstStart(
        vanto::Profile::defaultPath(), vanto::shell::defaultInstalledDirectory(),
        vanto::setup::packagedDataDirectory());
    if (example && argc == 1) {
        arguments.push_back(example->data());
    }
    arguments.push_back(nullptr);
    // Configuration files the installation lacks come from the packaged data,
    // else from the sources this program was built from.
    return vanto::shell::runVgraph(static_cast<int>(arguments.size()) - 1, arguments.data(),
                                   vanto::vgraph::registerVgraphWindows,
                                   {vanto::setup::packagedDataDirectory(), VANTO_DATA_DIR});
}
