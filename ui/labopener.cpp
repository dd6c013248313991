#include "ui/labopener.h"

#include "settings/language.h"
#include "settings/settingsfile.h"
#include "ui/moduleopener.h"

namespace {

Module<LabEntry> &lab()
{
    static Module<LabEntry> module(QStringLiteral(VIROLO_LAB_MODULE), LabEntryName);
    return module;
}

QString labText(const QString &key)
{
    return LangTextOrEnglish(QString::fromLatin1(LabSection), key);
}

} // namespace

QString labModulePath()
{
    return lab().path();
}

LabEntry loadLabModule(const QString &path, QString &problem)
{
    return reinterpret_cast<LabEntry>(loadModuleEntry(path, LabEntryName, problem));
}

void useLinkedLab(LabEntry entry)
{
    lab().useLinked(entry);
}

QString labStatePath()
{
    return besideSettings(QLatin1String(LabStateFileName));
}

LabHost gameLabHost()
{
    LabHost host;
    host.text = labText;
    host.locale = languageLocale;
    host.statePath = labStatePath();
    host.historyPath = tossHistoryPath();
    host.inform = gameInform();
    host.askSavePath = askGameSavePath;
    return host;
}

QWidget *openLabWindow()
{
    return openModuleWindow(lab(), QString::fromLatin1(LabSection), gameLabHost);
}
