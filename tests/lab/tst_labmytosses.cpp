// "My tosses": the lab over the toss history the game keeps, what it says
// of the player's guesses, an empty history in words, and a toss in the main
// window shown at once.
#include "labfixture.h"

#include "engine/tosshistory.h"

#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>

// Each slot builds its own LabFixture and writes the toss history file before or after opening the
// window.
class TestLabMyTosses : public QObject
{
    Q_OBJECT

private slots:
    // startLabCase and endLabCase bracket every test function, so each slot begins from the same
    // starting conditions.
    void init() { startLabCase(); }
    void cleanup() { endLabCase(); }

    // Three Face drawn, then a Pile guess against the run that was right;
    // later three Pile, then a Pile guess with the run that was wrong.
    void myTossesAnalyseTheGuesses()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nBatch=100\n");
        // The second side is the guess and the third is the side drawn, as the right flag agrees.
        // Right flags true, false, true, true, true, true, false, true give 6 of 8 right, and a
        // longest right streak of 4 (1002 to 1005).
        const QList<PlayedToss> tosses = {
            {1000, CoinSide::Face, CoinSide::Face, true},  {1001, CoinSide::Pile, CoinSide::Face, false},
            {1002, CoinSide::Face, CoinSide::Face, true},  {1003, CoinSide::Pile, CoinSide::Pile, true},
            {1004, CoinSide::Pile, CoinSide::Pile, true},  {1005, CoinSide::Pile, CoinSide::Pile, true},
            {1006, CoinSide::Pile, CoinSide::Face, false}, {1007, CoinSide::Pile, CoinSide::Pile, true}};
        // The history is built in memory from the header and one line per toss. The round-trip
        // compare then checks the reader before the window relies on it.
        QByteArray history = TossHistoryHeader;
        for (const PlayedToss &toss : tosses)
            history += tossHistoryLine(toss);
        writeBytes(tossHistoryPath(), history);
        const QList<PlayedToss> played = readTossHistory(tossHistoryPath());
        QCOMPARE(played, tosses);

