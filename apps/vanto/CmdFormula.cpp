// vanto formula check TEXT: the syntax check of a measurement formula, with
// its tokens.
// vanto formula eval TEXT FILE [--complex N]: its value over the complexes of
// a record.

#include <iostream>
#include <ostream>
#include <string>

#include "Cli.h"
#include "DaySummaryInput.h"
#include "RecordInput.h"
#include "analysis/Complexes.h"
#include "analysis/WorkRestPeriod.h"
#include "formula/Formula.h"
#include "formula/SummaryComplex.h"
#include "platform/Text.h"

namespace vanto::cli {

namespace {

// Serves two commands on measurement formulas. runCheck tests a formula and lists its tokens with
// their classes; runEval works a formula out over the complexes of one record. Both put the words
// together with joinedText and refuse text beyond kFormulaTextLimit. runEval parses the formula
// before it loads the record, then goes from day summaries to periods and from periods to
// complexes, and evaluates the formula once for each complex wanted. The small helpers only turn
// classes, check results and values into the words printed.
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

// The switch has no default label, so a compiler can warn when a new check result is not handled.
// Until it is, the return at the end gives a general word.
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
        // The blank goes between words only, so "a" and "mean" become "a mean", and a formula
        // given as one quoted argument comes through unchanged.
        if (!text.empty()) {
            text += ' ';
        }
        text += word;
    }
    return text;
}

// A token carries its position but no length, so the end is looked for again in the text. In "a
// mean b mean -" the second token starts at 2, the next blank is at 6, and the length is 4. A last
// token with nothing after it runs to the end of the text.
std::size_t tokenLength(const std::string& text, const FormulaToken& token) {
    // Operators must be dealt with first: they are among the characters that end a word, so the
    // search below would stop at the operator itself and give length 0.
    if (classOf(token.code) == TokenClass::operation) {
        return 1;
    }
    std::size_t end = text.find_first_of(" +-*/", token.position);
    return (end == std::string::npos ? text.size() : end) - token.position;
}

