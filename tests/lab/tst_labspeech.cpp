/*
 * Checks the words a screen reader gets from the lab, in French and English: the summary at the
 * end of a batch, the sentence on how often the run left its funnel, the description of many
 * samples, and how large numbers and signs are spoken. Each test switches a GameFixture to a
 * language and builds a Wording from that language file's lab section with earWordsOf. It then
 * compares what spokenLabSummary, spokenRun, spokenSamples and the chart-description functions
 * return against literal text. The longest-streak estimate is filled in at run time from
 * expectedLongestRun, so the expected strings hold no engine figure.
 */
#include "lab/labspeech.h"
#include "settings/profile.h"
#include "ui/gamefixture.h"

#include "interfaces/labmodule.h"
#include "engine/labfigures.h"

#include <QTest>

// Registered so a LabCheckpoint can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(LabCheckpoint)

namespace {

// The ear's words of a shipped language file.
Wording earWordsOf(const QByteArray &language, GameFixture &game)
{
    // The file name is read only after the language is set, and the lambda captures it by value,
    // so the key reader keeps to that file.
    game.useLanguage(QString::fromLatin1(language));
    const QString file = LangFile;
    // Any language other than "Francais" gets the British English locale, which is why the rows
    // show 49,94 in French and 49.94 in English.
    return earWording(
        [file](const QString &key) {
            // Each text read from the lab section has its line breaks expanded before the Wording
            // uses it.
            return expandLineBreaks(ReadProfileText(file, QString::fromLatin1(LabSection), key));
        },
        QLocale(language == "Francais" ? QLocale::French : QLocale::English,
                language == "Francais" ? QLocale::France : QLocale::UnitedKingdom));
}

} // namespace

