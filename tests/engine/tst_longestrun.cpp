/*
 * Tests the expected longest run of n tosses, counted either as runs of either side or as runs of
 * one side only. exactExpectedLongestRuns is checked against bruteForce over every sequence of up
 * to 14 tosses. expectedLongestRun is checked against fixed values, and the approximation used
 * past exactLongestRunLimit must stay within a tenth of the exact value. Further checks cover a
 * batch of ns giving what single calls give, and the largest quint64 n.
 */
#include "engine/longestrun.h"

#include <QTest>

#include <cmath>

// RunsOf must be a metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(RunsOf)

namespace {

// The expectation over all 2^n sequences, each weighed by its probability.
double bruteForce(double p, int n, RunsOf runs)
{
    double expected = 0;
    // Bit i of tosses is toss i, so the loop visits all 2^n sequences: 16384 for n = 14.
    for (quint32 tosses = 0; tosses < (quint32(1) << n); ++tosses) {
        double probability = 1;
        int longest = 0;
        int run = 0;
        int previous = -1;
        for (int i = 0; i < n; ++i) {
            const int side = int((tosses >> i) & 1); // 1: the side of interest
            probability *= side == 1 ? p : 1 - p;
            // Runs of one side count only 1s and fall to 0 on the other side. Runs of either side
            // restart at 1 on each change, and previous = −1 makes the first toss a run of 1.
            if (runs == RunsOf::OneSide)
                run = side == 1 ? run + 1 : 0;
            else
                run = side == previous ? run + 1 : 1;
            previous = side;
            longest = std::max(longest, run);
        }
        expected += probability * longest;
    }
    return expected;
}

} // namespace

