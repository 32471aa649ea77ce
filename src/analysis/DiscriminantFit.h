#pragma once
// Fitting the discriminant functions: linear discriminant analysis with a
// pooled within-group covariance, on complexes whose group is known (from
// simulated diaries, or scored by a physician).
//
// For groups g with mean measure vector m(g) and the pooled covariance S,
//   coefficients(g) = S^-1 m(g)
//   constant(g)     = -1/2 m(g)' S^-1 m(g) + ln prior(g)
// so that the largest d(g) = coefficients(g) . x + constant(g) is the group
// of highest posterior probability under normal groups with a common
// covariance. The mean of the G functions is then taken off each, which
// changes no classification: d(g) becomes the log-likelihood of group g
// relative to the average of the groups. S is shrunk a little towards its diagonal mean (ridge) so that
// nearly collinear measures still give stable coefficients.

#include <string>
#include <vector>

#include "analysis/DiscriminantModel.h"

namespace vanto {

struct LabelledMeasures {
    int group = 0;  // 1..G
    std::vector<double> measures;
};

struct DiscriminantFitOptions {
    int groups = 4;
    double ridge = 1e-3;      // added to S's diagonal, times the mean of that diagonal
    bool equalPriors = true;  // else each group's share of the complexes
};

struct DiscriminantFit {
    bool ok = false;
    std::string error;
    std::vector<DiscriminantFunction> functions;  // groups 1..G
    std::vector<int> counts;                      // complexes per group
    // confusion[true - 1][classified - 1] over the fitted complexes.
    std::vector<std::vector<int>> confusion;
    explicit operator bool() const { return ok; }
};

// Fails when a group has no complex, the measure vectors differ in length
// or hold a value that is not finite, or the covariance is singular.
DiscriminantFit fitDiscriminantFunctions(const std::vector<LabelledMeasures>& complexes,
                                         const DiscriminantFitOptions& options);

}  // namespace vanto
