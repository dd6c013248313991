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
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return Wording(lookup, plain);
}

QString spokenSide(CoinSide side, const Wording &ear)
{
    return sentence(ear, side == CoinSide::Face ? "OralFace" : "OralPile");
}

QString spokenLabSummary(const LabCheckpoint &now, int percentFace, const QList<CoinSide> &recent,
                         const Wording &ear)
{
    if (now.n == 0)
        return sentence(ear, "OralAucun");
    const QLocale &locale = ear.locale();
    const double p = faceProbability(percentFace);
    const ShareFunnel funnel = shareFunnel(p, now.n);
    const int decimals = percentDecimals(funnel);
    const auto percent = [&](double share) { return locale.toString(100 * share, 'f', decimals); };

    QStringList parts = {ear.counted(QStringLiteral("OralLancers"), now.n)};
    if (now.n < SmallSample && !recent.isEmpty()) {
        QStringList sides;
        for (CoinSide side : recent)
            sides.append(spokenSide(side, ear));
        parts << sentence(ear, "OralDerniers").arg(sides.join(QStringLiteral(", ")));
    }
    parts << ear.counted(QStringLiteral("OralFaces"), now.faces).arg(percent(double(now.faces) / double(now.n)))
          << sentence(ear, "OralEntonnoir").arg(percent(funnel.low), percent(funnel.high))
          << sentence(ear, percentFace == FairPercentFace ? "OralEcartDemi" : "OralEcartP")
                 .arg(spokenDifference(faceMinusNp(now.faces, now.n, percentFace), ear))
          << sentence(ear, "OralSerie").arg(locale.toString(now.currentRun), spokenSide(now.currentSide, ear))
          << sentence(ear, "OralLongue")
                 .arg(locale.toString(now.longestRun), locale.toString(expectedLongestRun(p, now.n), 'f', 1));
    return parts.join(QLatin1Char(' '));
}

QString spokenRightGuesses(const HitCount &hits, const Wording &ear)
{
    return sentence(ear, "OralJustes")
        .arg(ear.locale().toString(hits.right), ear.locale().toString(hits.guesses),
             ear.locale().toString(100 * hits.rate(), 'f', 1));
}
