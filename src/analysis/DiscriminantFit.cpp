/*
 * Fits one linear function per group to labelled complexes by linear discriminant analysis. Group
 * means and one covariance pooled over the groups are gathered first; cholesky factors that
 * covariance once, and solve reuses the factor for each group's mean. The functions are then
 * centred and tried on the same complexes they were fitted to, which fills the confusion table.
 * Unusable input ends the fit early with a text in error.
 */
#include "analysis/DiscriminantFit.h"

#include <cmath>
#include <optional>

#include "analysis/ComplexScoring.h"

namespace vanto {

namespace {

using Matrix = std::vector<std::vector<double>>;

// Cholesky factor L of a symmetric positive definite matrix (A = L L').
std::optional<Matrix> cholesky(const Matrix& a) {
    // Reads just the lower triangle of a. Rows {4, 2} and {2, 5} give the factor rows {2, 0} and
    // {1, 2}.
    const std::size_t n = a.size();
    Matrix l(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            long double sum = a[i][j];
            for (std::size_t k = 0; k < j; ++k) {
                sum -= static_cast<long double>(l[i][k]) * l[j][k];
            }
            if (i == j) {
                // Written as a negation so that a NaN is turned away too.
                if (!(sum > 0)) {
                    return std::nullopt;
                }
                l[i][i] = static_cast<double>(std::sqrt(sum));
            } else {
                l[i][j] = static_cast<double>(sum / l[j][j]);
            }
        }
    }
    return l;
}

// Solves L L' x = b in two passes: forward for L y = b, then backward for L' x = y, reading
// l[k][i] as the transpose. With factor rows {2, 0} and {1, 2} and b = {2, 5}, y is {1, 2} and x
// is {0, 1}.
std::vector<double> solve(const Matrix& l, const std::vector<double>& b) {
    const std::size_t n = l.size();
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i) {
        long double sum = b[i];
        for (std::size_t k = 0; k < i; ++k) {
            sum -= static_cast<long double>(l[i][k]) * y[k];
        }
        y[i] = static_cast<double>(sum / l[i][i]);
    }
    std::vector<double> x(n);
    // The test comes before the decrement, so the unsigned index runs from n - 1 down to 0 and
    // then stops.
    for (std::size_t i = n; i-- > 0;) {
        long double sum = y[i];
        for (std::size_t k = i + 1; k < n; ++k) {
            sum -= static_cast<long double>(l[k][i]) * x[k];
        }
        x[i] = static_cast<double>(sum / l[i][i]);
    }
    return x;
}

DiscriminantFit failed(std::string error) {
    DiscriminantFit fit;
    fit.error = std::move(error);
    return fit;
}

}  // namespace

