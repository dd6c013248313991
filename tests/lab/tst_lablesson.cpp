// The opening of a lesson: a few tosses everyone watches (the strip of the
// last tosses, marks on a small sample, one toss a second), and the views of
// n a teacher switches between (linear or logarithmic, the first tosses
// close up, one chart at a time).
#include "labfixture.h"

#include "engine/recentsides.h"
#include "lab/labstrip.h"

#include <QAbstractScrollArea>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QWheelEvent>

namespace {

QCategoryAxis *nAxis(LabWindow *window, int chart)
{
    return qobject_cast<QCategoryAxis *>(window->charts()->charts().at(chart)->axes(Qt::Horizontal).value(0));
}

QList<CoinSide> tossedOneByOne(quint64 seed, int count)
{
    Xoshiro256StarStar generator = Xoshiro256StarStar::fromSeed(seed);
    QList<CoinSide> sides;
    for (int toss = 0; toss < count; ++toss)
        sides.append(isFace(generator.next(), faceThreshold(50)) ? CoinSide::Face : CoinSide::Pile);
    return sides;
}

} // namespace

class TestLabLesson : public QObject
{
    Q_OBJECT

private slots:
    void init() { startLabCase(); }
    void cleanup() { endLabCase(); }

    // The strip shows the sides drawn, the latest last, thirty at most; a
    // small sample is said side by side and marked on the charts.
    void theLastTossesShow()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=12\nBatch=1\n");
        LabWindow *window = lab.open();
        auto *strip = child<LabStrip>(window, "strip");
        QVERIFY(strip->sides().isEmpty());
        QCOMPARE(series<QScatterSeries>(window, "shareMarks")->count(), 0);
        for (int toss = 0; toss < 3; ++toss)
            pressAndWait(window, Qt::Key_Space);
        QCOMPARE(strip->sides(), tossedOneByOne(12, 3));
        QCOMPARE(series<QScatterSeries>(window, "shareMarks")->points(), series<QLineSeries>(window, "share")->points());
        QCOMPARE(series<QScatterSeries>(window, "differenceMarks")->count(), 3);
        QStringList sides;
        for (CoinSide side : tossedOneByOne(12, 3))
            sides.append(side == CoinSide::Face ? QStringLiteral("heads") : QStringLiteral("tails"));
        QVERIFY2(window->spokenSummary().contains(QStringLiteral("Last tosses: %1.").arg(sides.join(u", "))),
                 qPrintable(window->spokenSummary()));

        press(window, Qt::Key_4);
        pressAndWait(window, Qt::Key_Space);
        QCOMPARE(strip->sides(), tossedOneByOne(12, 1003).mid(1003 - LabStrip::Length));
        QCOMPARE(series<QScatterSeries>(window, "shareMarks")->count(), 0);
        QVERIFY(!window->spokenSummary().contains(QStringLiteral("Last tosses")));
    }

    // T tosses one coin a second, shows it large and says it, the charts
    // following toss by toss, until T again.
    void oneTossASecond()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=12\nBatch=1000\n");
        LabWindow *window = lab.open();
        auto *strip = child<LabStrip>(window, "strip");
        press(window, Qt::Key_T);
        QVERIFY(window->isSlow());
        QVERIFY(strip->isLarge());
        QTRY_COMPARE(window->lastView().run.n(), quint64(1));
        QTRY_COMPARE_WITH_TIMEOUT(window->lastView().run.n(), quint64(2), 3000);
        QTRY_COMPARE(window->charts()->drawnViews() > 0, true);
        const QString second = tossedOneByOne(12, 2).constLast() == CoinSide::Face ? QStringLiteral("heads")
                                                                                    : QStringLiteral("tails");
        QTRY_COMPARE(window->announcer()->lastSaid(), QStringLiteral("Toss 2: %1.").arg(second));
        QCOMPARE(child<QPushButton>(window, "toss")->text(), QStringLiteral("Stop (Space)"));

        press(window, Qt::Key_T);
        QVERIFY(!window->isSlow());
        QVERIFY(!strip->isLarge());
        LabFixture::waitIdle(window);
        const quint64 stopped = window->lastView().run.n();
        QTest::qWait(1500);
        QCOMPARE(window->lastView().run.n(), stopped);
        QCOMPARE(strip->sides(), tossedOneByOne(12, int(stopped)));
    }

    // L: n itself on the axis rather than its logarithm; zooming brings the
    // first tosses closer, a decade at a time, and Ctrl+0 shows all again.
    void theViewsOfN()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=12\nBatch=10000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        QCOMPARE(nAxis(window, 0)->max(), 4.0);
        QCOMPARE(nAxis(window, 0)->categoriesLabels().constLast(), QStringLiteral("10,000"));

        pressAndWait(window, Qt::Key_L);
        QTRY_COMPARE(nAxis(window, 0)->max(), 10000.0);
        QCOMPARE(series<QLineSeries>(window, "share")->points().constLast().x(), 10000.0);
        pressAndWait(window, Qt::Key_L);
        QTRY_COMPARE(nAxis(window, 0)->max(), 4.0);

        pressAndWait(window, Qt::Key_Plus, Qt::ControlModifier);
        QTRY_COMPARE(nAxis(window, 2)->max(), 3.0);
        // Said as one number, as the ear takes every count.
        QTRY_COMPARE(window->announcer()->lastSaid().left(19), QStringLiteral("n shown up to 1000."));
        // The wheel over a chart, a notch towards the first tosses.
        QWidget *chart = static_cast<QAbstractScrollArea *>(window->charts()->chartWidgets().first())->viewport();
        QWheelEvent wheel(QPointF(50, 50), chart->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart, &wheel);
        QTRY_COMPARE(nAxis(window, 0)->max(), 2.0);
        pressAndWait(window, Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(nAxis(window, 1)->max(), 4.0);
        // The run is the same throughout.
        QCOMPARE(window->lastView().run.n(), quint64(10000));
    }

    // V: one chart at a time, as tall as the three, then all three again.
    void oneChartAtATime()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=12\nBatch=100\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        const QList<QWidget *> charts = window->charts()->chartWidgets();
        const int oneOfThree = charts.first()->height();
        for (int shown = 0; shown < 3; ++shown) {
            pressAndWait(window, Qt::Key_V);
            for (int chart = 0; chart < 3; ++chart)
                QCOMPARE(charts.at(chart)->isVisible(), chart == shown);
            QTRY_VERIFY(charts.at(shown)->height() > 2 * oneOfThree);
            // Its n axis is labelled, being the lowest in view.
            QVERIFY(nAxis(window, shown)->labelsVisible());
        }
        pressAndWait(window, Qt::Key_V);
        for (QWidget *chart : charts)
            QVERIFY(chart->isVisible());
        QVERIFY(!nAxis(window, 0)->labelsVisible());
        QVERIFY(nAxis(window, 2)->labelsVisible());
    }
};

QTEST_MAIN(TestLabLesson)
#include "tst_lablesson.moc"
