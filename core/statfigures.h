#pragma once

#include "core/gameconfig.h"

#include <QLocale>
#include <QString>

#include <optional>

// One value per cell of the statistics table.
struct StatFigures
{
    int tosses = 0;
    int pile = 0;
    int face = 0;
    int correct = 0;
    double percentFace = 0;
    double percentPile = 0;
    double percentCorrect = 0;
};

// Nothing before the first toss: the window then keeps what it shows.
std::optional<StatFigures> ComputeFigures(const GameConfig &config);

// Two decimal places, halves to the even neighbour, on the double value.
double round2(double value);

// The shortest decimal text of a figure, with the locale's decimal separator.
QString figureText(double value, const QLocale &locale = QLocale());
