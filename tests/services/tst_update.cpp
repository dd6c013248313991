#include "failurerecorder.h"
#include "platform/appfolder.h"
#include "platform/launcher.h"
#include "readonlyfolder.h"
#include "scopedvariable.h"
#include "product.h"
#include "scripteddialogs.h"
#include "scriptedserver.h"
#include "services/update.h"
#include "settings/language.h"
#include "testfiles.h"

#include <QBuffer>
#include <QTemporaryDir>

class TestUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir appDir;
    QString inApp(const char *name) const { return appDir.filePath(QLatin1String(name)); }

    void putUpdater()
    {
        writeBytes(inApp("Update.exe"), "#!/bin/sh\ntouch \"$(dirname \"$0\")/updater-ran\"\n");
        QFile::setPermissions(inApp("Update.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The addresses handed to the desktop; the handler answers with handlerWorks.
    QStringList openedAddresses;
    bool handlerWorks = true;

    void install(const ScriptedServer &server, const QByteArray &localVersion)
    {
        writeBytes(inApp("Update.cfg"),
                   "Url=" + server.url(QStringLiteral("/version.txt")).toUtf8() + "\r\nFile=Virolo.ver\r\n");
        writeBytes(inApp("Virolo.ver"), localVersion);
    }

private slots:
    void initTestCase()
    {
        setApplicationFolder(appDir.path());
        LangFile = inApp("Test.lng");
        writeBytes(LangFile, "[Kasto - Virolo - Main]\r\nUpdateMess1=New version.\r\n"
                             "UpdateMess2=Install it?\r\nUpdateTitre=Update\r\n");
    }

    void init()
    {
        for (const char *name : {"Update.cfg", "Virolo.ver", "ver.tmp", "Update.exe", "updater-ran"})
            QFile::remove(inApp(name));
        openedAddresses.clear();
        handlerWorks = true;
        setAddressOpener([this](const QString &address) {
            openedAddresses.append(address);
            return handlerWorks;
        });
    }

    void cleanup() { setAddressOpener({}); }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("three parts") << "Ver=2.0.2" << 202;
        QTest::newRow("label text not checked") << "abcd2.1.0" << 210;
        QTest::newRow("two-digit part") << "Ver=2.0.10" << 2010;
        QTest::newRow("final line break") << "Ver=2.0.2\r\n" << 202;
    }

    void versionNumbers()
    {
        QFETCH(QString, text);
        QTEST(int(versionNumber(text, 4)), "number");
    }

    void lastLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("one line") << QByteArray("Ver=2.0.3;x") << QByteArray("Ver=2.0.3;x");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("b");
        QTest::newRow("final CR LF makes no empty line") << QByteArray("a\r\nb\r\n") << QByteArray("b");
        QTest::newRow("a blank last line") << QByteArray("a\n\n") << QByteArray();
        QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc") << QByteArray("c");
        QTest::newRow("CR LF across two blocks")
            << QByteArray(4095, 'x') + "\r\n" << QByteArray(4095, 'x');
        QTest::newRow("a line longer than a block")
            << "first\n" + QByteArray(10000, 'y') << QByteArray(10000, 'y');
    }

    void lastLine()
    {
        QFETCH(QByteArray, text);
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        QTEST(lastLineOf(buffer), "line");
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QByteArray>("remoteAnswer");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QList<qint16>>("reports");

        const QList<qint16> none;
        const QList<qint16> updateCheck{25};
        auto remote = [](const QByteArray &body) { return ScriptedServer::response(200, body); };
        QTest::newRow("higher") << QByteArray("Ver=2.0.2") << remote("Ver=2.0.3;notes") << true << none;
        QTest::newRow("equal") << QByteArray("Ver=2.0.2") << remote("Ver=2.0.2;notes") << false << none;
        QTest::newRow("2.0.10 against 2.1.0") << QByteArray("Ver=2.0.10") << remote("Ver=2.1.0") << false << none;
        QTest::newRow("no semicolon") << QByteArray("Ver=2.0.2") << remote("Ver=2.0.3") << true << none;
        QTest::newRow("only the last line")
            << QByteArray("Ver=2.0.2") << remote("Ver=9.9.9;old\r\nVer=2.0.1;new\r\n") << false << none;
        QTest::newRow("404") << QByteArray("Ver=2.0.2") << ScriptedServer::response(404, "Ver=9.9.9")
                             << false << none;
        QTest::newRow("no Content-Length") << QByteArray("Ver=2.0.2") << ScriptedServer::chunked("Ver=9.9.9")
                                           << false << none;
        QTest::newRow("remote number beyond 32767")
            << QByteArray("Ver=2.0.2") << remote("Ver=4.0.0.0.0") << false << updateCheck;
        QTest::newRow("remote garbage") << QByteArray("Ver=2.0.2") << remote("<html>") << false << updateCheck;
        QTest::newRow("empty remote file") << QByteArray("Ver=2.0.2") << remote("") << false << updateCheck;
        const QByteArray newer = "\r\nVer=2.0.3";
        const QByteArray padding(64 * 1024 - newer.size(), ' ');
        QTest::newRow("remote file of 64 KiB") << QByteArray("Ver=2.0.2") << remote(padding + newer) << true << none;
        QTest::newRow("remote file over 64 KiB")
            << QByteArray("Ver=2.0.2") << remote(padding + " " + newer) << false << none;
        const QByteArray gzip = QByteArray::fromHex("1f8b0800000000000003cb48cdc9c95728cf2fca49010085114a0d0b000000");
        QTest::newRow("a gzip body") << QByteArray("Ver=2.0.2") << remote(gzip) << false << updateCheck;
        QTest::newRow("a version of 60,000 digits")
            << QByteArray("Ver=2.0.2") << remote("Ver=" + QByteArray(60000, '9')) << false << updateCheck;
    }

    void check()
    {
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, remoteAnswer);
        QFETCH(QList<qint16>, reports);

        ScriptedServer server;
        server.answer(QStringLiteral("/version.txt"), remoteAnswer);
        install(server, local);
        FailureRecorder recorder;
        QTEST(CheckForUpdate(), "newer");
        QCOMPARE(recorder.ids(), reports);
        QVERIFY(!QFileInfo::exists(inApp("ver.tmp")));
    }

    // An installed copy's folder is not the player's: the version file goes
    // to the player's cache folder.
    void checkFromAReadOnlyFolder()
    {
        ScriptedServer server;
        server.answer(QStringLiteral("/version.txt"), ScriptedServer::response(200, "Ver=2.0.3"));
        install(server, "Ver=2.0.2");
        QTemporaryDir cacheHome;
        ReadOnlyFolder::openToAll(cacheHome.path());
        const ScopedVariable cacheVariable("XDG_CACHE_HOME", cacheHome.path().toUtf8());
        FailureRecorder recorder;
        bool newer = false;
        {
            ReadOnlyFolder readOnly(appDir.path());
            newer = CheckForUpdate();
        }

        QVERIFY(newer);
        QVERIFY(recorder.reports.isEmpty());
        QVERIFY(QFileInfo(cacheHome.filePath(QStringLiteral("virolo"))).isDir());
        QVERIFY(!QFileInfo::exists(cacheHome.filePath(QStringLiteral("virolo/ver.tmp"))));
        QVERIFY(!QFileInfo::exists(inApp("ver.tmp")));
    }

    void brokenConfiguration_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("number");
        QTest::newRow("one line") << QByteArray("Url=http://127.0.0.1:1/v\r\n") << 62;
        QTest::newRow("second line shorter than its label") << QByteArray("Url=x\r\nFile\r\n") << 5;
        QTest::newRow("local file missing")
            << QByteArray("Url=http://127.0.0.1:1/v\r\nFile=Missing.ver\r\n") << 5;
    }

    void brokenConfiguration()
    {
        QFETCH(QByteArray, config);
        writeBytes(inApp("Update.cfg"), config);
        FailureRecorder recorder;
        QVERIFY(!CheckForUpdate());
        QCOMPARE(recorder.reports.last().id, qint16(25));
        QTEST(int(recorder.reports.last().info.number), "number");
    }

    void missingConfiguration()
    {
        FailureRecorder recorder;
        QVERIFY(!CheckForUpdate());
        QCOMPARE(recorder.ids(), QList<qint16>{25});
        QCOMPARE(recorder.reports.first().info.number, 53);
    }

    void offer_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("updater");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QStringList>("opened");
        const QStringList productPage{QString::fromUtf8(Product::ProductPage)};
        QTest::newRow("yes starts the updater and ends") << true << true << true << QStringList();
        QTest::newRow("yes without updater opens the product page and goes on")
            << true << false << false << productPage;
        QTest::newRow("no goes on") << false << true << false << QStringList();
    }

    void offer()
    {
        QFETCH(bool, yes);
        QFETCH(bool, updater);
        QFETCH(bool, ended);
        ScriptedServer server;
        server.answer(QStringLiteral("/version.txt"), ScriptedServer::response(200, "Ver=2.0.3"));
        install(server, "Ver=2.0.2");
        if (updater)
            putUpdater();
        bool processEnded = false;
        setProcessEnd([&] { processEnded = true; });
        ScriptedDialogs dialogs;
        dialogs.answers = {yes};
        FailureRecorder recorder;

        OfferUpdate();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().icon, Dialogs::Icon::Information);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Update"));
        QCOMPARE(dialogs.messages.first().text, QStringLiteral("New version.\r\n\r\nInstall it?"));
        QCOMPARE(processEnded, ended);
        QTEST(openedAddresses, "opened");
        QVERIFY(recorder.reports.isEmpty());
        if (ended)
            QTRY_VERIFY(QFileInfo::exists(inApp("updater-ran")));
        setProcessEnd({});
    }

    void offeredPageThatCannotOpenIsReportedAndStartUpGoesOn()
    {
        ScriptedServer server;
        server.answer(QStringLiteral("/version.txt"), ScriptedServer::response(200, "Ver=2.0.3"));
        install(server, "Ver=2.0.2");
        handlerWorks = false;
        bool processEnded = false;
        setProcessEnd([&] { processEnded = true; });
        ScriptedDialogs dialogs;
        dialogs.answers = {true};
        FailureRecorder recorder;

        OfferUpdate(); // returns, so the start-up goes on

        QVERIFY(!processEnded);
        QCOMPARE(recorder.ids(), QList<qint16>{2});
        QCOMPARE(recorder.reports.first().info.number, 53);
        setProcessEnd({});
    }

    void updateCommand_data()
    {
        QTest::addColumn<bool>("updater");
        QTest::addColumn<bool>("mustClose");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("updater beside the game: started, the game closes") << true << true << QStringList();
        QTest::newRow("no updater: the product page, the game goes on")
            << false << false << QStringList{QString::fromUtf8(Product::ProductPage)};
    }

    void updateCommand()
    {
        QFETCH(bool, updater);
        if (updater)
            putUpdater();
        QTEST(startUpdate(), "mustClose");
        QTEST(openedAddresses, "opened");
        if (updater)
            QTRY_VERIFY(QFileInfo::exists(inApp("updater-ran")));
    }

    void productPageThatCannotOpenIsAFailure()
    {
        handlerWorks = false;
        try {
            startUpdate();
            QFAIL("no failure raised");
        } catch (const Failure &failure) {
            QCOMPARE(failure.info().number, 53);
        }
    }

    void noOfferWithoutNewerVersion()
    {
        ScriptedServer server;
        server.answer(QStringLiteral("/version.txt"), ScriptedServer::response(200, "Ver=2.0.2"));
        install(server, "Ver=2.0.2");
        ScriptedDialogs dialogs;
        OfferUpdate();
        QVERIFY(dialogs.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