class TestLongestRun : public QObject
{
    Q_OBJECT

private slots:
    // The recurrence against every sequence of a few tosses.
    void exactForFewTosses_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<RunsOf>("runs");
        for (double p : {0.5, 0.3, 0.99, 0.01}) {
            QTest::addRow("either side, p = %g", p) << p << RunsOf::EitherSide;
            QTest::addRow("one side, p = %g", p) << p << RunsOf::OneSide;
        }
    }

    void exactForFewTosses()
    {
        QFETCH(double, p);
        QFETCH(RunsOf, runs);
        QList<quint64> ns;
        for (quint64 n = 1; n <= 14; ++n)
            ns.append(n);
        const QList<double> exact = exactExpectedLongestRuns(p, ns, runs);
        for (quint64 n : ns) {
            const double expected = bruteForce(p, int(n), runs);
            // exact is indexed by n − 1 because ns runs from 1 to 14.
            QVERIFY2(std::abs(exact[n - 1] - expected) < 1e-10, qPrintable(QStringLiteral("n = %1").arg(n)));
            QVERIFY2(std::abs(expectedLongestRun(p, n, runs) - expected) < 1e-10,
                     qPrintable(QStringLiteral("n = %1").arg(n)));
        }
    }

    // Exact values, from the same recurrence run once with long doubles to
    // each n; within 1e-9 where the function computes them exactly too, and
    // within a tenth beyond.
    void knownValues_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<quint64>("n");
        QTest::addColumn<RunsOf>("runs");
        QTest::addColumn<double>("exact");

        const RunsOf either = RunsOf::EitherSide;
        QTest::newRow("fair, 30 tosses") << 0.5 << quint64(30) << either << 5.2422849946;
        QTest::newRow("p = 0.99, 30 tosses: the run of Face is most of them")
            << 0.99 << quint64(30) << either << 27.7453498767;
        QTest::newRow("p = 0.8, 200") << 0.8 << quint64(200) << either << 18.6409303150;
        QTest::newRow("p = 0.37, 1000") << 0.37 << quint64(1000) << either << 13.5545612300;
        QTest::newRow("p = 0.01, just past the exact range") << 0.01 << quint64(2500) << either << 377.2477489317;
        QTest::newRow("p = 0.99, 5000") << 0.99 << quint64(5000) << either << 446.1954023472;
        QTest::newRow("p = 0.9, 10^4") << 0.9 << quint64(10000) << either << 70.5424751616;
        QTest::newRow("p = 0.7, 10^5") << 0.7 << quint64(100000) << either << 30.0212878203;
        QTest::newRow("p = 0.99, 10^5") << 0.99 << quint64(100000) << either << 744.2493358743;
        QTest::newRow("fair, 10^6") << 0.5 << quint64(1000000) << either << 20.2643155044;
        QTest::newRow("p = 0.51, 10^6: above the fair coin's") << 0.51 << quint64(1000000) << either << 20.3699310369;
        QTest::newRow("one side, fair, 1000") << 0.5 << quint64(1000) << RunsOf::OneSide << 9.3000569924;
        QTest::newRow("one side, fair, 10^6") << 0.5 << quint64(1000000) << RunsOf::OneSide << 19.2643169471;
    }

    void knownValues()
    {
        QFETCH(double, p);
        QFETCH(quint64, n);
        QFETCH(RunsOf, runs);
        QFETCH(double, exact);
        // Up to exactLongestRunLimit(p) the value comes from the recurrence and must match to
        // 1e-9. Beyond it the approximation is allowed a tenth.
        const double tolerance = n <= exactLongestRunLimit(p) ? 1e-9 : 0.1;
        const double value = expectedLongestRun(p, n, runs);
        QVERIFY2(std::abs(value - exact) < tolerance, qPrintable(QString::number(value, 'g', 12)));
    }

    // Where the approximation takes over, it stays within a tenth of the
    // exact value, the worst place being just past the switch.
    void approximationHoldsPastTheSwitch_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<RunsOf>("runs");
        for (double p : {0.01, 0.1, 0.35, 0.5, 0.75, 0.97}) {
            QTest::addRow("either side, p = %g", p) << p << RunsOf::EitherSide;
            QTest::addRow("one side, p = %g", p) << p << RunsOf::OneSide;
        }
    }

    void approximationHoldsPastTheSwitch()
    {
        QFETCH(double, p);
        QFETCH(RunsOf, runs);
        const quint64 limit = exactLongestRunLimit(p);
        QList<quint64> ns;
        // About a hundred ns, spaced by limit / 50 but at least 1, cover the span from just past
        // the limit to three times the limit.
        for (quint64 n = limit + 1; n <= 3 * limit; n += std::max<quint64>(1, limit / 50))
            ns.append(n);
        const QList<double> exact = exactExpectedLongestRuns(p, ns, runs);
        const QList<double> approximated = expectedLongestRuns(p, ns, runs);
        for (qsizetype i = 0; i < ns.size(); ++i)
            QVERIFY2(std::abs(approximated[i] - exact[i]) < 0.1, qPrintable(QStringLiteral("n = %1").arg(ns[i])));
    }

    void manyAtOnceAsOneByOne()
    {
        // The ns are unsorted and include 0 and 1, so the batch must keep their order and handle
        // the smallest cases.
        const QList<quint64> ns = {5000, 0, 1, 2000, 37, 1000000, 2001, 3};
        const QList<double> many = expectedLongestRuns(0.99, ns);
        for (qsizetype i = 0; i < ns.size(); ++i)
            QCOMPARE(many[i], expectedLongestRun(0.99, ns[i]));
        QCOMPARE(many[1], 0.0);
        // No tosses give no run, and one toss is a run of 1.
        QCOMPARE(many[2], 1.0);
    }

    void largestN()
    {
        const double value = expectedLongestRun(0.5, ~quint64(0));
        // For a fair coin, n = 2^64 − 1 must still give a finite value within 0.01 of 64⅓.
        QVERIFY2(std::abs(value - (64 + 1.0 / 3)) < 0.01, qPrintable(QString::number(value)));
    }
};

QTEST_GUILESS_MAIN(TestLongestRun)
#include "tst_longestrun.moc"
