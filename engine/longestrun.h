#pragma once

#include <QList>
#include <QtGlobal>

// The expected longest run after n tosses of a coin whose side of interest
// comes up with probability p: runs of either side (the lab's longest run),
// or of that one side only (the longest run of right guesses).
//
// For few tosses the value is exact: for each run length r, the probability
// that no run reaches r follows an O(n) recurrence, and the expectation is
// the sum over r of one minus it. Beyond, where that would cost too much, the
// Poisson clumping approximation Σ_r 1 − exp(−n·(q·p^r + p·q^r)) takes over,
// from the n on which it stays within 0.05 of the exact value for every p
// from 0.01 to 0.99 (measured; the bench prints the worst error).
enum class RunsOf { EitherSide, OneSide };

double expectedLongestRun(double p, quint64 n, RunsOf runs = RunsOf::EitherSide);

// The same at each n of ns: one recurrence serves all the n it covers.
QList<double> expectedLongestRuns(double p, const QList<quint64> &ns, RunsOf runs = RunsOf::EitherSide);

// Up to this n the value is exact.
quint64 exactLongestRunLimit(double p);

// The exact value at each n of ns, whatever it costs: O(largest n) for
// each run length, for the tests and the bench that measure the rest.
QList<double> exactExpectedLongestRuns(double p, const QList<quint64> &ns, RunsOf runs = RunsOf::EitherSide);
