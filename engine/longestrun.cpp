#include "engine/longestrun.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double EulerGamma = 0.57721566490153286061;

// A term below this no longer moves the sums.
constexpr double Negligible = 1e-17;

// The coin: a is the probability of the side of interest, b of the other;
// when either is set, runs of the other side count too.
struct Coin
{
    double a;
    double b;
    bool either;
};

// The exact expectation at each n of ns (ascending, none above last).
//
// Tosses form blocks of one side, alternating. For a run length r, endsA[t]
// is the probability that the first t tosses hold no run of r or more and
// that a block of side a ends at toss t; endsB[t] likewise. Then
//     endsA[t] = Σ_{k=1}^{r−1} a^k · endsB[t − k]
//     endsB[t] = Σ_{k=1}^{r−1} b^k · endsA[t − k]   (k up to t when only a's runs count)
// with endsA[0] = endsB[0] = 1, and P(no run ≥ r in t tosses) = endsA[t] + endsB[t].
// Each sum slides along t: one step adds the newest term and drops the
// oldest, so that every r costs O(last).
QList<double> exactExpectations(const Coin &coin, const QList<quint64> &ns, quint64 last)
{
    QList<double> sums(ns.size(), 0.0);
    std::vector<double> endsA(last + 1);
    std::vector<double> endsB(last + 1);
    endsA[0] = endsB[0] = 1;
    for (quint64 r = 1; r <= last; ++r) {
        const double ar = std::pow(coin.a, double(r));
        const double br = std::pow(coin.b, double(r));
        // Below r nothing is ruled out yet: a block of a ends at t with
        // probability a, one of b with b, as the last r left them but at r − 1.
        double slidingA = r == 1 ? 0 : coin.a;
        double slidingB = r == 1 ? 0 : coin.b;
        if (r > 1) {
            endsA[r - 1] = slidingA;
            endsB[r - 1] = slidingB;
        }
        for (quint64 t = std::max<quint64>(r, 1); t <= last; ++t) {
            slidingA = coin.a * (endsB[t - 1] + slidingA) - (t >= r ? ar * endsB[t - r] : 0);
            slidingB = coin.b * (endsA[t - 1] + slidingB) - (coin.either && t >= r ? br * endsA[t - r] : 0);
            endsA[t] = slidingA;
            endsB[t] = slidingB;
        }
        for (qsizetype i = 0; i < ns.size(); ++i)
            sums[i] += std::max(0.0, 1 - (endsA[ns[i]] + endsB[ns[i]]));
        if (1 - (endsA[last] + endsB[last]) < 1e-15)
            break; // the longer runs add less than that together
    }
    return sums;
}

// ∫_0^u (1 − e^−v) / v dv.
double ein(double u)
{
    if (u < 1) {
        double sum = 0;
        double power = 1; // u^k / k!
        for (int k = 1; k < 30; ++k) {
            power *= u / k;
            sum += (k % 2 ? power : -power) / k;
        }
        return sum;
    }
    return std::log(u) + EulerGamma - std::expint(-u); // expint(−u) = −E1(u)
}

// Σ_{r≥1} 1 − exp(−c·x^r).
double geometricClumps(double c, double x)
{
    if (c <= 0)
        return 0;
    const double lambda = -std::log(x);
    if (lambda < 0.25) {
        // The terms change slowly with r: the midpoint rule over t ≥ 1/2 with
        // its first correction, ∫ g + g'(1/2)/24, is within 1e-5 of the sum.
        const double u = c * std::exp(-lambda / 2);
        return ein(u) / lambda - lambda * u * std::exp(-u) / 24;
    }
    // Up to r0 every term is 1 to the last bit (c·x^r ≥ 40).
    const double r0 = std::max(0.0, std::floor((std::log(c) - std::log(40.0)) / lambda));
    double sum = r0;
    for (double u = c * std::pow(x, r0 + 1); u > Negligible; u *= x)
        sum -= std::expm1(-u);
    return sum;
}

