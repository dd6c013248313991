#include "ui/moduleopener.h"

#include "services/dialogs.h"
#include "settings/language.h"
#include "settings/settingsfile.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

QString gameFilesFolder()
{
    return QFileInfo(settingsFilePath()).absolutePath();
}

QString besideSettings(const QString &fileName)
{
    return gameFilesFolder() + QLatin1Char('/') + fileName;
}

std::function<void(const QString &, const QString &)> gameInform()
{
    return [](const QString &title, const QString &text) { Dialogs::inform(Dialogs::Icon::Exclamation, title, text); };
}

QString askGameSavePath(const QString &title, const QString &suggestedPath, const QString &filters,
                        QString *chosenFilter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggestedPath, filters, chosenFilter);
}

void tellModuleMissing(const ModuleFile &module, const QString &section)
{
    qWarning("Virolo: the module %s cannot be used: %s", qUtf8Printable(module.path()),
             qUtf8Printable(module.problem()));
    Dialogs::inform(Dialogs::Icon::Exclamation, LangTextOrEnglish(section, QStringLiteral("Titre")),
                    LangTextOrEnglish(section, QStringLiteral("ModuleAbsent")) + QStringLiteral("\r\n")
                        + module.path());
}
