/*
 * These tests run the program's formula command through runVanto and check its exit status, output
 * and error text. The first covers `check`, which lists the tokens of a valid formula; the second
 * covers `eval`, which prints one line per complex of a record.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../support/RunVanto.h"

namespace vanto {
namespace {

using testing::Outcome;
using testing::runVanto;

TEST(FormulaCommand, ChecksAndListsTokens) {
    Outcome valid = runVanto({"formula", "check", "a means mean c means mean-"});
    EXPECT_EQ(valid.status, 0);
    // The first column is the position of the token, counted from 0. The minus at 25 follows
    // directly on the word at 21, so an operator needs no blank before it.
    EXPECT_EQ(valid.out,
              "valid\n0\ta\tperiod\n2\tmeans\tseries\n8\tmean\tsimple\n13\tc\tperiod\n15\tmeans\tseries\n"
              "21\tmean\tsimple\n25\t-\toperator\n");

    // Several words make one formula.
    EXPECT_EQ(runVanto({"formula", "check", "a", "max", "MAX"}).status, 0);

    Outcome invalid = runVanto({"formula", "check", "a b -"});
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.err.substr(0, 16), "Invalid formula\n");

    EXPECT_EQ(runVanto({"formula", "check"}).status, 1);
    // The 250 blanks and the 5 characters of "a max" make 255, one more than a formula may have.
    EXPECT_EQ(runVanto({"formula", "check", std::string(250, ' ') + "a max"}).status, 1);
    EXPECT_EQ(runVanto({"help", "formula", "check"}).status, 0);
}

TEST(FormulaCommand, EvaluatesOverTheComplexesOfARecord) {
    const std::string data = VANTO_DATA_DIR;
    const std::string record = data + "/1.VDF";
    Outcome all = runVanto({"--installed", data, "formula", "eval", "a c means mean b means mean -", record});
    ASSERT_EQ(all.status, 0) << all.err;
    // The example record has a work effect: rest days are higher in every WRW complex.
    int lines = 0;
    std::istringstream table(all.out);
    for (std::string line; std::getline(table, line); ++lines) {
        std::istringstream fields(line);
        std::string number, type, start, end, length1, length2, length3;
        double value = 0;
        fields >> number >> type >> start >> end >> length1 >> length2 >> length3 >> value;
        ASSERT_TRUE(fields) << line;
        // The later operand is on the left, so the formula gives b minus a and c. In WRW b is the
        // rest period and the value is positive; in RWR b is work and the sign turns.
        EXPECT_TRUE(type == "WRW" ? value > 0 : value < 0) << line;
    }
    // Without this, an empty table would pass, as the loop would check nothing.
    EXPECT_GT(lines, 2);

    Outcome second =
        runVanto({"--installed", data, "formula", "eval", "a", "max", "r1", "-", record, "--complex", "2"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out.substr(0, 2), "2\t");
    // The only line feed is the last character, so exactly one complex was printed.
    EXPECT_EQ(second.out.find('\n'), second.out.size() - 1);
    EXPECT_EQ(second.err, "y\n");  // r1 in a rest-work-rest complex

    EXPECT_EQ(runVanto({"--installed", data, "formula", "eval", "a b -", record}).status, 1);
    // Complexes are numbered from 1, so 0 is refused just like a number past the last one.
    EXPECT_EQ(runVanto({"--installed", data, "formula", "eval", "a max", record, "--complex", "0"}).status,
              1);
    EXPECT_EQ(runVanto({"--installed", data, "formula", "eval", "a max", record, "--complex", "999"}).status,
              1);
    EXPECT_EQ(runVanto({"--installed", data, "formula", "eval", "a max", data + "/no-such.VDF"}).status, 1);
}

}  // namespace
}  // namespace vanto
