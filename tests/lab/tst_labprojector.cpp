// The lab on a classroom projector, on the screen its test is run with
// (tests/CMakeLists.txt: 1280 × 800 at scale 1, 1920 × 1080 at scale 2).
#include "labfixture.h"

#include "engine/tosshistory.h"
#include "ui/look.h"

#include <QChart>
#include <QChartView>
#include <QScreen>

namespace {

// The heights of the charts' plot areas, where the curves are drawn, in the
// screen's own pixels.
QList<int> chartHeights(LabWindow *window)
{
    QList<int> heights;
    for (QChartView *view : window->charts()->views()) {
        if (view->isVisible())
            heights.append(qRound(view->chart()->plotArea().height() * view->devicePixelRatioF()));
    }
    return heights;
}

} // namespace

class TestLabProjector : public QObject
{
    Q_OBJECT

private slots:
    // The game's own font, as the lab has it in the game.
    void initTestCase() { QApplication::setFont(gameFont()); }
    void cleanup() { closeAllWindows(); }

    void chartsFillTheScreen_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<bool>("ownTosses");
        QTest::newRow("English, a thousand tosses") << QByteArray("English") << false;
        QTest::newRow("French, a thousand tosses") << QByteArray("Francais") << false;
        QTest::newRow("English, my tosses") << QByteArray("English") << true;
        QTest::newRow("French, my tosses") << QByteArray("Francais") << true;
    }

    void chartsFillTheScreen()
    {
        QFETCH(QByteArray, language);
        QFETCH(bool, ownTosses);
        LabFixture lab(language.constData());
        QByteArray history = TossHistoryHeader;
        for (int i = 0; i < 40; ++i)
            history += tossHistoryLine({1000 + i, i % 3 ? CoinSide::Face : CoinSide::Pile,
                                        i % 2 ? CoinSide::Face : CoinSide::Pile, i % 3 == i % 2});
        writeBytes(tossHistoryPath(), history);
        lab.writeState("[Virolo v2 - Lab]\nSeed=2026\nBatch=1000\nProjector=true\n");
        LabWindow *window = lab.open();
        QVERIFY(window->isProjector());
        pressAndWait(window, ownTosses ? Qt::Key_M : Qt::Key_Space);
        QTest::qWait(200);

        const QRect screen = window->screen()->geometry();
        const qreal ratio = window->devicePixelRatioF();
        const QList<int> heights = chartHeights(window);
        int total = 0;
        for (int height : heights)
            total += height;
        qInfo("screen %dx%d at %g: charts %s px high, %.0f %% of the screen", qRound(screen.width() * ratio),
              qRound(screen.height() * ratio), ratio,
              qPrintable(QStringList([&] {
                  QStringList texts;
                  for (int height : heights)
                      texts.append(QString::number(height));
                  return texts;
              }()).join(u", ")),
              100.0 * total / (screen.height() * ratio));
        if (qEnvironmentVariableIsSet("H17_GRAB"))
            window->grab().save(QStringLiteral("/tmp/grab-%1-%2.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')).arg(ratio));
        QVERIFY(screen.contains(window->frameGeometry()));
        for (const char *name : {"summary", "history"}) {
            const QWidget *text = child<QWidget>(window, name);
            const QRect onScreen(text->mapToGlobal(QPoint(0, 0)), text->size());
            QCOMPARE(text->isVisible(), ownTosses || name == QByteArray("summary"));
            QVERIFY2(screen.contains(onScreen), name);
        }
        QCOMPARE(heights.size(), 3);
        for (int height : heights)
            QVERIFY2(height >= 150, qPrintable(QString::number(height)));
        QVERIFY2(total >= 0.6 * screen.height() * ratio, qPrintable(QString::number(total)));
    }
};

QTEST_MAIN(TestLabProjector)
#include "tst_labprojector.moc"
