/*
 * Tests LabSamples, which cuts one seeded run into samples of a fixed number of tosses. It records
 * the Faces in each sample and counts the samples whose Faces fall inside the 95% funnel.
 * referenceFaces rebuilds the expected counts from a LabRun tossed one sample at a time. Further
 * tests check that drawing resumes after a stop or deadline, that the histogram and its normal
 * curve agree with the samples, and the wording of the summary.
 */
#include "engine/labsamples.h"
#include "engine/labwords.h"

#include <QTest>

#include <atomic>
#include <cmath>

namespace {

// The Faces of each sample, from the reference stream: a run tossed one
// sample's length at a time.
QList<quint64> referenceFaces(quint64 seed, int percentFace, quint64 size, quint64 count)
{
    LabRun run(seed, percentFace);
    QList<quint64> faces;
    for (quint64 i = 0; i < count; ++i) {
        const quint64 before = run.faces();
        run.toss(size);
        // A sample's Faces are the run's Face count after the sample minus the count before it.
        faces.append(run.faces() - before);
    }
    return faces;
}

} // namespace

class TestLabSamples : public QObject
{
    Q_OBJECT

private slots:
    // Sample i holds tosses (i − 1)·n + 1 … i·n of the run with that seed.
    void samplesAreTheRunCutIntoPieces_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("percentFace");
        QTest::addColumn<quint64>("size");
        QTest::addColumn<quint64>("count");
        QTest::newRow("1000 of 1000") << quint64(1) << 50 << quint64(1000) << quint64(1000);
        QTest::newRow("p = 0.37, samples of 7") << quint64(2) << 37 << quint64(7) << quint64(500);
        QTest::newRow("p = 0.99, samples of one toss") << quint64(3) << 99 << quint64(1) << quint64(100);
        QTest::newRow("samples longer than a chunk") << quint64(4) << 50 << LabRun::TossChunk + 5 << quint64(3);
    }

    void samplesAreTheRunCutIntoPieces()
    {
        QFETCH(quint64, seed);
        QFETCH(int, percentFace);
        QFETCH(quint64, size);
        QFETCH(quint64, count);
        LabSamples samples(seed, percentFace, size);
        // draw returns how many samples it completed.
        QCOMPARE(samples.draw(count), count);
        QCOMPARE(samples.faces(), referenceFaces(seed, percentFace, size, count));

        // funnelFaces gives the range of Face counts inside the interval for this sample size and
        // percentage. inside must equal the samples whose counts it contains.
        const FaceRange interval = funnelFaces(size, percentFace);
        quint64 inside = 0;
        for (quint64 faces : samples.faces())
            inside += interval.contains(faces) ? 1 : 0;
        QCOMPARE(samples.inside(), inside);
    }

    void aboutNineteenInTwentyFallInside()
    {
        LabSamples samples(5, 50, 1000);
        samples.draw(10000);
        const double share = double(samples.inside()) / 10000;
        // The spread of the share over 10000 samples is about sqrt(0.95 · 0.05 / 10000) ≈ 0.0022,
        // so 0.94 to 0.96 leaves more than four times that either way.
        QVERIFY2(share > 0.94 && share < 0.96, qPrintable(QString::number(share)));
    }

    // A stop before a sample draws nothing; a sample cut short by the
    // deadline goes on where it was at the next call.
    void stoppedAndResumed()
    {
        std::atomic_bool stop = true;
        // A sample of three chunks plus 7 tosses spans four chunks.
        LabSamples samples(6, 50, 3 * LabRun::TossChunk + 7);
        QCOMPARE(samples.draw(2, {&stop}), quint64(0));
        QCOMPARE(samples.count(), quint64(0));

        const TossLimits past{nullptr, std::chrono::steady_clock::now()};
        QCOMPARE(samples.draw(2, past), quint64(0));
        // With the deadline already past, one call still makes exactly one chunk of tosses, so a
        // long sample is always moving forward.
        QCOMPARE(samples.tossesDrawn(), LabRun::TossChunk);
        quint64 calls = 0;
        while (samples.count() < 2) {
            samples.draw(2 - samples.count(), past);
            ++calls;
        }
        // Two samples of more than three chunks each cannot finish in two calls of about a chunk
        // each.
        QVERIFY(calls > 2);
        // Samples cut across many calls must match the uninterrupted reference exactly.
        QCOMPARE(samples.faces(), referenceFaces(6, 50, 3 * LabRun::TossChunk + 7, 2));
    }

    void histogramHoldsEverySample()
    {
        LabSamples samples(7, 30, 1000);
        samples.draw(1000);
        const SampleHistogram histogram = sampleHistogram(samples);
        // The bin count is checked only to lie between 10 and 80.
        QVERIFY(histogram.bins.size() >= 10 && histogram.bins.size() <= 80);
        double total = 0;
        for (qsizetype i = 0; i < histogram.bins.size(); ++i) {
            total += histogram.bins[i].y();
            if (i > 0)
                QVERIFY(std::abs(histogram.bins[i].x() - histogram.bins[i - 1].x() - histogram.binWidth) < 1e-12);
        }
        QCOMPARE(total, 1000.0);
        for (qsizetype i = 0; i < 1000; ++i) {
            const double share = samples.share(i);
            // Each x is the bin's left edge: every share lies between the first edge and the last
            // edge plus one width.
            QVERIFY(share >= histogram.bins.constFirst().x()
                    && share < histogram.bins.constLast().x() + histogram.binWidth);
        }
        // The curve holds as many samples as the bars: its area over the bin width.
        double area = 0;
        const QList<QPointF> &curve = histogram.normalCurve;
        for (qsizetype i = 1; i < curve.size(); ++i)
            area += (curve[i].x() - curve[i - 1].x()) * (curve[i].y() + curve[i - 1].y()) / 2;
        area /= histogram.binWidth;
        // A tolerance of 20 allows 2% for the curve's tails and the coarseness of its points.
        QVERIFY2(std::abs(area - 1000) < 20, qPrintable(QString::number(area)));
    }

    void nothingDrawnNothingShown()
    {
        const LabSamples samples(1, 50, 10);
        // With no samples drawn, there are no bins.
        QVERIFY(sampleHistogram(samples).bins.isEmpty());
    }

    void summary()
    {
        LabSamples samples(1, 50, 1000);
        samples.draw(1000);
        // For n = 1000 at p = 0.5, the interval is 0.5 ± 1.96 · sqrt(0.25 / 1000) ≈ 0.5 ± 0.031,
        // which gives 46.90%–53.10%. With 1000 samples, the percentage inside is inside / 10.
        QCOMPARE(samplesSummary(samples, plainEnglishLabWording()),
                 QStringLiteral("1000 samples of n = 1000 · inside the 95% interval 46.90%–53.10%: %1 (%2%)")
                     .arg(samples.inside())
                     .arg(QString::number(samples.inside() / 10.0, 'f', 1)));

        LabSamples one(1, 20, 10);
        one.draw(1);
        // One sample takes the singular "sample".
        QVERIFY2(samplesSummary(one, plainEnglishLabWording()).startsWith(QStringLiteral("1 sample of n = 10 · ")),
                 qPrintable(samplesSummary(one, plainEnglishLabWording())));
    }
};

QTEST_GUILESS_MAIN(TestLabSamples)
#include "tst_labsamples.moc"
