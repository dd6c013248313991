/*
 * Computes what the lab shows beside a run: the 95 % funnel of the share, the exact value of Face
 * − n·p, the chart point lists and the summary line. funnelFaces decides funnel membership in
 * 128-bit integers, and funnelVisits uses that test to count checkpoints outside the funnel;
 * shareFunnel gives the double ends that charts and text show. labChartPoints thins the
 * checkpoints through spacedOut before building its series. labSummary fills word templates with
 * locale-formatted numbers, taking the decimals of its percentages from percentDecimals and
 * partDecimals.
 */
#include "engine/labfigures.h"

#include "engine/numbertext.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Z95 = 1.96;

// The percentages of the summary never carry more decimals than this.
constexpr int MostPercentDecimals = 12;

QPointF point(quint64 n, double y)
{
    return QPointF(double(n), y);
}

using Wide = unsigned __int128;

// Whether faces of n lie in the closed funnel of p = k / 100:
//     |100·faces − n·k| ≤ 1.96·√(n·k·(100 − k)),
// squared and scaled to whole numbers: 10⁴·(100·faces − n·k)² ≤ 38416·n·k·(100 − k).
bool insideFunnel(quint64 faces, quint64 n, int k)
{
    const Wide scaledFaces = Wide(faces) * 100;
    const Wide scaledNp = Wide(n) * unsigned(k);
    const Wide gap = scaledFaces > scaledNp ? scaledFaces - scaledNp : scaledNp - scaledFaces;
    // The right side stays below 2^91, which no gap of 2^40 or more meets.
    if (gap >= (Wide(1) << 40))
        return false;
    // For n = 100 and k = 50, 60 faces give a gap of 1000, and 10^10 exceeds 38416·100·2500 =
    // 9.604·10^9, so they are outside. 59 faces give a gap of 900 and 8.1·10^9, so they are
    // inside.
    return gap * gap * 10000 <= Wide(38416) * n * unsigned(k * (100 - k));
}

QString percentText(double share, int decimals)
{
    // QString::number ignores the locale, so this text only serves comparisons and never reaches
    // the screen.
    return QString::number(100 * share, 'f', decimals);
}

} // namespace

ShareFunnel shareFunnel(double p, quint64 n)
{
    if (n == 0)
        return {};
    const double half = Z95 * std::sqrt(p * (1 - p) / double(n));
    // The ends are clipped: p = 0.01 and n = 10 give a half-width near 0.062, so low becomes 0.
    return {std::max(0.0, p - half), std::min(1.0, p + half)};
}

FaceRange funnelFaces(quint64 n, int percentFace)
{
    if (n == 0)
        return {};
    const int k = percentFace;
    // An estimate good to a face or two, then made exact.
    const long double center = static_cast<long double>(n) * k / 100;
    const long double half = 1.96L * std::sqrt(static_cast<long double>(n) * k * (100 - k)) / 100;
    // Keeps each estimate within [0, n] before the conversion to an integer, which would otherwise
    // see negative or too-large values.
    const auto clipped = [n](long double faces) {
        return faces <= 0 ? quint64(0) : faces >= static_cast<long double>(n) ? n : quint64(faces);
    };
    FaceRange range{clipped(std::ceil(center - half)), clipped(std::floor(center + half))};
    // The four loops move each end one face at a time until insideFunnel agrees, so the result
    // rests on the exact test and not on the long double estimate. When no count is inside, low
    // passes high and the range is empty.
    while (range.low > 0 && insideFunnel(range.low - 1, n, k))
        --range.low;
    while (range.low <= range.high && !insideFunnel(range.low, n, k))
        ++range.low;
    while (range.high < n && insideFunnel(range.high + 1, n, k))
        ++range.high;
    // range.high > 0 keeps the unsigned decrement from going below zero.
    while (range.high >= range.low && range.high > 0 && !insideFunnel(range.high, n, k))
        --range.high;
    return range;
}

double differenceBand(double p, quint64 n)
{
    // n times the share funnel's half-width: n = 100 and p = 0.5 give 9.8.
    return Z95 * std::sqrt(double(n) * p * (1 - p));
}

DifferenceRange differenceRange(double p, quint64 n)
{
    const double band = differenceBand(p, n);
    // p = 0.01 and n = 10 give a band of about 0.62, but the low end stops at −n·p = −0.1.
    return {std::max(-band, -double(n) * p), std::min(band, double(n) * (1 - p))};
}

double FaceMinusNp::value() const
{
    const double magnitude = double(whole) + hundredths / 100.0;
    return negative ? -magnitude : magnitude;
}

