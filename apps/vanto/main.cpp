// vanto: the command-line tool over the same libraries as vgraph. Built
// twice: vanto without the drawing subcommands, which it hands to
// vanto-draw, built with all of them.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"
#include "DescriptorOutput.h"

int main(int argc, char** argv) {
#ifdef VANTO_DRAWING_PROGRAM
    vanto::cli::setDrawingProgram(VANTO_DRAWING_PROGRAM);
#endif
    std::vector<std::string> arguments(argv + 1, argv + argc);
    vanto::cli::DescriptorOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    const int status = vanto::cli::run(arguments, out, std::cerr);
    out.flush();
    if (standardOutput.error() != 0) {
        std::cerr << "write error: " << std::strerror(standardOutput.error()) << '\n';
        return 1;
    }
    return status;
}
