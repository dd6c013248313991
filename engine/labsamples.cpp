/*
 * Draws many fixed-size samples of simulated tosses from one seeded generator, keeping only each
 * sample's Face count and how many fell in the 95 % interval. It also turns them into a histogram
 * with the normal curve over it, and into a one-sentence summary. draw may stop inside a sample:
 * the partial counts stay in the members and the next call goes on from them. sampleHistogram and
 * samplesSummary only read a LabSamples.
 */
#include "engine/labsamples.h"

#include "engine/numbertext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Faces among the next count outputs.
quint64 countFaces(Xoshiro256StarStar &generator, quint64 bound, quint64 count)
{
    // Works on a copy and writes it back at the end, so the caller's generator has advanced by
    // exactly count outputs.
    Xoshiro256StarStar local = generator;
    quint64 faces = 0;
    for (quint64 i = 0; i < count; ++i)
        faces += quint64(local.next() < bound);
    generator = local;
    return faces;
}

// A histogram has about twice the square root of its samples in bins,
// between these.
constexpr int FewestBins = 10;
constexpr int MostBins = 50;
constexpr int CurvePoints = 101;

} // namespace

// A sample size of 0 is raised to 1, so no share or histogram step ever divides by zero.
LabSamples::LabSamples(quint64 seed, int percentFace, quint64 sampleSize)
    : m_seed(seed),
      m_percentFace(std::clamp(percentFace, MinPercentFace, MaxPercentFace)),
      m_sampleSize(std::max<quint64>(sampleSize, 1)),
      m_bound(faceBound(faceThreshold(m_percentFace))),
      m_generator(Xoshiro256StarStar::fromSeed(seed)),
      m_interval(funnelFaces(m_sampleSize, m_percentFace))
{
}

quint64 LabSamples::draw(quint64 count, TossLimits limits)
{
    quint64 finished = 0;
    quint64 sinceLook = 0; // tosses since the limits were last looked at
    while (finished < count) {
        // The stop flag is read before every step, so a stop takes effect within at most one chunk
        // of tosses.
        if (limits.stop && limits.stop->load(std::memory_order_relaxed))
            break;
        if (sinceLook >= LabRun::TossChunk) {
            if (std::chrono::steady_clock::now() >= limits.deadline)
                break;
            sinceLook = 0;
        }
        // A step ends where the sample is full or where the chunk since the last deadline check
        // ends, whichever comes first. For a sample of 1,000,000 tosses and a TossChunk of
        // 524,288, the steps are 524,288 and then 475,712.
        const quint64 step = std::min(m_sampleSize - m_tossedInSample, LabRun::TossChunk - sinceLook);
        m_facesInSample += countFaces(m_generator, m_bound, step);
        m_tossedInSample += step;
        sinceLook += step;
        // A sample not yet full leaves its counts in the members for the next step or the next
        // call.
        if (m_tossedInSample < m_sampleSize)
            continue;
        m_faces.append(m_facesInSample);
        if (m_interval.contains(m_facesInSample))
            ++m_inside;
        m_tossedInSample = 0;
        m_facesInSample = 0;
        ++finished;
    }
    return finished;
}

SampleHistogram sampleHistogram(const LabSamples &samples)
{
    SampleHistogram histogram;
    // With no samples, the histogram and curve lists stay empty.
    if (samples.count() == 0)
        return histogram;
    const double n = double(samples.sampleSize());
    const double p = faceProbability(samples.percentFace());
    const double mean = n * p;
    const double sigma = std::sqrt(n * p * (1 - p));

    // Every sample, and four standard deviations on either side of the mean.
    const auto [fewest, most] = std::minmax_element(samples.faces().cbegin(), samples.faces().cend());
    // The range covers every sample and the mean ± 4σ, clipped to 0 … n.
    const quint64 low = std::min(*fewest, quint64(std::max(0.0, std::floor(mean - 4 * sigma))));
    const quint64 high = std::max(*most, quint64(std::min(n, std::ceil(mean + 4 * sigma))));
    const int wanted = std::clamp(int(2 * std::sqrt(double(samples.count()))), FewestBins, MostBins);
    // The width is the span divided by the wanted bins, rounded up. With low 450, high 550 and 20
    // wanted bins, the span is 101, the width (101 + 19) / 20 = 6, and there are 100 / 6 + 1 = 17
    // bins.
    const quint64 width = std::max<quint64>(1, (high - low + 1 + quint64(wanted) - 1) / quint64(wanted));
    const quint64 bins = (high - low) / width + 1;

    QList<quint64> counts(qsizetype(bins), 0);
    for (quint64 faces : samples.faces())
        ++counts[qsizetype((faces - low) / width)];
    histogram.binWidth = double(width) / n;
    for (quint64 bin = 0; bin < bins; ++bin)
        histogram.bins.append(QPointF(double(low + bin * width) / n, double(counts[qsizetype(bin)])));

    // The bar of a Face count f spans [f/n, (f+1)/n]: the curve is drawn at
    // the middle of each count's bar.
    const double scale = double(samples.count()) * double(width) / (sigma * std::sqrt(2 * std::numbers::pi));
    const double from = double(low) / n;
    const double to = double(low + bins * width) / n;
    for (int i = 0; i < CurvePoints; ++i) {
        const double share = from + (to - from) * i / (CurvePoints - 1);
        const double z = (share * n - 0.5 - mean) / sigma;
        histogram.normalCurve.append(QPointF(share, scale * std::exp(-z * z / 2)));
    }
    return histogram;
}

QString samplesSummary(const LabSamples &samples, const Wording &words)
{
    const QLocale &locale = words.locale();
    const double p = faceProbability(samples.percentFace());
    const ShareFunnel interval = shareFunnel(p, samples.sampleSize());
    const int decimals = percentDecimals(interval, p);
    const auto percent = [&](double share, int places) { return percentWords(words, share, places); };
    // With no samples the share inside is 0, not a division by zero.
    const double insideShare = samples.count() == 0 ? 0 : double(samples.inside()) / double(samples.count());
    // The number of samples picks the form of the phrase; the English text holds a singular and a
    // plural form, separated by |.
    return words.form(QStringLiteral("PhraseEchantillons"), samples.count())
        .arg(wholeNumberText(locale, samples.count()), wholeNumberText(locale, samples.sampleSize()), percent(interval.low, decimals),
             percent(interval.high, decimals), wholeNumberText(locale, samples.inside()),
             percent(insideShare, partDecimals(samples.inside(), samples.count())));
}
