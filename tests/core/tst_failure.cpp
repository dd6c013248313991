/*
 * Tests guard and guardValue, which run a callable and turn a raised failure or a standard
 * exception into a report, caught here by FailureRecorder. pendingFailure is global state holding
 * a failure not yet shown: the tests check it is cleared once a report is made and kept when a
 * failure stays quiet. cleanup resets it after every test function, so one test's leftover failure
 * cannot reach the next.
 */
#include "core/failure.h"
#include "failurerecorder.h"

#include <QTest>

class TestFailure : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { pendingFailure = {}; }

    // raiseFailure leaves the callable at once, so the step after it never runs; guardValue then
    // returns the fallback, and one report under the guard's id carries number, description and
    // source for FileNotFound.
    void guardReportsAndGivesTheNeutralResult()
    {
        FailureRecorder recorder;
        bool stepAfterFailure = false;
        const QString result = guardValue(FailureId::UpdateCheck, QStringLiteral("neutral"), [&] {
            raiseFailure(FailureNumber::FileNotFound);
            stepAfterFailure = true;
            return QStringLiteral("value");
        });
        QCOMPARE(result, QStringLiteral("neutral"));
        QVERIFY(!stepAfterFailure);
        QCOMPARE(recorder.ids(), QList<qint16>{FailureId::UpdateCheck});
        const FailureInfo &info = recorder.reports.first().info;
        QCOMPARE(info.number, 53);
        QCOMPARE(info.description, QStringLiteral("File not found"));
        QCOMPARE(info.source, QStringLiteral("Virolo"));
        QCOMPARE(pendingFailure.number, 0);
    }

    void guardPassesResultsThrough()
    {
        FailureRecorder recorder;
        // When the callable succeeds, its value comes back unchanged, guard returns true and
        // nothing is reported.
        QCOMPARE(guardValue(FailureId::ProfileLookup, 0, [] { return 7; }), 7);
        QVERIFY(guard(FailureId::TossCommand, [] {}));
        QVERIFY(recorder.reports.isEmpty());
    }

    void otherExceptionsBecomeFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        // Kind 0 throws std::bad_alloc and kind 1 std::runtime_error; each must become one report
        // whose failure number matches the row.
        QTest::newRow("out of memory") << 0 << 7;
        QTest::newRow("standard exception") << 1 << 5;
    }

    void otherExceptionsBecomeFailures()
    {
        QFETCH(int, kind);
        FailureRecorder recorder;
        QVERIFY(!guard(FailureId::TossCommand, [&] {
            if (kind == 0)
                throw std::bad_alloc();
            throw std::runtime_error("boom");
        }));
        QCOMPARE(recorder.reports.size(), 1);
        QTEST(int(recorder.reports.first().info.number), "number");
    }

    void missingComponentIsQuietInTheStatistics_data()
    {
        QTest::addColumn<qint16>("id");
        QTest::addColumn<bool>("shown");
        // ComponentNotRegistered is not shown under the statistics calculation and statistics
        // command ids, but it is shown under statistics load and the toss command.
        QTest::newRow("calcul") << qint16(FailureId::StatisticsCalcul) << false;
        QTest::newRow("statistics command") << qint16(FailureId::StatisticsCommand) << false;
        QTest::newRow("statistics load") << qint16(FailureId::StatisticsLoad) << true;
        QTest::newRow("toss") << qint16(FailureId::TossCommand) << true;
    }

    void missingComponentIsQuietInTheStatistics()
    {
        QFETCH(qint16, id);
        QFETCH(bool, shown);
        FailureRecorder recorder;
        guard(id, [] { raiseFailure(FailureNumber::ComponentNotRegistered); });
        QCOMPARE(recorder.reports.size(), shown ? 1 : 0);
        // A quiet failure stays pending.
        QCOMPARE(pendingFailure.number, shown ? 0 : 339);
    }

    void nothingPendingShowsNothing()
    {
        FailureRecorder recorder;
        // With pendingFailure reset by cleanup, reporting has nothing to show and must add no
        // report.
        ReportFailure(FailureId::AboutCommand);
        QVERIFY(recorder.reports.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"
