#include "engine/historyreport.h"
#include "engine/labwords.h"
#include "engine/splitmix64.h"

#include <QTest>

Q_DECLARE_METATYPE(GuessVerdict)

namespace {

enum class Player { Random, AgainstRuns, WithRuns };

CoinSide other(CoinSide side)
{
    return side == CoinSide::Face ? CoinSide::Pile : CoinSide::Face;
}

CoinSide sideOf(quint64 bits)
{
    return bits & 1 ? CoinSide::Face : CoinSide::Pile;
}

// A fair coin and a player who guesses at random, except just after a run
// of three or more, where the player bets against the run or with it.
QList<PlayedToss> history(Player player, int tosses, quint64 seed)
{
    SplitMix64 random(seed);
    QList<PlayedToss> played;
    quint64 run = 0;
    CoinSide runSide = CoinSide::Pile;
    for (int i = 0; i < tosses; ++i) {
        CoinSide guess = sideOf(random.next());
        if (run >= RunBeforeGuess && player == Player::AgainstRuns)
            guess = other(runSide);
        else if (run >= RunBeforeGuess && player == Player::WithRuns)
            guess = runSide;
        const CoinSide side = sideOf(random.next() >> 7);
        played.append({i, guess, side, guess == side});
        run = run > 0 && side == runSide ? run + 1 : 1;
        runSide = side;
    }
    return played;
}

} // namespace

class TestHistoryReport : public QObject
{
    Q_OBJECT

private slots:
    void exactBinomial_data()
    {
        QTest::addColumn<quint64>("k");
        QTest::addColumn<quint64>("n");
        QTest::addColumn<double>("pValue");
        // From exact sums of binomial coefficients; the logarithms of the
        // factorials leave an error in the ninth or tenth digit.
        QTest::newRow("5 of 20") << quint64(5) << quint64(20) << 0.04138946533203125;
        QTest::newRow("15 of 20, the same by symmetry") << quint64(15) << quint64(20) << 0.04138946533203125;
        QTest::newRow("6 of 20") << quint64(6) << quint64(20) << 0.11531829833984375;
        QTest::newRow("0 of 10") << quint64(0) << quint64(10) << 0.001953125;
        QTest::newRow("half exactly") << quint64(10) << quint64(20) << 1.0;
        QTest::newRow("4900 of 10000") << quint64(4900) << quint64(10000) << 0.04658552770494739;
        QTest::newRow("4899 of 10000") << quint64(4899) << quint64(10000) << 0.044425799046080676;
        QTest::newRow("nothing") << quint64(0) << quint64(0) << 1.0;
    }

    void exactBinomial()
    {
        QFETCH(quint64, k);
        QFETCH(quint64, n);
        QFETCH(double, pValue);
        const double value = twoSidedBinomialHalf(k, n);
        QVERIFY2(std::abs(value - pValue) <= 1e-9 * pValue, qPrintable(QString::number(value, 'g', 17)));
    }

    void farTailsOfLongHistories()
    {
        QVERIFY(twoSidedBinomialHalf(0, 40000000) == 0);
        QCOMPARE(twoSidedBinomialHalf(20000000, 40000000), 1.0);
    }

    // The verdict comes from what the player did, never from the outcome.
    void verdictOnPlayers_data()
    {
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("tosses");
        QTest::addColumn<GuessVerdict>("verdict");
        QTest::newRow("a random guesser") << int(Player::Random) << 2000 << GuessVerdict::None;
        QTest::newRow("always against a run of 3 or more") << int(Player::AgainstRuns) << 2000 << GuessVerdict::Fallacy;
        QTest::newRow("always with it") << int(Player::WithRuns) << 2000 << GuessVerdict::HotHand;
        QTest::newRow("30 tosses") << int(Player::AgainstRuns) << 30 << GuessVerdict::TooFew;
    }

