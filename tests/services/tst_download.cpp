#include "scriptedserver.h"
#include "services/download.h"
#include "platform/appfolder.h"
#include "readonlyfolder.h"
#include "scopedvariable.h"
#include "services/downloadfolder.h"
#include "streamingserver.h"
#include "testfiles.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {

// Every byte value, NUL and high bytes included, over several blocks.
QByteArray binaryBody()
{
    QByteArray body;
    for (int i = 0; i < 5000; ++i)
        body.append(char((i * 7 + i / 256) & 0xFF));
    return body;
}

// 64 KiB, 30 s without progress, 30 s in all.
const DownloadLimits usual{};

} // namespace

Q_DECLARE_METATYPE(StreamingServer::Plan)
Q_DECLARE_METATYPE(DownloadLimits)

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
        // Qt fails 4xx and 5xx by itself, but not these: the status must be checked.
        QTest::newRow("300 without Location") << ScriptedServer::response(300, "Ver=9.9.9") << false << QByteArray();
        QTest::newRow("304 not modified") << ScriptedServer::response(304, "") << false << QByteArray();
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
        QCOMPARE(DownloadToFile(server.url(QStringLiteral("/file")), destination(), usual), ok);
        QCOMPARE(QFileInfo::exists(destination()), ok);
        if (ok)
            QCOMPARE(readBytes(destination()), stored);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("64 KiB, the usual limit") << 64 * 1024 << 64 * 1024 << true;
        QTest::newRow("a byte over the usual limit") << 64 * 1024 + 1 << 64 * 1024 << false;
        QTest::newRow("empty body, no room") << 0 << 0 << true;
        QTest::newRow("a byte, no room") << 1 << 0 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, bodyBytes);
        QFETCH(int, maxBytes);
        QFETCH(bool, ok);
        ScriptedServer server;
        const QByteArray body(bodyBytes, 'v');
        server.answer(QStringLiteral("/file"), ScriptedServer::response(200, body));
        writeBytes(destination(), "stale");
        QCOMPARE(DownloadToFile(server.url(QStringLiteral("/file")), destination(), {.maxBytes = maxBytes}), ok);
        QCOMPARE(readBytes(destination()), ok ? body : QByteArray());
        QCOMPARE(QFileInfo::exists(destination()), ok);
    }

    // The head, status line and header lines together, is read up to its limit.
    void headLimit_data()
    {
        QTest::addColumn<int>("headBytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("16 KiB, the usual limit") << 16 * 1024 << true;
        QTest::newRow("a byte over the usual limit") << 16 * 1024 + 1 << false;
    }

    void headLimit()
    {
        QFETCH(int, headBytes);
        QFETCH(bool, ok);
        const qsizetype plainHead = ScriptedServer::response(200, "v").size() - 1;
        const QByteArray padding = "X-Padding: " + QByteArray(headBytes - plainHead - 13, 'p') + "\r\n";
        const QByteArray answer = ScriptedServer::response(200, "v", padding);
        QCOMPARE(answer.indexOf("\r\n\r\n") + 4, headBytes);
        ScriptedServer server;
        server.answer(QStringLiteral("/file"), answer);
        QCOMPARE(DownloadToFile(server.url(QStringLiteral("/file")), destination(), usual), ok);
        QCOMPARE(QFileInfo::exists(destination()), ok);
    }

    // Servers that would hold the game or fill the disk: each is left early,
    // long before its body (or head) ends, and leaves no file.
    void unboundedAnswers_data()
    {
        QTest::addColumn<StreamingServer::Plan>("plan");
        QTest::addColumn<DownloadLimits>("limits");

        constexpr qint64 hundredMB = 100'000'000;
        QTest::newRow("huge Content-Length")
            << StreamingServer::Plan{"HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n", hundredMB}
            << usual;
        QTest::newRow("huge chunked body")
            << StreamingServer::Plan{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", hundredMB, true}
            << usual;
        QTest::newRow("fast 100 MB body")
            << StreamingServer::Plan{"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n", hundredMB}
            << usual;
        // The head is read with the same care as the body: 16 KiB at most.
        QTest::newRow("a head that never ends")
            << StreamingServer::Plan{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\nX-Endless: ", hundredMB} << usual;
        QTest::newRow("header lines without end")
            << StreamingServer::Plan{"HTTP/1.1 200 OK\r\nContent-Length: 10", hundredMB, false, 64 * 1024, 0,
                                     "X-Flood: 1\r\n"}
            << usual;
        // Within the size and stall limits, it would take 20 s: only the deadline stops it.
        QTest::newRow("one byte every 2 s")
            << StreamingServer::Plan{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", 10, false, 1, 2000}
            << DownloadLimits{.deadlineMs = 3000};
    }

    void unboundedAnswers()
    {
        QFETCH(StreamingServer::Plan, plan);
        QFETCH(DownloadLimits, limits);
        StreamingServer server(plan);
        writeBytes(destination(), "stale");
        QVERIFY(!DownloadToFile(server.url(), destination(), limits));
        QVERIFY(!QFileInfo::exists(destination()));
        // What the sockets' buffers hold, not what the server could push before the deadline.
        QVERIFY2(server.bodyBytesSent() < 16'000'000, qPrintable(QString::number(server.bodyBytesSent())));
    }

    void failureDeletesAnEarlierFile()
    {
        writeBytes(destination(), "left by an earlier run");
        ScriptedServer server;
        QVERIFY(!DownloadToFile(server.url(QStringLiteral("/missing")), destination(), usual));
        QVERIFY(!QFileInfo::exists(destination()));
    }

    void successReplacesAnEarlierFile()
    {
        writeBytes(destination(), QByteArray(10000, 'x'));
        ScriptedServer server;
        server.answer(QStringLiteral("/file"), ScriptedServer::response(200, "short"));
        QVERIFY(DownloadToFile(server.url(QStringLiteral("/file")), destination(), usual));
        QCOMPARE(readBytes(destination()), QByteArray("short"));
    }

    void redirects_data()
    {
        QTest::addColumn<QByteArray>("location"); // "@" stands for the server's address
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("requests");
        QTest::newRow("absolute") << QByteArray("@/new") << true << 2;
        QTest::newRow("relative") << QByteArray("new") << true << 2;
        QTest::newRow("to itself, without end") << QByteArray("/old") << false << 51;
        QTest::newRow("to a file address") << QByteArray("file:///etc/passwd") << false << 1;
    }

    void redirects()
    {
        QFETCH(QByteArray, location);
        QFETCH(bool, ok);
        ScriptedServer server;
        location.replace("@", server.url(QString()).toLatin1());
        server.answer(QStringLiteral("/old"), ScriptedServer::response(302, "", "Location: " + location + "\r\n"));
        server.answer(QStringLiteral("/new"), ScriptedServer::response(200, "moved here"));
        QCOMPARE(DownloadToFile(server.url(QStringLiteral("/old")), destination(), usual), ok);
        QTEST(int(server.requests.size()), "requests");
        QCOMPARE(readBytes(destination()), ok ? QByteArray("moved here") : QByteArray());
    }

    // The system's proxy is asked for an http address in full, as Qt's own
    // client asked it.
    void systemProxyIsUsed()
    {
        ScriptedServer proxy;
        proxy.answer(QStringLiteral("http://virolo.invalid/file"), ScriptedServer::response(200, "proxied"));
        const ScopedVariable variable("http_proxy", proxy.url(QString()).toUtf8());
        QVERIFY(DownloadToFile(QStringLiteral("http://virolo.invalid/file?x=1"), destination(), usual));
        QCOMPARE(readBytes(destination()), QByteArray("proxied"));
        QCOMPARE(proxy.targets.value(0), QByteArray("http://virolo.invalid/file?x=1"));
        QVERIFY2(proxy.requests.value(0).contains("\r\nHost: virolo.invalid\r\n"), proxy.requests.value(0));
    }

    void requestNamesTheAgentAndBypassesCaches()
    {
        ScriptedServer server;
        server.answer(QStringLiteral("/file"), ScriptedServer::response(200, "x"));
        QVERIFY(DownloadToFile(server.url(QStringLiteral("/file")), destination(), usual));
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
        QVERIFY(!DownloadToFile(server.url(QStringLiteral("/slow")), destination(), {.stallMs = 400}));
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
        QVERIFY(!DownloadToFile(url, destination(), {.stallMs = 500}));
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
        QVERIFY(!DownloadToFile(url, destination(), usual));
        QVERIFY(!QFileInfo::exists(destination()));
    }

    void downloadFolder_data()
    {
        QTest::addColumn<bool>("appFolderExists");
        QTest::addColumn<bool>("appFolderWritable");
        QTest::addColumn<bool>("cacheHomeSet");
        QTest::addColumn<QString>("expected"); // "app", or below the cache home

        QTest::newRow("writable application folder") << true << true << true << "app";
        QTest::newRow("read-only application folder") << true << false << true << "cache/virolo";
        QTest::newRow("missing application folder") << false << false << true << "cache/virolo";
        QTest::newRow("no XDG_CACHE_HOME: ~/.cache") << false << false << false << "home/.cache/virolo";
    }

    void downloadFolder()
    {
        QFETCH(bool, appFolderExists);
        QFETCH(bool, appFolderWritable);
        QFETCH(bool, cacheHomeSet);
        QFETCH(QString, expected);

        QTemporaryDir scratch;
        ReadOnlyFolder::openToAll(scratch.path());
        const QString appFolder = scratch.filePath(QStringLiteral("app"));
        if (appFolderExists)
            QVERIFY(QDir().mkpath(appFolder));
        const ScopedVariable home("HOME", scratch.filePath(QStringLiteral("home")).toUtf8());
        const ScopedVariable cacheHome(
            "XDG_CACHE_HOME", cacheHomeSet ? scratch.filePath(QStringLiteral("cache")).toUtf8() : QByteArray());
        setApplicationFolder(appFolder);

        QString folder;
        bool writable = false;
        {
            std::optional<ReadOnlyFolder> readOnly;
            if (appFolderExists && !appFolderWritable)
                readOnly.emplace(appFolder);
            folder = ::downloadFolder();
            writable = folderIsWritable(folder);
        }

        setApplicationFolder({});
        QVERIFY(writable);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(folder, scratch.filePath(expected));
    }
};

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
