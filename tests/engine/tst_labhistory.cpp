/*
 * Tests turning played tosses into guess statistics, and following the history file on disk.
 * analyseHistory counts right guesses overall, and splits the tosses that follow a run of at least
 * three equal drawn sides by whether the guess went with or against that run. TossTally builds the
 * same figures one toss at a time. HistoryScan rereads the file after each change: appended lines
 * are added to the tally, while a rewrite makes it start again from the top.
 */
#include "engine/durablefile.h"
#include "engine/labhistory.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The index is always 0, and a guess is right exactly when it names the drawn side.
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
        // An empty history gives zero counts and a rate of 0.0, not a division by zero.
        const HistoryAnalysis analysis = analyseHistory({});
        QCOMPARE(analysis.all, HitCount());
        QCOMPARE(analysis.againstRun, HitCount());
        QCOMPARE(analysis.withRun, HitCount());
        QCOMPARE(analysis.longestRightStreak, quint64(0));
        QCOMPARE(analysis.all.rate(), 0.0);
        QCOMPARE(TossTally().rightGuesses().n(), quint64(0));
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

        // Tosses 1, 2, 4, 5, 6, 7, 8 and 11 are right: 8 of 11. Toss 8, after a Face run of three,
        // is the one right guess going with a run.
        QCOMPARE(analysis.all, (HitCount{8, 11}));
        QCOMPARE(analysis.againstRun, (HitCount{1, 2}));
        QCOMPARE(analysis.withRun, (HitCount{1, 2}));
        QCOMPARE(analysis.againstRun.rate(), 0.5);
        // Tosses 4 to 8 are five right guesses in a row.
        QCOMPARE(analysis.longestRightStreak, quint64(5));
        // The funnel is the fair coin's, taken over all 11 tosses.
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
        // The drawn sides were Face three times, so a Face guess goes with the run even though
        // every earlier guess was Pile. It is wrong because Pile came, and with no right guess at
        // all the streak stays 0.
        QCOMPARE(analysis.withRun, (HitCount{0, 1}));
        QCOMPARE(analysis.againstRun, HitCount());
        QCOMPARE(analysis.longestRightStreak, quint64(0));
    }

    void runsOverTheHistory()
    {
        using enum CoinSide;
        TossTally tally;
        for (const PlayedToss &toss : {played(Face, Face), played(Pile, Face), played(Pile, Pile)})
            tally.toss(toss);
        // The checkpoint fields are n, faces, longest run, current run and current side: after
        // Face, Face, Pile they are 3, 2, 2, 1 and Pile.
        QCOMPARE(tally.sides().now(), (LabCheckpoint{3, 2, 2, 1, Pile}));

        const LabRun &right = tally.rightGuesses();
        QCOMPARE(right.n(), quint64(3));
        QCOMPARE(right.faces(), quint64(2));
        QCOMPARE(right.percentFace(), FairPercentFace);

        // badLine only counts a skipped line. restart clears that count together with the sides.
        tally.badLine();
        QCOMPARE(tally.analysis().skippedLines, quint64(1));
        tally.restart();
        QCOMPARE(tally.sides().n(), quint64(0));
        QCOMPARE(tally.analysis().skippedLines, quint64(0));
    }

    // The file is followed: what a look adds counts once, a rewrite counts
    // anew, and memory holds checkpoints only.
    void scanFollowsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tosses.csv"));
        QByteArray content = TossHistoryHeader;
        for (int i = 0; i < 3000; ++i)
            content += tossHistoryLine({i, CoinSide::Face, i % 3 ? CoinSide::Face : CoinSide::Pile, i % 3 != 0});
        writeBytes(path, content);
        HistoryScan scan(path);
        QCOMPARE(scan.update(), TossHistoryFollower::Read::FromTheTop);
        QCOMPARE(scan.tally().analysis().all, (HitCount{2000, 3000}));
        // The checkpoints are every n up to 1000, then every tenth from 1010 to 3000, which adds
        // 200 more.
        QCOMPARE(scan.tally().sides().checkpoints().size(), qsizetype(1000 + 200));

        QVERIFY(appendLineDurably(path, TossHistoryHeader, tossHistoryLine({9, CoinSide::Pile, CoinSide::Pile, true})));
        // The appended line is read once on its own, giving 2001 of 3001 and not a second pass
        // over the file.
        QCOMPARE(scan.update(), TossHistoryFollower::Read::Appended);
        QCOMPARE(scan.tally().analysis().all, (HitCount{2001, 3001}));

        // Rewriting the file with a single line sends the scan back to the top, so the tally holds
        // only that line: 0 of 1.
        writeBytes(path, QByteArray(TossHistoryHeader) + tossHistoryLine({0, CoinSide::Pile, CoinSide::Face, false}));
        QCOMPARE(scan.update(), TossHistoryFollower::Read::FromTheTop);
        QCOMPARE(scan.tally().analysis().all, (HitCount{0, 1}));
    }
};

QTEST_GUILESS_MAIN(TestLabHistory)
#include "tst_labhistory.moc"
