#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The pupils' page, in French or English whatever the teacher's language:
// its texts come from the game's language files when the class opens.
using PageWords = std::function<QString(const QString &languageFile, const QString &section, const QString &key)>;

struct PupilPages
{
    QByteArray french;
    QByteArray english;
    QByteArray style;
    QByteArray script;
    QString fallbackLanguage = QStringLiteral("en"); // "fr" or "en"

    const QByteArray &page(const QString &language) const { return language == u"fr" ? french : english; }
};

// The page's HTML in language ("fr" or "en"): every text escaped as text, the
// words its script needs as JSON that cannot end its own element.
QByteArray pupilPage(const QString &language, const PageWords &words);

PupilPages pupilPages(const PageWords &words, const QString &fallbackLanguage);
