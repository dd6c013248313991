#include "network/httphead.h"

#include <QTest>

Q_DECLARE_METATYPE(HttpHead::State)

// The head of an answer, read in pieces of every size.
class TestHttpHead : public QObject
{
    Q_OBJECT

private slots:
    void heads_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<HttpHead::State>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("length"); // -1: none
        const auto complete = HttpHead::State::Complete;
        const auto refused = HttpHead::State::Refused;
        const auto reading = HttpHead::State::Reading;

        QTest::newRow("200 with a length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n")
                                           << complete << 200 << qint64(12);
        QTest::newRow("bare line feeds, no reason") << QByteArray("HTTP/1.0 404\nContent-Length:0\n\n")
                                                    << complete << 404 << qint64(0);
        QTest::newRow("names in any case, blanks around the value")
            << QByteArray("HTTP/1.1 200 OK\r\ncOnTeNt-LeNgTh: \t7 \r\n\r\n") << complete << 200 << qint64(7);
        QTest::newRow("an interim answer first")
            << QByteArray("HTTP/1.1 100 Continue\r\nContent-Length: 5\r\n\r\nHTTP/1.1 200 OK\r\n\r\n") << complete
            << 200 << qint64(-1);
        QTest::newRow("the same length twice") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\n")
                                               << complete << 200 << qint64(3);
        QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n")
                                     << refused << 200 << qint64(3);
        QTest::newRow("a length that is no number") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3x\r\n\r\n")
                                                    << refused << 200 << qint64(-1);
        QTest::newRow("a length past any file") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9999999999999999999\r\n\r\n")
                                                << refused << 200 << qint64(-1);
        QTest::newRow("a negative length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << refused
                                           << 200 << qint64(-1);
        QTest::newRow("no status line") << QByteArray("<html>\r\n\r\n") << refused << 0 << qint64(-1);
        QTest::newRow("HTTP/2 status line") << QByteArray("HTTP/2 200\r\n\r\n") << refused << 0 << qint64(-1);
        QTest::newRow("a status of two digits") << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << refused << 0 << qint64(-1);
        QTest::newRow("a folded line") << QByteArray("HTTP/1.1 200 OK\r\nX-A: 1\r\n 2\r\n\r\n") << refused << 200
                                       << qint64(-1);
        QTest::newRow("a line that is no field") << QByteArray("HTTP/1.1 200 OK\r\nno colon here\r\n\r\n") << refused
                                                 << 200 << qint64(-1);
        QTest::newRow("not ended yet") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n") << reading << 200
                                       << qint64(1);
    }

    void heads()
    {
        QFETCH(QByteArray, head);
        QFETCH(HttpHead::State, state);
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), head.size()}) {
            HttpHead reader(16 * 1024);
            qsizetype taken = 0;
            for (qsizetype at = 0; at < head.size() && reader.state() == HttpHead::State::Reading; at += piece)
                taken += reader.take(QByteArrayView(head).sliced(at, qMin(piece, head.size() - at)));
            QCOMPARE(reader.state(), state);
            if (state == HttpHead::State::Complete)
                QCOMPARE(taken, head.size());
            QTEST(reader.status(), "status");
            QTEST(reader.contentLength().value_or(-1), "length");
        }
    }

    void bodyIsNotTaken()
    {
        HttpHead reader(1024);
        const QByteArray answer = "HTTP/1.1 302 Found\r\nLocation: /new?a=1\r\nTransfer-Encoding: chunked\r\n\r\nbody";
        QCOMPARE(reader.take(answer), answer.size() - 4);
        QCOMPARE(reader.state(), HttpHead::State::Complete);
        QCOMPARE(reader.location(), QByteArray("/new?a=1"));
        QVERIFY(reader.hasTransferEncoding());
        QCOMPARE(reader.take("more"), 0);
    }

    // The limit counts every byte of the head, interim answers included, and
    // stops at the byte past it, long before a line ends.
    void limit_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<HttpHead::State>("state");
        const QByteArray head = "HTTP/1.1 200 OK\r\nX-A: 1\r\n\r\n";
        QTest::newRow("exactly the limit") << head << qint64(head.size()) << HttpHead::State::Complete;
        QTest::newRow("a byte over") << head << qint64(head.size() - 1) << HttpHead::State::Refused;
        QTest::newRow("interim answers count") << "HTTP/1.1 100 Continue\r\n\r\n" + head << qint64(head.size() + 10)
                                               << HttpHead::State::Refused;
        QTest::newRow("a line without end") << "HTTP/1.1 200 OK\r\nX-A: " + QByteArray(100000, 'a') << qint64(1024)
                                            << HttpHead::State::Refused;
    }

    void limit()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, limit);
        HttpHead reader(limit);
        const qsizetype taken = reader.take(head);
        QTEST(reader.state(), "state");
        QVERIFY(taken <= limit);
        if (reader.state() == HttpHead::State::Refused)
            QVERIFY(!reader.refusal().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHttpHead)
#include "tst_httphead.moc"