int runCheck(Context& context) {
    // The raw arguments are used here, without the option parsing of the other commands, so a "-"
    // in the formula stays an ordinary word.
    if (context.args.empty()) {
        context.err << "usage: vanto formula check TEXT\n";
        return 1;
    }
    const std::string text = joinedText(context.args);
    const FormulaCheck check = checkFormula(text);
    // Text of exactly the limit is still accepted. The message below writes the number out, so it
    // has to be changed together with kFormulaTextLimit.
    const bool tooLong = text.size() > kFormulaTextLimit;
    // Length is tested apart from checkFormula, and when both tests fail the reason given is the
    // length.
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

// A fault takes the place of the number, so that a value that could not be worked out is never
// printed as if it were one.
std::string valueText(const FormulaResult& result) {
    if (!result.ok()) {
        return std::string("no value (") + faultText(result.fault) + ")";
    }
    // Ten significant digits without trailing zeros: 412.5 stays 412.5, and one third becomes
    // 0.3333333333.
    return text::format("%.10g", result.value);
}

int runEval(Context& context) {
    Arguments arguments(context.args);
    const bool solar = arguments.flag("--solar");
    const bool excludeBlanks = arguments.flag("--exclude-blanks");
    const std::optional<std::string> complexNumber = arguments.option("--complex");
    // A lone "-" is the minus operator of a formula given as separate words, so it must not be
    // refused as an option.
    if (auto unknown = arguments.unknownOption(); unknown && *unknown != "-") {
        context.err << "vanto formula eval: unknown option " << *unknown << '\n';
        return 1;
    }
    const std::vector<std::string>& positional = arguments.positional();
    // At least one word of formula and the record are needed.
    if (positional.size() < 2) {
        context.err << "usage: vanto formula eval TEXT FILE [--complex N] [--solar] [--exclude-blanks]\n";
        return 1;
    }
    // The last word is the record; the words before it make the formula.
    const std::string text = joinedText({positional.begin(), positional.end() - 1});
    // Text over the limit is not parsed at all. Both cases leave formula empty and end in the same
    // short message; "formula check" is the command that gives the reason.
    std::optional<Formula> formula = text.size() <= kFormulaTextLimit ? parseFormula(text) : std::nullopt;
    if (!formula) {
        context.err << "Invalid formula\n";
        return 1;
    }
    // Zero stands for all complexes. It cannot be mistaken for a choice, because complexes are
    // counted from 1 and smaller numbers are refused below.
    int wanted = 0;
    if (complexNumber) {
        try {
            std::size_t used = 0;
            // stoi stops at the first character that is no digit: for "3x" it returns 3 with used
            // = 1, and the comparison with the length 2 refuses it. Text without a number and
            // numbers too large for int make stoi throw, and the handler below turns all these
            // cases into one message.
            wanted = std::stoi(*complexNumber, &used);
            if (used != complexNumber->size() || wanted < 1) {
                throw std::invalid_argument("complex");
            }
        } catch (const std::exception&) {
            context.err << "vanto formula eval: --complex takes a complex number from 1\n";
            return 1;
        }
    }
    DaySummaryInput input;
    if (!loadDaySummaries(context, positional.back(), solar ? DayListKind::Solar : DayListKind::Interpreted,
                          input) ||
        !requirePefReadings(context, positional.back(), input.record)) {
        return 1;
    }
    SignificanceList complexes;
    // The periods must be cut first, as complexes are made of neighbouring periods. Leaving out
    // blank days can therefore change which complexes there are and how they are numbered.
    buildComplexes(delimitPeriods(input.summaries, excludeBlanks), complexes);
    // Can only be tested now, since the number of complexes is not known before they are built. A
    // wanted of 0 passes, and a record without complexes then prints nothing and succeeds.
    if (wanted > static_cast<int>(complexes.size())) {
        context.err << "vanto formula eval: the record has " << complexes.size() << " complexes\n";
        return 1;
    }
    int number = 0;
    for (const SignificanceElement& element : complexes) {
        ++number;
        if (wanted != 0 && number != wanted) {
            continue;
        }
        // The evaluation gets the start day and the three period lengths, which index into
        // input.summaries. These must be the summaries the complexes were built from.
        const ComplexSpan span{element.startDay, element.length1, element.length2, element.length3,
                               element.elementType};
        // "r1" writes its line to the diagnostic console: standard error here.
        const FormulaResult result = evaluateFormula(*formula, span, input.summaries, &context.err);
        // A complex without a value still gets its line, with the reason in the last column. The
        // loop goes on and the exit status stays 0, so scripts have to look at that column.
        context.out << number << '\t' << (element.elementType == kWorkRestWork ? "WRW" : "RWR") << '\t'
                    << element.startDay << '\t' << element.endDay << '\t' << element.length1 << '\t'
                    << element.length2 << '\t' << element.length3 << '\t' << valueText(result) << '\n';
    }
    return 0;
}

const Registration evalRegistration{{
    "formula eval",
    "evaluate a measurement formula over the complexes of a record",
    "usage: vanto formula eval TEXT FILE [--complex N] [--solar] [--exclude-blanks]\n"
    "\n"
    "Divides the record into interpreted days (or calendar days with --solar), cuts\n"
    "them into work and rest periods (--exclude-blanks leaves Blank days out, as\n"
    "option 411 does) and builds the work-rest-work and rest-work-rest complexes as\n"
    "the analysis does, without confounding-factor exclusions. Prints one tab-separated\n"
    "line per complex, or only complex N (counted from 1 in list order): its number,\n"
    "WRW or RWR, start day, end day (0-based, one past the last), the three period\n"
    "lengths and the formula's value, or \"no value\" and the reason (a division by\n"
    "zero, a value beyond the range of a real). Lines that \"r1\" writes go to\n"
    "standard error. The formula may be one argument or several words before FILE.\n",
    runEval,
}};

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
