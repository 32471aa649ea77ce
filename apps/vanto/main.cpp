// vanto: the command-line tool over the same libraries as vgraph.
#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return vanto::cli::run(arguments, std::cout, std::cerr);
}
