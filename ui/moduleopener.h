#pragma once

#include "platform/module.h"

#include <QString>

#include <functional>

class QWidget;

// What every window module's opener shares: the game's message box and save
// dialog for the module's host, the folder of the game's own files, and
// telling the player when a module cannot be used.

// The folder of the game's own files: the settings file's.
QString gameFilesFolder();

// A file of the game's own beside the settings file.
QString besideSettings(const QString &fileName);

// A message with an OK button, through the game's message boxes.
std::function<void(const QString &title, const QString &text)> gameInform();

// Asks where to save a file, in front of the active window; "" when
// cancelled. filters are parted by ";;"; chosenFilter, when given, names the
// one offered first and comes back as the one chosen.
QString askGameSavePath(const QString &title, const QString &suggestedPath, const QString &filters,
                        QString *chosenFilter = nullptr);

// Without its module the game plays on: the player is told what is missing,
// from the texts "Titre" and "ModuleAbsent" of the module's section, and the
// reason goes to the terminal for whoever installed it.
void tellModuleMissing(const ModuleFile &module, const QString &section);

// A new window from the module's entry, given the host that makeHost makes;
// nullptr, after telling the player, when there is no usable module.
template <typename Entry, typename MakeHost>
QWidget *openModuleWindow(Module<Entry> &module, const QString &section, MakeHost makeHost)
{
    const Entry entry = module.entry();
    if (!entry) {
        tellModuleMissing(module, section);
        return nullptr;
    }
    return entry(makeHost());
}
