#pragma once
// The measurement formula language: postfix formulas over the three runs of a
// work-rest complex, such as "a means mean c means mean -". This file holds the
// keywords, the tokenizer and the syntax check; FormulaEvaluation.h computes
// a formula's value.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// Longest formula text the configuration files and the dialog hold.
inline constexpr std::size_t kFormulaTextLimit = 254;

enum class TokenCode {
    unrecognised,
    periodA,
    periodB,
    periodC,
    max,
    min,
    mean,
    maxs,
    mins,
    means,
    // Combined keywords: daily value first, then the aggregate over the days.
    maxMaxs,
    maxMeans,
    maxMins,
    minMaxs,
    minMeans,
    minMins,
    meanMaxs,
    meanMeans,
    meanMins,
    r1,
    plus,
    minus,
    times,
    divide,
};

enum class TokenClass { unrecognised, period, simple, series, combined, constant, operation };

// The daily value a keyword reads and the aggregate it takes over a list.
enum class DailyValue { max, min, mean };
enum class Aggregate { max, min, mean };

struct FormulaToken {
    TokenCode code = TokenCode::unrecognised;
    std::size_t position = 0;  // index of the token's first character in the text
};

TokenClass classOf(TokenCode code);
// The keyword or operator for an exact, case-sensitive word; unrecognised otherwise.
TokenCode keywordOf(std::string_view word);
// Run index 0, 1, 2 of a period token.
int periodIndexOf(TokenCode code);
// The daily value named by a simple, series or combined keyword (first word of a combined one).
DailyValue dailyValueOf(TokenCode code);
// The aggregate named by a simple or combined keyword (second word of a combined one).
Aggregate aggregateOf(TokenCode code);

// Splits a text at blanks and the four operators; the operators are tokens of
// their own, a blank is not. A tab is part of a word, as in the files.
std::vector<FormulaToken> tokenizeFormula(std::string_view text);

enum class FormulaCheck {
    valid,
    empty,             // no text or no token
    misplacedToken,    // a keyword or operator where the language does not allow it
    incomplete,        // it does not end with exactly one value
    inconsistentStack  // it would take a value for a run, a run for a value, or more values than there are
};

// The syntax check over tokens, each with the one before it. An unrecognised
// word changes nothing itself, but a keyword that must follow a run letter or
// a series keyword does not follow it when such a word stands between them.
FormulaCheck checkTokens(const std::vector<FormulaToken>& tokens);
// Only the language's rules of order (depth and completeness), without the
// stack consistency that checkTokens adds.
FormulaCheck checkLanguageRules(const std::vector<FormulaToken>& tokens);

struct Formula {
    std::string text;
    int kind = 0;       // dac.vda: 0 work-rest-work complexes, other values rest-work-rest
    int secondary = 0;  // an integer the discriminant file may use; 0 for measurement formulas
    std::vector<FormulaToken> tokens;
};

// Tokenizes and checks a text; the formula when it is valid.
std::optional<Formula> parseFormula(std::string_view text, int kind = 0);
FormulaCheck checkFormula(std::string_view text);
inline bool isValidFormula(std::string_view text) {
    return checkFormula(text) == FormulaCheck::valid;
}

}  // namespace vanto
