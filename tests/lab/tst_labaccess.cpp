// The lab as a screen reader and a pupil meet it: what each object is
// called and says, the sentences said without moving the focus, the help,
// the tooltips, contrasts a projector keeps, and words and numbers in one
// language.
#include "labfixture.h"

#include "charts/chartlook.h"
#include "charts/labchartview.h"
#include "lab/labhelp.h"
#include "lab/labspeech.h"
#include "lab/labstrip.h"
#include "settings/profile.h"
#include "ui/look.h"

#include <QAccessible>
#include <QAreaSeries>
#include <QComboBox>
#include <QRadioButton>

namespace {

QString textOf(QObject *object, QAccessible::Text which)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(which) : QString();
}

QAccessible::Role roleOf(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

QString shippedText(const char *language, const char *key)
{
    return ReadProfileText(languageFilePath(QLatin1String(language)), QString::fromLatin1(LabSection),
                           QLatin1String(key));
}

} // namespace

class TestLabAccess : public QObject
{
    Q_OBJECT

private slots:
    void init() { startLabCase(); }
    void cleanup() { endLabCase(); }

    void everyControlHasANameAndATip()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        int named = 0;
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // The spin box's own text field is read as the spin box, a chart's
            // viewport as the chart.
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window)
                || control->objectName() == u"qt_spinbox_lineedit" || control->focusProxy())
                continue;
            QVERIFY2(!control->accessibleName().isEmpty(),
                     qPrintable(control->objectName() + QLatin1Char(' ') + control->metaObject()->className()));
            const bool textItself = control->inherits("LabTextLabel");
            QVERIFY2(textItself || !control->toolTip().isEmpty(), qPrintable(control->objectName()));
            ++named;
        }
        QVERIFY(named >= 15);
        QVERIFY(!window->charts()->accessibleName().isEmpty());
        QCOMPARE(window->windowTitle(), QStringLiteral("Law of large numbers"));
    }

    // Each chart is a chart to a screen reader, named for what it shows and
    // described by what it shows now; the summary is text a reader moves
    // through, and the announcer a notification.
    void rolesNamesAndTexts()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=1\nBatch=1000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        const QStringList names = {QStringLiteral("Share of heads"), QStringLiteral("Heads minus n times p"),
                                   QStringLiteral("Streaks")};
        const QStringList says = {QStringLiteral("Heads "), QStringLiteral("Heads minus half the tosses"),
                                  QStringLiteral("Current streak")};
        const QList<QWidget *> charts = window->charts()->chartWidgets();
        for (int chart = 0; chart < charts.size(); ++chart) {
            QCOMPARE(roleOf(charts.at(chart)), QAccessible::Chart);
            QCOMPARE(textOf(charts.at(chart), QAccessible::Name), names.at(chart));
            const QString described = textOf(charts.at(chart), QAccessible::Description);
            QVERIFY2(described.startsWith(QStringLiteral("1000 tosses. ")), qPrintable(described));
            QVERIFY2(described.contains(says.at(chart)), qPrintable(described));
        }

        auto *summary = child<QLabel>(window, "summary");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(summary);
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), int(summary->text().size()));
        QCOMPARE(text->text(0, text->characterCount()), summary->text());
        QCOMPARE(accessible->text(QAccessible::Description), window->spokenSummary());

        QCOMPARE(roleOf(window->announcer()), QAccessible::Notification);
        QTRY_COMPARE(textOf(window->announcer(), QAccessible::Name), window->spokenSummary());
    }

    // At the end of a batch the summary is said once, as the ear takes it,
    // and the focus stays where it was; a long batch says nothing until it ends.
    void theEndOfABatchIsSaid_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("start");
        QTest::newRow("English") << QByteArray("English") << QStringLiteral("1000000 tosses. Heads ");
        QTest::newRow("French") << QByteArray("Francais") << QStringLiteral("1000000 lancers. Face ");
    }

    void theEndOfABatchIsSaid()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, start);
        LabFixture lab(language.constData());
        lab.writeState("[Virolo v2 - Lab]\nSeed=4\nBatch=1000000\n");
        LabWindow *window = lab.open();
        QWidget *focus = QApplication::focusWidget();
        const int before = window->announcer()->timesSaid();
        pressAndWait(window, Qt::Key_Space);
        QTRY_COMPARE(window->announcer()->timesSaid(), before + 1);
        QVERIFY2(window->announcer()->lastSaid().startsWith(start), qPrintable(window->announcer()->lastSaid()));
        QCOMPARE(window->announcer()->lastSaid(), window->spokenSummary());
        QCOMPARE(QApplication::focusWidget(), focus);

        press(window, Qt::Key_7);
        QTRY_COMPARE(window->announcer()->timesSaid(), before + 2);
        press(window, Qt::Key_Space);
        QTRY_VERIFY(window->lastView().busy);
        QTRY_VERIFY(window->viewsShown() > 3);
        QCOMPARE(window->announcer()->timesSaid(), before + 2);
        press(window, Qt::Key_Space);
        LabFixture::waitIdle(window);
        QTRY_COMPARE(window->announcer()->timesSaid(), before + 3);
    }

    // After each key, what it did and where the run stands, in words.
    void keysAreSaid_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("said");
        QTest::newRow("3") << int(Qt::Key_3) << QStringLiteral("100 tosses per press.");
        QTest::newRow("1") << int(Qt::Key_1) << QStringLiteral("1 toss per press.");
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << QStringLiteral("Probability of heads: 0.51. No toss yet.");
        QTest::newRow("N") << int(Qt::Key_N) << QStringLiteral("New seed. No toss yet.");
        QTest::newRow("L") << int(Qt::Key_L) << QStringLiteral("Linear n axis. No toss yet.");
        QTest::newRow("V") << int(Qt::Key_V) << QStringLiteral("One chart: Share of heads. No toss yet.");
        QTest::newRow("M") << int(Qt::Key_M)
                           << QStringLiteral("My tosses. Your toss history is empty: play a few tosses in the main "
                                             "window, then come back here.");
    }

    void keysAreSaid()
    {
        QFETCH(int, key);
        QFETCH(QString, said);
        LabFixture lab;
        LabWindow *window = lab.open();
        pressAndWait(window, key);
        QTRY_COMPARE(window->announcer()->lastSaid(), said);
    }

    // M with an empty history: the words take the charts' place, the
    // keyboard with them, and the source buttons say which is on.
    void anEmptyHistoryIsFoundAndSaid()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_M);
        auto *empty = child<QLabel>(window, "empty");
        QCOMPARE(QApplication::focusWidget(), empty);
        QVERIFY(empty->focusPolicy() & Qt::TabFocus);
        QCOMPARE(textOf(empty, QAccessible::Name), empty->text());
        QVERIFY(QAccessible::queryAccessibleInterface(child<QRadioButton>(window, "mytosses"))->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(child<QRadioButton>(window, "simulated"))->state().checked);
        QTRY_VERIFY(window->announcer()->lastSaid().startsWith(QStringLiteral("My tosses. ")));
        pressAndWait(window, Qt::Key_S);
        QVERIFY(QAccessible::queryAccessibleInterface(child<QRadioButton>(window, "simulated"))->state().checked);
        QTRY_COMPARE(window->announcer()->lastSaid(), QStringLiteral("Simulated coin. No toss yet."));
    }

    // F1 opens a few short sentences in the window's language; F1 or Escape
    // close them.
    void theHelp_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("funnel");
        QTest::newRow("English") << QByteArray("English") << QStringLiteral("at each n, 95 %");
        QTest::newRow("French") << QByteArray("Francais") << QStringLiteral("à chaque n, 95 %");
    }

    void theHelp()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, funnel);
        LabFixture lab(language.constData());
        LabWindow *window = lab.open();
        for (int close : {int(Qt::Key_F1), int(Qt::Key_Escape)}) {
            press(window, Qt::Key_F1);
            QTRY_VERIFY(window->help() && window->help()->isVisible());
            // As the desktop would, which the offscreen screen has none of.
            QApplication::setActiveWindow(window->help());
            QTRY_VERIFY(window->help()->isActiveWindow());
            QStringList expected;
            for (const char *key : LabHelp::sentenceKeys()) {
                const QString sentence = shippedText(language.constData(), key);
                QVERIFY2(!sentence.isEmpty() && (language == "English" || sentence != shippedText("English", key)),
                         key);
                expected.append(sentence);
            }
            QCOMPARE(window->help()->sentences(), expected);
            QVERIFY(expected.join(u' ').contains(funnel));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(close));
            QTRY_VERIFY(!window->help()->isVisible());
            QVERIFY(window->isVisible());
        }
    }

    // The funnel, the band, the strip's marks and the focus frame stand out
    // from the white paper by 3 to 1 at least, in the window and on the projector.
    void contrastsAgainstThePaper()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        for (bool projector : {false, true}) {
            window->setProjector(projector);
            for (const char *band : {"funnel", "band"}) {
                const QColor fill = series<QAreaSeries>(window, band)->brush().color();
                QCOMPARE(fill.alpha(), 255);
                QVERIFY2(contrastRatio(fill, ChartLook::Paper) >= 3, band);
            }
        }
        for (CoinSide side : {CoinSide::Face, CoinSide::Pile})
            QVERIFY(contrastRatio(LabStrip::colourOf(side), Qt::white) >= 3);
        QVERIFY(contrastRatio(LabChartView::focusColour(), ChartLook::Paper) >= 3);
    }

    // The language chooser switches the words: the numbers follow.
    void wordsAndNumbersChangeTogether()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=1\nBatch=10000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        QVERIFY(window->summary().startsWith(QStringLiteral("n = 10,000 · heads ")));
        lab.game.useLanguage(QStringLiteral("Francais"));
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &changed);
        QTRY_VERIFY2(window->summary().startsWith(QStringLiteral("n = 10\u202F000 · Face ")),
                     qPrintable(window->summary()));
        QCOMPARE(child<QComboBox>(window, "batch")->currentText(), QStringLiteral("10\u202F000"));
        QCOMPARE(window->charts()->charts().first()->locale().language(), QLocale::French);
        QTRY_VERIFY(window->announcer()->lastSaid().startsWith(QStringLiteral("10000 lancers. ")));
    }
};

QTEST_MAIN(TestLabAccess)
#include "tst_labaccess.moc"
