/*
 * Turns a run's figures into spoken sentences through a Wording whose locale omits group
 * separators, as earWording makes it. spokenRun builds each sentence separately into a SpokenRun.
 * spokenLabSummary and spokenChartDescriptions then join chosen fields with spaces, so a field
 * left empty, such as the last sides after many tosses, simply drops out. Samples get their own
 * summary, and for the histogram a sentence about its tallest bar.
 */
#include "lab/labspeech.h"

#include "engine/labfigures.h"

#include <QStringList>

namespace {

QString sentence(const Wording &ear, const char *key)
{
    return ear.text(QLatin1String(key));
}

// "plus 255", "minus 613", "0": the sign as a word.
QString spokenDifference(const FaceMinusNp &difference, const Wording &ear)
{
    // The magnitude is formatted without a sign, and the sign word from the language keys wraps
    // it. A difference equal to a default FaceMinusNp is said bare, with no sign word.
    FaceMinusNp magnitude = difference;
    magnitude.negative = false;
    const QString number = faceMinusNpText(magnitude, ear.locale(), false);
    if (difference == FaceMinusNp())
        return number;
    return sentence(ear, difference.negative ? "OralMoins" : "OralPlus").arg(number);
}

} // namespace

Wording earWording(const Wording::Lookup &lookup, const QLocale &locale)
{
    QLocale plain = locale;
    // Numbers are then written as 1000000 rather than 1,000,000 (English), keeping group
    // separators out of spoken text.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return Wording(lookup, plain);
}

QString spokenSide(CoinSide side, const Wording &ear)
{
    return sentence(ear, side == CoinSide::Face ? "OralFace" : "OralPile");
}

SpokenRun spokenRun(const LabCheckpoint &now, int percentFace, const QList<CoinSide> &recent, const Wording &ear,
                    const FunnelVisits &visits)
{
    SpokenRun run;
    // With no tosses only this sentence is set. Every other field stays empty, and joined leaves
    // it out.
    if (now.n == 0) {
        run.tosses = sentence(ear, "OralAucun");
        return run;
    }
    const QLocale &locale = ear.locale();
    const double p = faceProbability(percentFace);
    const ShareFunnel funnel = shareFunnel(p, now.n);
    const double share = double(now.faces) / double(now.n);
    // One count of decimals, chosen from the funnel and the share, serves both the share and the
    // funnel's bounds, so the three percentages are written alike.
    const int decimals = percentDecimals(funnel, share);
    const auto percent = [&](double share) { return locale.toString(100 * share, 'f', decimals); };

    run.tosses = ear.counted(QStringLiteral("OralLancers"), now.n);
    // The last sides are listed only for a small run that has recent tosses. Otherwise lastSides
    // stays empty.
    if (now.n < SmallSample && !recent.isEmpty()) {
        QStringList sides;
        for (CoinSide side : recent)
            sides.append(spokenSide(side, ear));
        run.lastSides = sentence(ear, "OralDerniers").arg(sides.join(QStringLiteral(", ")));
    }
    run.faces = ear.counted(QStringLiteral("OralFaces"), now.faces).arg(percent(share));
    run.funnel = sentence(ear, "OralEntonnoir").arg(percent(funnel.low), percent(funnel.high));
    // With no checkpoints, outside stays empty and the division below is never reached. The plural
    // form follows the number of checkpoints.
    if (visits.checkpoints > 0) {
        const double part = double(visits.outside) / double(visits.checkpoints);
        run.outside = ear.form(QStringLiteral("OralHorsEntonnoir"), visits.checkpoints)
                          .arg(locale.toString(visits.outside), locale.toString(visits.checkpoints),
                               locale.toString(100 * part, 'f', partDecimals(visits.outside, visits.checkpoints)));
    }
    run.difference = sentence(ear, percentFace == FairPercentFace ? "OralEcartDemi" : "OralEcartP")
                         .arg(spokenDifference(faceMinusNp(now.faces, now.n, percentFace), ear));
    const double band = differenceBand(p, now.n);
    // A band under 10 is said with one decimal, as 3.2, and from 10 on as a whole number, as 31.
    run.band = sentence(ear, "OralBande").arg(locale.toString(band, 'f', band < 10 ? 1 : 0));
    run.currentStreak = sentence(ear, "OralSerie").arg(locale.toString(now.currentRun), spokenSide(now.currentSide, ear));
    run.longestStreak = sentence(ear, "OralLongue")
                            .arg(locale.toString(now.longestRun), locale.toString(expectedLongestRun(p, now.n), 'f', 1));
    return run;
}