        LabWindow *window = lab.open();
        // Space first draws the simulated run of 100 with seed 5. M then replaces it with the 8
        // played tosses.
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_M);
        QVERIFY(window->showsOwnTosses());
        QCOMPARE(window->lastView().run.n(), quint64(played.size()));
        QVERIFY(!window->lastView().run.isSimulated());
        const HistoryAnalysis analysis = analyseHistory(played);
        // Counts read {right, guesses}. The one guess against a run was right, and the one guess
        // with a run was wrong, which together make the "1 time out of 2" said below.
        QCOMPARE(analysis.all, (HitCount{6, 8}));
        QCOMPARE(analysis.againstRun, (HitCount{1, 1}));
        QCOMPARE(analysis.withRun, (HitCount{0, 1}));
        QCOMPARE(analysis.longestRightStreak, quint64(4));
        QCOMPARE(window->lastView().history->all, analysis.all);
        QCOMPARE(series<QLineSeries>(window, "rightGuesses")->count(), int(played.size()));
        QVERIFY(series<QLineSeries>(window, "rightGuesses")->isVisible());

        const QString said = child<QLabel>(window, "history")->text();
        QVERIFY(child<QLabel>(window, "history")->isVisible());
        QVERIFY2(said.contains(QStringLiteral("Right guesses: %1 of %2").arg(analysis.all.right).arg(analysis.all.guesses)),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("you bet against the streak 1 time out of 2 (50.0%)")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("too few to judge: 18 more such guesses are needed")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("longest streak of right guesses: %1").arg(analysis.longestRightStreak)),
                 qPrintable(said));
        // The ear hears how often the player was right, with the share chart.
        QVERIFY(window->charts()->views().first()->accessibleDescription().contains(
            QStringLiteral("Right guesses: 6 of 8, 75.0 percent.")));

        // The coin's controls rest meanwhile; the simulated run waits as it was.
        QVERIFY(!child<QPushButton>(window, "toss")->isEnabled());
        // Space and N are pressed without waiting and must leave n at 8, since the coin's controls
        // are disabled.
        press(window, Qt::Key_Space);
        press(window, Qt::Key_N);
        QCOMPARE(window->lastView().run.n(), quint64(played.size()));
        // S goes back to the simulated run, which must come back with its n of 100 and seed 5
        // unchanged.
        pressAndWait(window, Qt::Key_S);
        QVERIFY(!window->showsOwnTosses());
        QCOMPARE(window->lastView().run.n(), quint64(100));
        QCOMPARE(window->lastView().run.seed(), quint64(5));
        QVERIFY(!series<QLineSeries>(window, "rightGuesses")->isVisible());
        QVERIFY(child<QLabel>(window, "history")->isHidden());
    }

    void anEmptyHistoryIsSaidInWords_data()
    {
        QTest::addColumn<QByteArray>("history");
        // An empty array means no file is written at all. The last row's line fails to parse
        // because its time is not a number.
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("only the header") << QByteArray(TossHistoryHeader);
        QTest::newRow("only bad lines") << QByteArray("time,guess,side,right\nyesterday,Face,Pile,0\n");
    }

    void anEmptyHistoryIsSaidInWords()
    {
        QFETCH(QByteArray, history);
        LabFixture lab;
        if (!history.isEmpty())
            writeBytes(tossHistoryPath(), history);
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_M);
        auto *empty = child<QLabel>(window, "empty");
        QVERIFY(empty->isVisible());
        // The words come from the language table under the lab section, so they and the charts'
        // accessible description stay the same text.
        QCOMPARE(empty->text(), LangText(QString::fromLatin1(LabSection), QStringLiteral("HistoVide")));
        QVERIFY(empty->text().startsWith(QStringLiteral("Your toss history is empty")));
        QVERIFY(window->charts()->isHidden());
        QVERIFY(child<QLabel>(window, "summary")->isHidden());
        QCOMPARE(window->charts()->accessibleDescription(), empty->text());
        // A file name is made ready for any save dialog. Then both Ctrl+Shift+E and Ctrl+E must
        // still leave saveRequests empty while the history is empty.
        lab.saveAnswers = {lab.game.configHome.filePath(QStringLiteral("x.png"))};
        press(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        press(window, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(lab.saveRequests.isEmpty());
    }

    void myTossesAreReadAgainWhenTheWindowComesBack()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_M);
        // No history file exists yet, so n starts at 0. The toss written next is seen only after
        // the window loses activation and gets it back.
        QCOMPARE(window->lastView().run.n(), quint64(0));
        writeBytes(tossHistoryPath(), QByteArray(TossHistoryHeader)
                                          + tossHistoryLine({2000, CoinSide::Face, CoinSide::Pile, false}));
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!window->isActiveWindow());
        QApplication::setActiveWindow(window);
        QTRY_COMPARE(window->lastView().run.n(), quint64(1));
        QVERIFY(window->charts()->isVisible());
    }


    // The game appends a toss while the lab shows the history: it shows at
    // once, without the window losing and taking back the focus.
    void aTossInTheGameShowsAtOnce()
    {
        LabFixture lab;
        writeBytes(tossHistoryPath(), QByteArray(TossHistoryHeader)
                                          + tossHistoryLine({2000, CoinSide::Face, CoinSide::Pile, false}));
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_M);
        QCOMPARE(window->lastView().run.n(), quint64(1));
        // Four right tosses are appended to the one wrong one, without any change of focus. The
        // window must pick up the new file within 5 seconds, giving n 5 and 4 right of 5.
        QByteArray history = readBytes(tossHistoryPath());
        for (int toss = 0; toss < 4; ++toss)
            history += tossHistoryLine({2001 + toss, CoinSide::Face, CoinSide::Face, true});
        writeBytes(tossHistoryPath(), history);
        QTRY_COMPARE_WITH_TIMEOUT(window->lastView().run.n(), quint64(5), 5000);
        QCOMPARE(window->lastView().history->all, (HitCount{4, 5}));
    }
};

QTEST_MAIN(TestLabMyTosses)
#include "tst_labmytosses.moc"
