#pragma once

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
