/*
 * Scores the complexes of a day list with neural nets and forms the work effect index from them.
 * runNetAnalysis delimits periods, builds the complexes and passes each to scoreComplexWithNet,
 * which gets its inputs from netInputVector and stores the score in the element. The subject holds
 * references, so the caller's significance list is changed, and with excludeAllFactors its days
 * may be too. The index must follow the scoring and precede the factor elements.
 */
#include "evaluation/NetAnalysis.h"

#include "analysis/Complexes.h"
#include "platform/Files.h"

namespace vanto {

std::optional<std::vector<double>> netInputVector(const SignificanceElement& complex,
                                                  const DaySummaryList& days,
                                                  const NeuralInputConfiguration& configuration) {
    const BaselineTypes types = baselineTypesOf(configuration);
    const std::optional<double> baseline =
        complexBaseline(complex, days, complex.elementType == kRestWorkRest ? types.rwr : types.wrw);
    // The input vector is computed from the baseline, so without one there is nothing to pass on.
    if (!baseline) {
        return std::nullopt;
    }
    return complexInputVector(complex, days, inputItemsOf(configuration, configurationTypeOf(complex)),
                              *baseline);
}

NetScore scoreComplexWithNet(SignificanceElement& complex, const DaySummaryList& days,
                             const NeuralInputConfiguration& configuration,
                             const NetAnalysisSettings& settings) {
    // Resetting first means that each failure below leaves the complex unscored, even if an
    // earlier analysis had scored it.
    complex.score = -1;
    complex.groupDetail = {};
    const std::optional<std::vector<double>> inputs = netInputVector(complex, days, configuration);
    if (!inputs) {
        NetScore result;
        result.problem = NetScoreProblem::NoInputVector;
        return result;
    }
    const NetScore result =
        scoreWithNet(settings.runtime,
                     complex.elementType == kRestWorkRest ? settings.nets.rwr : settings.nets.wrw, *inputs);
    // This tests whether a score is present, not its value, so a score of 0 is stored too.
    if (result.score) {
        complex.score = *result.score;
    }
    return result;
}

NetAnalysisResult runNetAnalysis(NetAnalysisSubject subject, const NeuralInputConfiguration& configuration,
                                 const NetAnalysisSettings& settings) {
    NetAnalysisResult result;
    // Confounding factors are not applied: every day counts but the Blank
    // ones. Asked to, the days of every factor are left out as on the
    // discriminant path.
    DaySummaryList days = subject.days;
    // The exclusions are made on the caller's days and then copied. In the other branch only the
    // local copy has its days marked as included, so the caller's flags survive.
    if (settings.excludeAllFactors) {
        applyFactorExclusions(subject.days, subject.significance, subject.factors, true);
        days = subject.days;
    } else {
        for (DaySummary& day : days) {
            day.included = true;
        }
    }
    // Both calls take the same days and the same flag for Blank days, so the reported days match
    // the periods.
    result.daysInAnalysis = daysInAnalysis(days, true);
    result.periods = delimitPeriods(days, true);
    buildComplexes(result.periods, subject.significance);
    for (SignificanceElement& element : subject.significance) {
        if (!isComplex(element)) {
            continue;
        }
        ++result.complexes;
        // The net reads the caller's days, not the local copy, so the flags set above for the
        // periods do not reach it.
        if (!scoreComplexWithNet(element, subject.days, configuration, settings).score) {
            ++result.unscored;
        }
    }
    const ScoreGroups noGroups;
    result.workEffectIndex = workEffectIndex(
        subject.significance, false, settings.groups ? *settings.groups : noGroups, settings.rangeCount);
    // Appended only after the index is computed, so the factor elements cannot enter it.
    appendFactorElements(subject.factors, subject.significance);
    return result;
}

std::string netConfigurationPath(const std::string& directory, const std::string& netName) {
    // At most eight characters of the net's name are kept: "network12" leads to "network1rwr.stm",
    // while a shorter name is used whole.
    const std::string name = netName.substr(0, 8) + "rwr.stm";
    return files::findInDirectory(directory, name).value_or(files::join(directory, name));
}

std::string unscoredComplexesText(int unscored) {
    return std::to_string(unscored) + (unscored == 1 ? " complex" : " complexes") +
           " could not be scored by the neural net and left out of the index";
}

}  // namespace vanto
