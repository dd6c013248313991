/*
 * Checks the random engine: the seed spreader, the main generator from a fixed state, how fromSeed
 * fills that state, and the integer Face test. The integer test must agree with the double
 * comparison u < p for every allowed percentage. Fixed expected outputs pin each sequence, so any
 * change to the generators shows up here first.
 */
#include "engine/labgenerator.h"

#include <QTest>

#include <cmath>

class TestLabGenerator : public QObject
{
    Q_OBJECT

private slots:
    void splitMix64FromZero()
    {
        SplitMix64 spread(0);
        QCOMPARE(spread.next(), 0xe220a8397b1dcdafULL);
    }

    void xoshiroFromOneTwoThreeFour()
    {
        Xoshiro256StarStar generator(Xoshiro256StarStar::State{{1, 2, 3, 4}});
        const quint64 expected[] = {11520ULL, 0ULL, 1509978240ULL, 1215971899390074240ULL};
        for (quint64 value : expected)
            QCOMPARE(generator.next(), value);
    }

    void seedSpreadsThroughSplitMix()
    {
        SplitMix64 spread(1);
        // fromSeed(1) must hold the first four outputs of a SplitMix64 seeded with 1, in that
        // order.
        const Xoshiro256StarStar::State state = Xoshiro256StarStar::fromSeed(1).state();
        for (quint64 word : state.s)
            QCOMPARE(word, spread.next());
    }

    void seedOneFairCoin()
    {
        Xoshiro256StarStar generator = Xoshiro256StarStar::fromSeed(1);
        const quint64 threshold = faceThreshold(FairPercentFace);
        QString tosses;
        for (int i = 0; i < 16; ++i)
            tosses += isFace(generator.next(), threshold) ? QLatin1Char('F') : QLatin1Char('P');
        // tst_labrun expects the same string one toss at a time, so a run spends exactly one
        // generator output per toss.
        QCOMPARE(tosses, QStringLiteral("PPPFPFFFPPPPPPPP"));
    }

    // The integer test must give the same side as u < p in doubles, for every
    // p and most of all for outputs next to the threshold.
    void integerTossMatchesDoubleDefinition_data()
    {
        QTest::addColumn<int>("percentFace");
        for (int percent = MinPercentFace; percent <= MaxPercentFace; ++percent)
            QTest::addRow("p = %d/100", percent) << percent;
    }

    void integerTossMatchesDoubleDefinition()
    {
        QFETCH(int, percentFace);
        const double p = faceProbability(percentFace);
        const quint64 threshold = faceThreshold(percentFace);
        // Only the top 53 bits of x are kept; ldexp scales them by 2^-53 into [0, 1) before
        // comparing with p.
        const auto byDouble = [p](quint64 x) { return std::ldexp(double(x >> 11), -53) < p; };

        // Only x >> 11 decides the side. Pairing tops around the threshold with low bits all zero
        // and all ones shows the 11 dropped bits never move a toss across the boundary.
        for (quint64 top : {threshold - 2, threshold - 1, threshold, threshold + 1}) {
            for (quint64 low : {quint64(0), quint64(0x7ff)}) {
                const quint64 x = (top << 11) | low;
                QCOMPARE(isFace(x, threshold), byDouble(x));
            }
        }
        Xoshiro256StarStar generator = Xoshiro256StarStar::fromSeed(quint64(percentFace));
        for (int i = 0; i < 10000; ++i) {
            const quint64 x = generator.next();
            QCOMPARE(isFace(x, threshold), byDouble(x));
        }
        // The smallest output lands on Face and the largest on Pile for every allowed percentage.
        QCOMPARE(isFace(0, threshold), true);
        QCOMPARE(isFace(~quint64(0), threshold), false);
    }

    void fairThresholdIsHalfTheRange()
    {
        // The 53-bit top spans 2^53 values, so a fair coin's threshold is half of that: 2^52.
        QCOMPARE(faceThreshold(FairPercentFace), quint64(1) << 52);
    }
};

QTEST_GUILESS_MAIN(TestLabGenerator)
#include "tst_labgenerator.moc"
