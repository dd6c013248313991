#include "lab/labsession.h"
#include "engine/durablefile.h"
#include "engine/labwords.h"
#include "engine/labsamples.h"
#include "engine/tosshistory.h"
#include "testfiles.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The English words, or the same with a French first part.
Wording wordsFor(const QString &language)
{
    const bool french = language == u"fr";
    return Wording(
        [french](const QString &key) {
            return french && key == u"PhraseN" ? QStringLiteral("nombre = %1") : labEnglishText(key);
        },
        QLocale::c());
}

// Waits until the session has answered its last request.
void waitIdle(LabSession &session)
{
    QTRY_VERIFY_WITH_TIMEOUT(session.viewsTaken() > 0 && !session.isBusy(), 30000);
}

// Waits for views until one satisfies the condition.
template <typename Condition>
bool viewComes(LabSession &session, Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (condition(session.view()))
            return true;
        QSignalSpy spy(&session, &LabSession::viewChanged);
        spy.wait(200);
    }
    return condition(session.view());
}

} // namespace

class TestLabSession : public QObject
{
    Q_OBJECT

private slots:
    // A continuous run never stops on its own: what is sent to the worker
    // meanwhile shows in the views it goes on making.
    void changesReachARunningWorker()
    {
        LabSession session;
        session.setWording(wordsFor(QStringLiteral("en")));
        session.restart(1, 50);
        session.tossOrStop(10000); // a run from there has views at once
        waitIdle(session);
        session.runOrStop();
        QVERIFY(viewComes(session, [](const LabView &view) { return view.busy; }));

        session.setWording(wordsFor(QStringLiteral("fr")));
        QVERIFY(viewComes(session, [](const LabView &view) {
            return view.busy && view.summary.startsWith(QStringLiteral("nombre = "));
        }));

        const auto decadesOfPoints = [](const LabView &view) {
            const QList<QPointF> &share = view.points.share;
            return share.isEmpty() ? 0.0 : share.size() / std::max(1.0, share.constLast().x() - 3);
        };
        session.setPointsPerDecade(5);
        QVERIFY(viewComes(session, [&](const LabView &view) { return view.busy && decadesOfPoints(view) < 10; }));
        QVERIFY(session.isBusy());
        session.runOrStop();
        waitIdle(session);
    }

    void theSourceChangesAtOnceDuringARun()
    {
        QTemporaryDir dir;
        const QString history = dir.filePath(QStringLiteral("tosses.csv"));
        writeBytes(history, QByteArray(TossHistoryHeader) + tossHistoryLine({0, CoinSide::Face, CoinSide::Face, true})
                                + tossHistoryLine({1, CoinSide::Face, CoinSide::Pile, false}));
        LabSession session;
        session.restart(1, 50);
        session.tossOrStop(10000);
        waitIdle(session);
        session.runOrStop();
        QVERIFY(viewComes(session, [](const LabView &view) { return view.busy; }));

        session.showHistory(history);
        QCOMPARE(session.source(), LabSession::Source::History);
        QVERIFY(viewComes(session, [](const LabView &view) { return view.history.has_value(); }, 2000));
        QCOMPARE(session.view().run.n(), quint64(2));
        QVERIFY(!session.isBusy());
    }

    // A FIFO in place of the history is told at once as an empty history;
    // the session never waits for a writer.
    void aFifoInPlaceOfTheHistory()
    {
        QTemporaryDir dir;
        const QString history = dir.filePath(QStringLiteral("tosses.csv"));
        QVERIFY(::mkfifo(QFile::encodeName(history).constData(), 0644) == 0);
        LabSession session;
        session.showHistory(history);
        QVERIFY(viewComes(session, [](const LabView &view) { return view.history.has_value(); }, 5000));
        QCOMPARE(session.view().run.n(), quint64(0));
        QCOMPARE(session.view().history->all, HitCount());
    }

