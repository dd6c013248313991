/*
 * Checks three text conversions against fixed tables: wholeNumberFromText must accept only plain
 * ASCII digit strings whose value fits in quint64, percentFromText turns a decimal below one into
 * whole percent, and wholeNumberText must group digits as the given locale does. Each _data slot
 * fills named columns, and the slot of the same name without _data fetches them row by row. QTEST
 * compares a computed value with the column named in its second argument.
 */
#include "engine/numbertext.h"

#include <QTest>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    // The rows probe both edges of quint64: the largest value is accepted, while one past it is
    // refused. A 21-digit string is refused even though its value, 1, would fit, so digit count
    // alone can reject input.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint64>("value");

        QTest::newRow("zero") << "0" << true << quint64(0);
        QTest::newRow("largest") << "18446744073709551615" << true << quint64(18446744073709551615ULL);
        QTest::newRow("leading zeros") << "007" << true << quint64(7);
        // 18446744073709551616 is 2^64, so an unchecked multiply-and-add would wrap to 0 and
        // wrongly pass as valid.
        QTest::newRow("one past the largest") << "18446744073709551616" << false << quint64(0);
        QTest::newRow("twenty-one digits") << "000000000000000000001" << false << quint64(0);
        QTest::newRow("empty") << "" << false << quint64(0);
        QTest::newRow("plus sign") << "+5" << false << quint64(0);
        QTest::newRow("minus sign") << "-1" << false << quint64(0);
        QTest::newRow("space before") << " 5" << false << quint64(0);
        QTest::newRow("hexadecimal") << "0x10" << false << quint64(0);
        // A Unicode decimal digit outside ASCII must be refused, so a check such as
        // QChar::isDigit, which accepts it, would fail this row.
        QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0661") << false << quint64(0);
    }

    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<quint64> value = wholeNumberFromText(text);
        QCOMPARE(value.has_value(), valid);
        // The optional is dereferenced only for valid rows, because dereferencing an empty
        // std::optional is undefined.
        if (valid)
            QTEST(*value, "value");
    }

    void probabilities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("percent"); // 0: refused

        QTest::newRow("one half") << "0.5" << 50;
        QTest::newRow("without the zero") << ".5" << 50;
        // Trailing zeros past the hundredths are accepted here, yet 0.505 is refused, so only
        // zeros may follow the second decimal.
        QTest::newRow("trailing zeros") << "0.500" << 50;
        QTest::newRow("lowest") << "0.01" << 1;
        QTest::newRow("highest") << "0.99" << 99;
        QTest::newRow("two decimals") << "0.37" << 37;
        // Because the slot maps a refusal to 0 with value_or, the rows expecting 0 pass whether
        // the text is refused or read as zero percent; "1" counts among them although it would be
        // a hundred.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("zero point zero") << "0.00" << 0;
        QTest::newRow("one") << "1" << 0;
        QTest::newRow("finer than a hundredth") << "0.505" << 0;
        // Only a dot separates the decimals, whatever the system locale.
        QTest::newRow("decimal comma") << "0,5" << 0;
        QTest::newRow("a dot alone") << "." << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("negative") << "-0.5" << 0;
    }

    void probabilities()
    {
        QFETCH(QString, text);
        QTEST(percentFromText(text).value_or(0), "percent");
    }

    // Shown numbers are grouped as the language groups them, the leading
    // digits too.
    void wholeNumbersShown_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<quint64>("value");
        QTest::addColumn<QString>("text");
        const QLocale spanish(QLocale::Spanish, QLocale::Spain);
        QTest::newRow("Spanish, a billion") << spanish << quint64(1000000000) << "1.000.000.000";
        QTest::newRow("Spanish, a million") << spanish << quint64(1000000) << "1.000.000";
        QTest::newRow("Spanish, ten thousand") << spanish << quint64(10000) << "10.000";
        // Spanish grouping starts at five digits, so 1000 stays whole while 10000 becomes 10.000.
        QTest::newRow("Spanish, four digits stay whole") << spanish << quint64(1000) << "1000";
        QTest::newRow("Spanish, the largest") << spanish << quint64(18446744073709551615ULL)
                                              << "18.446.744.073.709.551.615";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << quint64(1000000000)
                                << "1.000.000.000";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << quint64(1234567)
                                 << "1,234,567";
        // The expected French and Hindi texts come from QLocale::toString itself, so these rows
        // check agreement with Qt's grouping rather than a fixed separator character.
        QTest::newRow("French")
            << QLocale(QLocale::French, QLocale::France) << quint64(1000000)
            << QLocale(QLocale::French, QLocale::France).toString(quint64(1000000)); // its own space
        QTest::newRow("Hindi, groups of two") << QLocale(QLocale::Hindi, QLocale::India) << quint64(1000000000)
                                              << QLocale(QLocale::Hindi, QLocale::India).toString(quint64(1000000000));
        // A copy of the Spanish locale with OmitGroupSeparator must give no separators, so
        // wholeNumberText has to honour the locale's number options.
        QLocale ungrouped = spanish;
        ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
        QTest::newRow("no groups asked for") << ungrouped << quint64(1000000000) << "1000000000";
        QTest::newRow("zero") << spanish << quint64(0) << "0";
    }

    void wholeNumbersShown()
    {
        QFETCH(QLocale, locale);
        QFETCH(quint64, value);
        QTEST(wholeNumberText(locale, value), "text");
    }
};

// QTEST_GUILESS_MAIN runs all private slots without a GUI application; the .moc include supplies
// the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
