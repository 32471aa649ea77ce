#pragma once
// The analysis command's neural-net path, over what a record window holds:
// periods with Blank days always left out and no confounding factors
// applied (unless asked to leave out the days of every factor, as option
// 412 does on the discriminant path), complexes, each scored by the net of
// its kind, and the work effect index.
//
// A complex the net cannot score (no runtime, no net file, a net that
// fails, an input vector the configuration cannot fill or shorter than the
// net's inputs) is left unscored (score -1), as the discriminant path
// leaves a complex it cannot score, so that it does not enter the index.

#include <memory>
#include <vector>

#include "analysis/ComplexScoring.h"
#include "analysis/ConfoundingFactor.h"
#include "analysis/SignificanceElement.h"
#include "analysis/WorkRestPeriod.h"
#include "evaluation/NetScoring.h"
#include "evaluation/NeuralInputConfiguration.h"
#include "formula/ScoreGroups.h"
#include "summaries/DaySummary.h"

namespace vanto {

struct NetAnalysisSubject {
    DaySummaryList& days;
    SignificanceList& significance;
    ConfoundingFactors& factors;  // shown again after the complexes, applied only with excludeAllFactors
};

struct NetAnalysisSettings {
    const NetRuntime* runtime = nullptr;  // null: the runtime did not load
    NetFiles nets;
    const ScoreGroups* groups = nullptr;  // range.dta; null: none loaded
    int rangeCount = kDefaultScoreGroupCount;
    // Every factor's days left out, as applyFactorExclusions does with
    // "Exclude All &C.F.s" (412); the window's command never asks it.
    bool excludeAllFactors = false;
};

struct NetAnalysisResult {
    WorkRestPeriods periods;
    int complexes = 0;
    int unscored = 0;  // complexes the nets could not score
    double workEffectIndex = 0;
    std::vector<bool> daysInAnalysis;  // by position in the day list, as the periods took them
};

NetAnalysisResult runNetAnalysis(NetAnalysisSubject subject, const NeuralInputConfiguration& configuration,
                                 const NetAnalysisSettings& settings);

// The baseline of the complex by the configuration's type for its kind,
// and its input vector; nullopt when either cannot be formed.
std::optional<std::vector<double>> netInputVector(const SignificanceElement& complex,
                                                  const DaySummaryList& days,
                                                  const NeuralInputConfiguration& configuration);

// One complex: baseline, input vector, the net of its kind. Sets its score
// (-1 when unscored) and clears its group detail; returns what happened.
NetScore scoreComplexWithNet(SignificanceElement& complex, const DaySummaryList& days,
                             const NeuralInputConfiguration& configuration,
                             const NetAnalysisSettings& settings);

// The input configuration of an analysis: `directory`/`netName` + "rwr.stm".
std::string netConfigurationPath(const std::string& directory, const std::string& netName);

// Shown on the report when complexes were left unscored.
std::string unscoredComplexesText(int unscored);

}  // namespace vanto