FaceMinusNp faceMinusNp(quint64 faces, quint64 n, int percentFace)
{
    // n·p = (n / 100)·k + (n % 100)·k / 100, the last term below 99: no product
    // here can overflow, even at the largest n.
    const quint64 k = quint64(percentFace);
    const quint64 tail = (n % 100) * k;
    // With n = 1234 and k = 37, tail is 1258, so n·p is 456 and 58 hundredths.
    const quint64 npWhole = (n / 100) * k + tail / 100;
    const int npHundredths = int(tail % 100);

    if (faces > npWhole) {
        if (npHundredths == 0)
            return {false, faces - npWhole, 0};
        // Above n·p with a fraction, a whole is borrowed: 460 faces give 460 − 456 − 1 = 3 and 100
        // − 58 = 42, that is 3.42.
        return {false, faces - npWhole - 1, 100 - npHundredths};
    }
    // An exact match returns the default value, so zero is never negative.
    if (faces == npWhole && npHundredths == 0)
        return {};
    // 450 faces give −6.58. A count equal to npWhole with a fraction gives −0.58.
    return {true, npWhole - faces, npHundredths};
}

QList<LabCheckpoint> spacedOut(const QList<LabCheckpoint> &rows, double pointsPerDecade)
{
    // With 100 points a decade, the ratio is about 1.0233, so after n = 1000 the next row kept is
    // the first at n ≥ 1023.3. Small n pass at every toss.
    const double ratio = std::pow(10.0, 1 / pointsPerDecade);
    QList<LabCheckpoint> kept;
    double next = 0;
    for (const LabCheckpoint &row : rows) {
        if (row.n == 0 || double(row.n) < next)
            continue;
        kept.append(row);
        next = double(row.n) * ratio;
    }
    // The last row is added when spacing skipped it, so the charts always end at the current n.
    if (!rows.isEmpty() && rows.constLast().n > 0 && (kept.isEmpty() || kept.constLast().n != rows.constLast().n))
        kept.append(rows.constLast());
    return kept;
}

LabChartPoints labChartPoints(const QList<LabCheckpoint> &checkpoints, int percentFace, double pointsPerDecade)
{
    const QList<LabCheckpoint> shown = spacedOut(checkpoints, pointsPerDecade);
    LabChartPoints points;
    if (shown.isEmpty())
        return points;

    const double p = faceProbability(percentFace);
    for (QList<QPointF> *list : {&points.share, &points.funnelLow, &points.funnelHigh, &points.difference,
                                 &points.bandLow, &points.bandHigh, &points.currentRun, &points.longestRun,
                                 &points.expectedLongestRun})
        list->reserve(shown.size());
    QList<quint64> ns;
    ns.reserve(shown.size());
    for (const LabCheckpoint &row : shown)
        ns.append(row.n);
    // The expected longest runs are computed once for all the kept n, in the same order as shown.
    const QList<double> expected = expectedLongestRuns(p, ns);

    for (qsizetype i = 0; i < shown.size(); ++i) {
        const LabCheckpoint &row = shown[i];
        const ShareFunnel funnel = shareFunnel(p, row.n);
        const DifferenceRange band = differenceRange(p, row.n);
        points.share.append(point(row.n, double(row.faces) / double(row.n)));
        points.funnelLow.append(point(row.n, funnel.low));
        points.funnelHigh.append(point(row.n, funnel.high));
        points.difference.append(point(row.n, faceMinusNp(row.faces, row.n, percentFace).value()));
        points.bandLow.append(point(row.n, band.low));
        points.bandHigh.append(point(row.n, band.high));
        points.currentRun.append(point(row.n, double(row.currentRun)));
        points.longestRun.append(point(row.n, double(row.longestRun)));
        points.expectedLongestRun.append(point(row.n, expected[i]));
    }
    // A horizontal line at p across the drawn range of n.
    points.probabilityLine = {point(shown.constFirst().n, p), point(shown.constLast().n, p)};
    return points;
}

QString faceMinusNpText(const FaceMinusNp &difference, const QLocale &locale, bool plusSign)
{
    QString text = wholeNumberText(locale, difference.whole);
    if (difference.hundredths != 0) {
        const int tenths = difference.hundredths / 10;
        const int last = difference.hundredths % 10;
        // The hundredths are split so that a trailing zero drops: 50 reads ".5", 42 reads ".42"
        // and 5 reads ".05".
        text += locale.decimalPoint() + locale.toString(tenths);
        if (last != 0)
            text += locale.toString(last);
    }
    if (difference.negative)
        return locale.negativeSign() + text;
    // Zero never takes a sign, even when plusSign is set.
    if (plusSign && difference != FaceMinusNp())
        return locale.positiveSign() + text;
    return text;
}

