#include "ui/labopener.h"

#include "platform/module.h"
#include "services/dialogs.h"
#include "settings/language.h"
#include "settings/settingsfile.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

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

// Without its module the game plays on; the player is told what is missing,
// and the reason goes to the terminal for whoever installed it.
void tellLabMissing()
{
    qWarning("Virolo: the lab module cannot be used: %s", qUtf8Printable(lab().problem()));
    Dialogs::inform(Dialogs::Icon::Exclamation, labText(QStringLiteral("Titre")),
                    labText(QStringLiteral("ModuleAbsent")) + QStringLiteral("\r\n") + labModulePath());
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
    return QFileInfo(settingsFilePath()).absolutePath() + QLatin1Char('/') + QLatin1String(LabStateFileName);
}

LabHost gameLabHost()
{
    LabHost host;
    host.text = labText;
    host.locale = languageLocale;
    host.statePath = labStatePath();
    host.historyPath = tossHistoryPath();
    host.inform = [](const QString &title, const QString &text) {
        Dialogs::inform(Dialogs::Icon::Exclamation, title, text);
    };
    host.askSavePath = [](const QString &title, const QString &suggestedPath, const QString &filter) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggestedPath, filter);
    };
    return host;
}

QWidget *openLabWindow()
{
    const LabEntry entry = lab().entry();
    if (!entry) {
        tellLabMissing();
        return nullptr;
    }
    return entry(gameLabHost());
}
