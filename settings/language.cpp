#include "settings/language.h"

#include "platform/appfolder.h"
#include "settings/profile.h"

QString LangFile;

QString LangText(const QString &section, const QString &key)
{
    if (LangFile.isEmpty())
        return {};
    return expandLineBreaks(ReadProfileText(LangFile, section, key));
}

QString expandLineBreaks(QString text)
{
    return text.replace(QStringLiteral("%CRLF%"), QStringLiteral("\r\n"), Qt::CaseSensitive);
}

QString languageFilePath(const QString &language)
{
    return applicationFolder() + QStringLiteral("/Langues/") + language + QStringLiteral(".lng");
}
