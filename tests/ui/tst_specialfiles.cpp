#include "failurerecorder.h"
#include "gamefixture.h"
#include "hangwatch.h"
#include "lab/labwindow.h"
#include "scripteddialogs.h"
#include "scriptedserver.h"
#include "ui/game.h"
#include "ui/labopener.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <sys/stat.h>

namespace {

bool isFifo(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

void makeFifo(const QString &path)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
}

QWidget *linkedLab(const LabHost &host)
{
    return new LabWindow(host);
}

LabWindow *openLab()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *lab = qobject_cast<LabWindow *>(widget); lab && lab->isVisible())
            return lab;
    }
    return nullptr;
}

} // namespace

// A FIFO, or anything else that is not a regular file, where the game reads
// or writes one of its files: refused at once, never waited on, told as an
// unreadable file is (or, where such a file is not told, passed over the
// same way), and left as it is.
class TestSpecialFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useLinkedLab(&linkedLab); }

    void cleanup() { deleteWindows(); }

    void gameFileThatIsAFifo_data()
    {
        QTest::addColumn<QString>("file");   // in the settings folder, or "app/..." in the game's own
        QTest::addColumn<QString>("action"); // after the start-up: "", "toss", "lab"
        QTest::addColumn<bool>("told");
        QTest::newRow("the settings file") << "Virolo v2.ini" << "toss" << true;
        QTest::newRow("the toss history") << "Virolo v2 tosses.csv" << "toss" << true;
        QTest::newRow("the lab's state") << "Virolo v2 lab.ini" << "lab" << true;
        QTest::newRow("the update configuration") << "app/Update.cfg" << "" << true;
        QTest::newRow("the local version file") << "app/Virolo.ver" << "" << true;
        // A download that fails is not told; the check goes on without it.
        QTest::newRow("the downloaded version file") << "app/ver.tmp" << "" << false;
        // A language file that cannot be read is passed over, as a missing one is.
        QTest::newRow("the language file") << "app/Langues/English.lng" << "" << false;
    }

    void gameFileThatIsAFifo()
    {
        QFETCH(QString, file);
        QFETCH(QString, action);
        QFETCH(bool, told);
        GameFixture fixture;
        ScriptedServer server;
        // The same version as the local one: no offer, a message only when something is told.
        server.answer(QStringLiteral("/version.txt"), ScriptedServer::response(200, "Ver=2.0.2\r\n"));
        writeBytes(fixture.appDir.filePath(QStringLiteral("Update.cfg")),
                   "Url=" + server.url(QStringLiteral("/version.txt")).toUtf8() + "\r\nFile=Virolo.ver\r\n");
        writeBytes(fixture.appDir.filePath(QStringLiteral("Virolo.ver")), "Ver=2.0.2");
        fixture.writeSettings(settingsWith("English", "False", 5, 3, 2, "True"));
        const QString path = file.startsWith(u"app/") ? fixture.appDir.filePath(file.mid(4))
                                                      : QFileInfo(settingsFilePath()).path() + u'/' + file;
        makeFifo(path);
        ScriptedDialogs dialogs;
        FailureRecorder failures;
        {
            const HangWatch watch("the game, with a FIFO in place of one of its files,");
            Game game;
            game.start();
            if (action == u"toss") {
                game.window().toss();
            } else if (action == u"lab") {
                game.window().findChild<QAction *>(QStringLiteral("labo"))->trigger();
                QVERIFY(openLab());
                openLab()->close();
            }
            game.shutDown();
        }
        QCOMPARE(!failures.reports.isEmpty() || !dialogs.messages.isEmpty(), told);
        QVERIFY(isFifo(path));
    }

    void labExportToAFifo_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("CSV") << int(Qt::ControlModifier);
        QTest::newRow("PNG") << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void labExportToAFifo()
    {
        QFETCH(int, modifiers);
        GameFixture fixture;
        fixture.useLanguage(QStringLiteral("English"));
        const QString path = fixture.configHome.filePath(QStringLiteral("export"));
        makeFifo(path);
        ScriptedDialogs dialogs;
        LabHost host = gameLabHost();
        host.askSavePath = [&path](const QString &, const QString &, const QString &, QString *) { return path; };
        auto *lab = new LabWindow(host);
        lab->show();
        QVERIFY(QTest::qWaitForWindowExposed(lab));
        QTest::keyClick(lab->focusWidget() ? lab->focusWidget() : lab, Qt::Key_Space);
        QTRY_VERIFY(lab->lastView().run.n() > 0 && !lab->isBusy());
        {
            const HangWatch watch("an export to a FIFO");
            QTest::keyClick(lab->focusWidget() ? lab->focusWidget() : lab, Qt::Key_E,
                            Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().text.contains(path));
        QVERIFY(isFifo(path));
    }
};

QTEST_MAIN(TestSpecialFiles)
#include "tst_specialfiles.moc"
