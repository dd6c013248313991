#include "failurerecorder.h"
#include "gamefixture.h"
#include "scripteddialogs.h"
#include "scriptedserver.h"
#include "ui/application.h"
#include "ui/game.h"
#include "ui/statswindow.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

bool statisticsShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<StatsWindow *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

// An update configuration whose remote version file the server holds.
void pointUpdatesAt(GameFixture &fixture, const ScriptedServer &server)
{
    writeBytes(fixture.appDir.filePath(QStringLiteral("Update.cfg")),
               "Url=" + server.url(QStringLiteral("/version.txt")).toUtf8() + "\r\nFile=Virolo.ver\r\n");
    writeBytes(fixture.appDir.filePath(QStringLiteral("Virolo.ver")), "Ver=2.0.2");
}

} // namespace

// The start-up and shutdown as main() drives them, apart from the window.
class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    // The update offer comes after the settings and the language, with its
    // check mark set, and before the statistics at start and the captions.
    void startUpRunsItsStepsInOrder()
    {
        GameFixture fixture;
        ScriptedServer server;
        server.answer(QStringLiteral("/version.txt"), ScriptedServer::response(200, "Ver=2.0.3\r\n"));
        pointUpdatesAt(fixture, server);
        fixture.writeSettings(settingsWith("English", "True", 7, 3, 4, "True"));
        ScriptedDialogs dialogs;
        dialogs.answers = {false};
        Game game;
        bool updateChecked = false;
        bool statisticsAlreadyShown = true;
        QString tossCaption;
        dialogs.whileOpen = [&](const ScriptedDialogs::Message &) {
            updateChecked = game.window().findChild<QAction *>(QStringLiteral("updatstart"))->isChecked();
            statisticsAlreadyShown = statisticsShown();
            tossCaption = game.window().findChild<QPushButton *>(QStringLiteral("lancer"))->text();
        };

        game.start();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Update")); // in the language read
        QVERIFY(updateChecked);
        QVERIFY(!statisticsAlreadyShown);
        QCOMPARE(tossCaption, QStringLiteral("&Lancer la Pièce")); // captions come last
        QVERIFY(statisticsShown());
        QCOMPARE(game.window().findChild<QPushButton *>(QStringLiteral("lancer"))->text(),
                 QStringLiteral("Toss the &coin"));
        QVERIFY(!game.window().isVisible()); // main() shows it
    }

    // The old file is kept before anything can overwrite it, and the player
    // is told where, after the failure report: under a name of its own when
    // an earlier copy holds the first one.
    void unreadableSettingsAreKeptAndThePlayerTold_data()
    {
        QTest::addColumn<QByteArray>("earlierCopy");
        QTest::addColumn<QString>("keptAs");
        QTest::newRow("the first copy") << QByteArray() << ".bak";
        QTest::newRow("beside an earlier copy") << settingsWith("English", "False", 9) << " (2).bak";
    }

    void unreadableSettingsAreKeptAndThePlayerTold()
    {
        QFETCH(QByteArray, earlierCopy);
        QFETCH(QString, keptAs);
        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "perhaps", 120, 60, 61));
        if (!earlierCopy.isEmpty())
            writeBytes(settingsFilePath() + QStringLiteral(".bak"), earlierCopy);
        ScriptedDialogs dialogs;
        FailureRecorder recorder;
        QList<int> reportsWhenTold;
        dialogs.whileOpen = [&](const ScriptedDialogs::Message &) { reportsWhenTold.append(recorder.reports.size()); };
        Game game;
        game.start();

        QCOMPARE(recorder.ids(), QList<qint16>{FailureId::StartUp});
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(reportsWhenTold, QList<int>{1});
        const ScriptedDialogs::Message &told = dialogs.messages.first();
        QCOMPARE(told.icon, Dialogs::Icon::Information);
        QCOMPARE(told.title, QStringLiteral("Settings")); // no language read: English stands in
        QVERIFY(told.text.endsWith(QStringLiteral("\r\n") + settingsFilePath() + keptAs));
        QVERIFY(readBytes(settingsFilePath() + keptAs).contains("TirageTotal=120"));
        if (!earlierCopy.isEmpty())
            QCOMPARE(readBytes(settingsFilePath() + QStringLiteral(".bak")), earlierCopy);
    }

    // A reset that a kill stopped halfway is finished before the counts are
    // shown, and the player learns that it is done.
    void cutShortResetIsFinishedAndThePlayerTold()
    {
        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "False", 12, 6, 5));
        writeBytes(tossHistoryPath(), "time,guess,side,right\n2026-12-13T02:30:05Z,Pile,Face,0\n");
        writeBytes(QFileInfo(settingsFilePath()).path() + QStringLiteral("/Virolo v2 reset.ini"),
                   "Aside=Virolo v2 tosses 2026-12-13 090507.csv\n");
        ScriptedDialogs dialogs;
        Game game;
        game.start();

        QCOMPARE(gameConfig.TirageTotal, 0);
        QVERIFY(!QFileInfo::exists(tossHistoryPath()));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Reset statistics"));
        QVERIFY(dialogs.messages.first().text.contains(QStringLiteral("completed")));
    }

    // A logout while the update check waits on a silent server: the wait
    // ends, the start-up finishes, then the game shuts down and saves.
    void terminationDuringStartUpSavesAfterIt()
    {
        GameFixture fixture;
        ScriptedServer server;
        server.silent(QStringLiteral("/version.txt"));
        pointUpdatesAt(fixture, server);
        fixture.writeSettings(settingsWith("English", "False", 7, 3, 4, "True"));
        ScriptedDialogs dialogs;
        FailureRecorder recorder;
        Game game;
        QTimer::singleShot(200, &game, [&] {
            gameConfig.TirageTotal = 8; // a toss counted meanwhile is not lost
            game.terminate();
        });

        game.start();

        QVERIFY(game.isTerminated());
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(recorder.reports.isEmpty());
        QCOMPARE(game.window().findChild<QPushButton *>(QStringLiteral("lancer"))->text(),
                 QStringLiteral("Toss the &coin")); // the start-up went to its end
        QVERIFY(fixture.savedSettings().contains("TirageTotal=8\r\n"));
    }

    // The icon's pictures cost more than a tenth of the first frame: they come after it.
    void iconComesAfterTheFirstPaint()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        setUpApplication();
        setFailurePresenter({});
        QVERIFY(QApplication::windowIcon().isNull());
        Game game;
        game.start();
        game.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window()));
        QTRY_VERIFY(!game.window().windowIcon().isNull());
        QCOMPARE(QApplication::windowIcon().availableSizes().size(), 4);
    }

    void terminationAfterStartUpClosesAndSaves()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        game.window().show();
        gameConfig.TirageTotal = 3;
        game.terminate();
        QVERIFY(!game.window().isVisible());
        QVERIFY(fixture.savedSettings().contains("TirageTotal=3\r\n"));
    }
};

QTEST_MAIN(TestGame)
#include "tst_game.moc"