DiscriminantFit fitDiscriminantFunctions(const std::vector<LabelledMeasures>& complexes,
                                         const DiscriminantFitOptions& options) {
    const int groups = options.groups;
    if (groups < 1 || groups > kMaximumGroups) {
        return failed("the number of groups must be 1 to 4");
    }
    if (complexes.empty()) {
        return failed("no labelled complexes");
    }
    const std::size_t p = complexes.front().measures.size();
    std::vector<int> counts(static_cast<std::size_t>(groups), 0);
    Matrix means(static_cast<std::size_t>(groups), std::vector<double>(p, 0.0));
    for (const LabelledMeasures& complex : complexes) {
        // Groups count from 1 and the arrays from 0, so this check must come before the index is
        // formed.
        if (complex.group < 1 || complex.group > groups) {
            return failed("a complex has group " + std::to_string(complex.group));
        }
        if (complex.measures.size() != p) {
            return failed("the complexes have different numbers of measures");
        }
        const auto g = static_cast<std::size_t>(complex.group - 1);
        ++counts[g];
        for (std::size_t j = 0; j < p; ++j) {
            if (!std::isfinite(complex.measures[j])) {
                return failed("a measure is not a finite number");
            }
            // means holds sums until the next loop divides them by the group counts.
            means[g][j] += complex.measures[j];
        }
    }
    for (int g = 0; g < groups; ++g) {
        const auto gi = static_cast<std::size_t>(g);
        if (counts[gi] == 0) {
            return failed("group " + std::to_string(g + 1) + " has no complexes");
        }
        for (double& value : means[gi]) {
            value /= counts[gi];
        }
    }
    const long total = static_cast<long>(complexes.size());
    // The covariance is divided by total - groups, which must be above zero.
    if (total <= groups) {
        return failed("too few complexes for the number of groups");
    }

    Matrix covariance(p, std::vector<double>(p, 0.0));
    for (const LabelledMeasures& complex : complexes) {
        const std::vector<double>& mean = means[static_cast<std::size_t>(complex.group - 1)];
        for (std::size_t i = 0; i < p; ++i) {
            // Deviations are taken from the complex's own group mean, so distance between groups
            // does not count as spread.
            const double di = complex.measures[i] - mean[i];
            for (std::size_t j = 0; j <= i; ++j) {
                covariance[i][j] += di * (complex.measures[j] - mean[j]);
            }
        }
    }
    double diagonal = 0;
    for (std::size_t i = 0; i < p; ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            covariance[i][j] /= static_cast<double>(total - groups);
            covariance[j][i] = covariance[i][j];
        }
        diagonal += covariance[i][i];
    }
    if (p > 0) {
        // The ridge is scaled by the mean variance, so it follows the units of the measures:
        // variances 4 and 16 with a ridge of 0.01 add 0.1 to each.
        const double shrink = options.ridge * diagonal / static_cast<double>(p);
        for (std::size_t i = 0; i < p; ++i) {
            covariance[i][i] += shrink;
        }
    }
    const auto factor = cholesky(covariance);
    // Without measures the factor is empty and the functions consist of their constants alone.
    if (p > 0 && !factor) {
        return failed("the pooled covariance of the measures is singular");
    }

    DiscriminantFit fit;
    fit.counts = counts;
    for (int g = 0; g < groups; ++g) {
        const std::vector<double>& mean = means[static_cast<std::size_t>(g)];
        DiscriminantFunction function;
        function.coefficients = p > 0 ? solve(*factor, mean) : std::vector<double>{};
        long double quadratic = 0;
        for (std::size_t j = 0; j < p; ++j) {
            quadratic += static_cast<long double>(function.coefficients[j]) * mean[j];
        }
        const double prior = options.equalPriors
                                 ? 1.0 / groups
                                 : static_cast<double>(counts[static_cast<std::size_t>(g)]) / total;
        // The coefficients are the inverse covariance times the mean, so quadratic is the mean's
        // squared length in that metric. A prior of 30 in 40 adds ln 0.75, about -0.29.
        function.constant = static_cast<double>(-0.5L * quadratic) + std::log(prior);
        fit.functions.push_back(std::move(function));
    }
    // Taking the same linear function off every group changes no choice, and
    // centred values read as how much more likely one group is than the
    // average (natural log units) instead of large numbers that differ in
    // their last digits.
    DiscriminantFunction average;
    average.coefficients.assign(p, 0.0);
    // The average must be complete before anything is subtracted, hence two loops. Constants 1, 2
    // and 6 average 3 and become -2, -1 and 3; a single group ends up all zero.
    for (const DiscriminantFunction& function : fit.functions) {
        average.constant += function.constant / groups;
        for (std::size_t j = 0; j < p; ++j) {
            average.coefficients[j] += function.coefficients[j] / groups;
        }
    }
    for (DiscriminantFunction& function : fit.functions) {
        function.constant -= average.constant;
        for (std::size_t j = 0; j < p; ++j) {
            function.coefficients[j] -= average.coefficients[j];
        }
    }
    fit.confusion.assign(static_cast<std::size_t>(groups),
                         std::vector<int>(static_cast<std::size_t>(groups), 0));
    for (const LabelledMeasures& complex : complexes) {
        const ComplexScore score = classifyMeasures(complex.measures, fit.functions);
        // Rows are the labelled group and columns the chosen one. A complex that gets no group is
        // left out, so a row can sum to less than its count.
        if (score.score >= 1) {
            ++fit.confusion[static_cast<std::size_t>(complex.group - 1)]
                           [static_cast<std::size_t>(score.score - 1)];
        }
    }
    fit.ok = true;
    return fit;
}

}  // namespace vanto
