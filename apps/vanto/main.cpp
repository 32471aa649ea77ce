// vanto: the command-line tool over the same libraries as vgraph. Built
// twice: vanto without the drawing subcommands, which it hands to
// vanto-draw, built with all of them.
#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"

int main(int argc, char** argv) {
#ifdef VANTO_DRAWING_PROGRAM
    vanto::cli::setDrawingProgram(VANTO_DRAWING_PROGRAM);
#endif
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return vanto::cli::run(arguments, std::cout, std::cerr);
}
