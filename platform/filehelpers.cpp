#include "platform/filehelpers.h"

#include "core/failure.h"
#include "engine/regularfile.h"
#include "platform/filelock.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString SpecialFolderPath(int folderId)
{
    return guardValue(FailureId::SpecialFolderLookup, QString(), [&] {
        if (folderId != AppDataFolderId)
            return QString();
        QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (path.isEmpty())
            return QString();
        if (!path.endsWith(u'/'))
            path += u'/';
        return path;
    });
}

bool FileIsPresent(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool FileIsLocked(const QString &path)
{
    return guardValue(FailureId::LockTest, false, [&] { return isFileLocked(path); });
}

QString ReadWholeFile(const QString &path)
{
    QByteArray bytes;
    guard(FailureId::WholeFileRead, [&] {
        QFile file(path);
        if (!openRegularFile(file, QIODevice::ReadOnly))
            raiseFailure(file.exists() ? FailureNumber::PathFileAccess
                                       : FailureNumber::FileNotFound);
        char block[1024];
        qint64 count;
        while ((count = file.read(block, sizeof block)) > 0)
            bytes.append(block, count);
        if (count < 0)
            raiseFailure(FailureNumber::DeviceIO);
    });
    return decodeText(bytes);
}
