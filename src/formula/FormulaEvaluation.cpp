#include "formula/FormulaEvaluation.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>

#include "formula/Real48.h"

namespace vanto {

ComplexDays complexDaysOf(const ComplexSpan& span, const std::vector<DayValues>& days) {
    return complexDaysFromList(span, days, [](const DayValues& day) { return day; });
}

namespace {

std::int32_t dailyValue(const DayValues& day, DailyValue which) {
    switch (which) {
        case DailyValue::min:
            return day.min;
        case DailyValue::mean:
            return day.mean;
        case DailyValue::max:
            break;
    }
    return day.max;
}

long double aggregate(const std::vector<double>& values, Aggregate which) {
    if (values.empty()) {
        return 0;
    }
    switch (which) {
        case Aggregate::max:
            return *std::max_element(values.begin(), values.end());
        case Aggregate::min:
            return *std::min_element(values.begin(), values.end());
        case Aggregate::mean:
            break;
    }
    long double sum = 0;
    for (double value : values) {
        sum += value;
    }
    return sum / static_cast<long double>(values.size());
}

// How a combined keyword that no operator or simple keyword follows directly
// is taken: as the language does (its per-run values wait in P for a later
// one), or, for formulas where the stack would then run short, with the mean
// of its per-run values pushed at once.
enum class CombinedKeywords { asWritten, pushedAtOnce };

// One pass over the tokens with the language's stack, each token with the one
// before it (an unrecognised word included). A stack fault stops the pass; an
// arithmetic fault is remembered and the pass goes on with 0, so that a later
// stack fault is still found whatever the day values.
class FormulaMachine {
public:
    FormulaMachine(const ComplexDays& complex, std::ostream* diagnostics, CombinedKeywords combined)
        : m_complex(complex), m_diagnostics(diagnostics), m_combined(combined) {}

    void run(const std::vector<FormulaToken>& tokens) {
        const bool pushAtOnce = m_combined == CombinedKeywords::pushedAtOnce;
        std::optional<TokenClass> previous;
        for (const FormulaToken& token : tokens) {
            const TokenClass tokenClass = classOf(token.code);
            if (pushAtOnce && previous == TokenClass::combined && tokenClass != TokenClass::operation &&
                tokenClass != TokenClass::simple) {
                pushValue(aggregate(m_perRun, Aggregate::mean));
                m_perRun.clear();
            }
            step(token.code, tokenClass, previous);
            if (m_stackFault) {
                return;
            }
            previous = tokenClass;
        }
        if (pushAtOnce && previous == TokenClass::combined) {
            pushValue(aggregate(m_perRun, Aggregate::mean));
            m_perRun.clear();
        }
    }

    bool stackFault() const { return m_stackFault || m_stack.empty() || m_stack.back().isRun; }

    FormulaResult result() const {
        if (stackFault()) {
            return {0, FormulaFault::invalidFormula};
        }
        if (m_arithmeticFault != FormulaFault::none) {
            return {0, m_arithmeticFault};
        }
        return {m_stack.back().value, FormulaFault::none};
    }

private:
    struct Entry {
        double value;
        bool isRun;  // a run number pushed by a, b or c, not a value
    };

    void step(TokenCode code, TokenClass tokenClass, std::optional<TokenClass> previous) {
        switch (tokenClass) {
            case TokenClass::period:
                m_stack.push_back({static_cast<double>(periodIndexOf(code)), true});
                ++m_runsGiven;
                break;
            case TokenClass::constant:
                m_stack.push_back({0, false});
                if (m_diagnostics) {
                    *m_diagnostics << (m_complex.workRestWork ? "x" : "y") << '\n';
                }
                break;
            case TokenClass::series:
                if (previous == TokenClass::period) {
                    takeRuns(dailyValueOf(code));
                }
                break;
            case TokenClass::simple:
                if (previous == TokenClass::period) {
                    takeRuns(dailyValueOf(code));
                    pushValue(aggregate(m_dayList, aggregateOf(code)));
                    m_dayList.clear();
                } else if (previous == TokenClass::series) {
                    pushValue(aggregate(m_dayList, aggregateOf(code)));
                    m_dayList.clear();
                    m_runsGiven = 0;
                } else if (previous == TokenClass::combined) {
                    pushValue(aggregate(m_perRun, Aggregate::mean));
                    m_perRun.clear();
                }
                break;
            case TokenClass::combined:
                if (previous == TokenClass::period) {
                    takeRunsPerRun(dailyValueOf(code), aggregateOf(code));
                }
                break;
            case TokenClass::operation:
                operate(code, previous == TokenClass::combined);
                break;
            case TokenClass::unrecognised:
                break;
        }
    }

    // Pops the runs given since the last keyword, most recent first.
    std::optional<int> popRun() {
        if (m_stack.empty() || !m_stack.back().isRun) {
            m_stackFault = true;
            return std::nullopt;
        }
        int run = static_cast<int>(m_stack.back().value);
        m_stack.pop_back();
        return run;
    }

