#include "engine/labhistory.h"

#include <QTest>

namespace {

PlayedToss played(CoinSide guess, CoinSide side)
{
    return {0, guess, side, guess == side};
}

} // namespace

class TestLabHistory : public QObject
{
    Q_OBJECT

private slots:
    void emptyHistory()
    {
        const HistoryAnalysis analysis = analyseHistory({});
        QCOMPARE(analysis.all, HitCount());
        QCOMPARE(analysis.againstRun, HitCount());
        QCOMPARE(analysis.withRun, HitCount());
        QCOMPARE(analysis.longestRightStreak, quint64(0));
        QCOMPARE(analysis.all.rate(), 0.0);
        QCOMPARE(rightGuessRun({}).n(), quint64(0));
    }

    void gamblersFallacy()
    {
        using enum CoinSide;
        const QList<PlayedToss> tosses = {
            played(Face, Face),
            played(Face, Face),
            played(Pile, Face),
            played(Pile, Pile), // after three Face, against them, right
            played(Face, Face),
            played(Face, Face),
            played(Face, Face),
            played(Face, Face), // after three Face, with them, right
            played(Pile, Face), // after four Face, against them, wrong
            played(Face, Pile), // after five Face, with them, wrong
            played(Pile, Pile), // after one Pile: not counted
        };
        const HistoryAnalysis analysis = analyseHistory(tosses);

        QCOMPARE(analysis.all, (HitCount{8, 11}));
        QCOMPARE(analysis.againstRun, (HitCount{1, 2}));
        QCOMPARE(analysis.withRun, (HitCount{1, 2}));
        QCOMPARE(analysis.againstRun.rate(), 0.5);
        QCOMPARE(analysis.longestRightStreak, quint64(5));
        QCOMPARE(analysis.funnel.low, shareFunnel(0.5, 11).low);
        QCOMPARE(analysis.funnel.high, shareFunnel(0.5, 11).high);
    }

    // The run is of the sides drawn, whatever the player guessed meanwhile.
    void runsAreOfSidesNotGuesses()
    {
        using enum CoinSide;
        const HistoryAnalysis analysis = analyseHistory({
            played(Pile, Face),
            played(Pile, Face),
            played(Pile, Face),
            played(Face, Pile),
        });
        QCOMPARE(analysis.withRun, (HitCount{0, 1}));
        QCOMPARE(analysis.againstRun, HitCount());
        QCOMPARE(analysis.longestRightStreak, quint64(0));
    }

    void runsOverTheHistory()
    {
        using enum CoinSide;
        const QList<PlayedToss> tosses = {played(Face, Face), played(Pile, Face), played(Pile, Pile)};
        LabRun sides = LabRun::ofGivenSides();
        sides.addSides(sidesOf(tosses));
        QCOMPARE(sides.now(), (LabCheckpoint{3, 2, 2, 1, Pile}));

        const LabRun right = rightGuessRun(tosses);
        QCOMPARE(right.n(), quint64(3));
        QCOMPARE(right.faces(), quint64(2));
        QCOMPARE(right.percentFace(), FairPercentFace);
    }
};

QTEST_GUILESS_MAIN(TestLabHistory)
#include "tst_labhistory.moc"
