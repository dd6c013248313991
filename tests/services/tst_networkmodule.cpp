#include "scripteddialogs.h"
#include "scriptedserver.h"
#include "services/download.h"
#include "settings/language.h"
#include "testfiles.h"

#include <QTemporaryDir>

// The game's own way to its network code: the module loaded from the folder
// of the executable. This test's executable has none beside it.
class TestNetworkModule : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void theBuiltModuleDownloads()
    {
        QString problem;
        const StartDownload download = loadNetworkModule(QStringLiteral(NETWORK_MODULE), problem);
        QVERIFY2(download, qPrintable(problem));
        ScriptedServer server;
        server.answer(QStringLiteral("/file"), ScriptedServer::response(200, "Ver=2.0.3"));
        const QString destination = dir.filePath(QStringLiteral("module.txt"));
        QVERIFY(waitForDownload(download, server.url(QStringLiteral("/file")), destination, {}));
        QCOMPARE(readBytes(destination), QByteArray("Ver=2.0.3"));
        QVERIFY2(server.requests.value(0).contains("User-Agent: Ondulo\r\n"), server.requests.value(0));
    }

    void unusableModules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << dir.filePath(QStringLiteral("missing.so"));
        QTest::newRow("not a library") << dir.filePath(QStringLiteral("text.so"));
        QTest::newRow("a library without the entry") << QStringLiteral(NOT_NETWORK_MODULE);
    }

    void unusableModules()
    {
        QFETCH(QString, path);
        writeBytes(dir.filePath(QStringLiteral("text.so")), "not an ELF file\n");
        QString problem;
        QVERIFY(!loadNetworkModule(path, problem));
        QVERIFY(!problem.isEmpty());
    }

    void noModuleMeansNoDownloadAndOneMessage()
    {
        QVERIFY(!QFileInfo::exists(networkModulePath()));
        LangFile = qEnvironmentVariable("VIROLO_APP_DIR") + QStringLiteral("/Langues/English.lng");
        ScriptedDialogs dialogs;
        ScriptedServer server;
        server.answer(QStringLiteral("/file"), ScriptedServer::response(200, "Ver=2.0.3"));
        const QString destination = dir.filePath(QStringLiteral("out.txt"));

        for (int call = 0; call < 2; ++call) {
            writeBytes(destination, "left by an earlier run");
            QVERIFY(!DownloadToFile(server.url(QStringLiteral("/file")), destination, {}));
            QVERIFY(!QFileInfo::exists(destination));
        }

        QVERIFY(server.requests.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        const auto &message = dialogs.messages.first();
        QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
        QCOMPARE(message.title, QStringLiteral("Network"));
        QVERIFY2(message.text.endsWith(QStringLiteral("\r\n") + networkModulePath()), qPrintable(message.text));
    }
};

QTEST_GUILESS_MAIN(TestNetworkModule)
#include "tst_networkmodule.moc"
