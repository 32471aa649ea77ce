#pragma once
// vgraph's child windows, registered with the frame: the plot window, and
// from it the analysis command with its report window. The frame and the
// window libraries know each other only through the frame contract; this is
// the one place that knows them all.

namespace vanto::shell {
class MainFrame;
}

namespace vanto::vgraph {

void registerVgraphWindows(shell::MainFrame& frame);

}  // namespace vanto::vgraph
