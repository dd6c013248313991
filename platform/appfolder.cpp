#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &overriddenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString applicationFolder()
{
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    // applicationDirPath() resolves /proc/self/exe, so a symlink in bin/ still
    // leads to the folder that holds the installed files.
    return QCoreApplication::applicationDirPath();
}

void setApplicationFolder(const QString &folder)
{
    overriddenFolder() = QDir::cleanPath(folder);
    if (folder.isEmpty())
        overriddenFolder().clear();
}