    void takeRuns(DailyValue which) {
        for (; m_runsGiven > 0; --m_runsGiven) {
            std::optional<int> run = popRun();
            if (!run) {
                return;
            }
            appendDays(*run, which, m_dayList);
        }
    }

    void takeRunsPerRun(DailyValue which, Aggregate over) {
        std::vector<double> days;
        for (; m_runsGiven > 0; --m_runsGiven) {
            std::optional<int> run = popRun();
            if (!run) {
                return;
            }
            days.clear();
            appendDays(*run, which, days);
            m_perRun.push_back(stored(aggregate(days, over)));
        }
    }

    void appendDays(int run, DailyValue which, std::vector<double>& to) const {
        for (const DayValues& day : m_complex.runs[static_cast<std::size_t>(run)]) {
            if (std::int32_t value = dailyValue(day, which); value != 0) {
                to.push_back(value);
            }
        }
    }

    std::optional<double> popValue() {
        if (m_stack.empty() || m_stack.back().isRun) {
            m_stackFault = true;
            return std::nullopt;
        }
        double value = m_stack.back().value;
        m_stack.pop_back();
        return value;
    }

    void operate(TokenCode code, bool afterCombined) {
        if (afterCombined) {
            if (m_perRun.empty()) {
                m_stackFault = true;
                return;
            }
            pushValue(m_perRun.front());
            m_perRun.clear();
        }
        std::optional<double> top = popValue();
        std::optional<double> below = top ? popValue() : std::nullopt;
        if (!below) {
            return;
        }
        const long double t = *top;
        const long double s = *below;
        long double value = 0;
        switch (code) {
            case TokenCode::plus:
                value = t + s;
                break;
            case TokenCode::minus:
                value = t - s;
                break;
            case TokenCode::times:
                value = t * s;
                break;
            default:
                if (s == 0) {
                    fault(FormulaFault::divisionByZero);
                    value = 0;
                } else {
                    value = t / s;
                }
                break;
        }
        pushValue(value);
    }

    double stored(long double value) {
        std::optional<double> real = roundToReal48(value);
        if (!real) {
            fault(FormulaFault::outOfRange);
            return 0;
        }
        return *real;
    }

    void pushValue(long double value) { m_stack.push_back({stored(value), false}); }

    void fault(FormulaFault which) {
        if (m_arithmeticFault == FormulaFault::none) {
            m_arithmeticFault = which;
        }
    }

    const ComplexDays& m_complex;
    std::ostream* m_diagnostics;
    CombinedKeywords m_combined;
    std::vector<Entry> m_stack;
    std::vector<double> m_dayList;  // daily values gathered by series keywords (L)
    std::vector<double> m_perRun;   // per-run aggregates of a combined keyword (P)
    int m_runsGiven = 0;            // runs given since the last keyword took them (k)
    bool m_stackFault = false;
    FormulaFault m_arithmeticFault = FormulaFault::none;
};

// Whether a pass in that way faults on the stack; this does not depend on the
// day values, so a pass over empty runs tells.
bool stackFaultIn(const std::vector<FormulaToken>& tokens, CombinedKeywords combined) {
    const ComplexDays empty;
    FormulaMachine machine(empty, nullptr, combined);
    machine.run(tokens);
    return machine.stackFault();
}

// The language's own reading wherever it gives a value; the early push only
// where the language leaves the result open.
CombinedKeywords combinedKeywordsFor(const std::vector<FormulaToken>& tokens) {
    return stackFaultIn(tokens, CombinedKeywords::asWritten) ? CombinedKeywords::pushedAtOnce
                                                             : CombinedKeywords::asWritten;
}

}  // namespace

bool stackFaultOf(const std::vector<FormulaToken>& tokens) {
    return stackFaultIn(tokens, combinedKeywordsFor(tokens));
}

FormulaResult evaluateTokens(const std::vector<FormulaToken>& tokens, const ComplexDays& complex,
                             std::ostream* diagnostics) {
    // The passes themselves find stack faults whatever the day values, so
    // only the rules of order need checking first.
    if (tokens.empty() || checkLanguageRules(tokens) != FormulaCheck::valid) {
        return {0, FormulaFault::invalidFormula};
    }
    FormulaMachine machine(complex, diagnostics, combinedKeywordsFor(tokens));
    machine.run(tokens);
    return machine.result();
}

FormulaResult evaluateFormula(const Formula& formula, const ComplexDays& complex, std::ostream* diagnostics) {
    return evaluateTokens(formula.tokens, complex, diagnostics);
}

const char* faultText(FormulaFault fault) {
    switch (fault) {
        case FormulaFault::none:
            return "none";
        case FormulaFault::invalidFormula:
            return "invalid formula";
        case FormulaFault::divisionByZero:
            return "division by zero";
        case FormulaFault::outOfRange:
            return "value out of range";
    }
    return "unknown";
}

}  // namespace vanto
