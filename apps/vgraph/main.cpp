// vgraph: the record viewer and analyser.

#include "VgraphWindows.h"
#include "shell/ui/VgraphApplication.h"

int main(int argc, char** argv) {
    return vanto::shell::runVgraph(argc, argv, vanto::vgraph::registerVgraphWindows);
}
