// The lab on a classroom projector, on the screen its test is run with
// (tests/CMakeLists.txt: 1280 × 800 at scale 1, 1920 × 1080 at scale 2).
#include "labfixture.h"

#include "engine/tosshistory.h"
#include "ui/look.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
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

    // Whatever the screen and its scale, the window opens within it, in the
    // window and on the projector, and the seed field holds all its digits.
    void theWindowStaysOnTheScreen()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height()).arg(available.width()).arg(available.height())));
        QVERIFY(window->minimumSizeHint().height() <= available.height());
        auto *seed = child<QLineEdit>(window, "seed");
        for (bool projector : {false, true}) {
            window->setProjector(projector);
            QTest::qWait(50);
            QVERIFY(window->screen()->geometry().contains(window->frameGeometry()));
            QVERIFY(seed->width() >= seed->fontMetrics().horizontalAdvance(QStringLiteral("18446744073709551615")));
        }
    }

    // On the projector nothing is cut: the legends are as wide as their
    // longest name, and the labels of n each have room.
    void nothingIsCut()
    {
        QApplication::setFont(gameFont());
        LabFixture lab("Francais");
        lab.writeState("[Virolo v2 - Lab]\nSeed=1\nBatch=1000000000\nProjector=true\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        QTest::qWait(200);
        for (QChart *chart : window->charts()->charts()) {
            const QFontMetricsF metrics(chart->legend()->font());
            qreal longest = 0;
            for (QLegendMarker *marker : chart->legend()->markers()) {
                if (marker->isVisible())
                    longest = std::max(longest, metrics.horizontalAdvance(marker->label()));
            }
            QVERIFY2(chart->legend()->geometry().width() >= longest + metrics.height(),
                     qPrintable(QString::number(chart->legend()->geometry().width())));
        }
        auto *n = qobject_cast<QCategoryAxis *>(window->charts()->charts().last()->axes(Qt::Horizontal).value(0));
        const QFontMetricsF metrics(n->labelsFont());
        qreal labels = 0;
        for (const QString &label : n->categoriesLabels())
            labels += metrics.horizontalAdvance(label) + metrics.averageCharWidth();
        QVERIFY(labels <= window->charts()->charts().last()->plotArea().width());
    }

    // The controls wait out of sight until called (C, or the mouse), and lie
    // over the charts, which keep their size; the keyboard reaches them then.
    void theControlsComeWhenCalled()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nProjector=true\n");
        LabWindow *window = lab.open();
        QVERIFY(!window->controlsShown());
        QVERIFY(window->charts()->isAncestorOf(QApplication::focusWidget()));
        const QList<int> heights = chartHeights(window);
        press(window, Qt::Key_C);
        QVERIFY(window->controlsShown());
        QTest::qWait(50);
        QCOMPARE(chartHeights(window), heights);
        child<QWidget>(window, "toss")->setFocus();
        press(window, Qt::Key_C);
        QVERIFY(!window->controlsShown());
        QVERIFY(window->charts()->isAncestorOf(QApplication::focusWidget()));
    }

    // V on the projector: one chart alone takes the height of the three.
    void oneChartFillsTheScreen()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=1\nBatch=1000\nProjector=true\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_V);
        QTest::qWait(100);
        const QList<int> heights = chartHeights(window);
        QCOMPARE(heights.size(), 1);
        QVERIFY(heights.first() >= 0.6 * window->screen()->geometry().height() * window->devicePixelRatioF());
    }
};

QTEST_MAIN(TestLabProjector)
#include "tst_labprojector.moc"
