#include "engine/labfigures.h"
#include "engine/labwords.h"

#include <QHash>

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(LabCheckpoint)
Q_DECLARE_METATYPE(Wording)
Q_DECLARE_METATYPE(FunnelVisits)

namespace {

Wording frenchWording()
{
    const QHash<QString, QString> texts = {
        {QStringLiteral("PhraseN"), QStringLiteral("n = %1")},
        {QStringLiteral("PhraseFaces"), QStringLiteral("Face %1 (%2)")},
        {QStringLiteral("SommairePourcent"), QStringLiteral("%1\u00a0%")},
        {QStringLiteral("PhraseEntonnoir"), QStringLiteral("entonnoir à 95\u00a0% à chaque n : %1–%2")},
        {QStringLiteral("PhraseHorsEntonnoir"),
         QStringLiteral("hors de l'entonnoir à %1 sur %2 point de contrôle (%3)|hors de l'entonnoir à %1 sur %2 "
                        "points de contrôle (%3)")},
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

    // The band of Face − n·p never reaches past what can happen: −n·p with
    // no Face, n·(1 − p) with nothing else.
    void bandIsClipped_data()
    {
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<quint64>("n");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");

        QTest::newRow("one fair toss") << 50 << quint64(1) << -0.5 << 0.5;
        QTest::newRow("p = 0.01, 10 tosses: clipped below only")
            << 1 << quint64(10) << -0.1 << 1.96 * std::sqrt(10 * 0.0099);
        QTest::newRow("p = 0.99, 10 tosses: clipped above only")
            << 99 << quint64(10) << -1.96 * std::sqrt(10 * 0.0099) << 0.1;
        QTest::newRow("fair, a million: not clipped") << 50 << quint64(1000000) << -980.0 << 980.0;
    }

    void bandIsClipped()
    {
        QFETCH(int, percentFace);
        QFETCH(quint64, n);
        const DifferenceRange band = differenceRange(faceProbability(percentFace), n);
        QFETCH(double, low);
        QFETCH(double, high);
        QVERIFY2(close(band.low, low), qPrintable(QString::number(band.low, 'g', 17)));
        QVERIFY2(close(band.high, high), qPrintable(QString::number(band.high, 'g', 17)));
    }

    // The closed funnel in whole Faces: a share exactly at an end is inside.
    void funnelFaces_data()
    {
        QTest::addColumn<quint64>("n");
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<quint64>("low");
        QTest::addColumn<quint64>("high");

        QTest::newRow("one toss") << quint64(1) << 50 << quint64(0) << quint64(1);
        QTest::newRow("a hundred") << quint64(100) << 50 << quint64(41) << quint64(59);
        // 30625 = 175²: 1.96·√(30625/4) = 171.5 exactly, and 15312.5 ± 171.5
        // falls on whole Faces, the funnel's ends.
        QTest::newRow("ends on whole Faces") << quint64(30625) << 50 << quint64(15141) << quint64(15484);
        QTest::newRow("p = 0.01, ten tosses: from no Face") << quint64(10) << 1 << quint64(0) << quint64(0);
        QTest::newRow("the largest n") << ~quint64(0) << 50 << quint64(9223372032645707858ULL)
                                       << quint64(9223372041063843757ULL);
        QTest::newRow("nothing tossed: empty") << quint64(0) << 50 << quint64(1) << quint64(0);
    }

    void funnelFaces()
    {
        QFETCH(quint64, n);
        QFETCH(int, percentFace);
        QFETCH(quint64, low);
        QFETCH(quint64, high);
        QCOMPARE(::funnelFaces(n, percentFace), (FaceRange{low, high}));
    }

    // A share is written with as many decimals as keep it apart from the
    // funnel's ends; the ends themselves are apart already.
    void percentDecimals_data()
    {
        QTest::addColumn<quint64>("n");
        QTest::addColumn<quint64>("faces");
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<int>("decimals");

        QTest::newRow("inside, well apart") << quint64(1000000) << quint64(500123) << 50 << 2;
        // 70.0905 % against a funnel end of 70.0898 %: both read 70.09 %.
        QTest::newRow("share and end alike in two decimals") << quint64(1000000) << quint64(700905) << 70 << 3;
        QTest::newRow("a billion: the ends need three") << quint64(1000000000) << quint64(500012345) << 50 << 3;
    }

    void percentDecimals()
    {
        QFETCH(quint64, n);
        QFETCH(quint64, faces);
        QFETCH(int, percentFace);
        const double share = double(faces) / double(n);
        const ShareFunnel funnel = shareFunnel(faceProbability(percentFace), n);
        const int decimals = ::percentDecimals(funnel, share);
        QTEST(decimals, "decimals");
        const auto text = [decimals](double value) { return QString::number(100 * value, 'f', decimals); };
        QVERIFY(text(share) != text(funnel.low) && text(share) != text(funnel.high));
        QVERIFY(text(funnel.low) != text(funnel.high));
    }

    void funnelVisits()
    {
        // Face, Face, Pile: each share inside its funnel.
        const QList<LabCheckpoint> inside = {{1, 1, 1, 1, CoinSide::Face}, {2, 2, 2, 2, CoinSide::Face},
                                             {3, 2, 2, 1, CoinSide::Pile}};
        QCOMPARE(::funnelVisits(inside, 50), (FunnelVisits{0, 3}));
        QList<LabCheckpoint> noFace;
        for (quint64 n = 1; n <= 10; ++n)
            noFace.append({n, 0, n, n, CoinSide::Pile});
        // No Face is inside up to n = 3 (0.5 − 1.96·√(0.25/n) ≤ 0), outside from 4 on.
        QCOMPARE(::funnelVisits(noFace, 50), (FunnelVisits{7, 10}));
        QCOMPARE(::funnelVisits({}, 50), FunnelVisits());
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
        QTest::addColumn<FunnelVisits>("visits");
        QTest::addColumn<QString>("summary");

        const LabCheckpoint million{1000000, 500123, 21, 3, CoinSide::Face};
        const QLocale french(QLocale::French, QLocale::France);
        const QString group = french.groupSeparator();
        const FunnelVisits visits{120, 6400};
        QTest::newRow("French")
            << million << 50 << frenchWording() << visits
            << QStringLiteral("n = 1") + group + "000" + group + "000 · Face 500" + group
                   + QStringLiteral("123 (50,01\u00a0%) · entonnoir à 95\u00a0% à chaque n : 49,90\u00a0%–50,10\u00a0% · "
                                    "hors de l'entonnoir à 120 sur 6")
                   + group
                   + QStringLiteral("400 points de contrôle (1,9\u00a0%) · Face − n/2 = +123 · série en cours 3 · "
                                    "plus longue 21 (attendue ≈ 20,3)");
        QTest::newRow("C locale, English words")
            << million << 50 << plainEnglishLabWording() << visits
            << QStringLiteral("n = 1000000 · heads 500123 (50.01%) · 95% funnel at each n: 49.90%–50.10% · "
                              "outside it at 120 of 6400 checkpoints (1.9%) · heads − n/2 = +123 · "
                              "current streak 3 · longest streak 21 (expected ≈ 20.3)");
        QTest::newRow("one checkpoint: the singular")
            << LabCheckpoint{1, 0, 1, 1, CoinSide::Pile} << 50 << plainEnglishLabWording() << FunnelVisits{0, 1}
            << QStringLiteral("n = 1 · heads 0 (0.00%) · 95% funnel at each n: 0.00%–100.00% · "
                              "outside it at 0 of 1 checkpoint (0.0%) · heads − n/2 = -0.5 · "
                              "current streak 1 · longest streak 1 (expected ≈ 1.0)");
        QTest::newRow("one checkpoint out of thousands: more decimals than zero")
            << million << 50 << plainEnglishLabWording() << FunnelVisits{1, 3700}
            << QStringLiteral("n = 1000000 · heads 500123 (50.01%) · 95% funnel at each n: 49.90%–50.10% · "
                              "outside it at 1 of 3700 checkpoints (0.03%) · heads − n/2 = +123 · "
                              "current streak 3 · longest streak 21 (expected ≈ 20.3)");
        QTest::newRow("p = 0.37: n·p, the exact expected run, no checkpoints counted")
            << LabCheckpoint{1000, 389, 12, 2, CoinSide::Pile} << 37 << plainEnglishLabWording() << FunnelVisits()
            << QStringLiteral("n = 1000 · heads 389 (38.90%) · 95% funnel at each n: 34.01%–39.99% · "
                              "heads − n·p = +19 · current streak 2 · longest streak 12 (expected ≈ 13.6)");
        QTest::newRow("a share that would read as the funnel's end gets a third decimal")
            << LabCheckpoint{1000000, 700905, 40, 2, CoinSide::Face} << 70 << plainEnglishLabWording()
            << FunnelVisits()
            << QStringLiteral("n = 1000000 · heads 700905 (70.091%) · 95% funnel at each n: 69.910%–70.090% · "
                              "heads − n·p = +905 · current streak 2 · longest streak 40 (expected ≈ 36.5)");
        QTest::newRow("a billion: a third decimal keeps the funnel's ends apart")
            << LabCheckpoint{1000000000, 500012345, 30, 1, CoinSide::Face} << 50 << plainEnglishLabWording()
            << FunnelVisits()
            << QStringLiteral("n = 1000000000 · heads 500012345 (50.001%) · 95% funnel at each n: 49.997%–50.003% · "
                              "heads − n/2 = +12345 · current streak 1 · longest streak 30 (expected ≈ 30.2)");
        QTest::newRow("Spanish groups: every group parted, four digits whole")
            << LabCheckpoint{1000000000, 500012345, 30, 1, CoinSide::Face} << 50
            << Wording(&labEnglishText, QLocale(QLocale::Spanish, QLocale::Spain)) << FunnelVisits{1, 6400}
            << QStringLiteral("n = 1.000.000.000 · heads 500.012.345 (50,001%) · 95% funnel at each n: "
                              "49,997%–50,003% · outside it at 1 of 6400 checkpoints (0,02%) · heads − n/2 = "
                              "+12.345 · current streak 1 · longest streak 30 (expected ≈ 30,2)");
        QTest::newRow("nothing tossed yet")
            << LabCheckpoint{} << 50 << plainEnglishLabWording() << FunnelVisits{} << QStringLiteral("n = 0");
    }

    void summary()
    {
        QFETCH(LabCheckpoint, now);
        QFETCH(int, percentFace);
        QFETCH(Wording, words);
        QFETCH(FunnelVisits, visits);
        QTEST(labSummary(now, percentFace, words, visits), "summary");
    }

    // A run's summary counts its own checkpoints.
    void summaryOfARun()
    {
        LabRun run(1, 50);
        run.toss(5000);
        const FunnelVisits visits = ::funnelVisits(run.checkpoints(), 50);
        QCOMPARE(visits.checkpoints, quint64(run.checkpoints().size()));
        QCOMPARE(labSummary(run, plainEnglishLabWording()),
                 labSummary(run.now(), 50, plainEnglishLabWording(), visits));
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
