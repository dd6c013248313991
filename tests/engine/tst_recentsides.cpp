/*
 * Checks recentSides against a brute-force replay: everySide reruns a Xoshiro256StarStar from the
 * same seed, turns each output into a side with faceThreshold and isFace, and keeps every side.
 * previousState must undo one next() exactly, and a run built from given sides keeps only its last
 * 64.
 */
#include "engine/recentsides.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The sides of a run tossed one by one, all kept.
QList<CoinSide> everySide(quint64 seed, int percentFace, quint64 tosses)
{
    // The replay matches the run only if LabRun draws one output per toss from a generator seeded
    // the same way, which the comparison in theSimulatedCoinsLastSides checks.
    Xoshiro256StarStar generator = Xoshiro256StarStar::fromSeed(seed);
    const quint64 threshold = faceThreshold(percentFace);
    QList<CoinSide> sides;
    for (quint64 n = 0; n < tosses; ++n)
        sides.append(isFace(generator.next(), threshold) ? CoinSide::Face : CoinSide::Pile);
    return sides;
}

} // namespace

class TestRecentSides : public QObject
{
    Q_OBJECT

private slots:
    void aStepUndoneGivesTheStateBack()
    {
        // The fixed seed makes the thousand random states the same on every run.
        QRandomGenerator random(17);
        for (int round = 0; round < 1000; ++round) {
            Xoshiro256StarStar::State state;
            for (quint64 &word : state.s)
                word = random.generate64();
            Xoshiro256StarStar generator(state);
            generator.next();
            const Xoshiro256StarStar::State back = previousState(generator.state());
            QVERIFY(std::equal(std::begin(back.s), std::end(back.s), std::begin(state.s)));
        }
    }

    void theSimulatedCoinsLastSides_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<quint64>("tosses");
        QTest::addColumn<int>("count");
        QTest::newRow("no toss yet") << quint64(1) << 50 << quint64(0) << 30;
        QTest::newRow("one toss") << quint64(1) << 50 << quint64(1) << 30;
        QTest::newRow("fewer tosses than asked") << quint64(2026) << 50 << quint64(12) << 30;
        QTest::newRow("thirty of a thousand") << quint64(5) << 50 << quint64(1000) << 30;
        // The run ends 77 tosses beyond LabRun::TossChunk, so the last thirty sides follow a
        // chunk's end.
        QTest::newRow("p = 0.9, past a chunk") << quint64(9) << 90 << quint64(LabRun::TossChunk + 77) << 30;
        QTest::newRow("p = 0.01") << quint64(0) << 1 << quint64(5000) << 64;
    }

    void theSimulatedCoinsLastSides()
    {
        QFETCH(quint64, seed);
        QFETCH(int, percentFace);
        QFETCH(quint64, tosses);
        QFETCH(int, count);
        LabRun run(seed, percentFace);
        run.toss(tosses);
        const QList<CoinSide> all = everySide(seed, percentFace, tosses);
        // mid(max(0, size - count)) takes the last count sides, or all of them when fewer exist;
        // for example, 12 tosses with count 30 give mid(0), which is all 12.
        QCOMPARE(recentSides(run, count), all.mid(std::max<qsizetype>(0, all.size() - count)));
        // With no toss the list is empty and constLast would be invalid, so currentSide is
        // compared only after a toss.
        if (tosses > 0)
            QCOMPARE(recentSides(run, count).constLast(), run.currentSide());
    }

    void givenSidesKeepTheirLastSixtyFour()
    {
        LabRun run = LabRun::ofGivenSides();
        QList<CoinSide> given;
        for (int i = 0; i < 100; ++i)
            given.append(i % 3 == 0 ? CoinSide::Face : CoinSide::Pile);
        run.addSides(given);
        // Of 100 given sides, count 30 gives mid(70) and count 64 gives mid(36); asking for 80
        // still yields 64, the most kept.
        QCOMPARE(recentSides(run, 30), given.mid(70));
        QCOMPARE(recentSides(run, 64), given.mid(36));
        QCOMPARE(recentSides(run, 80).size(), 64);
    }
};

QTEST_GUILESS_MAIN(TestRecentSides)
#include "tst_recentsides.moc"
