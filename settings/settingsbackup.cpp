#include "settings/settingsbackup.h"

#include "core/failure.h"
#include "engine/regularfile.h"
#include "engine/wholefile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Far more than anyone keeps; past it the folder is not in a state to add to.
constexpr int MaxBackups = 10000;
constexpr qint64 BlockBytes = 64 * 1024;

bool isTaken(const QString &name)
{
    const QFileInfo entry(name);
    return entry.exists() || entry.isSymLink();
}

// Whether the copy at name already holds the bytes of from: a file that is
// still the one an earlier copy was made of needs no second copy.
bool holdsSameBytes(QFile &from, const QString &name)
{
    QFile copy(name);
    if (!openRegularFile(copy, QIODevice::ReadOnly) || copy.size() != from.size() || !from.seek(0))
        return false;
    QByteArray mine(BlockBytes, Qt::Uninitialized);
    QByteArray theirs(BlockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 count = from.read(mine.data(), BlockBytes);
        if (count < 0 || copy.read(theirs.data(), BlockBytes) != count)
            return false;
        if (count == 0)
            return true;
        if (QByteArrayView(mine.constData(), count) != QByteArrayView(theirs.constData(), count))
            return false;
    }
}

void copyBlocks(QFile &from, WholeFileWriter &to)
{
    // Block by block: the file may be far larger than any settings file.
    QByteArray block(BlockBytes, Qt::Uninitialized);
    if (!from.seek(0))
        raiseFailure(FailureNumber::DeviceIO);
    qint64 count;
    while ((count = from.read(block.data(), block.size())) > 0) {
        if (!to.write(QByteArrayView(block.constData(), count)))
            raiseFailure(FailureNumber::DeviceIO);
    }
    if (count != 0)
        raiseFailure(FailureNumber::DeviceIO);
}

} // namespace

QString settingsBackupName(const QString &path, int attempt)
{
    return attempt > 1 ? path + QStringLiteral(" (%1).bak").arg(attempt) : path + QStringLiteral(".bak");
}

QString keepSettingsBackup(const QString &path)
{
    QFile old(path);
    if (!openRegularFile(old, QIODevice::ReadOnly))
        raiseFailure(FailureNumber::PathFileAccess);
    int attempt = 1;
    for (; attempt <= MaxBackups && isTaken(settingsBackupName(path, attempt)); ++attempt) {
        if (holdsSameBytes(old, settingsBackupName(path, attempt)))
            return settingsBackupName(path, attempt);
    }
    // Written under the first name's temporaries, which the saves know to
    // clear when a kill left one, then linked under the free name.
    WholeFileWriter copy(settingsBackupName(path, 1), WholeFileWriter::Mode::NewFile);
    if (!copy.open())
        raiseFailure(FailureNumber::PathFileAccess);
    copyBlocks(old, copy);
    for (; attempt <= MaxBackups; ++attempt) {
        const QString name = settingsBackupName(path, attempt);
        if (copy.commitAsNew(name))
            return name;
        if (!copy.nameTaken())
            raiseFailure(FailureNumber::DeviceIO);
    }
    raiseFailure(FailureNumber::PathFileAccess);
}
