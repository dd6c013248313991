/*
 * Tests LabRun, a run of coin tosses drawn from a seeded generator. A run keeps its current state
 * plus a sparse list of checkpoints whose spacing grows with n. The batched tossing loop is
 * compared with tossOneByOne, a plain loop that uses the same checkpoint schedule. Other tests
 * cover the schedule itself, batch sizes that leave the result unchanged, bounded memory, runs of
 * given sides, and stopping a batch by a flag or a deadline.
 */
#include "engine/labrun.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(LabCheckpoint)

namespace {

// The run as a plain loop over every toss, for comparison with the engine.
QList<LabCheckpoint> tossOneByOne(quint64 seed, int percentFace, quint64 tosses)
{
    Xoshiro256StarStar generator = Xoshiro256StarStar::fromSeed(seed);
    const quint64 threshold = faceThreshold(percentFace);
    QList<LabCheckpoint> rows;
    LabCheckpoint state;
    // The next n to record. It starts at 1 so that the first toss is always kept.
    quint64 keepAt = 1;
    for (quint64 n = 1; n <= tosses; ++n) {
        const CoinSide side = isFace(generator.next(), threshold) ? CoinSide::Face : CoinSide::Pile;
        // The first toss, or any change of side, starts a new run of 1. The n > 1 guard keeps the
        // default currentSide out of the comparison.
        state.currentRun = n > 1 && side == state.currentSide ? state.currentRun + 1 : 1;
        state.currentSide = side;
        state.longestRun = std::max(state.longestRun, state.currentRun);
        state.faces += side == CoinSide::Face;
        state.n = n;
        // The final toss is kept even when it falls off the schedule, like 123456 in
        // keptCheckpoints.
        if (n == keepAt || n == tosses) {
            rows.append(state);
            keepAt = LabRun::nextCheckpointAfter(n);
        }
    }
    return rows;
}

QList<quint64> nsOf(const QList<LabCheckpoint> &rows)
{
    QList<quint64> ns;
    for (const LabCheckpoint &row : rows)
        ns.append(row.n);
    return ns;
}

} // namespace

class TestLabRun : public QObject
{
    Q_OBJECT

private slots:
    void nothingBeforeTheFirstToss()
    {
        const LabRun run(1, FairPercentFace);
        QCOMPARE(run.n(), quint64(0));
        QVERIFY(run.checkpoints().isEmpty());
    }

    void seedOneFairCoinOneTossAtATime()
    {
        LabRun run(1, FairPercentFace);
        QString sides;
        for (int i = 0; i < 16; ++i) {
            // toss returns how many tosses it made.
            QCOMPARE(run.toss(1), quint64(1));
            sides += run.currentSide() == CoinSide::Face ? QLatin1Char('F') : QLatin1Char('P');
        }
        QCOMPARE(sides, QStringLiteral("PPPFPFFFPPPPPPPP"));
        QCOMPARE(run.faces(), quint64(4));
        // The last eight sides are Pile, so the current run and the longest run are both 8, with 4
        // Faces in all.
        QCOMPARE(run.currentRun(), quint64(8));
        QCOMPARE(run.longestRun(), quint64(8));
    }

    void schedule_data()
    {
        QTest::addColumn<quint64>("n");
        QTest::addColumn<quint64>("next");

        QTest::newRow("every n up to a thousand") << quint64(1) << quint64(2);
        QTest::newRow("999") << quint64(999) << quint64(1000);
        // From 1000 the step is 10 up to 10^4, then 100 up to 10^5: each decade [10^k, 10^(k+1))
        // steps by 10^(k−2).
        QTest::newRow("tens from a thousand") << quint64(1000) << quint64(1010);
        QTest::newRow("to the power of ten") << quint64(9990) << quint64(10000);
        QTest::newRow("hundreds from ten thousand") << quint64(10000) << quint64(10100);
        // 123456 lies in the decade stepping by 1000, so the next checkpoint is the next multiple
        // of 1000: 124000.
        QTest::newRow("off the schedule rounds up") << quint64(123456) << quint64(124000);
        // At 10^18 the step is 10^16.
        QTest::newRow("10^18") << quint64(1000000000000000000ULL) << quint64(1010000000000000000ULL);
        // The largest n has no later checkpoint that fits, so it maps to itself.
        QTest::newRow("last decade overflows") << ~quint64(0) << ~quint64(0);
    }

    void schedule()
    {
        QFETCH(quint64, n);
        QTEST(LabRun::nextCheckpointAfter(n), "next");
    }

    void keptCheckpoints()
    {
        LabRun run(7, FairPercentFace);
        run.toss(123456);
        const QList<quint64> ns = nsOf(run.checkpoints());

        QList<quint64> expected;
        for (quint64 n = 1; n <= 1000; ++n)
            expected.append(n);
        for (quint64 n = 1010; n < 10000; n += 10)
            expected.append(n);
        for (quint64 n = 10000; n < 100000; n += 100)
            expected.append(n);
        for (quint64 n = 100000; n <= 123000; n += 1000)
            expected.append(n);
        // The last toss, 123456, is off the schedule and is added at the end.
        expected.append(123456);
        QCOMPARE(ns, expected);
    }

    // The engine's loop over words of 64 tosses, cut at checkpoints and
    // chunks, must count exactly what the plain loop counts, whatever the
    // length of the runs: within a word, across words, longer than a word.
    void matchesTossingOneByOne_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<quint64>("tosses");

