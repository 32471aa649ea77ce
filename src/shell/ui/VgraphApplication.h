#pragma once
// The life of the vgraph process: checks, settings, configuration, the frame,
// the command-line parameter and the clean-up at exit.

namespace vanto::shell {

int runVgraph(int argc, char** argv);

}  // namespace vanto::shell
