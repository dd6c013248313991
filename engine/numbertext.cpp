/*
 * Reads numbers from text strictly, digit by digit, and writes whole numbers in a locale's
 * grouping. An over-long leading digit block is split into threes with the locale's own separator.
 */
#include "engine/numbertext.h"

#include <limits>

namespace {

constexpr int MinPercent = 1;
constexpr int MaxPercent = 99;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<quint64> wholeNumberFromText(QStringView text)
{
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        const quint64 digit = quint64(c.unicode() - u'0');
        // The check comes before multiplying: value·10 + digit fits only when value ≤ (max −
        // digit)/10. So "18446744073709551616" is refused at its last digit.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<int> percentFromText(QStringView text)
{
    qsizetype i = 0;
    // Any number of leading zeros is skipped, so "0.37", ".37" and "00.37" all read as 37.
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i == text.size() || text[i] != u'.')
        return std::nullopt; // "0", "1", "" and the like: no hundredths
    QStringView fraction = text.sliced(i + 1);
    if (fraction.isEmpty())
        return std::nullopt;
    for (qsizetype k = 0; k < fraction.size(); ++k) {
        // Digits past the hundredths must be zeros: "0.370" passes, "0.375" is refused.
        if (!isDigit(fraction[k]) || (k >= 2 && fraction[k] != u'0'))
            return std::nullopt;
    }
    const int tens = fraction[0].unicode() - u'0';
    // A single digit is tenths: ".5" gives 50.
    const int units = fraction.size() > 1 ? fraction[1].unicode() - u'0' : 0;
    const int percent = tens * 10 + units;
    if (percent < MinPercent || percent > MaxPercent)
        return std::nullopt;
    return percent;
}

QString wholeNumberText(const QLocale &locale, quint64 value)
{
    const QString text = locale.toString(value);
    const QString separator = locale.groupSeparator();
    const qsizetype firstGroup = separator.isEmpty() ? -1 : text.indexOf(separator);
    constexpr qsizetype GroupSize = 3;
    if (firstGroup <= GroupSize)
        return text;
    QString leading = text.left(firstGroup);
    for (qsizetype at = leading.size() - GroupSize; at > 0; at -= GroupSize)
        leading.insert(at, separator);
    return leading + text.mid(firstGroup);
}
