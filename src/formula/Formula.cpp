/*
 * Turns the text of a measurement formula into tokens and decides whether it is well formed.
 * Formulas are postfix: values come first and the operation follows them. parseFormula and
 * checkFormula both split the text with tokenizeFormula and pass the tokens to checkTokens, which
 * applies the language rules and then a trial run on the stack. The small mapping functions split
 * a token code into its class, period, daily value and aggregate.
 */
#include "formula/Formula.h"

#include <array>
#include <utility>

#include "formula/FormulaEvaluation.h"

namespace vanto {

namespace {

struct Keyword {
    std::string_view word;
    TokenCode code;
};

// Words match whole and in lower case, so "Max" is not recognised and the order of entries does
// not matter. The nine combined codes each have two spellings, with and without the final s:
// "minmax" and "minmaxs" give the same code.
constexpr std::array<Keyword, 33> kKeywords{{
    {"a", TokenCode::periodA},
    {"b", TokenCode::periodB},
    {"c", TokenCode::periodC},
    {"max", TokenCode::max},
    {"min", TokenCode::min},
    {"mean", TokenCode::mean},
    {"maxs", TokenCode::maxs},
    {"mins", TokenCode::mins},
    {"means", TokenCode::means},
    {"maxmaxs", TokenCode::maxMaxs},
    {"maxmax", TokenCode::maxMaxs},
    {"maxmeans", TokenCode::maxMeans},
    {"maxmean", TokenCode::maxMeans},
    {"maxmins", TokenCode::maxMins},
    {"maxmin", TokenCode::maxMins},
    {"minmaxs", TokenCode::minMaxs},
    {"minmax", TokenCode::minMaxs},
    {"minmeans", TokenCode::minMeans},
    {"minmean", TokenCode::minMeans},
    {"minmins", TokenCode::minMins},
    {"minmin", TokenCode::minMins},
    {"meanmaxs", TokenCode::meanMaxs},
    {"meanmax", TokenCode::meanMaxs},
    {"meanmeans", TokenCode::meanMeans},
    {"meanmean", TokenCode::meanMeans},
    {"meanmins", TokenCode::meanMins},
    {"meanmin", TokenCode::meanMins},
    {"r1", TokenCode::r1},
    {"+", TokenCode::plus},
    {"-", TokenCode::minus},
    {"*", TokenCode::times},
    {"/", TokenCode::divide},
    {"", TokenCode::unrecognised},
}};

// Other characters, tabs and brackets included, count as part of a word, so "a" and "max" joined
// by a tab form one unrecognised word.
bool isDelimiter(char c) {
    return c == ' ' || c == '*' || c == '+' || c == '-' || c == '/';
}

}  // namespace

// The grammar check works on these classes, not on single codes. A new code needs a case here or
// it ends up as unrecognised.
TokenClass classOf(TokenCode code) {
    switch (code) {
        case TokenCode::periodA:
        case TokenCode::periodB:
        case TokenCode::periodC:
            return TokenClass::period;
        case TokenCode::max:
        case TokenCode::min:
        case TokenCode::mean:
            return TokenClass::simple;
        case TokenCode::maxs:
        case TokenCode::mins:
        case TokenCode::means:
            return TokenClass::series;
        case TokenCode::maxMaxs:
        case TokenCode::maxMeans:
        case TokenCode::maxMins:
        case TokenCode::minMaxs:
        case TokenCode::minMeans:
        case TokenCode::minMins:
        case TokenCode::meanMaxs:
        case TokenCode::meanMeans:
        case TokenCode::meanMins:
            return TokenClass::combined;
        case TokenCode::r1:
            return TokenClass::constant;
        case TokenCode::plus:
        case TokenCode::minus:
        case TokenCode::times:
        case TokenCode::divide:
            return TokenClass::operation;
        case TokenCode::unrecognised:
            break;
    }
    return TokenClass::unrecognised;
}

// The early return keeps an empty word from being looked up at all.
TokenCode keywordOf(std::string_view word) {
    if (word.empty()) {
        return TokenCode::unrecognised;
    }
    for (const Keyword& keyword : kKeywords) {
        if (keyword.word == word) {
            return keyword.code;
        }
    }
    return TokenCode::unrecognised;
}

// Period A and codes that are no period both give 0, so a caller must already know it holds a
// period.
int periodIndexOf(TokenCode code) {
    switch (code) {
        case TokenCode::periodB:
            return 1;
        case TokenCode::periodC:
            return 2;
        default:
            return 0;
    }
}

// Takes the first half of a combined word: "minmaxs" gives min, the value drawn from each day. The
// default covers the max family and also codes that carry no daily value.
DailyValue dailyValueOf(TokenCode code) {
    switch (code) {
        case TokenCode::min:
        case TokenCode::mins:
        case TokenCode::minMaxs:
        case TokenCode::minMeans:
        case TokenCode::minMins:
            return DailyValue::min;
        case TokenCode::mean:
        case TokenCode::means:
        case TokenCode::meanMaxs:
        case TokenCode::meanMeans:
        case TokenCode::meanMins:
            return DailyValue::mean;
        default:
            return DailyValue::max;
    }
}

// Takes the second half of a combined word: "minmaxs" gives max, and "maxmins" gives min. The
// series codes are not listed, so "mins" and "means" fall to the default as well.
Aggregate aggregateOf(TokenCode code) {
    switch (code) {
        case TokenCode::min:
        case TokenCode::maxMins:
        case TokenCode::minMins:
        case TokenCode::meanMins:
            return Aggregate::min;
        case TokenCode::mean:
        case TokenCode::maxMeans:
        case TokenCode::minMeans:
        case TokenCode::meanMeans:
            return Aggregate::mean;
        default:
            return Aggregate::max;
    }
}

// Records each token with its start position. "a max+r1" gives period A at 0, max at 2, plus at 5
// and r1 at 6. Unknown words become tokens too, rather than stopping the scan.
std::vector<FormulaToken> tokenizeFormula(std::string_view text) {
    std::vector<FormulaToken> tokens;
    std::size_t wordStart = 0;
    bool inWord = false;
    auto endWord = [&](std::size_t end) {
        // Without this guard, repeated spaces or a space after an operator would add empty words
        // as tokens.
        if (inWord) {
            tokens.push_back({keywordOf(text.substr(wordStart, end - wordStart)), wordStart});
            inWord = false;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (isDelimiter(c)) {
            // The pending word is closed before the operator is added, which keeps the tokens in
            // text order. An operator needs no spaces around it, so "-5" becomes a minus and the
            // word "5".
            endWord(i);
            if (c != ' ') {
                tokens.push_back({keywordOf(text.substr(i, 1)), i});
            }
        } else if (!inWord) {
            inWord = true;
            wordStart = i;
        }
    }
    // The last word has no delimiter after it to close it.
    endWord(text.size());
    return tokens;
}

// The language's own rules: a depth counter and a complete flag.
FormulaCheck checkLanguageRules(const std::vector<FormulaToken>& tokens) {
    // Depth counts the values waiting for an operation. In "a max b max -" it goes 1, 2 and back
    // to 1, which is valid.
    int depth = 0;
    bool complete = false;
    std::optional<TokenClass> previous;
    for (const FormulaToken& token : tokens) {
        TokenClass tokenClass = classOf(token.code);
        switch (tokenClass) {
            case TokenClass::unrecognised:
                break;  // no effect of its own, but it is the token before the next one
            case TokenClass::constant:
                ++depth;
                complete = true;
                break;
            case TokenClass::period:
                // A period waits for what is to be taken from it, so "a max b" ends incomplete
                // although the depth is 1.
                complete = false;
                break;
            case TokenClass::combined:
                if (previous != TokenClass::period) {
                    return FormulaCheck::misplacedToken;
                }
                ++depth;
                complete = true;
                break;
            case TokenClass::simple:
                if (previous == TokenClass::period || previous == TokenClass::series) {
                    ++depth;
                } else if (previous == TokenClass::combined) {
                    // A simple word after a combined one sets the depth to 1, whatever was counted
                    // before: "a maxmax b maxmin max" goes 1, 2, 1.
                    depth = 1;
                } else {
                    return FormulaCheck::misplacedToken;
                }
                complete = true;
                break;
            // A series changes neither depth nor the complete flag, which the period before it has
            // cleared. "a maxs" is thus incomplete until a simple word follows, as in "a maxs
            // mean".
            case TokenClass::series:
                if (previous != TokenClass::period) {
                    return FormulaCheck::misplacedToken;
                }
                break;
            case TokenClass::operation:
                // Exactly two values must be waiting. "r1 r1 r1 +" fails at depth 3, so values
                // cannot be piled up for later operations.
                if (depth != 2 || previous == TokenClass::operation) {
                    return FormulaCheck::misplacedToken;
                }
                depth = 1;
                complete = true;
                break;
        }
        previous = tokenClass;
    }
    if (!previous) {
        return FormulaCheck::incomplete;
    }
    // A value left over is no result: "a max b max" ends at depth 2 and is incomplete.
    return complete && depth == 1 ? FormulaCheck::valid : FormulaCheck::incomplete;
}

// The language rules come first, so their verdict is the one reported when a formula would fail
// both checks.
FormulaCheck checkTokens(const std::vector<FormulaToken>& tokens) {
    if (tokens.empty()) {
        return FormulaCheck::empty;
    }
    FormulaCheck grammar = checkLanguageRules(tokens);
    if (grammar != FormulaCheck::valid) {
        return grammar;
    }
    // Where values and runs sit on the stack does not depend on the day
    // values, so one run over empty runs finds every formula that would take
    // a value for a run, a run for a value, or pop an empty stack.
    if (stackFaultOf(tokens)) {
        return FormulaCheck::inconsistentStack;
    }
    return FormulaCheck::valid;
}

// Text made only of spaces passes this test but yields no tokens, so checkTokens reports it as
// empty too.
FormulaCheck checkFormula(std::string_view text) {
    if (text.empty()) {
        return FormulaCheck::empty;
    }
    return checkTokens(tokenizeFormula(text));
}

// Returns a formula only if it passes the same checks as checkFormula, without saying why one
// failed. The text is copied into the result, so the token positions still refer to something
// after the caller's view is gone. The kind is stored as given.
std::optional<Formula> parseFormula(std::string_view text, int kind) {
    if (text.empty()) {
        return std::nullopt;
    }
    Formula formula;
    formula.tokens = tokenizeFormula(text);
    if (checkTokens(formula.tokens) != FormulaCheck::valid) {
        return std::nullopt;
    }
    formula.text = std::string(text);
    formula.kind = kind;
    return formula;
}

}  // namespace vanto
