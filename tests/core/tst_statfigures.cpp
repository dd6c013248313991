/*
 * Tests ComputeFigures, round2 and figureText. Together they turn a game's counters (total tosses,
 * right guesses, faces) into counts and percentages rounded to two places, then into text in a
 * given locale. Rounding is half to even and never yields a negative zero; text drops trailing
 * zeros and uses the locale's decimal separator without grouping.
 */
#include "core/statfigures.h"

#include <QTest>

class TestStatFigures : public QObject
{
    Q_OBJECT

private slots:
    void noFiguresBeforeTheFirstToss()
    {
        // No figures exist while the toss total is 0, even when other counters are set.
        QVERIFY(!ComputeFigures(GameConfig{}).has_value());
        QVERIFY(!ComputeFigures(GameConfig{{}, 0, 0, 0, 3, 4}).has_value());
    }

    void figures_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("bon");
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("pile");
        QTest::addColumn<double>("percentFace");
        QTest::addColumn<double>("percentPile");
        QTest::addColumn<double>("percentCorrect");

        // Piles are total − faces with no clamping, so hand-edited counts of 6 faces in 4 tosses
        // give -2 piles, 150% and -50%. 1/800 = 0.125% rounds half to even down to 0.12, 799/800 =
        // 99.875% up to 99.88, and 3/800 = 0.375% up to 0.38.
        QTest::newRow("one toss, face, right") << 1 << 1 << 1 << 0 << 100.0 << 0.0 << 100.0;
        QTest::newRow("three tosses, one face") << 3 << 2 << 1 << 2 << 33.33 << 66.67 << 66.67;
        QTest::newRow("half to even, down: 0.125") << 800 << 3 << 1 << 799 << 0.12 << 99.88 << 0.38;
        QTest::newRow("shares add up to 100") << 7 << 0 << 2 << 5 << 28.57 << 71.43 << 0.0;
        QTest::newRow("hand-edited: more faces than tosses")
            << 4 << 1 << 6 << -2 << 150.0 << -50.0 << 25.0;
        // 32767 is the largest value a qint16 counter holds; 16384 faces of 32767 still round to
        // 50%.
        QTest::newRow("largest counts") << 32767 << 32767 << 16384 << 16383 << 50.0 << 50.0 << 100.0;
    }

    void figures()
    {
        QFETCH(int, total);
        QFETCH(int, bon);
        QFETCH(int, face);

        const auto figures = ComputeFigures(GameConfig{{}, 0, 0, qint16(total), qint16(bon), qint16(face)});
        QVERIFY(figures.has_value());
        QCOMPARE(figures->tosses, total);
        QCOMPARE(figures->correct, bon);
        QCOMPARE(figures->face, face);
        QTEST(figures->pile, "pile");
        QTEST(figures->percentFace, "percentFace");
        QTEST(figures->percentPile, "percentPile");
        QTEST(figures->percentCorrect, "percentCorrect");
        // Face and pile shares must add up to 100 after rounding; 2/7 and 5/7 give 28.57 + 71.43.
        QCOMPARE(figures->percentFace + figures->percentPile, 100.0);
    }

    void round2_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");

        QTest::newRow("third") << 100.0 / 3 << 33.33;
        QTest::newRow("two thirds") << 200.0 / 3 << 66.67;
        QTest::newRow("half to even, down") << 0.125 << 0.12;
        QTest::newRow("half to even, up") << 0.375 << 0.38;
        QTest::newRow("negative") << -12.345678 << -12.35;
        QTest::newRow("tiny negative is zero") << -0.001 << 0.0;
        QTest::newRow("whole") << 50.0 << 50.0;
    }

    void round2()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(::round2(value), rounded);
        // A tiny negative such as -0.001 must round to +0.0, not -0.0; a set sign bit is allowed
        // only when the expected result is negative.
        QVERIFY(!std::signbit(::round2(value)) || rounded < 0);
    }

    void text_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");

        // Whole values print without decimals, 66.7 keeps only its one place, and 3276700 stays
        // plain digits with no group separator or exponent, even in a locale that groups digits.
        QTest::newRow("whole, point") << 50.0 << "C" << "50";
        QTest::newRow("whole, comma") << 100.0 << "fr_FR" << "100";
        QTest::newRow("two places, point") << 33.33 << "C" << "33.33";
        QTest::newRow("two places, comma") << 33.33 << "fr_FR" << "33,33";
        QTest::newRow("one place, comma") << 66.7 << "de_DE" << "66,7";
        QTest::newRow("negative, comma") << -50.0 << "fr_FR" << "-50";
        QTest::newRow("large, no grouping, no exponent") << 3276700.0 << "fr_FR" << "3276700";
        QTest::newRow("zero") << 0.0 << "C" << "0";
    }

    void text()
    {
        QFETCH(double, value);
        QFETCH(QString, locale);
        QTEST(figureText(value, QLocale(locale)), "text");
    }
};

QTEST_GUILESS_MAIN(TestStatFigures)
#include "tst_statfigures.moc"
