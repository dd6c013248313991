#pragma once

#include "core/commandline.h"
#include "interfaces/classroommodule.h"

#include <QString>

class QWidget;

// The classroom's window, from the module the game loads on first use.

// The module beside the running executable.
QString classroomModulePath();

// The module's entry, or nullptr with the reason in problem.
ClassroomEntry loadClassroomModule(const QString &path, QString &problem);

// A test links the window itself and passes its entry here; nullptr goes
// back to the module.
void useLinkedClassroom(ClassroomEntry entry);

// What the window needs from the game: its texts in the active language and
// in the pupils' languages, the game's folder, how it was asked for, and the
// game's message boxes and save dialog.
ClassroomHost gameClassroomHost(const ClassroomLaunch &launch);

// A new classroom window, not shown yet, listening already; nullptr when
// there is no usable module, after telling the teacher so.
QWidget *openClassroomWindow(const ClassroomLaunch &launch);
