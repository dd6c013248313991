#pragma once

#include "interfaces/labmodule.h"

#include <QString>

class QWidget;

// The law-of-large-numbers window, from the module the game loads on first use.

// The module beside the running executable (not applicationFolder(), which
// tests point elsewhere).
QString labModulePath();

// The module's entry, or nullptr with the reason in problem.
LabEntry loadLabModule(const QString &path, QString &problem);

// A test links the window itself and passes its entry here; nullptr goes back
// to the module.
void useLinkedLab(LabEntry entry);

// What the window needs from the game: its texts, its files and the game's
// message boxes and save dialog.
LabHost gameLabHost();

// The lab's state file, beside the settings file.
QString labStatePath();

// A new lab window, not shown yet; nullptr when there is no usable module,
// after telling the player so.
QWidget *openLabWindow();