        // 4321 tosses past a chunk, so the batch crosses a chunk boundary partway.
        QTest::newRow("fair coin past a chunk") << quint64(3) << 50 << LabRun::TossChunk + 4321;
        QTest::newRow("p = 0.01: long runs of Pile") << quint64(4) << 1 << quint64(200000);
        QTest::newRow("p = 0.99: long runs of Face") << quint64(5) << 99 << quint64(200000);
        QTest::newRow("seed 0") << quint64(0) << 37 << quint64(20000);
        QTest::newRow("p = 0.65: record runs of 15 to 30 inside a word") << quint64(6) << 65 << quint64(1000000);
        QTest::newRow("p = 0.2: record runs of 31 to 63 inside a word") << quint64(8) << 20 << quint64(1000000);
        QTest::newRow("p = 0.9: runs across many words") << quint64(9) << 90 << quint64(1000000);
    }

    void matchesTossingOneByOne()
    {
        QFETCH(quint64, seed);
        QFETCH(int, percentFace);
        QFETCH(quint64, tosses);

        LabRun run(seed, percentFace);
        QCOMPARE(run.toss(tosses), tosses);
        // The full checkpoint lists are compared, so every counter must match at every kept n.
        QCOMPARE(run.checkpoints(), tossOneByOne(seed, percentFace, tosses));
    }

    void batchesInAnySizesGiveTheSameRun()
    {
        LabRun whole(11, 63);
        whole.toss(300000);

        LabRun pieces(11, 63);
        QRandomGenerator sizes(99);
        quint64 left = 300000;
        while (left > 0) {
            // Batches take random sizes from 1 to 29999, from a fixed seed, so the test is
            // repeatable. The checkpoints depend only on the total number of tosses.
            const quint64 size = std::min(left, quint64(sizes.bounded(1, 30000)));
            pieces.toss(size);
            left -= size;
        }
        QCOMPARE(pieces.checkpoints(), whole.checkpoints());
    }

    void memoryStaysBoundedAfterTenMillionTosses()
    {
        LabRun run(2, FairPercentFace);
        run.toss(10000000);
        // 1 to 1000, the 899 after 1000 in its decade, 900 in each of the next
        // three, and 10^7.
        QCOMPARE(run.checkpoints().size(), qsizetype(1000 + 899 + 3 * 900 + 1));
        QCOMPARE(run.checkpoints().constLast().n, quint64(10000000));
    }

    void givenSides()
    {
        using enum CoinSide;
        LabRun run = LabRun::ofGivenSides();
        // A run of given sides has no generator, so toss makes no tosses and returns 0.
        QCOMPARE(run.toss(10), quint64(0));
        run.addSides({Face, Face, Pile, Pile, Pile, Face});

        // After Face, Face, Pile, Pile, Pile the run of three Piles is both the current run and
        // the longest, with 2 Faces in 5 tosses.
        const QList<LabCheckpoint> expected = {
            {1, 1, 1, 1, Face}, {2, 2, 2, 2, Face}, {3, 2, 2, 1, Pile},
            {4, 2, 2, 2, Pile}, {5, 2, 3, 3, Pile}, {6, 3, 3, 1, Face},
        };
        QCOMPARE(run.checkpoints(), expected);
        QVERIFY(!run.isSimulated());
        // Given sides report the fair percentage.
        QCOMPARE(run.percentFace(), FairPercentFace);
    }

    void aFirstGivenPileStartsARunOfOne()
    {
        LabRun run = LabRun::ofGivenSides();
        run.addSide(CoinSide::Pile);
        // The first side starts a run of 1, whichever side it is.
        QCOMPARE(run.now(), (LabCheckpoint{1, 0, 1, 1, CoinSide::Pile}));
    }

    void stopBeforeTheBatchTossesNothing()
    {
        std::atomic_bool stop = true;
        LabRun run(1, FairPercentFace);
        // With the flag already set, the batch stops before its first toss.
        QCOMPARE(run.toss(1000, {&stop}), quint64(0));
        QCOMPARE(run.n(), quint64(0));
    }

    // A batch that would last for days ends soon after another thread asks,
    // whenever the stop comes, and leaves the run whole.
    void stopFromAnotherThread()
    {
        std::atomic_bool stop = false;
        std::atomic_bool tossing = false;
        LabRun run(1, FairPercentFace);
        quint64 tossed = 0;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            // One full chunk is tossed without limits before the flag says tossing has begun, so
            // at least one chunk is always done. The next batch is far too long to finish, so only
            // the stop can end it.
            tossed = run.toss(LabRun::TossChunk);
            tossing = true;
            tossed += run.toss(~quint64(0) / 2, {&stop});
        }));
        worker->start();
        // QTRY_VERIFY polls until the worker has started the long batch, and only then is the stop
        // set.
        QTRY_VERIFY(tossing.load());
        stop = true;
        QVERIFY(worker->wait(QDeadlineTimer(5000)));

        QVERIFY(tossed >= LabRun::TossChunk);
        QCOMPARE(run.n(), tossed);
        // A stopped batch still records its final state as the last checkpoint.
        QCOMPARE(run.checkpoints().constLast(), run.now());
    }

    void deadlineEndsTheBatch()
    {
        LabRun run(1, FairPercentFace);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        // The batch ends at the 10 ms deadline. The count is a whole number of chunks because the
        // deadline is checked between chunks.
        const quint64 tossed = run.toss(~quint64(0) / 2, {nullptr, deadline});
        QVERIFY(tossed > 0);
        QCOMPARE(tossed % LabRun::TossChunk, quint64(0));
    }

    void outOfRangeProbabilityIsClamped()
    {
        // 0 and 100 are pulled back to the ends of the allowed range.
        QCOMPARE(LabRun(1, 0).percentFace(), MinPercentFace);
        QCOMPARE(LabRun(1, 100).percentFace(), MaxPercentFace);
    }
};

QTEST_GUILESS_MAIN(TestLabRun)
#include "tst_labrun.moc"
