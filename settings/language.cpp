#include "settings/language.h"

#include "platform/appfolder.h"
#include "core/failure.h"
#include "settings/profile.h"

#include <QDir>

QString LangFile;

QString LangText(const QString &section, const QString &key)
{
    if (LangFile.isEmpty())
        return {};
    return expandLineBreaks(ReadProfileText(LangFile, section, key));
}

QString LangTextOrEnglish(const QString &section, const QString &key)
{
    const QString text = LangText(section, key);
    if (!text.isEmpty())
        return text;
    return expandLineBreaks(ReadProfileText(languageFilePath(QStringLiteral("English")), section, key));
}

QLocale languageLocale()
{
    const QString name = LangText(MainSection, QStringLiteral("Locale")).trimmed();
    return name.isEmpty() ? QLocale::system() : QLocale(name);
}

QString expandLineBreaks(QString text)
{
    return text.replace(QStringLiteral("%CRLF%"), QStringLiteral("\r\n"), Qt::CaseSensitive);
}

QString languageFilePath(const QString &language)
{
    return applicationFolder() + QStringLiteral("/Langues/") + language + QStringLiteral(".lng");
}

void listLanguages(const QStringList &fileNames, QStringList &lines)
{
    for (const QString &name : fileNames) {
        if (!name.endsWith(QLatin1String("lng"), Qt::CaseSensitive))
            continue;
        // Older versions cut four characters for ".lng" without checking the dot.
        if (name.size() < 4)
            raiseFailure(FailureNumber::InvalidCall);
        lines.append(name.chopped(4));
    }
}

QStringList languageFolderFiles()
{
    const QDir folder(applicationFolder() + QStringLiteral("/Langues"));
    if (!folder.exists())
        raiseFailure(FailureNumber::PathNotFound);
    return folder.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}