// Two decimals, or as many more as keep the funnel's two ends apart (after a
// billion tosses they differ only in the third), and the share apart from
// an end it is not equal to.
int percentDecimals(const ShareFunnel &funnel, double share)
{
    const double halfWidth = 100 * (funnel.high - funnel.low) / 2;
    // The decimals come from the half-width in percentage points. At n = 10^9 and p = 0.5 that is
    // about 0.0031, so ceil(2.51) = 3 decimals, bounded to 2 through 9.
    int decimals = halfWidth > 0 ? std::clamp(int(std::ceil(-std::log10(halfWidth))), 2, 9) : 2;
    const auto readsAs = [&](double end) {
        // A share that differs from an end but prints the same at this precision calls for one
        // more decimal, up to MostPercentDecimals.
        return share != end && percentText(share, decimals) == percentText(end, decimals);
    };
    while (decimals < MostPercentDecimals && (readsAs(funnel.low) || readsAs(funnel.high)))
        ++decimals;
    return decimals;
}

QString percentWords(const Wording &words, double share, int decimals)
{
    return words.text(QStringLiteral("SommairePourcent")).arg(words.locale().toString(100 * share, 'f', decimals));
}

int partDecimals(quint64 part, quint64 all)
{
    // all = 0 counts as a share of 0.
    const double share = all == 0 ? 0 : double(part) / double(all);
    int decimals = 1;
    // For example, 1 of 10000 would read "0.0" and 9999 of 10000 "100.0", so both get two
    // decimals: "0.01" and "99.99".
    while (decimals < MostPercentDecimals
           && ((part > 0 && percentText(share, decimals).toDouble() == 0)
               || (part < all && percentText(share, decimals).toDouble() == 100)))
        ++decimals;
    return decimals;
}

FunnelVisits funnelVisits(const QList<LabCheckpoint> &checkpoints, int percentFace)
{
    FunnelVisits visits;
    for (const LabCheckpoint &row : checkpoints) {
        if (row.n == 0)
            continue;
        ++visits.checkpoints;
        // The exact face range is used, so a share lying exactly at an end counts as inside.
        if (!funnelFaces(row.n, percentFace).contains(row.faces))
            ++visits.outside;
    }
    return visits;
}

QString labSummary(const LabCheckpoint &now, int percentFace, const Wording &words, const FunnelVisits &visits)
{
    const QLocale &locale = words.locale();
    // The count of tosses always appears; the other parts need n > 0, since they divide by n.
    QStringList parts = {words.text(QStringLiteral("PhraseN")).arg(wholeNumberText(locale, now.n))};
    if (now.n > 0) {
        const double p = faceProbability(percentFace);
        const ShareFunnel funnel = shareFunnel(p, now.n);
        const double share = double(now.faces) / double(now.n);
        // The share and both ends share one precision, so they compare at the same number of
        // decimals.
        const int decimals = percentDecimals(funnel, share);
        const auto percent = [&](double value, int places) { return percentWords(words, value, places); };
        parts << words.text(QStringLiteral("PhraseFaces")).arg(wholeNumberText(locale, now.faces), percent(share, decimals))
              << words.text(QStringLiteral("PhraseEntonnoir"))
                     .arg(percent(funnel.low, decimals), percent(funnel.high, decimals));
        if (visits.checkpoints > 0)
            parts << words.form(QStringLiteral("PhraseHorsEntonnoir"), visits.checkpoints)
                         .arg(wholeNumberText(locale, visits.outside), wholeNumberText(locale, visits.checkpoints),
                              percent(double(visits.outside) / double(visits.checkpoints),
                                      partDecimals(visits.outside, visits.checkpoints)));
        // The fair coin and other values of p use different sentence keys.
        parts << words.text(percentFace == FairPercentFace ? QStringLiteral("PhraseEcartDemi")
                                                           : QStringLiteral("PhraseEcartP"))
                     .arg(faceMinusNpText(faceMinusNp(now.faces, now.n, percentFace), locale))
              << words.text(QStringLiteral("PhraseSerie")).arg(locale.toString(now.currentRun))
              << words.text(QStringLiteral("PhraseLongue"))
                     .arg(locale.toString(now.longestRun), locale.toString(expectedLongestRun(p, now.n), 'f', 1));
    }
    return parts.join(QStringLiteral(" · "));
}

QString labSummary(const LabRun &run, const Wording &words)
{
    // Visits are counted over every checkpoint of the run, not only those the charts keep.
    return labSummary(run.now(), run.percentFace(), words, funnelVisits(run.checkpoints(), run.percentFace()));
}
