#include <gtest/gtest.h>

#include <sstream>

#include "vanto/Cli.h"

namespace vanto {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome runTool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    int status = cli::run(arguments, out, err);
    return {status, out.str(), err.str()};
}

TEST(FormulaCommand, ChecksAndListsTokens) {
    Outcome valid = runTool({"formula", "check", "a means mean c means mean-"});
    EXPECT_EQ(valid.status, 0);
    EXPECT_EQ(valid.out,
              "valid\n0\ta\tperiod\n2\tmeans\tseries\n8\tmean\tsimple\n13\tc\tperiod\n15\tmeans\tseries\n"
              "21\tmean\tsimple\n25\t-\toperator\n");

    // Several words make one formula.
    EXPECT_EQ(runTool({"formula", "check", "a", "max", "MAX"}).status, 0);

    Outcome invalid = runTool({"formula", "check", "a b -"});
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.err.substr(0, 16), "Invalid formula\n");

    EXPECT_EQ(runTool({"formula", "check"}).status, 1);
    EXPECT_EQ(runTool({"formula", "check", std::string(250, ' ') + "a max"}).status, 1);
    EXPECT_EQ(runTool({"help", "formula", "check"}).status, 0);
}

}  // namespace
}  // namespace vanto
