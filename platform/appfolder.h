#pragma once

#include <QString>

// The folder of the running executable, without a final "/". Installed files
// (languages, update configuration) are found relative to it.
QString applicationFolder();

// Lets tests point the program at a folder of their own; empty restores the real one.
void setApplicationFolder(const QString &folder);
