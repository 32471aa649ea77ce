#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "formula/Formula.h"
#include "formula/FormulaEvaluation.h"
#include "formula/Real48.h"
#include "formula/SummaryComplex.h"

namespace vanto {
namespace {

// Run a: three days with readings and one without; run b: two days; run c: one day.
ComplexDays sampleComplex() {
    ComplexDays complex;
    complex.runs[0] = {{500, 400, 450}, {520, 380, 460}, {0, 0, 0}, {540, 420, 470}};
    complex.runs[1] = {{420, 300, 360}, {400, 280, 330}};
    complex.runs[2] = {{600, 500, 550}};
    return complex;
}

struct EvaluationCase {
    const char* text;
    double expected;
};

class FormulaValueTest : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(FormulaValueTest, EvaluatesToExpectedValue) {
    const EvaluationCase& c = GetParam();
    std::optional<Formula> formula = parseFormula(c.text);
    ASSERT_TRUE(formula) << c.text;
    FormulaResult result = evaluateFormula(*formula, sampleComplex());
    ASSERT_TRUE(result.ok()) << c.text << ": " << faultText(result.fault);
    EXPECT_EQ(result.value, *roundToReal48(c.expected)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FormulaValueTest,
    ::testing::Values(EvaluationCase{"a max", 540}, EvaluationCase{"a maxmaxs max", 540},
                      // the later operand is on the left
                      EvaluationCase{"a maxs max b maxs max -", 420 - 540},
                      EvaluationCase{"a means mean c means mean -", 550 - 460},
                      EvaluationCase{"a max b max - c max -", 600 - (420 - 540)},
                      EvaluationCase{"a min b min /", 280.0 / 380.0},
                      // runs together versus the mean of per-run values
                      EvaluationCase{"a c maxs mean", (500 + 520 + 540 + 600) / 4.0},
                      EvaluationCase{"a c maxmeans mean", (520 + 600) / 2.0},
                      // the operator takes run c's per-run value only; run a's is dropped
                      EvaluationCase{"b means mean a c maxmeans -", 600 - 345},
                      // days without readings contribute nothing
                      EvaluationCase{"a mins min", 380}, EvaluationCase{"a meanmins max", 450},
                      EvaluationCase{"a minmaxs max", 420},
                      EvaluationCase{"a means b means mean", (1380 + 690) / 5.0},
                      // unrecognised words do nothing, but each is the token before the next
                      EvaluationCase{"MAX a max Max", 540}, EvaluationCase{"a max MAX b max -", 420 - 540},
                      EvaluationCase{"a max r1 -", -540},
                      // per-run values of several combined keywords gather until a simple
                      // keyword takes their mean
                      EvaluationCase{"a maxmaxs b maxmaxs mean", (540 + 420) / 2.0},
                      EvaluationCase{"a c maxmaxs b maxmaxs max", (600 + 540 + 420) / 3.0},
                      // where the stack would run short, a combined keyword not followed
                      // by an operator or simple keyword gives the mean of its per-run
                      // values at once
                      EvaluationCase{"a maxmaxs", 540}, EvaluationCase{"a maxmaxs b maxs max -", 420 - 540},
                      EvaluationCase{"a maxmaxs label", 540},
                      EvaluationCase{"a maxmaxs b maxmaxs -", 420 - 540},
                      EvaluationCase{"a c minmins b max +", 420 + (380 + 500) / 2.0},
                      EvaluationCase{"a maxmax b minmin -", 280 - 540},
                      // tokens need no blanks around operators
                      EvaluationCase{"a max c max-", 60}, EvaluationCase{"a mean b mean/", 345.0 / 460.0}));

struct CheckCase {
    const char* text;
    FormulaCheck expected;
};

class FormulaCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FormulaCheckTest, ChecksAsExpected) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(checkFormula(c.text), c.expected) << c.text;
    // Whatever the check says, evaluation never crashes and refuses what the check refuses.
    std::vector<FormulaToken> tokens = tokenizeFormula(c.text);
    FormulaResult result = evaluateTokens(tokens, sampleComplex());
    if (c.expected != FormulaCheck::valid) {
        EXPECT_EQ(result.fault, FormulaFault::invalidFormula) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FormulaCheckTest,
    ::testing::Values(
        CheckCase{"a max", FormulaCheck::valid}, CheckCase{"a maxmaxs max", FormulaCheck::valid},
        CheckCase{"a maxs", FormulaCheck::incomplete}, CheckCase{"a b -", FormulaCheck::misplacedToken},
        CheckCase{"", FormulaCheck::empty}, CheckCase{"   ", FormulaCheck::empty},
        CheckCase{"MAX", FormulaCheck::incomplete}, CheckCase{"a", FormulaCheck::incomplete},
        CheckCase{"max", FormulaCheck::misplacedToken}, CheckCase{"a max b max", FormulaCheck::incomplete},
        CheckCase{"a max b max - -", FormulaCheck::misplacedToken},
        CheckCase{"a max b max c max - -", FormulaCheck::misplacedToken},
        CheckCase{"a maxs maxs", FormulaCheck::misplacedToken},
        CheckCase{"a max maxmaxs", FormulaCheck::misplacedToken},
        CheckCase{"a\tmax", FormulaCheck::incomplete}, CheckCase{"r1", FormulaCheck::valid},
        // a keyword after an unrecognised word does not follow the run before it
        CheckCase{"a MAX max", FormulaCheck::misplacedToken},
        CheckCase{"a Max maxs max", FormulaCheck::misplacedToken},
        CheckCase{"a x maxmaxs", FormulaCheck::misplacedToken}, CheckCase{"a max MAX", FormulaCheck::valid},
        // The language's own rules let these through, but they
        // would take a run for a value or a value for a run.
        CheckCase{"a max b max c -", FormulaCheck::inconsistentStack},
        CheckCase{"a max b max c - a max -", FormulaCheck::inconsistentStack},
        CheckCase{"a r1 b max -", FormulaCheck::inconsistentStack},
        CheckCase{"r1 r1 a b - c max -", FormulaCheck::inconsistentStack}));

TEST(FormulaTokens, WordsAndOperatorsWithPositions) {
    std::vector<FormulaToken> tokens = tokenizeFormula("a means-mean  c*/x");
    std::vector<std::pair<TokenCode, std::size_t>> got;
    for (const FormulaToken& token : tokens) {
        got.emplace_back(token.code, token.position);
    }
    std::vector<std::pair<TokenCode, std::size_t>> expected{
        {TokenCode::periodA, 0}, {TokenCode::means, 2},        {TokenCode::minus, 7},
        {TokenCode::mean, 8},    {TokenCode::periodC, 14},     {TokenCode::times, 15},
        {TokenCode::divide, 16}, {TokenCode::unrecognised, 17}};
    EXPECT_EQ(got, expected);
}

TEST(FormulaTokens, BothFormsOfCombinedKeywordsAreOneToken) {
    for (const char* stem :
         {"maxmax", "maxmean", "maxmin", "minmax", "minmean", "minmin", "meanmax", "meanmean", "meanmin"}) {
        TokenCode shortForm = keywordOf(stem);
        EXPECT_EQ(classOf(shortForm), TokenClass::combined) << stem;
        EXPECT_EQ(keywordOf(std::string(stem) + "s"), shortForm) << stem;
    }
    EXPECT_EQ(keywordOf("Max"), TokenCode::unrecognised);
    EXPECT_EQ(keywordOf("A"), TokenCode::unrecognised);
}

TEST(FormulaEvaluationTest, RunWithoutReadingsGivesZero) {
    ComplexDays complex = sampleComplex();
    complex.runs[1] = {{0, 0, 0}, {0, 0, 0}};
    for (const char* text : {"b max", "b min", "b mean", "b maxs max", "b meanmeans mean"}) {
        FormulaResult result = evaluateFormula(*parseFormula(text), complex);
        ASSERT_TRUE(result.ok()) << text;
        EXPECT_EQ(result.value, 0) << text;
    }
}

TEST(FormulaEvaluationTest, DivisionByZeroAndOverflowGiveNoValue) {
    ComplexDays complex = sampleComplex();
    complex.runs[1].clear();
    // The divisor is the earlier operand: run b's 0 over run a's 540 is 0.
    FormulaResult zeroOver = evaluateFormula(*parseFormula("a max b max /"), complex);
    EXPECT_TRUE(zeroOver.ok());
    EXPECT_EQ(zeroOver.value, 0);
    EXPECT_EQ(evaluateFormula(*parseFormula("b max a max /"), complex).fault, FormulaFault::divisionByZero);
    // A zero divisor anywhere leaves the whole formula without a value.
    EXPECT_EQ(evaluateFormula(*parseFormula("b max a max / r1 *"), complex).fault,
              FormulaFault::divisionByZero);

    std::string product = "a max";
    for (int i = 0; i < 15; ++i) {  // 540^16 is beyond the largest 6-byte real
        product += " a max *";
    }
    ASSERT_LE(product.size(), kFormulaTextLimit);
    EXPECT_EQ(evaluateFormula(*parseFormula(product), complex).fault, FormulaFault::outOfRange);
}

TEST(FormulaEvaluationTest, ConstantWritesComplexKindToDiagnostics) {
    std::ostringstream lines;
    ComplexDays complex = sampleComplex();
    EXPECT_EQ(evaluateFormula(*parseFormula("r1 a max +"), complex, &lines).value, 540);
    complex.workRestWork = false;
    evaluateFormula(*parseFormula("r1"), complex, &lines);
    EXPECT_EQ(lines.str(), "x\ny\n");
}

TEST(FormulaEvaluationTest, RunsTakenFromDayListBySpan) {
    std::vector<DayValues> days;
    for (int i = 0; i < 6; ++i) {
        days.push_back({100 * (i + 1), 10 * (i + 1), 50 * (i + 1)});
    }
    ComplexDays complex = complexDaysOf({1, 2, 1, 5, 2}, days);
    ASSERT_EQ(complex.runs[0].size(), 2u);
    EXPECT_EQ(complex.runs[0][0].max, 200);
    ASSERT_EQ(complex.runs[1].size(), 1u);
    EXPECT_EQ(complex.runs[1][0].max, 400);
    // days beyond the end of the list are not taken
    ASSERT_EQ(complex.runs[2].size(), 2u);
    EXPECT_EQ(complex.runs[2][1].max, 600);
    EXPECT_FALSE(complex.workRestWork);

    // A damaged span (negative start or length) takes only days inside the list.
    ComplexDays damaged = complexDaysOf({-2, 3, -4, 40000, 0}, days);
    EXPECT_EQ(damaged.runs[0].size(), 1u);
    EXPECT_EQ(damaged.runs[1].size(), 0u);
    EXPECT_EQ(damaged.runs[2].size(), 5u);
}

TEST(FormulaEvaluationTest, ReadsDaySummariesOfTheWindow) {
    DaySummaryList days(5);
    for (int i = 0; i < 5; ++i) {
        days[static_cast<std::size_t>(i)].max = 400 + 10 * i;
        days[static_cast<std::size_t>(i)].min = 300 + 10 * i;
        days[static_cast<std::size_t>(i)].mean = 350 + 10 * i;
    }
    days[3] = DaySummary{};  // a day without readings
    days[3].min = 0;
    // Days W W R R W: the WRW complex from day 0, lengths 2, 2, 1.
    Formula restMinusWork = *parseFormula("a c means mean b means mean -");
    FormulaResult result = evaluateFormula(restMinusWork, ComplexSpan{0, 2, 2, 1, 0}, days);
    ASSERT_TRUE(result.ok());
    EXPECT_NEAR(result.value, 370 - (350 + 360 + 390) / 3.0, 1e-9);
}

TEST(Real48Test, RoundsToFortyBitsAndItsRange) {
    EXPECT_EQ(*roundToReal48(540), 540);
    long double third = 1.0L / 3;
    double rounded = *roundToReal48(third);
    EXPECT_NE(rounded, static_cast<double>(third));
    EXPECT_NEAR(rounded, 1.0 / 3, std::ldexp(1.0, -41));
    EXPECT_EQ(*roundToReal48(std::ldexp(1.0L, 40) + 1),
              std::ldexp(1.0, 40));  // 41 bits: cut to 40, half to even
    EXPECT_EQ(*roundToReal48(1e-40L), 0);
    EXPECT_TRUE(roundToReal48(1.7e38L));
    EXPECT_FALSE(roundToReal48(1.8e38L));
    EXPECT_FALSE(roundToReal48(NAN));
}

}  // namespace
}  // namespace vanto