// Σ_{r≥1} 1 − exp(−(c1·x1^r + c2·x2^r)) with x1 ≥ x2, as the sum for the
// first side alone plus what the second adds where the first leaves room:
// Σ exp(−c1·x1^r)·(1 − exp(−c2·x2^r)).
double pairedClumps(double c1, double x1, double c2, double x2)
{
    double sum = geometricClumps(c1, x1);
    if (c2 <= 0)
        return sum;
    // Before r = first, exp(−c1·x1^r) is 0 in doubles.
    const double first = std::max(1.0, std::ceil((std::log(c1) - std::log(745.0)) / -std::log(x1)));
    double u1 = c1 * std::pow(x1, first);
    for (double u2 = c2 * std::pow(x2, first); u2 > Negligible; u1 *= x1, u2 *= x2)
        sum -= std::exp(-u1) * std::expm1(-u2);
    return sum;
}

// The Poisson clumping approximation: the runs of r or more of side a number
// about n·b·a^r (each starts after a toss of side b), and those of side b
// n·a·b^r, and no run of r is about as likely as none of a Poisson count.
double clumpingExpectation(const Coin &coin, quint64 n)
{
    const double ca = double(n) * coin.b;
    const double cb = coin.either ? double(n) * coin.a : 0;
    if (coin.a >= coin.b || cb == 0)
        return pairedClumps(ca, coin.a, cb, coin.b);
    return pairedClumps(cb, coin.b, ca, coin.a);
}

// A coin that always or never shows the side: runs are as long as they can be.
std::optional<double> certainExpectation(const Coin &coin, quint64 n)
{
    if (coin.a > 0 && coin.b > 0)
        return std::nullopt;
    return coin.either || coin.a >= 1 ? double(n) : 0.0;
}

} // namespace

quint64 exactLongestRunLimit(double p)
{
    const double rarer = std::min(p, 1 - p);
    return rarer > 0 ? quint64(std::ceil(20 / rarer)) : 0;
}

QList<double> exactExpectedLongestRuns(double p, const QList<quint64> &ns, RunsOf runs)
{
    const Coin coin{p, 1 - p, runs == RunsOf::EitherSide};
    QList<double> expected(ns.size(), 0.0);
    QList<quint64> counted; // n > 0 of a coin that can show both sides
    for (qsizetype i = 0; i < ns.size(); ++i) {
        if (ns[i] == 0)
            continue;
        if (const std::optional<double> certain = certainExpectation(coin, ns[i]))
            expected[i] = *certain;
        else
            counted.append(ns[i]);
    }
    if (counted.isEmpty())
        return expected;
    const QList<double> sums = exactExpectations(coin, counted, *std::max_element(counted.cbegin(), counted.cend()));
    qsizetype next = 0;
    for (qsizetype i = 0; i < ns.size(); ++i) {
        if (ns[i] != 0 && !certainExpectation(coin, ns[i]))
            expected[i] = sums[next++];
    }
    return expected;
}

QList<double> expectedLongestRuns(double p, const QList<quint64> &ns, RunsOf runs)
{
    const quint64 limit = exactLongestRunLimit(p);
    QList<quint64> small;
    for (quint64 n : ns) {
        if (n <= limit)
            small.append(n);
    }
    const QList<double> exact = exactExpectedLongestRuns(p, small, runs);
    const Coin coin{p, 1 - p, runs == RunsOf::EitherSide};
    QList<double> expected;
    expected.reserve(ns.size());
    qsizetype next = 0;
    for (quint64 n : ns) {
        if (n <= limit)
            expected.append(exact[next++]);
        else if (const std::optional<double> certain = certainExpectation(coin, n))
            expected.append(*certain);
        else
            expected.append(clumpingExpectation(coin, n));
    }
    return expected;
}

double expectedLongestRun(double p, quint64 n, RunsOf runs)
{
    return expectedLongestRuns(p, {n}, runs).constFirst();
}
