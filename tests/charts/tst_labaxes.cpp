#include "charts/labaxes.h"

#include <QTest>

Q_DECLARE_METATYPE(NAxisView)

namespace {

QStringList textsOf(const QList<NAxisLabel> &labels)
{
    QStringList texts;
    for (const NAxisLabel &label : labels)
        texts.append(label.text);
    return texts;
}

} // namespace

class TestLabAxes : public QObject
{
    Q_OBJECT

private slots:
    // What part of n is in view, zoomed in by steps towards the first tosses.
    void theViewOfN_data()
    {
        QTest::addColumn<quint64>("n");
        QTest::addColumn<bool>("linear");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("max");
        QTest::addColumn<quint64>("shownN");
        QTest::newRow("one toss") << quint64(1) << false << 0 << 1.0 << quint64(10);
        QTest::newRow("a million") << quint64(1000000) << false << 0 << 6.0 << quint64(1000000);
        QTest::newRow("a million, two steps in") << quint64(1000000) << false << 2 << 4.0 << quint64(10000);
        QTest::newRow("a million, too many steps") << quint64(1000000) << false << 9 << 1.0 << quint64(10);
        QTest::newRow("a million, zoomed out") << quint64(1000000) << false << -3 << 6.0 << quint64(1000000);
        QTest::newRow("linear, 1500 tosses") << quint64(1500) << true << 0 << 1500.0 << quint64(1500);
        QTest::newRow("linear, 1500 tosses, one step") << quint64(1500) << true << 1 << 1000.0 << quint64(1000);
        QTest::newRow("linear, 3 tosses") << quint64(3) << true << 0 << 10.0 << quint64(10);
    }

    void theViewOfN()
    {
        QFETCH(quint64, n);
        QFETCH(bool, linear);
        QFETCH(int, zoom);
        QFETCH(double, max);
        QFETCH(quint64, shownN);
        const NAxisView view = nAxisView(n, linear, zoom);
        QCOMPARE(view.max, max);
        QCOMPARE(view.shownN, shownN);
        // Room before n = 1, so that its mark stands clear of the axis.
        QVERIFY(view.min < (linear ? 1.0 : 0.0));
        QVERIFY(view.min > (linear ? 1.0 : 0.0) - 0.05 * view.max);
    }

    // The labels of n: the first toss and the end always, and as many between
    // as have room.
    void theLabelsOfN_data()
    {
        QTest::addColumn<NAxisView>("view");
        QTest::addColumn<int>("maxLabels");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("six decades with room") << nAxisView(1000000, false, 0) << 10
                                               << QStringList{"1", "10", "100", "1,000", "10,000", "10⁵", "10⁶"};
        QTest::newRow("nine decades, room for five")
            << nAxisView(1000000000, false, 0) << 5 << QStringList{"1", "100", "10,000", "10⁶", "10⁹"};
        QTest::newRow("one decade") << nAxisView(7, false, 0) << 5 << QStringList{"1", "10"};
        QTest::newRow("linear, 10 000 tosses")
            << nAxisView(10000, true, 0) << 5 << QStringList{"1", "2,000", "4,000", "6,000", "8,000", "10,000"};
        QTest::newRow("linear, ten tosses") << nAxisView(10, true, 0) << 10
                                            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    }

    void theLabelsOfN()
    {
        QFETCH(NAxisView, view);
        QFETCH(int, maxLabels);
        QFETCH(QStringList, texts);
        const QList<NAxisLabel> labels = nAxisLabels(view, maxLabels, QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(textsOf(labels), texts);
        for (qsizetype i = 1; i < labels.size(); ++i)
            QVERIFY(labels.at(i).x > labels.at(i - 1).x);
        QCOMPARE(labels.constLast().x, view.max);
    }
};

QTEST_GUILESS_MAIN(TestLabAxes)
#include "tst_labaxes.moc"