namespace {

QString joined(const QStringList &sentences)
{
    // Empty sentences are skipped, so no double spaces appear where a field was left unset.
    QStringList said;
    for (const QString &sentence : sentences) {
        if (!sentence.isEmpty())
            said.append(sentence);
    }
    return said.join(QLatin1Char(' '));
}

} // namespace

QString spokenLabSummary(const LabCheckpoint &now, int percentFace, const QList<CoinSide> &recent,
                         const Wording &ear, const FunnelVisits &visits)
{
    const SpokenRun run = spokenRun(now, percentFace, recent, ear, visits);
    return joined({run.tosses, run.lastSides, run.faces, run.funnel, run.outside, run.difference, run.currentStreak,
                   run.longestStreak});
}

QStringList spokenChartDescriptions(const SpokenRun &run)
{
    // Three descriptions, each opening with the tosses sentence: the share with its funnel and the
    // outside visits, then the difference with its band, then the current and longest streaks.
    return {joined({run.tosses, run.faces, run.funnel, run.outside}), joined({run.tosses, run.difference, run.band}),
            joined({run.tosses, run.currentStreak, run.longestStreak})};
}

QString spokenRightGuesses(const HitCount &hits, const Wording &ear)
{
    return sentence(ear, "OralJustes")
        .arg(ear.locale().toString(hits.right), ear.locale().toString(hits.guesses),
             ear.locale().toString(100 * hits.rate(), 'f', 1));
}

QString spokenSamples(const LabSamples &samples, const Wording &ear)
{
    // No samples yet: this returns before inside divides by the count.
    if (samples.count() == 0)
        return sentence(ear, "OralAucunEchantillon");
    const QLocale &locale = ear.locale();
    const double p = faceProbability(samples.percentFace());
    const ShareFunnel interval = shareFunnel(p, samples.sampleSize());
    // The decimals come from the interval and p itself, since the samples give no single measured
    // share.
    const int decimals = percentDecimals(interval, p);
    const double inside = double(samples.inside()) / double(samples.count());
    return joined({ear.form(QStringLiteral("OralEchantillons"), samples.count())
                       .arg(locale.toString(samples.count()), locale.toString(samples.sampleSize())),
                   sentence(ear, "OralDansIntervalle")
                       .arg(locale.toString(100 * interval.low, 'f', decimals),
                            locale.toString(100 * interval.high, 'f', decimals), locale.toString(samples.inside()),
                            locale.toString(100 * inside, 'f', partDecimals(samples.inside(), samples.count())))});
}

QStringList spokenSampleChartDescriptions(const LabSamples &samples, const SampleChartPoints &points,
                                          const Wording &ear)
{
    const QString all = spokenSamples(samples, ear);
    const auto tallest = std::max_element(points.bins.cbegin(), points.bins.cend(),
                                          [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    // With no bins, both descriptions are the same summary.
    if (tallest == points.bins.cend())
        return {all, all};
    // A bar's ends as finely as its width needs.
    const int decimals = points.binWidth >= 1 ? 0 : points.binWidth >= 0.1 ? 1 : points.binWidth >= 0.01 ? 2 : 3;
    const QLocale &locale = ear.locale();
    // A bar's height is its number of samples, read back as a whole count for the plural form.
    const quint64 count = quint64(tallest->y());
    const QString bar = ear.form(QStringLiteral("OralHistogramme"), count)
                            .arg(locale.toString(count), locale.toString(tallest->x(), 'f', decimals),
                                 locale.toString(tallest->x() + points.binWidth, 'f', decimals));
    // The first description is the summary alone. The second adds the tallest bar with its two
    // ends.
    return {all, joined({all, bar})};
}
