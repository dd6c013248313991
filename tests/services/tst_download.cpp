#include "scriptedserver.h"
#include "services/download.h"
#include "testfiles.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Every byte value, NUL and high bytes included, over several blocks.
QByteArray binaryBody()
{
    QByteArray body;
    for (int i = 0; i < 5000; ++i)
        body.append(char((i * 7 + i / 256) & 0xFF));
    return body;
}

} // namespace

class TestDownload : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString destination() const { return dir.filePath(QStringLiteral("out.bin")); }

private slots:
    void init() { QFile::remove(destination()); }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("stored");

        const QByteArray body = binaryBody();
        QTest::newRow("200 with a binary body") << ScriptedServer::response(200, body) << true << body;
        QTest::newRow("Content-Length 0") << ScriptedServer::response(200, "") << true << QByteArray();
        QTest::newRow("204 no content") << ScriptedServer::response(204, "") << true << QByteArray();
        QTest::newRow("404") << ScriptedServer::response(404, "missing") << false << QByteArray();
        QTest::newRow("500 error page") << ScriptedServer::response(500, "Ver=9.9.9") << false << QByteArray();
        QTest::newRow("no Content-Length (chunked)") << ScriptedServer::chunked("Ver=2.0.3") << false << QByteArray();
        QTest::newRow("no Content-Length (closed)")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nVer=2.0.3") << false << QByteArray();
        QByteArray cut = ScriptedServer::response(200, body);
        cut.chop(1000);
        QTest::newRow("body cut short") << cut << false << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 nonsense\r\n\r\n") << false << QByteArray();
    }

    void answers()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, ok);
        QFETCH(QByteArray, stored);

        ScriptedServer server;
        server.answer(QStringLiteral("/file"), raw);
        QCOMPARE(DownloadToFile(server.url(QStringLiteral("/file")), destination()), ok);
        QCOMPARE(QFileInfo::exists(destination()), ok);
        if (ok)
            QCOMPARE(readBytes(destination()), stored);
    }

    void failureDeletesAnEarlierFile()
    {
        writeBytes(destination(), "left by an earlier run");
        ScriptedServer server;
        QVERIFY(!DownloadToFile(server.url(QStringLiteral("/missing")), destination()));
        QVERIFY(!QFileInfo::exists(destination()));
    }

    void successReplacesAnEarlierFile()
    {
        writeBytes(destination(), QByteArray(10000, 'x'));
        ScriptedServer server;
        server.answer(QStringLiteral("/file"), ScriptedServer::response(200, "short"));
        QVERIFY(DownloadToFile(server.url(QStringLiteral("/file")), destination()));
        QCOMPARE(readBytes(destination()), QByteArray("short"));
    }

    void redirectIsFollowed()
    {
        ScriptedServer server;
        server.answer(QStringLiteral("/old"),
                      ScriptedServer::response(302, "", "Location: " + server.url("/new").toLatin1() + "\r\n"));
        server.answer(QStringLiteral("/new"), ScriptedServer::response(200, "moved here"));
        QVERIFY(DownloadToFile(server.url(QStringLiteral("/old")), destination()));
        QCOMPARE(readBytes(destination()), QByteArray("moved here"));
    }

    void requestNamesTheAgentAndBypassesCaches()
    {
        ScriptedServer server;
        server.answer(QStringLiteral("/file"), ScriptedServer::response(200, "x"));
        QVERIFY(DownloadToFile(server.url(QStringLiteral("/file")), destination()));
        const QByteArray head = server.requests.value(0);
        QVERIFY2(head.contains("User-Agent: Ondulo\r\n"), head);
        QVERIFY2(head.contains("Cache-Control: no-cache"), head);
    }

    void silentServerIsGivenUp()
    {
        ScriptedServer server;
        server.silent(QStringLiteral("/slow"));
        writeBytes(destination(), "stale");
        bool eventsRan = false;
        QTimer::singleShot(50, this, [&] { eventsRan = true; });
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!DownloadToFile(server.url(QStringLiteral("/slow")), destination(), 400));
        QVERIFY(timer.elapsed() >= 350); // a coarse timer may fire 5% early
        QVERIFY(eventsRan); // window events kept running while it waited
        QVERIFY(!QFileInfo::exists(destination()));
    }

    void secureAddressesCanBeFetched()
    {
        // The maker's addresses may move to https: the TLS backend must be there.
        QVERIFY(QSslSocket::supportsSsl());
        // A server that does not speak TLS is no success, and leaves nothing behind.
        ScriptedServer server;
        server.answer(QStringLiteral("/file"), ScriptedServer::response(200, "plain"));
        writeBytes(destination(), "stale");
        QString url = server.url(QStringLiteral("/file"));
        url.replace(QStringLiteral("http://"), QStringLiteral("https://"));
        QVERIFY(!DownloadToFile(url, destination(), 500));
        QVERIFY(!QFileInfo::exists(destination()));
    }

    void unusableAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        QTest::newRow("not a web address") << "file:///etc/passwd";
        QTest::newRow("nobody listening") << "http://127.0.0.1:1/x";
    }

    void unusableAddresses()
    {
        QFETCH(QString, url);
        writeBytes(destination(), "stale");
        QVERIFY(!DownloadToFile(url, destination()));
        QVERIFY(!QFileInfo::exists(destination()));
    }
};

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
