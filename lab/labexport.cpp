#include "lab/labexport.h"

#include "engine/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>

bool exportLabPng(const QString &path, const QImage &picture, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("the picture could not be encoded");
        return false;
    }
    return writeWholeFile(path, bytes, error);
}

QString suggestedExportPath(const LabRun &run, const QString &suffix)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = run.isSimulated()
        ? QStringLiteral("virolo-seed-%1-p-%2").arg(run.seed()).arg(faceProbability(run.percentFace()))
        : QStringLiteral("virolo-my-tosses");
    return folder + QLatin1Char('/') + name + suffix;
}
