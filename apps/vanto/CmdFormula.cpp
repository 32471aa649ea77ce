// vanto formula check TEXT: the syntax check of a measurement formula, with
// its tokens.
//
// "vanto formula eval TEXT FILE --complex N" (a formula over complex N of a
// record) joins this file once the analysis library builds complexes.

#include <ostream>
#include <string>

#include "Cli.h"
#include "evaluation/formula/Formula.h"

namespace vanto::cli {

namespace {

const char* className(TokenClass tokenClass) {
    switch (tokenClass) {
        case TokenClass::period:
            return "period";
        case TokenClass::simple:
            return "simple";
        case TokenClass::series:
            return "series";
        case TokenClass::combined:
            return "combined";
        case TokenClass::constant:
            return "constant";
        case TokenClass::operation:
            return "operator";
        case TokenClass::unrecognised:
            break;
    }
    return "unrecognised (ignored)";
}

const char* reasonText(FormulaCheck check) {
    switch (check) {
        case FormulaCheck::valid:
            return "valid";
        case FormulaCheck::empty:
            return "the formula is empty";
        case FormulaCheck::misplacedToken:
            return "a keyword or operator stands where the language does not allow it";
        case FormulaCheck::incomplete:
            return "the formula does not end with exactly one value";
        case FormulaCheck::inconsistentStack:
            return "the formula would take a value for a run letter or a run letter for a value";
    }
    return "invalid";
}

// The formula may come as one quoted argument or as several words.
std::string joinedText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) {
            text += ' ';
        }
        text += word;
    }
    return text;
}

std::size_t tokenLength(const std::string& text, const FormulaToken& token) {
    if (classOf(token.code) == TokenClass::operation) {
        return 1;
    }
    std::size_t end = text.find_first_of(" +-*/", token.position);
    return (end == std::string::npos ? text.size() : end) - token.position;
}

int runCheck(Context& context) {
    if (context.args.empty()) {
        context.err << "usage: vanto formula check TEXT\n";
        return 1;
    }
    const std::string text = joinedText(context.args);
    const FormulaCheck check = checkFormula(text);
    const bool tooLong = text.size() > kFormulaTextLimit;
    if (check != FormulaCheck::valid || tooLong) {
        context.err << "Invalid formula\n"
                    << (tooLong ? "the formula is longer than 254 characters" : reasonText(check)) << '\n';
        return 1;
    }
    context.out << "valid\n";
    for (const FormulaToken& token : tokenizeFormula(text)) {
        context.out << token.position << '\t' << text.substr(token.position, tokenLength(text, token)) << '\t'
                    << className(classOf(token.code)) << '\n';
    }
    return 0;
}

const Registration checkRegistration{{
    "formula check",
    "check a measurement formula",
    "usage: vanto formula check TEXT\n"
    "\n"
    "Checks a measurement formula (postfix, for example \"a means mean c means mean -\",\n"
    "the mean of the daily means of run c minus that of run a). Prints \"valid\" and one\n"
    "line per token (position, word, class), or \"Invalid formula\" and the reason on\n"
    "standard error with exit status 1. The words may be given as one argument or several.\n"
    "\n"
    "Runs: a, b, c. Simple: max, min, mean. Series: maxs, mins, means. Combined (daily\n"
    "value, then the aggregate over the days): maxmaxs, maxmeans, maxmins, minmaxs,\n"
    "minmeans, minmins, meanmaxs, meanmeans, meanmins (also without the final s).\n"
    "Constant: r1 (0). Operators: + - * / (the later operand is on the left).\n",
    runCheck,
}};

}  // namespace

}  // namespace vanto::cli
