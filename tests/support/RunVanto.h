#pragma once
// Runs the vanto command-line tool in-process and keeps what it printed, so
// subcommand tests check the exit status and both streams.

#include <sstream>
#include <string>
#include <vector>

#include "vanto/Cli.h"

namespace vanto::testing {

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

inline Outcome runVanto(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::run(arguments, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace vanto::testing