// Qt Test class: each private slot is a test, and a slot ending in _data supplies the rows that
// the slot of the same name reads with QFETCH.
class TestLabSpeech : public QObject
{
    Q_OBJECT

private slots:
    // What a screen reader says at the end of a batch, in each language; "%1"
    // stands for the expected longest streak, which the engine computes.
    void theSummaryForTheEar_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<LabCheckpoint>("now");
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<QList<CoinSide>>("recent");
        QTest::addColumn<QString>("said");
        // The fields read, by the expected text, as tosses, heads, longest streak, current streak
        // and the side of that streak. Worked: 499387 of 1000000 is 49.9387, said as 49.94; 499387
        // minus 500000 is minus 613; the 95 percent funnel at n = 1000000 is 50 plus or minus
        // 0.098, said as 49.90 to 50.10.
        const LabCheckpoint million{1000000, 499387, 21, 4, CoinSide::Pile};
        // Only rows given recent sides speak "Last tosses"; with an empty list that sentence is
        // left out, as in the million rows.
        const QList<CoinSide> faceTailFace = {CoinSide::Face, CoinSide::Pile, CoinSide::Face};
        QTest::newRow("French, a million, below half")
            << QByteArray("Francais") << million << 50 << QList<CoinSide>()
            << QStringLiteral("1000000 lancers. Face 499387 fois, 49,94 pour cent. Entonnoir à 95 pour cent : "
                              "de 49,90 à 50,10 pour cent. Face moins la moitié des lancers : moins 613. Série en "
                              "cours : pile, 4 de suite. Plus longue série : 21, environ %1 attendue.");
        QTest::newRow("English, a million, below half")
            << QByteArray("English") << million << 50 << QList<CoinSide>()
            << QStringLiteral("1000000 tosses. Heads 499387 times, 49.94 percent. Funnel at 95 percent: from 49.90 "
                              "to 50.10 percent. Heads minus half the tosses: minus 613. Current streak: tails, 4 "
                              "in a row. Longest streak: 21, about %1 expected.");
        // Worked: 2 of 3 is 66.67 percent and 2 minus 1.5 is plus 0.5; the funnel's half-width of
        // about 56.6 points goes past both ends, so it is said as 0.00 to 100.00.
        QTest::newRow("English, three tosses said one by one")
            << QByteArray("English") << LabCheckpoint{3, 2, 1, 1, CoinSide::Face} << 50 << faceTailFace
            << QStringLiteral("3 tosses. Last tosses: heads, tails, heads. Heads 2 times, 66.67 percent. Funnel at "
                              "95 percent: from 0.00 to 100.00 percent. Heads minus half the tosses: plus 0.5. "
                              "Current streak: heads, 1 in a row. Longest streak: 1, about %1 expected.");
        // One toss checks the singular "lancer" and the same clamped funnel in French form.
        QTest::newRow("French, one toss, in the singular")
            << QByteArray("Francais") << LabCheckpoint{1, 1, 1, 1, CoinSide::Face} << 50
            << QList<CoinSide>{CoinSide::Face}
            << QStringLiteral("1 lancer. Derniers lancers : face. Face 1 fois, 100,00 pour cent. Entonnoir à 95 pour "
                              "cent : de 0,00 à 100,00 pour cent. Face moins la moitié des lancers : plus 0,5. Série "
                              "en cours : face, 1 de suite. Plus longue série : 1, environ %1 attendue.");
        // With p at 30 percent the difference is said against n times p rather than half the
        // tosses. Worked: 300 minus 300 is 0, said with no sign; the funnel is 30 plus or minus
        // about 2.84, so 27.16 to 32.84.
        QTest::newRow("English, p = 0.3, exactly n·p")
            << QByteArray("English") << LabCheckpoint{1000, 300, 9, 2, CoinSide::Pile} << 30 << QList<CoinSide>()
            << QStringLiteral("1000 tosses. Heads 300 times, 30.00 percent. Funnel at 95 percent: from 27.16 to "
                              "32.84 percent. Heads minus n times p: 0. Current streak: tails, 2 in a row. Longest "
                              "streak: 9, about %1 expected.");
        // A default checkpoint gives only the no-toss sentence, with none of the figures.
        QTest::newRow("French, no toss yet") << QByteArray("Francais") << LabCheckpoint() << 50 << QList<CoinSide>()
                                            << QStringLiteral("Aucun lancer pour l'instant.");
        QTest::newRow("English, no toss yet") << QByteArray("English") << LabCheckpoint() << 50 << QList<CoinSide>()
                                             << QStringLiteral("No toss yet.");
    }

    void theSummaryForTheEar()
    {
        QFETCH(QByteArray, language);
        QFETCH(LabCheckpoint, now);
        QFETCH(int, percentFace);
        QFETCH(QList<CoinSide>, recent);
        QFETCH(QString, said);
        GameFixture game;
        const Wording ear = earWordsOf(language, game);
        // The estimate is formatted in the ear's locale with one decimal, so it gets a comma in
        // French; rows without "%1" are compared as written.
        if (said.contains(u"%1"))
            said = said.arg(ear.locale().toString(expectedLongestRun(faceProbability(percentFace), now.n), 'f', 1));
        // The summary is built with no funnel-visit count here.
        QCOMPARE(spokenLabSummary(now, percentFace, recent, ear), said);
    }

    // How often the run was outside its funnel comes after the funnel, in the
    // summary and in the share's chart, and only when checkpoints were counted.
    void outsideTheFunnelIsSaid_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<quint64>("outside");
        QTest::addColumn<quint64>("checkpoints");
        QTest::addColumn<QString>("sentence");
        // Worked: 5 of 6400 is about 0.078 percent, said to one decimal as 0.1.
        QTest::newRow("English, now and then")
            << QByteArray("English") << quint64(5) << quint64(6400)
            << QStringLiteral("Outside the funnel at 5 of 6400 checkpoints, 0.1 percent.");
        QTest::newRow("French, never")
            << QByteArray("Francais") << quint64(0) << quint64(3)
            << QStringLiteral("Hors de l'entonnoir à 0 sur 3 points de contrôle, 0,0 pour cent.");
        // One checkpoint checks the singular "checkpoint".
        QTest::newRow("English, one checkpoint, in the singular")
            << QByteArray("English") << quint64(1) << quint64(1)
            << QStringLiteral("Outside the funnel at 1 of 1 checkpoint, 100.0 percent.");
        // An empty sentence marks the case with no checkpoints counted, where nothing may be
        // added.
        QTest::newRow("English, none counted") << QByteArray("English") << quint64(0) << quint64(0) << QString();
    }

    void outsideTheFunnelIsSaid()
    {
        QFETCH(QByteArray, language);
        QFETCH(quint64, outside);
        QFETCH(quint64, checkpoints);
        QFETCH(QString, sentence);
        GameFixture game;
        const Wording ear = earWordsOf(language, game);
        // The same checkpoint is used for every row; only the language and the visit counts
        // change.
        const LabCheckpoint now{1000, 489, 9, 3, CoinSide::Pile};
        const FunnelVisits visits{outside, checkpoints};
        const QString said = spokenLabSummary(now, 50, {}, ear, visits);
        // The funnel member of spokenRun's result is the funnel sentence alone; it locates where
        // the new sentence must fall.
        const QString funnel = spokenRun(now, 50, {}, ear).funnel;
        if (sentence.isEmpty()) {
            // With no checkpoints counted, passing the visits must give exactly the summary built
            // without them.
            QCOMPARE(said, spokenLabSummary(now, 50, {}, ear));
            return;
        }
        // The sentence must follow the funnel after one space and be followed by a space, so it
        // sits inside the summary rather than at its end.
        QVERIFY2(said.contains(funnel + u' ' + sentence + u' '), qPrintable(said));
        const QStringList charts = spokenChartDescriptions(spokenRun(now, 50, {}, ear, visits));
        // In the share chart's description the same sentence closes the text.
        QVERIFY2(charts.first().endsWith(funnel + u' ' + sentence), qPrintable(charts.first()));
    }

    // What is said of many samples, in each language: how many, and how many
    // inside the interval; the histogram's description adds its tallest bar.
    void theSamplesForTheEar_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<quint64>("count");
        QTest::addColumn<QString>("said");
        QTest::newRow("English, a thousand of a thousand")
            << QByteArray("English") << quint64(1000)
            << QStringLiteral("1000 samples of 1000 tosses. Inside the 95 percent interval, from 46.90 to 53.10 "
                              "percent: 946, that is 94.6 percent.");
        QTest::newRow("French, a thousand of a thousand")
            << QByteArray("Francais") << quint64(1000)
            << QStringLiteral("1000 échantillons de 1000 lancers. Dans l'intervalle à 95 pour cent, de 46,90 à 53,10 "
                              "pour cent : 946, soit 94,6 pour cent.");
        QTest::newRow("French, one sample, in the singular")
            << QByteArray("Francais") << quint64(1)
            << QStringLiteral("1 échantillon de 1000 lancers. Dans l'intervalle à 95 pour cent, de 46,90 à 53,10 "
                              "pour cent : 1, soit 100,0 pour cent.");
        QTest::newRow("English, none drawn yet") << QByteArray("English") << quint64(0)
                                                 << QStringLiteral("No sample yet.");
    }

    void theSamplesForTheEar()
    {
        QFETCH(QByteArray, language);
        QFETCH(quint64, count);
        QFETCH(QString, said);
        GameFixture game;
        const Wording ear = earWordsOf(language, game);
        // Samples of 1000 tosses at 50 percent. Worked: the 95 percent interval for 1000 tosses is
        // 50 plus or minus about 3.10, so 46.90 to 53.10. The 946 counted inside depend on what
        // draw produces with these arguments.
        LabSamples samples(1, 50, 1000);
        samples.draw(count);
        QCOMPARE(spokenSamples(samples, ear), said);
        const QStringList charts = spokenSampleChartDescriptions(samples, sampleChartPoints(samples), ear);
        // Two descriptions: the first must repeat the spoken samples word for word, and the last
        // adds the tallest bar.
        QCOMPARE(charts.size(), 2);
        QCOMPARE(charts.first(), said);
        const QString tallest = language == "Francais" ? QStringLiteral("Plus haute barre : ") : QStringLiteral("Tallest bar: ");
        // The tallest bar is said only once a sample exists; with a count of 0 the second
        // description must not start with it.
        QCOMPARE(charts.last().startsWith(said + u' ' + tallest), count > 0);
    }

    // Large counts read as one number: no group separators, no symbols.
    void numbersAndSignsAreWords()
    {
        GameFixture game;
        // One fixture serves both languages, since earWordsOf switches its language on each pass.
        for (const QByteArray language : {"Francais", "English"}) {
            const Wording ear = earWordsOf(language, game);
            // Worked: half of 1234567890124 is 617283945062, and 617283944384 minus that is minus
            // 678, which must be spoken as a word and not with a sign.
            const QString said = spokenLabSummary({1234567890124ULL, 617283944384ULL, 40, 2, CoinSide::Face}, 50,
                                                  {}, ear);
            // The count must come out as one run of digits, with no group separator in either
            // locale.
            QVERIFY2(said.startsWith(QStringLiteral("1234567890124 ")), qPrintable(said));
            // The no-break and narrow no-break spaces are the group separators a French locale
            // could insert; the others are signs that must be said as words.
            for (const QString &symbol : {QStringLiteral("·"), QStringLiteral("≈"), QStringLiteral("−"),
                                         QStringLiteral("%"), QStringLiteral("\u202F"), QStringLiteral("\u00A0")})
                QVERIFY2(!said.contains(symbol), qPrintable(language + ": " + said));
            QVERIFY2(said.contains(language == "Francais" ? QStringLiteral("moins 678") : QStringLiteral("minus 678")),
                     qPrintable(said));
        }
    }
};

// A test runner without a GUI application; these tests build text only.
QTEST_GUILESS_MAIN(TestLabSpeech)
#include "tst_labspeech.moc"
