#include "engine/labwords.h"

#include <QHash>

QString labEnglishText(const QString &key)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("PhraseN"), QStringLiteral("n = %1")},
        {QStringLiteral("PhraseFaces"), QStringLiteral("heads %1 (%2)")},
        {QStringLiteral("SommairePourcent"), QStringLiteral("%1%")},
        {QStringLiteral("SommaireEntonnoir"), QStringLiteral("95%: %1–%2")},
        {QStringLiteral("PhraseEcartDemi"), QStringLiteral("heads − n/2 = %1")},
        {QStringLiteral("PhraseEcartP"), QStringLiteral("heads − n·p = %1")},
        {QStringLiteral("PhraseSerie"), QStringLiteral("current streak %1")},
        {QStringLiteral("PhraseLongue"), QStringLiteral("longest streak %1 (expected ≈ %2)")},
    };
    return texts.value(key);
}

Wording plainEnglishLabWording()
{
    return Wording(&labEnglishText, QLocale::c());
}
