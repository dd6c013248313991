#include "engine/labfigures.h"
#include "engine/labwords.h"

#include <QHash>

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(LabCheckpoint)
Q_DECLARE_METATYPE(Wording)

namespace {

Wording frenchWording()
{
    const QHash<QString, QString> texts = {
        {QStringLiteral("PhraseN"), QStringLiteral("n = %1")},
        {QStringLiteral("PhraseFaces"), QStringLiteral("Face %1 (%2)")},
        {QStringLiteral("SommairePourcent"), QStringLiteral("%1\u00a0%")},
        {QStringLiteral("SommaireEntonnoir"), QStringLiteral("95\u00a0% : %1–%2")},
        {QStringLiteral("PhraseEcartDemi"), QStringLiteral("Face − n/2 = %1")},
        {QStringLiteral("PhraseSerie"), QStringLiteral("série en cours %1")},
        {QStringLiteral("PhraseLongue"), QStringLiteral("plus longue %1 (attendue ≈ %2)")},
    };
    return Wording([texts](const QString &key) { return texts.value(key); }, QLocale(QLocale::French, QLocale::France));
}

bool close(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

class TestLabFigures : public QObject
{
    Q_OBJECT

private slots:
    void funnel_data()
    {
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<quint64>("n");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("band");

        QTest::newRow("one toss: clipped to 0 and 1") << 50 << quint64(1) << 0.0 << 1.0 << 0.98;
        QTest::newRow("a hundred tosses") << 50 << quint64(100) << 0.402 << 0.598 << 9.8;
        QTest::newRow("a million tosses") << 50 << quint64(1000000) << 0.49902 << 0.50098 << 980.0;
        QTest::newRow("p = 0.01: clipped at 0 only")
            << 1 << quint64(100) << 0.0 << 0.01 + 1.96 * std::sqrt(0.0099 / 100) << 1.96 * std::sqrt(0.99);
        QTest::newRow("p = 0.99: clipped at 1 only")
            << 99 << quint64(100) << 0.99 - 1.96 * std::sqrt(0.0099 / 100) << 1.0 << 1.96 * std::sqrt(0.99);
        QTest::newRow("p = 0.2") << 20 << quint64(400) << 0.2 - 0.0392 << 0.2 + 0.0392 << 15.68;
    }

    void funnel()
    {
        QFETCH(int, percentFace);
        QFETCH(quint64, n);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, band);

        const ShareFunnel funnel = shareFunnel(faceProbability(percentFace), n);
        QVERIFY2(close(funnel.low, low), qPrintable(QString::number(funnel.low, 'g', 17)));
        QVERIFY2(close(funnel.high, high), qPrintable(QString::number(funnel.high, 'g', 17)));
        QVERIFY(close(differenceBand(faceProbability(percentFace), n), band));
    }

    void expectedLongestRun_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<quint64>("n");
        QTest::addColumn<double>("expected");

        QTest::newRow("fair, 1024 tosses: log2 n + 1/3") << 0.5 << quint64(1024) << 10 + 1.0 / 3;
        QTest::newRow("fair, a million") << 0.5 << quint64(1000000) << 20.264901902657506;
        QTest::newRow("p = 0.7, a million: Schilling") << 0.7 << quint64(1000000) << 36.47695518753725;
        QTest::newRow("p = 0.3: the likelier side, Pile") << 0.3 << quint64(1000000) << 36.47695518753725;
        QTest::newRow("p = 0.99, a billion") << 0.99 << quint64(1000000000) << 1660.6694931610925;
        QTest::newRow("fair, one toss: never below 1") << 0.5 << quint64(1) << 1.0;
        QTest::newRow("p = 0.99, ten tosses: never below 1") << 0.99 << quint64(10) << 1.0;
        QTest::newRow("before the first toss") << 0.5 << quint64(0) << 0.0;
    }

    void expectedLongestRun()
    {
        QFETCH(double, p);
        QFETCH(quint64, n);
        QFETCH(double, expected);
        QVERIFY2(close(::expectedLongestRun(p, n), expected),
                 qPrintable(QString::number(::expectedLongestRun(p, n), 'g', 17)));
    }

    void faceMinusNp_data()
    {
        QTest::addColumn<quint64>("faces");
        QTest::addColumn<quint64>("n");
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");

        const quint64 most = ~quint64(0);
        QTest::newRow("whole, above") << quint64(500123) << quint64(1000000) << 50 << "+123" << 123.0;
        QTest::newRow("half, below") << quint64(2) << quint64(5) << 50 << "-0.5" << -0.5;
        QTest::newRow("half, above") << quint64(3) << quint64(5) << 50 << "+0.5" << 0.5;
        QTest::newRow("a hundredth below") << quint64(0) << quint64(1) << 1 << "-0.01" << -0.01;
        QTest::newRow("just under one above") << quint64(1) << quint64(1) << 1 << "+0.99" << 0.99;
        QTest::newRow("exactly n·p") << quint64(37) << quint64(100) << 37 << "0" << 0.0;
        QTest::newRow("nothing tossed") << quint64(0) << quint64(0) << 50 << "0" << 0.0;
        QTest::newRow("largest n, all Face")
            << most << most << 99 << "+184467440737095516.15" << 184467440737095516.15;
        QTest::newRow("largest n, no Face")
            << quint64(0) << most << 99 << "-18262276632972456098.85" << -18262276632972456098.85;
    }

