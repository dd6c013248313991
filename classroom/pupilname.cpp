/*
 * Turns what a pupil typed into a name the class can show, and numbers duplicate names.
 */
#include "classroom/pupilname.h"

#include <QList>

namespace {

bool isHidden(char32_t c)
{
    // Control and unassigned code points, and line or paragraph separators, are refused by their
    // category.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    // Embeddings, overrides and isolates, which reorder the text around them.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F;
}

} // namespace

std::optional<QString> pupilNameFrom(const QString &typed)
{
    const QString name = typed.trimmed().normalized(QString::NormalizationForm_C);
    const QList<uint> characters = name.toUcs4();
    // The limit counts code points after composing, so an e typed with a separate accent counts
    // once.
    if (characters.isEmpty() || characters.size() > MaxPupilNameLength)
        return std::nullopt;
    // A broken surrogate comes back from the round trip as U+FFFD.
    if (QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size()) != name)
        return std::nullopt;
    for (const uint c : characters) {
        if (isHidden(char32_t(c)))
            return std::nullopt;
    }
    return name;
}

QString uniquePupilName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    if (!taken(name))
        return name;
    // Tries "name 2", "name 3" in turn until taken says no; with Ana and Ana 2 taken, Ana gives
    // Ana 3.
    for (int number = 2;; ++number) {
        const QString numbered = name + u' ' + QString::number(number);
        if (!taken(numbered))
            return numbered;
    }
}