    // Coming back to the front reads only what the game added meanwhile.
    void theHistoryIsFollowed()
    {
        QTemporaryDir dir;
        const QString history = dir.filePath(QStringLiteral("tosses.csv"));
        writeBytes(history, QByteArray(TossHistoryHeader) + tossHistoryLine({0, CoinSide::Face, CoinSide::Face, true}));
        LabSession session;
        session.showHistory(history);
        QVERIFY(viewComes(session, [](const LabView &view) { return view.run.n() == 1; }));
        session.showSimulated();
        QVERIFY(appendLineDurably(history, TossHistoryHeader, tossHistoryLine({1, CoinSide::Pile, CoinSide::Face, false})));
        session.showHistory(history);
        QVERIFY(viewComes(session, [](const LabView &view) { return view.run.n() == 2; }));
        QCOMPARE(session.view().history->all, (HitCount{1, 2}));
    }

    // A second press while a long batch runs stops it; it never adds a second batch.
    void aSecondPressStopsALongBatch()
    {
        LabSession session;
        session.restart(7, 50);
        waitIdle(session);
        session.tossOrStop(LabSession::StoppableBatch);
        QVERIFY(session.isBusy());
        session.tossOrStop(LabSession::StoppableBatch);
        waitIdle(session);
        QVERIFY(session.view().run.n() <= LabSession::StoppableBatch);
    }

    void smallBatchesAddUp()
    {
        LabSession session;
        session.restart(7, 50);
        for (int press = 0; press < 3; ++press)
            session.tossOrStop(10);
        QVERIFY(viewComes(session, [](const LabView &view) { return view.run.n() == 30; }));
    }

    // The samples are those of the engine's stream of the same seed and p,
    // drawn on the worker; the simulated run waits meanwhile, as it was.
    void samplesComeFromTheCoinsStream()
    {
        LabSession session;
        session.setWording(wordsFor(QStringLiteral("en")));
        session.restart(5, 37);
        session.tossOrStop(1000);
        waitIdle(session);
        session.showSamples(5, 37, 200, 500);
        QCOMPARE(session.source(), LabSession::Source::Samples);
        QVERIFY(viewComes(session, [](const LabView &view) { return view.samples && view.samples->count() == 200; }));
        LabSamples expected(5, 37, 500);
        expected.draw(200);
        const LabView &view = session.view();
        QCOMPARE(view.samples->faces(), expected.faces());
        QCOMPARE(view.samplesWanted, quint64(200));
        QCOMPARE(view.samplePoints.inside.size() + view.samplePoints.outside.size(), 200);
        QCOMPARE(quint64(view.samplePoints.inside.size()), expected.inside());
        QCOMPARE(view.summary, samplesSummary(expected, wordsFor(QStringLiteral("en"))));
        QCOMPARE(view.run.n(), quint64(0));

        session.showSimulated();
        QVERIFY(viewComes(session, [](const LabView &view) { return !view.samples && view.run.n() == 1000; }));
    }

    // A long drawing shows its samples as they come, stops at a press, and
    // goes on from there when more are asked of the same stream.
    void aLongDrawingStopsAndGoesOn()
    {
        LabSession session;
        session.showSamples(3, 50, 10000, 1000000);
        QVERIFY(session.isBusy());
        QVERIFY(viewComes(session, [](const LabView &view) {
            return view.busy && view.samples && view.samples->count() > 0;
        }));
        session.stop();
        waitIdle(session);
        const QList<quint64> stopped = session.view().samples->faces();
        QVERIFY(stopped.size() < 10000);

        session.showSamples(3, 50, quint64(stopped.size()) + 2, 1000000);
        QVERIFY(viewComes(session, [&](const LabView &view) {
            return !view.busy && view.samples && view.samples->count() == quint64(stopped.size()) + 2;
        }));
        QCOMPARE(session.view().samples->faces().first(stopped.size()), stopped);
        LabSamples expected(3, 50, 1000000);
        expected.draw(quint64(stopped.size()) + 2);
        QCOMPARE(session.view().samples->faces(), expected.faces());
    }

    // Closing never waits for a run to end by itself.
    void goingAwayStopsTheWork()
    {
        QElapsedTimer timer;
        {
            LabSession session;
            session.restart(1, 50);
            session.tossOrStop(quint64(1) << 62);
            QVERIFY(viewComes(session, [](const LabView &view) { return view.busy; }));
            timer.start();
        }
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_MAIN(TestLabSession)
#include "tst_labsession.moc"
