/*
 * Checks that Wording picks a singular or plural form by the locale's plural rule and writes the
 * count in that locale's number format. A text holds its forms split by "|", and %1 is filled with
 * the count. Each case builds its own Wording from a fixed table of three texts.
 */
#include "engine/wording.h"

#include <QHash>
#include <QTest>

class TestWording : public QObject
{
    Q_OBJECT

    static Wording wording(const QString &locale)
    {
        const QHash<QString, QString> texts = {
            {QStringLiteral("Tosses"), QStringLiteral("%1 toss|%1 tosses")},
            {QStringLiteral("Right"), QStringLiteral("%1 right of %2|%1 right of %2")},
            {QStringLiteral("Plain"), QStringLiteral("no forms here")},
        };
        // The lambda holds its own copy of the table, so the lookup outlives this function; a key
        // not in the table gives an empty QString.
        return Wording([texts](const QString &key) { return texts.value(key); }, QLocale(locale));
    }

private slots:
    void formsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<quint64>("count");
        QTest::addColumn<QString>("expected");

        QTest::newRow("English, none") << "en_GB" << quint64(0) << "0 tosses";
        QTest::newRow("English, one") << "en_GB" << quint64(1) << "1 toss";
        // Thousands take the locale's grouping: a comma here, a narrow no-break space in French, a
        // dot in German.
        QTest::newRow("English, a thousand") << "en_GB" << quint64(1000) << "1,000 tosses";
        // French counts zero as singular, where English and German take the plural.
        QTest::newRow("French, none") << "fr_FR" << quint64(0) << "0 toss";
        QTest::newRow("French, one") << "fr_FR" << quint64(1) << "1 toss";
        QTest::newRow("French, two") << "fr_FR" << quint64(2) << "2 tosses";
        QTest::newRow("French, a thousand") << "fr_FR" << quint64(1000) << QStringLiteral("1\u202f000 tosses");
        QTest::newRow("German, none") << "de_DE" << quint64(0) << "0 tosses";
        QTest::newRow("German, a thousand") << "de_DE" << quint64(1000) << "1.000 tosses";
        // The rule follows the region as well as the language: zero is singular in Brazil and
        // plural in Portugal.
        QTest::newRow("Brazilian Portuguese, none") << "pt_BR" << quint64(0) << "0 toss";
        QTest::newRow("Portuguese of Portugal, none") << "pt_PT" << quint64(0) << "0 tosses";
        QTest::newRow("Spanish, one") << "es_ES" << quint64(1) << "1 toss";
    }

    void formsFollowTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(quint64, count);
        QTEST(wording(locale).counted(QStringLiteral("Tosses"), count), "expected");
    }

    void furtherPlaceholdersAreLeft()
    {
        // counted fills only %1, so %2 stays open for a later arg.
        QCOMPARE(wording(QStringLiteral("en_GB")).counted(QStringLiteral("Right"), 3).arg(4),
                 QStringLiteral("3 right of 4"));
    }

    void textsWithoutForms()
    {
        const Wording words = wording(QStringLiteral("en_GB"));
        // A text with no "|" comes back whole, whatever the count.
        QCOMPARE(words.form(QStringLiteral("Plain"), 1), QStringLiteral("no forms here"));
        QCOMPARE(words.text(QStringLiteral("Tosses")), QStringLiteral("%1 tosses"));
        QCOMPARE(words.text(QStringLiteral("missing")), QString());
        // A default-constructed Wording has no lookup and gives empty text.
        QCOMPARE(Wording().text(QStringLiteral("Tosses")), QString());
    }
};

QTEST_GUILESS_MAIN(TestWording)
#include "tst_wording.moc"
