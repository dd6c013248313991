#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// Numbers from text that a person typed or a file holds, read strictly: what
// QString::toULongLong alone would take ("+5", " 5", "0x5") is refused.

// One to twenty digits that fit in 64 bits, nothing else.
std::optional<quint64> wholeNumberFromText(QStringView text);

// A probability in hundredths, from "0.37" or ".37" (37); nullopt unless the
// text is one of 0.01, 0.02, ... 0.99 (trailing zeros allowed).
std::optional<int> percentFromText(QStringView text);

// A whole number as the locale writes it, grouped in every language: Qt 6.4
// leaves the leading digits of a locale whose smallest group is two digits
// long (Spanish) in one block, "1000.000.000" for a billion. Its other groups
// show how the locale parts them, so the leading block is parted the same way.
QString wholeNumberText(const QLocale &locale, quint64 value);
