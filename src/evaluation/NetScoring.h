#pragma once
// Scoring work-rest complexes by trained nets: the baseline of a complex,
// its input vector as the neural input configuration chooses it, and the
// score the net of its kind gives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/SignificanceElement.h"
#include "evaluation/NetRuntime.h"
#include "evaluation/NeuralInputConfiguration.h"
#include "summaries/DaySummary.h"

namespace vanto {

// The baseline of a complex by type:
//   1 (avg(pre)+avg(post))/2   2 avg(cntr)   3 avg(cmplx)   4 avg(pre+post)
// For 1 to 3 a period's average is the sum of its day means over its number
// of days, rounded to the nearest integer (days without readings count 0);
// type 4 is the mean of the non-zero day means of the first and third
// periods. nullopt when it cannot be formed: a period of no days, days
// outside the list, or no day with readings for type 4. Other types count as 1.
std::optional<double> complexBaseline(const SignificanceElement& complex, const DaySummaryList& days,
                                      int type);

// The configuration's complex type for the element (1 RWR, 2 WRW).
std::int16_t configurationTypeOf(const SignificanceElement& complex);

// For each input item of the complex's kind, in list order: the chosen
// measure of the chosen days of the chosen period minus the baseline; one
// value for the average of the days when the item feeds one input (first
// input = last input), otherwise one per day. An end-relative item's days
// run to the period's last day plus its end offset. nullopt when an item
// cannot be fed: its days lie outside its period (or the list), a single
// day has no readings, or none of the averaged days has any; averages take
// the days with readings.
std::optional<std::vector<double>> complexInputVector(const SignificanceElement& complex,
                                                      const DaySummaryList& days,
                                                      const std::vector<InputItem>& items, double baseline);

// The net files of a kind: `directory`/`netName` + "rwr.def" or "wrw.def",
// found without regard to case; netName is cut to 8 characters.
struct NetFiles {
    std::string rwr;
    std::string wrw;
};
NetFiles netFilesIn(const std::string& directory, const std::string& netName);

enum class NetScoreProblem {
    None,
    NoRuntime,      // the runtime did not load
    NoNet,          // the net file did not open
    ShortInput,     // fewer inputs than the net takes
    NetFailed,      // the net gave no answer
    NoInputVector,  // the configuration could not feed the complex
};

struct NetScore {
    std::optional<std::int16_t> score;  // the first output rounded to the nearest (halves to even)
    NetScoreProblem problem = NetScoreProblem::None;
    std::int16_t code = 0;  // the runtime's result code when it refused
};

// OPENNET, FIRENET once, CLOSENET. The first n values of `inputs` go to the
// net; with fewer than n there is no score (nothing beyond the vector is
// read). An answer outside the 16-bit range is no score either.
NetScore scoreWithNet(const NetRuntime* runtime, const std::string& netPath,
                      const std::vector<double>& inputs);

// Rounds a net's answer to a score: halves to even; nullopt when the value
// is not a number or beyond the 16-bit range.
std::optional<std::int16_t> scoreFromOutput(double output);

}  // namespace vanto
