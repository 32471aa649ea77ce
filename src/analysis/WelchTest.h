#pragma once
// Welch's two-sample t-test (unequal variances) and the Student t
// distribution it needs, for the time-point analysis of the other measures.

#include <vector>

namespace vanto {

struct WelchTest {
    bool valid = false;           // each sample has 2 values or more
    double t = 0;                 // (mean a - mean b) / standard error
    double degreesOfFreedom = 0;  // Welch-Satterthwaite
    double p = 1;                 // two-sided
};

// Samples whose variances are both 0 have no standard error: p is 0 when
// their means differ (the difference is certain) and 1 when they do not.
WelchTest welchTest(const std::vector<double>& a, const std::vector<double>& b);

// P(|T| >= |t|) for Student's t with `degreesOfFreedom` (> 0, not
// necessarily whole).
double studentTwoSidedP(double t, double degreesOfFreedom);

// The regularised incomplete beta function I_x(a, b), a, b > 0, 0 <= x <= 1.
double regularisedIncompleteBeta(double x, double a, double b);

}  // namespace vanto
