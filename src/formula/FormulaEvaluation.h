#pragma once
// Evaluation of a measurement formula over one work-rest complex: its three
// runs of days, each day giving its maximum, minimum and mean PEF.
//
// The evaluation keeps the language's own stack: a run letter pushes its run
// number, keywords pop the runs given since the last keyword, and an operator
// pops the top value T and the value S below it and pushes T op S, so the
// later operand is on the left ("a max c max -" is run c's value minus run a's).
//
// Each token is taken with the one before it, an unrecognised word included.
// The per-run values of combined keywords gather in P until a simple keyword
// takes their mean or an operator takes the first of them, so "a maxmaxs b
// maxmaxs mean" is the mean of the two runs' highest daily maxima.
//
// Where the language leaves a result open it is decided here:
//  - in a formula where that reading leaves the stack short of values, a
//    combined keyword ("maxmeans") not followed directly by an operator or a
//    simple keyword pushes the mean of its per-run values at once, as a
//    following simple keyword would ("a maxmaxs b max -" is b's maximum minus
//    a's highest daily maximum);
//  - division by zero, or a value outside the range of a 6-byte real, gives
//    no value (FormulaFault), never a number that could pass for a measure;
//  - formulas that would take a value for a run, a run for a value, or pop an
//    empty stack fail the syntax check; evaluated anyway they give no value.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "formula/Formula.h"

namespace vanto {

// The daily values a formula reads from one day's summary. A value of 0 is a
// day without readings and contributes nothing.
struct DayValues {
    std::int32_t max = 0;
    std::int32_t min = 0;
    std::int32_t mean = 0;
};

// The days of a complex's three runs (a, b, c) and its kind.
struct ComplexDays {
    std::array<std::vector<DayValues>, 3> runs;
    bool workRestWork = true;  // elementType 0; "r1" reports x for these and y otherwise
};

// Where a complex lies in a record window's day list, as its significance
// element gives it: run a is the first length1 days from startDay, run b the
// next length2 days, run c the next length3 days.
struct ComplexSpan {
    int startDay = 0;
    int length1 = 0;
    int length2 = 0;
    int length3 = 0;
    int elementType = 0;  // 0 work-rest-work, 2 rest-work-rest
};

// Takes the runs' days from a day list by 0-based index; days outside the
// list (beyond its end, or before its start for a damaged span) are not taken.
ComplexDays complexDaysOf(const ComplexSpan& span, const std::vector<DayValues>& days);

// The same over any indexed day list, with `valuesOf` giving a day's values.
template <class DayList, class ValuesOf>
ComplexDays complexDaysFromList(const ComplexSpan& span, const DayList& days, ValuesOf valuesOf) {
    ComplexDays complex;
    complex.workRestWork = span.elementType == 0;
    const std::int64_t size = static_cast<std::int64_t>(days.size());
    std::int64_t first = span.startDay;
    const std::array<int, 3> lengths{span.length1, span.length2, span.length3};
    for (std::size_t run = 0; run < 3; ++run) {
        const std::int64_t end = first + (lengths[run] > 0 ? lengths[run] : 0);
        for (std::int64_t day = first > 0 ? first : 0; day < end && day < size; ++day) {
            complex.runs[run].push_back(valuesOf(days[static_cast<std::size_t>(day)]));
        }
        first = end;
    }
    return complex;
}

enum class FormulaFault {
    none,
    invalidFormula,  // the formula does not pass the syntax check
    divisionByZero,
    outOfRange,  // a value beyond the range of a 6-byte real
};

struct FormulaResult {
    double value = 0;  // meaningful only when fault is none
    FormulaFault fault = FormulaFault::none;
    bool ok() const { return fault == FormulaFault::none; }
    explicit operator bool() const { return ok(); }
};

// The value of a formula over a complex. "r1" writes a line "x" or "y" to the
// diagnostic stream when one is given.
FormulaResult evaluateFormula(const Formula& formula, const ComplexDays& complex,
                              std::ostream* diagnostics = nullptr);
FormulaResult evaluateTokens(const std::vector<FormulaToken>& tokens, const ComplexDays& complex,
                             std::ostream* diagnostics = nullptr);

// True when evaluating the tokens would take a value for a run, a run for a
// value, or pop an empty stack; the syntax check rejects such formulas.
bool stackFaultOf(const std::vector<FormulaToken>& tokens);

// Text for a fault, for the command-line tool and logs.
const char* faultText(FormulaFault fault);

}  // namespace vanto