    void faceMinusNp()
    {
        QFETCH(quint64, faces);
        QFETCH(quint64, n);
        QFETCH(int, percentFace);
        QFETCH(double, value);

        const FaceMinusNp difference = ::faceMinusNp(faces, n, percentFace);
        QTEST(faceMinusNpText(difference, QLocale::c()), "text");
        QCOMPARE(difference.value(), value);
    }

    void faceMinusNpWithoutPlusSign()
    {
        QCOMPARE(faceMinusNpText(::faceMinusNp(3, 5, 50), QLocale::c(), false), QStringLiteral("0.5"));
        QCOMPARE(faceMinusNpText(::faceMinusNp(2, 5, 50), QLocale::c(), false), QStringLiteral("-0.5"));
    }

    void summary_data()
    {
        QTest::addColumn<LabCheckpoint>("now");
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<Wording>("words");
        QTest::addColumn<QString>("summary");

        const LabCheckpoint million{1000000, 500123, 21, 3, CoinSide::Face};
        const QLocale french(QLocale::French, QLocale::France);
        const QString group = french.groupSeparator();
        QTest::newRow("French")
            << million << 50 << frenchWording()
            << QStringLiteral("n = 1") + group + "000" + group + "000 · Face 500" + group
                   + QStringLiteral("123 (50,01\u00a0%) · 95\u00a0% : 49,90\u00a0%–50,10\u00a0% · "
                                    "Face − n/2 = +123 · série en cours 3 · plus longue 21 (attendue ≈ 20,3)");
        QTest::newRow("C locale, English words")
            << million << 50 << plainEnglishLabWording()
            << QStringLiteral("n = 1000000 · heads 500123 (50.01%) · 95%: 49.90%–50.10% · heads − n/2 = +123 · "
                              "current streak 3 · longest streak 21 (expected ≈ 20.3)");
        QTest::newRow("p = 0.37: n·p, Schilling's expected run")
            << LabCheckpoint{1000, 389, 12, 2, CoinSide::Pile} << 37 << plainEnglishLabWording()
            << QStringLiteral("n = 1000 · heads 389 (38.90%) · 95%: 34.01%–39.99% · heads − n·p = +19 · "
                              "current streak 2 · longest streak 12 (expected ≈ 13.5)");
        QTest::newRow("a billion: a third decimal keeps the funnel's ends apart")
            << LabCheckpoint{1000000000, 500012345, 30, 1, CoinSide::Face} << 50 << plainEnglishLabWording()
            << QStringLiteral("n = 1000000000 · heads 500012345 (50.001%) · 95%: 49.997%–50.003% · "
                              "heads − n/2 = +12345 · current streak 1 · longest streak 30 (expected ≈ 30.2)");
        QTest::newRow("nothing tossed yet")
            << LabCheckpoint{} << 50 << plainEnglishLabWording() << QStringLiteral("n = 0");
    }

    void summary()
    {
        QFETCH(LabCheckpoint, now);
        QFETCH(int, percentFace);
        QFETCH(Wording, words);
        QTEST(labSummary(now, percentFace, words), "summary");
    }

    void noChartBeforeTheFirstToss()
    {
        const LabChartPoints points = labChartPoints({}, 50);
        QVERIFY(points.share.isEmpty());
        QVERIFY(points.probabilityLine.isEmpty());
        QVERIFY(points.expectedLongestRun.isEmpty());
    }

    void chartPoints()
    {
        LabRun run(5, 30);
        run.toss(12345678);
        const LabChartPoints points = labChartPoints(run.checkpoints(), run.percentFace());

        const QList<const QList<QPointF> *> series = {
            &points.share, &points.funnelLow, &points.funnelHigh, &points.difference, &points.bandLow,
            &points.bandHigh, &points.currentRun, &points.longestRun, &points.expectedLongestRun};
        for (const QList<QPointF> *list : series) {
            QCOMPARE(list->size(), points.share.size());
            QCOMPARE(list->constFirst().x(), 1.0);
            QCOMPARE(list->constLast().x(), 12345678.0);
        }

        int perDecade[8] = {};
        for (qsizetype i = 0; i < points.share.size(); ++i) {
            const double n = points.share.at(i).x();
            if (i > 0)
                QVERIFY(n > points.share.at(i - 1).x());
            ++perDecade[int(std::log10(n))];
        }
        for (int count : perDecade)
            QVERIFY2(count <= 101, qPrintable(QString::number(count)));

        const LabCheckpoint last = run.now();
        QCOMPARE(points.share.constLast().y(), double(last.faces) / double(last.n));
        QCOMPARE(points.longestRun.constLast().y(), double(last.longestRun));
        QCOMPARE(points.currentRun.constLast().y(), double(last.currentRun));
        QCOMPARE(points.funnelHigh.constLast().y(), shareFunnel(0.3, last.n).high);
        QCOMPARE(points.bandLow.constLast().y(), -differenceBand(0.3, last.n));
        QCOMPARE(points.probabilityLine, (QList<QPointF>{{1, 0.3}, {12345678, 0.3}}));
    }

    void chartOfOneToss()
    {
        LabRun run(1, 50);
        run.toss(1);
        const LabChartPoints points = labChartPoints(run.checkpoints(), run.percentFace());
        QCOMPARE(points.share, (QList<QPointF>{{1, 0}}));
        QCOMPARE(points.difference, (QList<QPointF>{{1, -0.5}}));
    }
};

QTEST_GUILESS_MAIN(TestLabFigures)
#include "tst_labfigures.moc"
