// vanto factors FILE [--solar]: the confounding-factor candidates detection
// finds in a record, one tab-separated line each.

#include <ostream>
#include <string>

#include "Cli.h"
#include "DaySummaryInput.h"
#include "analysis/FactorDetection.h"
#include "records/DateText.h"

namespace vanto::cli {

namespace {

// Lists the confounding-factor candidates detected in one record. runFactors loads the day
// summaries, hands them with the record to the detection and uses dayDate to turn each candidate's
// day indexes into dates. The indexes count days of that same list, so detection and dates must
// use the same summaries. For an index outside the list or a day without a valid date, dayDate
// returns an empty text, which leaves the column empty but in place.
std::string dayDate(const DaySummaryList& days, int index) {
    if (index < 0 || index >= static_cast<int>(days.size())) {
        return {};
    }
    const DaySummary& day = days[static_cast<std::size_t>(index)];
    return IsValidDate(day.span.day, day.span.month, day.span.year) ? FormatDate(day.span, "/") : "";
}

int runFactors(Context& context) {
    Arguments arguments(context.args);
    const bool solar = arguments.flag("--solar");
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto factors: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().size() != 1) {
        context.err << "usage: vanto factors FILE [--solar]\n";
        return 1;
    }
    DaySummaryInput input;
    if (!loadDaySummaries(context, arguments.positional().front(),
                          solar ? DayListKind::Solar : DayListKind::Interpreted, input)) {
        return 1;
    }
    // Candidates are printed in the order the detection returns them. When there are none, nothing
    // is printed and the command still succeeds.
    for (const FactorCandidate& candidate : detectFactorCandidates(input.record, input.summaries)) {
        // endDay is one past the last day, hence the - 1 for the second date: firstDay 3 and
        // endDay 6 stand for days 3, 4 and 5, and the dates of days 3 and 5 are printed.
        context.out << confoundingKindText(candidate.kind).plotMark << '\t'
                    << dayDate(input.summaries, candidate.firstDay) << '\t'
                    << dayDate(input.summaries, candidate.endDay - 1) << '\t'
                    << candidate.findings.featureChecks << '\n';
    }
    return 0;
}

const Registration registration({
    "factors",
    "the confounding-factor candidates (infection, laze, learning) detection finds in a record",
    "usage: vanto factors FILE [--solar]\n"
    "\n"
    "Divides the record into interpreted days (or, with --solar, calendar days)\n"
    "as the max/min/mean views do and prints one tab-separated line per\n"
    "candidate the detection finds, in order of first day: the mark of its kind\n"
    "(R.T.I., Laze or Learn), its first and last day (DD/MM/YYYY) and the\n"
    "feature text its dialog shows. Nothing is printed when there is none.\n"
    "Candidates only propose: an analysis leaves their days out only when the\n"
    "user ticks \"Exclude in analysis\" or turns on \"Exclude All C.F.s\".\n",
    runFactors,
});

}  // namespace

}  // namespace vanto::cli
