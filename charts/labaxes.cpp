#include "charts/labaxes.h"

#include "engine/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Room before n = 1, as a share of the axis.
constexpr double LeadingRoom = 0.02;

quint64 powerOfTen(int k)
{
    quint64 power = 1;
    for (int i = 0; i < k && power <= std::numeric_limits<quint64>::max() / 10; ++i)
        power *= 10;
    return power;
}

} // namespace

double roundStepAbove(double value)
{
    if (!(value > 1))
        return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        // A little slack for the decade computed a hair below a power of ten.
        if (step * decade >= value * (1 - 1e-12))
            return step * decade;
    }
    return 10 * decade;
}

int decadesFor(quint64 n)
{
    int decades = 1;
    for (quint64 power = 10; power < n && decades < 20; ++decades) {
        if (power > std::numeric_limits<quint64>::max() / 10) {
            ++decades;
            break;
        }
        power *= 10;
    }
    return decades;
}

QString decadeLabel(int k, const QLocale &locale)
{
    if (k <= 4)
        return locale.toString(qulonglong(std::pow(10.0, k)));
    static const QString superscripts = QStringLiteral("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079");
    QString exponent;
    for (const QChar digit : QString::number(k))
        exponent += superscripts.at(digit.digitValue());
    return QStringLiteral("10") + exponent;
}

int largestZoom(quint64 n)
{
    return decadesFor(n) - 1;
}

NAxisView nAxisView(quint64 n, bool linear, int zoom)
{
    zoom = std::clamp(zoom, 0, largestZoom(n));
    const int decades = decadesFor(n) - zoom;
    NAxisView view;
    view.linear = linear;
    if (linear) {
        // The whole run when not zoomed; then a tenth of it at each step, but
        // never less than the first ten tosses.
        const quint64 reach = std::max<quint64>(n, 10);
        view.shownN = zoom == 0 ? reach : std::max<quint64>(powerOfTen(decades), 10);
        view.max = double(view.shownN);
    } else {
        view.shownN = powerOfTen(decades);
        view.max = decades;
    }
    view.min = linear ? 1 - LeadingRoom * (view.max - 1) : -LeadingRoom * view.max;
    return view;
}

QList<NAxisLabel> nAxisLabels(const NAxisView &view, int maxLabels, const QLocale &locale)
{
    maxLabels = std::max(maxLabels, 2);
    QList<NAxisLabel> labels;
    if (!view.linear) {
        // The first toss and the end of the axis are always named; between
        // them every stride-th decade, none crowding the end.
        const int decades = int(std::lround(view.max));
        const int stride = (decades + maxLabels - 1) / maxLabels;
        for (int k = 0; k + stride <= decades || k == 0; k += stride)
            labels.append({double(k), decadeLabel(k, locale)});
        if (labels.constLast().x != decades)
            labels.append({double(decades), decadeLabel(decades, locale)});
        return labels;
    }
    const double step = roundStepAbove(view.max / maxLabels);
    labels.append({1, locale.toString(1)});
    for (double x = step > 1 ? step : 2 * step; x <= view.max * (1 + 1e-9); x += step)
        labels.append({x, wholeNumberText(locale, qulonglong(x))});
    return labels;
}
