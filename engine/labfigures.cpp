#include "engine/labfigures.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Z95 = 1.96;
constexpr double EulerGamma = 0.57721566490153286061;

QPointF point(quint64 n, double y)
{
    return QPointF(double(n), y);
}

} // namespace

ShareFunnel shareFunnel(double p, quint64 n)
{
    if (n == 0)
        return {};
    const double half = Z95 * std::sqrt(p * (1 - p) / double(n));
    return {std::max(0.0, p - half), std::min(1.0, p + half)};
}

double differenceBand(double p, quint64 n)
{
    return Z95 * std::sqrt(double(n) * p * (1 - p));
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
    const quint64 npWhole = (n / 100) * k + tail / 100;
    const int npHundredths = int(tail % 100);

    if (faces > npWhole) {
        if (npHundredths == 0)
            return {false, faces - npWhole, 0};
        return {false, faces - npWhole - 1, 100 - npHundredths};
    }
    if (faces == npWhole && npHundredths == 0)
        return {};
    return {true, npWhole - faces, npHundredths};
}

// For p = 1/2 the longest run of either side after n tosses is, on average,
// log2 n + γ/ln 2 − 1/2 ≈ log2 n + 1/3 (Guibas and Odlyzko's head-run result
// shifted by the one extra toss that "either side" gives).
// Otherwise runs of the likelier side, of probability q = max(p, 1 − p),
// dominate, and Schilling's approximation for the longest run of a side of
// probability q is used (M. F. Schilling, "The Longest Run of Heads", College
// Math. J. 21 (1990) 196–207):
//     E(R_n) ≈ log_{1/q}(n(1 − q)) + γ / ln(1/q) − 1/2.
// Both are asymptotic; for a few tosses they can fall below 1 (far below when
// q is near 1), so the value is kept between 1 and n, where the longest run of
// n ≥ 1 tosses always lies.
double expectedLongestRun(double p, quint64 n)
{
    if (n == 0)
        return 0;
    double expected;
    if (p == 0.5) {
        expected = std::log2(double(n)) + 1.0 / 3.0;
    } else {
        const double q = std::max(p, 1 - p);
        const double lnInverse = std::log(1 / q);
        expected = std::log(double(n) * (1 - q)) / lnInverse + EulerGamma / lnInverse - 0.5;
    }
    return std::clamp(expected, 1.0, double(n));
}

QList<LabCheckpoint> spacedOut(const QList<LabCheckpoint> &rows, double pointsPerDecade)
{
    const double ratio = std::pow(10.0, 1 / pointsPerDecade);
    QList<LabCheckpoint> kept;
    double next = 0;
    for (const LabCheckpoint &row : rows) {
        if (row.n == 0 || double(row.n) < next)
            continue;
        kept.append(row);
        next = double(row.n) * ratio;
    }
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

    for (const LabCheckpoint &row : shown) {
        const ShareFunnel funnel = shareFunnel(p, row.n);
        const double band = differenceBand(p, row.n);
        points.share.append(point(row.n, double(row.faces) / double(row.n)));
        points.funnelLow.append(point(row.n, funnel.low));
        points.funnelHigh.append(point(row.n, funnel.high));
        points.difference.append(point(row.n, faceMinusNp(row.faces, row.n, percentFace).value()));
        points.bandLow.append(point(row.n, -band));
        points.bandHigh.append(point(row.n, band));
        points.currentRun.append(point(row.n, double(row.currentRun)));
        points.longestRun.append(point(row.n, double(row.longestRun)));
        points.expectedLongestRun.append(point(row.n, expectedLongestRun(p, row.n)));
    }
    points.probabilityLine = {point(shown.constFirst().n, p), point(shown.constLast().n, p)};
    return points;
}

QString faceMinusNpText(const FaceMinusNp &difference, const QLocale &locale, bool plusSign)
{
    QString text = locale.toString(difference.whole);
    if (difference.hundredths != 0) {
        const int tenths = difference.hundredths / 10;
        const int last = difference.hundredths % 10;
        text += locale.decimalPoint() + locale.toString(tenths);
        if (last != 0)
            text += locale.toString(last);
    }
    if (difference.negative)
        return locale.negativeSign() + text;
    if (plusSign && difference != FaceMinusNp())
        return locale.positiveSign() + text;
    return text;
}

// Two decimals, or as many more as keep the funnel's two ends apart: after a
// billion tosses they differ only in the third.
int percentDecimals(const ShareFunnel &funnel)
{
    const double halfWidth = 100 * (funnel.high - funnel.low) / 2;
    if (!(halfWidth > 0))
        return 2;
    return std::clamp(int(std::ceil(-std::log10(halfWidth))), 2, 9);
}

QString labSummary(const LabCheckpoint &now, int percentFace, const Wording &words)
{
    const QLocale &locale = words.locale();
    QStringList parts = {words.text(QStringLiteral("PhraseN")).arg(locale.toString(now.n))};
    if (now.n > 0) {
        const double p = faceProbability(percentFace);
        const ShareFunnel funnel = shareFunnel(p, now.n);
        const int decimals = percentDecimals(funnel);
        const auto percent = [&](double share) {
            return words.text(QStringLiteral("SommairePourcent")).arg(locale.toString(100 * share, 'f', decimals));
        };
        parts << words.text(QStringLiteral("PhraseFaces"))
                     .arg(locale.toString(now.faces), percent(double(now.faces) / double(now.n)))
              << words.text(QStringLiteral("SommaireEntonnoir")).arg(percent(funnel.low), percent(funnel.high))
              << words.text(percentFace == FairPercentFace ? QStringLiteral("PhraseEcartDemi")
                                                           : QStringLiteral("PhraseEcartP"))
                     .arg(faceMinusNpText(faceMinusNp(now.faces, now.n, percentFace), locale))
              << words.text(QStringLiteral("PhraseSerie")).arg(locale.toString(now.currentRun))
              << words.text(QStringLiteral("PhraseLongue"))
                     .arg(locale.toString(now.longestRun), locale.toString(expectedLongestRun(p, now.n), 'f', 1));
    }
    return parts.join(QStringLiteral(" · "));
}
