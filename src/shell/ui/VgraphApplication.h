#pragma once
// The life of the vgraph process: checks, settings, configuration, the frame,
// the command-line parameter and the clean-up at exit.

#include <functional>
#include <string>
#include <vector>

namespace vanto::shell {

class MainFrame;

// `registerWindows` gives the frame its child-window factories and the
// commands of other libraries before the command line is acted on.
// `delivered` names the folders of the delivered configuration files, used
// for those the installation lacks.
int runVgraph(int argc, char** argv, const std::function<void(MainFrame&)>& registerWindows,
              const std::vector<std::string>& delivered = {});

}  // namespace vanto::shell
