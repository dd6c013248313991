#include "platform/textcodec.h"

#include <QStringDecoder>

QString decodeText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1252("windows-1252");
    if (windows1252.isValid())
        return windows1252.decode(bytes);
    // Without ICU, Latin-1 still reads every accented letter of those files.
    return QString::fromLatin1(bytes);
}
