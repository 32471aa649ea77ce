/*
 * Compares the means of two samples by Welch's t-test and turns the result into a two-sided
 * probability. The test takes mean and variance of each sample, forms t and the degrees of
 * freedom, and gets p from the regularised incomplete beta function, which is evaluated as a
 * continued fraction.
 */
#include "analysis/WelchTest.h"

#include <cmath>
#include <limits>

namespace vanto {

namespace {

struct Moments {
    double mean = 0;
    double variance = 0;  // sample variance, n - 1
};

// Needs two values or more, since the variance divides by n - 1; welchTest checks this first. For
// 1, 2, 3 the mean is 2 and the variance (1 + 0 + 1) / 2 = 1.
Moments momentsOf(const std::vector<double>& values) {
    Moments m;
    for (double v : values) {
        m.mean += v;
    }
    m.mean /= static_cast<double>(values.size());
    for (double v : values) {
        m.variance += (v - m.mean) * (v - m.mean);
    }
    m.variance /= static_cast<double>(values.size() - 1);
    return m;
}

// The continued fraction of the incomplete beta function (modified Lentz).
double betaFraction(double x, double a, double b) {
    constexpr double tiny = 1e-300;
    constexpr double epsilon = 1e-15;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    // A denominator near zero is replaced by tiny here and below, so that no division by zero can
    // spoil the product.
    d = 1.0 / (std::fabs(d) < tiny ? tiny : d);
    double h = d;
    // Each pass applies an even and an odd term, and the loop ends once the last factor is 1 to
    // within epsilon, or after 500 passes with the value reached so far.
    for (int m = 1; m <= 500; ++m) {
        const double dm = m;
        const double even = dm * (b - dm) * x / ((a + 2 * dm - 1) * (a + 2 * dm));
        d = 1.0 + even * d;
        d = 1.0 / (std::fabs(d) < tiny ? tiny : d);
        c = 1.0 + even / c;
        c = std::fabs(c) < tiny ? tiny : c;
        h *= d * c;
        const double odd = -(a + dm) * (a + b + dm) * x / ((a + 2 * dm) * (a + 2 * dm + 1));
        d = 1.0 + odd * d;
        d = 1.0 / (std::fabs(d) < tiny ? tiny : d);
        c = 1.0 + odd / c;
        c = std::fabs(c) < tiny ? tiny : c;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < epsilon) {
            break;
        }
    }
    return h;
}

// lgamma sets the global signgam, a race when several records are analysed
// at once; the reentrant form keeps the sign to itself (a, b > 0 here).
double logGamma(double x) {
    int sign = 0;
    return ::lgamma_r(x, &sign);
}

}  // namespace

double regularisedIncompleteBeta(double x, double a, double b) {
    // The ends are answered directly, because the logarithms below would be infinite there.
    if (x <= 0) {
        return 0;
    }
    if (x >= 1) {
        return 1;
    }
    // Summing logarithms keeps large gamma values from overflowing. The factor is unchanged when a
    // and b swap together with x and 1 - x, so it serves both branches below.
    const double front =
        std::exp(logGamma(a + b) - logGamma(a) - logGamma(b) + a * std::log(x) + b * std::log1p(-x));
    // The fraction converges fast only below the mean; use the symmetry above it.
    if (x < (a + 1) / (a + b + 2)) {
        return front * betaFraction(x, a, b) / a;
    }
    // For a = 2 and b = 0.5 the limit is 3 / 4.5, about 0.67, so x = 0.8 is worked out here from
    // the fraction at 0.2.
    return 1.0 - front * betaFraction(1.0 - x, b, a) / b;
}

double studentTwoSidedP(double t, double degreesOfFreedom) {
    if (!std::isfinite(t)) {
        return std::isnan(t) ? 1.0 : 0.0;
    }
    const double nu = degreesOfFreedom;
    // At t = 0 the argument is 1 and p is 1; as t grows the argument falls towards 0, and p with
    // it.
    return regularisedIncompleteBeta(nu / (nu + t * t), nu / 2, 0.5);
}

WelchTest welchTest(const std::vector<double>& a, const std::vector<double>& b) {
    WelchTest test;
    if (a.size() < 2 || b.size() < 2) {
        return test;
    }
    test.valid = true;
    const Moments ma = momentsOf(a);
    const Moments mb = momentsOf(b);
    const double va = ma.variance / static_cast<double>(a.size());
    const double vb = mb.variance / static_cast<double>(b.size());
    const double difference = ma.mean - mb.mean;
    // Dividing by a standard error of 0 is avoided here: equal means give t = 0, others an
    // infinite t with the sign of the difference.
    if (va + vb <= 0) {
        test.t = difference == 0 ? 0 : std::copysign(std::numeric_limits<double>::infinity(), difference);
        test.degreesOfFreedom = static_cast<double>(a.size() + b.size() - 2);
        test.p = difference == 0 ? 1 : 0;
        return test;
    }
    test.t = difference / std::sqrt(va + vb);
    // Two samples of 5 with equal variances give (2v)² / (2v² / 4) = 8 degrees of freedom, the
    // same as n1 + n2 - 2; unequal variances lower the number.
    test.degreesOfFreedom =
        (va + vb) * (va + vb) /
        (va * va / static_cast<double>(a.size() - 1) + vb * vb / static_cast<double>(b.size() - 1));
    test.p = studentTwoSidedP(test.t, test.degreesOfFreedom);
    return test;
}

}  // namespace vanto