    void verdictOnPlayers()
    {
        QFETCH(int, player);
        QFETCH(int, tosses);
        QFETCH(GuessVerdict, verdict);
        for (quint64 seed = 1; seed <= 20; ++seed) {
            const HistoryAnalysis analysis = analyseHistory(history(Player(player), tosses, seed));
            const GuessJudgement judgement = judgeGuesses(analysis);
            if (verdict == GuessVerdict::None && judgement.verdict != verdict) {
                // One random guesser in twenty may look significant at 5 %: never most.
                QVERIFY2(judgement.pValue <= 0.05, qPrintable(QString::number(seed)));
                continue;
            }
            QCOMPARE(judgement.verdict, verdict);
            if (verdict == GuessVerdict::TooFew)
                QCOMPARE(judgement.moreNeeded, GuessesToJudge - judgement.guesses);
        }
    }

    // A random guesser and a fallacious one are right after runs about as
    // often: the outcome never tells them apart.
    void theOutcomeStaysNearOneHalf()
    {
        for (Player player : {Player::Random, Player::AgainstRuns, Player::WithRuns}) {
            const HistoryAnalysis analysis = analyseHistory(history(player, 20000, 7));
            const HitCount afterRuns{analysis.againstRun.right + analysis.withRun.right,
                                     analysis.againstRun.guesses + analysis.withRun.guesses};
            const ShareFunnel chance = shareFunnel(0.5, afterRuns.guesses);
            QVERIFY(afterRuns.rate() >= chance.low && afterRuns.rate() <= chance.high);
        }
    }

    void verdictNames()
    {
        QCOMPARE(verdictName(GuessVerdict::Fallacy), QStringLiteral("fallacy"));
        QCOMPARE(verdictName(GuessVerdict::HotHand), QStringLiteral("hot-hand"));
        QCOMPARE(verdictName(GuessVerdict::None), QStringLiteral("none"));
        QCOMPARE(verdictName(GuessVerdict::TooFew), QStringLiteral("too-few"));
    }

    void reportInEnglish()
    {
        HistoryAnalysis analysis;
        analysis.all = {30, 50};
        analysis.funnel = shareFunnel(0.5, 50);
        analysis.againstRun = {8, 15};
        analysis.withRun = {2, 5};
        analysis.longestRightStreak = 6;
        analysis.skippedLines = 1;
        QCOMPARE(historyReport(analysis, plainEnglishLabWording()),
                 (QStringList{
                     "Right guesses: 30 of 50 (60.0%) · by pure chance, 95% of players score between 36.1% and "
                     "63.9%",
                     "After a run of 3 or more of the same side, you bet against the run 15 times out of 20 (75.0%).",
                     "That is more often than chance explains: you seem to expect the other side after a run, as "
                     "if the coin owed it to you. That is the gambler's fallacy.",
                     "Those guesses were right 10 times out of 20 (50.0%); by pure chance, 95% of players score "
                     "between 28.1% and 71.9%, whatever they believe: the coin has no memory.",
                     "Your longest run of right guesses: 6 (by pure chance, about 5.0 on average).",
                     "1 line of the history could not be read and was skipped.",
                 }));
    }

    // Singulars, a verdict still to come, and a history with no run yet.
    void reportForFewGuesses()
    {
        HistoryAnalysis analysis;
        analysis.all = {1, 4};
        analysis.funnel = shareFunnel(0.5, 4);
        analysis.againstRun = {0, 1};
        const QStringList lines = historyReport(analysis, plainEnglishLabWording());
        QCOMPARE(lines.at(1), "After a run of 3 or more of the same side, you bet against the run 1 time out of 1 "
                              "(100.0%).");
        QCOMPARE(lines.at(2), "That is too few to judge: 19 more such guesses are needed.");
        QVERIFY(lines.at(3).startsWith("Those guesses were right 0 times out of 1 (0.0%)"));

        analysis.againstRun = {};
        QCOMPARE(historyReport(analysis, plainEnglishLabWording()).at(1),
                 "You have not yet made a guess just after a run of 3 or more of the same side.");
        QCOMPARE(historyReport({}, plainEnglishLabWording()),
                 QStringList{labEnglishText(QStringLiteral("HistoVide"))});
    }
};

QTEST_GUILESS_MAIN(TestHistoryReport)
#include "tst_historyreport.moc"
