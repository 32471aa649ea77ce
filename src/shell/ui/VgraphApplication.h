#pragma once
// The life of the vgraph process: checks, settings, configuration, the frame,
// the command-line parameter and the clean-up at exit.

#include <functional>

namespace vanto::shell {

class MainFrame;

// `registerWindows` gives the frame its child-window factories and the
// commands of other libraries before the command line is acted on.
int runVgraph(int argc, char** argv, const std::function<void(MainFrame&)>& registerWindows);

}  // namespace vanto::shell
