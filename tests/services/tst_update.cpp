#include "failurerecorder.h"
#include "platform/appfolder.h"
#include "scripteddialogs.h"
#include "scriptedserver.h"
#include "services/update.h"
#include "settings/language.h"
#include "testfiles.h"

#include <QTemporaryDir>

class TestUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir appDir;
    QString inApp(const char *name) const { return appDir.filePath(QLatin1String(name)); }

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
    }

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
        if (reports.isEmpty())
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
        QTest::newRow("yes starts the updater and ends") << true;
        QTest::newRow("no goes on") << false;
    }

    void offer()
    {
        QFETCH(bool, yes);
        ScriptedServer server;
        server.answer(QStringLiteral("/version.txt"), ScriptedServer::response(200, "Ver=2.0.3"));
        install(server, "Ver=2.0.2");
        writeBytes(inApp("Update.exe"), "#!/bin/sh\ntouch \"$(dirname \"$0\")/updater-ran\"\n");
        QFile::setPermissions(inApp("Update.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        bool ended = false;
        setProcessEnd([&] { ended = true; });
        ScriptedDialogs dialogs;
        dialogs.answers = {yes};

        OfferUpdate();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().icon, Dialogs::Icon::Information);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Update"));
        QCOMPARE(dialogs.messages.first().text, QStringLiteral("New version.\r\n\r\nInstall it?"));
        QCOMPARE(ended, yes);
        if (yes)
            QTRY_VERIFY(QFileInfo::exists(inApp("updater-ran")));
        setProcessEnd({});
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
