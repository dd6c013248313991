#include "platform/termination.h"

#include <QTest>

#include <csignal>

class TestTermination : public QObject
{
    Q_OBJECT

private slots:
    void signalsReachTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalsReachTheEventLoop()
    {
        QFETCH(int, signal);
        int calls = 0;
        onTerminationRequest([&] { ++calls; });
        std::raise(signal); // the process goes on: the handler decides
        QCOMPARE(calls, 0); // not from inside the signal handler
        QTRY_COMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestTermination)
#include "tst_termination.moc"
