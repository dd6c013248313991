#include "core/toss.h"
#include "failurerecorder.h"
#include "gamefixture.h"
#include "platform/launcher.h"
#include "product.h"
#include "scripteddialogs.h"
#include "scriptedserver.h"
#include "services/failurereport.h"
#include "ui/languagewindow.h"
#include "settings/settingsfile.h"
#include "ui/game.h"
#include "ui/statswindow.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

Q_DECLARE_METATYPE(CoinSide)
#include "mainwindowhelpers.h"

// The toss command from the main window: the outcome message, the counts,
// keeping them at once, the reset, and the statistics shown.
class TestMainToss : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { closeWindowsAndFreeTheCoin(); }

    void toss_data()
    {
        QTest::addColumn<bool>("guessFace");
        QTest::addColumn<CoinSide>("drawn");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bon");
        QTest::addColumn<int>("face");

        QTest::newRow("face guessed, face drawn") << true << CoinSide::Face << "Bravo" << 1 << 1;
        QTest::newRow("face guessed, pile drawn") << true << CoinSide::Pile << "Perdu" << 0 << 0;
        QTest::newRow("pile guessed, pile drawn") << false << CoinSide::Pile << "Bravo" << 1 << 0;
        QTest::newRow("pile guessed, face drawn") << false << CoinSide::Face << "Perdu" << 0 << 1;
    }

    void toss()
    {
        QFETCH(bool, guessFace);
        QFETCH(CoinSide, drawn);
        QFETCH(QString, message);

        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        const QString expected = LangText(MainSection, message);
        window.findChild<QRadioButton *>(guessFace ? QStringLiteral("Face") : QStringLiteral("Pile"))->setChecked(true);
        forceSide(drawn);
        int totalWhileOpen = -1;
        dialogs.whileOpen = [&](const ScriptedDialogs::Message &) { totalWhileOpen = gameConfig.TirageTotal; };

        window.findChild<QPushButton *>(QStringLiteral("lancer"))->click();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().icon, Dialogs::Icon::Exclamation);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Résultat"));
        QCOMPARE(dialogs.messages.first().text, expected);
        QCOMPARE(totalWhileOpen, 0); // counted only once the message is closed
        QCOMPARE(gameConfig.TirageTotal, 1);
        QTEST(int(gameConfig.TirageDeBon), "bon");
        QTEST(int(gameConfig.TirageDeFace), "face");

        // The statistics window was made, hidden, and shows the toss.
        StatsWindow *stats = openStatsWindow();
        QVERIFY(stats);
        QVERIFY(!stats->isVisible());
        QCOMPARE(cell(stats, "Text4"), QStringLiteral("1"));
        QCOMPARE(cell(stats, "Text6"), QString::number(gameConfig.TirageDeBon));
    }

    // A crash or a kill after the message loses nothing: the toss is on disk.
    void tossIsKeptAtOnce()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        forceSide(CoinSide::Face);
        game.window().toss();
        QVERIFY(fixture.savedSettings().contains("TirageTotal=1\r\nTirageDeBon=0\r\nTirageDeFace=1\r\n"));
        const QList<QByteArray> history = readBytes(tossHistoryPath()).split('\n');
        QCOMPARE(history.size(), 3); // header, the toss, the final line end
        QVERIFY(history[1].endsWith("Z,Pile,Face,0"));
    }

    void resetStatistics_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("statisticsOpen");
        QTest::newRow("no") << false << true;
        QTest::newRow("yes, statistics open") << true << true;
        QTest::newRow("yes, statistics hidden") << true << false;
    }

    void resetStatistics()
    {
        QFETCH(bool, answer);
        QFETCH(bool, statisticsOpen);
        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "False", 3, 2, 1));
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        forceSide(CoinSide::Face);
        window.toss(); // 4 tosses, one in the history
        if (statisticsOpen)
            item(window, "stat")->trigger();
        const QPoint place = openStatsWindow()->pos();
        const QByteArray before = fixture.savedSettings();
        dialogs.messages.clear();
        dialogs.answers = {answer};

        item(window, "statraz")->trigger();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Reset statistics"));
        QCOMPARE(dialogs.messages.first().preset, Dialogs::DefaultAnswer::No);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList asideHistories =
            QDir(QFileInfo(tossHistoryPath()).path()).entryList({QStringLiteral("Virolo v2 tosses 2*.csv")});
        if (!answer) {
            QCOMPARE(fixture.savedSettings(), before);
            QVERIFY(asideHistories.isEmpty());
            QCOMPARE(cell(openStatsWindow(), "Text4"), QStringLiteral("4"));
            return;
        }
        QCOMPARE(gameConfig.TirageTotal, 0);
        QVERIFY(fixture.savedSettings().contains("TirageTotal=0\r\nTirageDeBon=0\r\nTirageDeFace=0\r\n"));
        QCOMPARE(readBytes(settingsFilePath() + QStringLiteral(".bak")), before);
        QCOMPARE(asideHistories.size(), 1);
        QVERIFY(!QFile::exists(tossHistoryPath()));
        StatsWindow *stats = openStatsWindow();
        if (!statisticsOpen) {
            QVERIFY(!stats); // the hidden one is gone; the next toss makes a fresh one
            return;
        }
        QVERIFY(stats && stats->isVisible());
        QCOMPARE(stats->pos(), place);
        QCOMPARE(cell(stats, "Text4"), QString());
        QCOMPARE(cell(stats, "Text2"), QString());
        QCOMPARE(cell(stats, "Text7"), QStringLiteral("100"));
    }

    void tossRefreshesTheShownStatistics()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        item(window, "stat")->trigger();
        StatsWindow *stats = openStatsWindow();
        QVERIFY(stats && stats->isVisible());
        forceSide(CoinSide::Face);
        for (int i = 0; i < 3; ++i)
            window.toss();
        QCOMPARE(openStatsWindow(), stats); // the same window, not a new one
        QCOMPARE(cell(stats, "Text4"), QStringLiteral("3"));
        QCOMPARE(cell(stats, "Text5"), QStringLiteral("3"));
        QCOMPARE(cell(stats, "Text3"), QStringLiteral("0"));
    }

    void overflowIsReportedAfterTheMessage()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        FailureRecorder recorder;
        Game game;
        game.start();
        MainWindow &window = game.window();
        gameConfig.TirageTotal = 32767;
        gameConfig.TirageDeBon = 10;
        forceSide(CoinSide::Pile);
        window.toss();
        QCOMPARE(dialogs.messages.size(), 1); // the outcome came first
        QCOMPARE(recorder.ids(), QList<qint16>{FailureId::TossCommand});
        QCOMPARE(recorder.reports.first().info.number, FailureNumber::Overflow);
        QCOMPARE(gameConfig.TirageTotal, 32767);
        QCOMPARE(gameConfig.TirageDeBon, 11);
        QVERIFY(!openStatsWindow()); // no refresh after the failure
    }
};

QTEST_MAIN(TestMainToss)
#include "tst_maintoss.moc"
