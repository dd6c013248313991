#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>

#include <functional>

// The pupils' page, in the pupil's language whatever the teacher's: its texts
// come from the game's language files when the class opens.
using PageWords = std::function<QString(const QString &languageFile, const QString &section, const QString &key)>;

// The languages of the page, by their codes ("fr", "en"...), and the
// language file of each.
const QList<QPair<QString, QString>> &pageLanguages();
QStringList pageLanguageCodes();

struct PupilPages
{
    QHash<QString, QByteArray> pages; // by language code
    QByteArray style;
    QByteArray script;
    QString fallbackLanguage = QStringLiteral("en");

    QByteArray page(const QString &language) const { return pages.value(language, pages.value(fallbackLanguage)); }
};

// The page's HTML in language (a code of pageLanguages()): every text escaped
// as text, the words its script needs as JSON that cannot end its own element.
QByteArray pupilPage(const QString &language, const PageWords &words);

// The page in every language, and which one a pupil gets when neither the
// address nor the browser names one of them.
PupilPages pupilPages(const PageWords &words, const QString &fallbackLanguage);
