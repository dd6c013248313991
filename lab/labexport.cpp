#include "lab/labexport.h"

#include "engine/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QStandardPaths>

QImage withCaption(const QImage &picture, const QString &caption, const QFont &font)
{
    const qreal ratio = picture.devicePixelRatio();
    const QSizeF size = QSizeF(picture.size()) / ratio;
    const QFontMetricsF metrics(font);
    const qreal margin = metrics.height() / 2;
    const qreal lineHeight = metrics.height() + 2 * margin;
    QImage captioned((QSizeF(size.width(), size.height() + lineHeight) * ratio).toSize(), picture.format());
    captioned.setDevicePixelRatio(ratio);
    captioned.fill(Qt::white);
    QPainter painter(&captioned);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QPointF(0, 0), picture);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QRectF(margin, size.height(), size.width() - 2 * margin, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(caption, Qt::ElideMiddle, size.width() - 2 * margin));
    return captioned;
}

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

QString CsvFormFilters::filters() const
{
    return spreadsheet + QStringLiteral(";;") + plain;
}

QString CsvFormFilters::filterOf(CsvForm form) const
{
    return form == CsvForm::Spreadsheet ? spreadsheet : plain;
}

CsvForm CsvFormFilters::formOf(const QString &chosen, CsvForm otherwise) const
{
    if (chosen == spreadsheet)
        return CsvForm::Spreadsheet;
    return chosen == plain ? CsvForm::Plain : otherwise;
}

QString suggestedExportPath(const LabView &view, const QString &suffix)
{
    const LabRun &run = view.run;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString name = run.isSimulated()
        ? QStringLiteral("virolo-seed-%1-p-%2").arg(run.seed()).arg(faceProbability(run.percentFace()))
        : QStringLiteral("virolo-my-tosses");
    if (view.samples)
        name += QStringLiteral("-%1-samples-of-%2").arg(view.samples->count()).arg(view.samples->sampleSize());
    return folder + QLatin1Char('/') + name + suffix;
}
