#include "core/statfigures.h"

#include <cmath>

std::optional<StatFigures> ComputeFigures(const GameConfig &config)
{
    if (config.TirageTotal == 0)
        return std::nullopt;

    StatFigures figures;
    figures.tosses = config.TirageTotal;
    figures.pile = config.TirageTotal - config.TirageDeFace;
    figures.face = config.TirageDeFace;
    figures.correct = config.TirageDeBon;
    figures.percentFace = round2(double(config.TirageDeFace) * 100 / config.TirageTotal);
    // From the rounded share, so that the two shares add up to exactly 100.
    figures.percentPile = round2(100 - figures.percentFace);
    figures.percentCorrect = round2(double(config.TirageDeBon) * 100 / config.TirageTotal);
    return figures;
}

double round2(double value)
{
    // nearbyint follows the rounding mode, which is round-half-to-even by default.
    const double rounded = std::nearbyint(value * 100) / 100;
    return rounded == 0 ? 0.0 : rounded; // never show "-0"
}

QString figureText(double value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', QLocale::FloatingPointShortest);
}
