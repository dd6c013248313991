// What pupils' browsers, or anything else on a school's network, may send to
// the classroom, and what a hand-edited class file may hold: the HTTP head
// reader and what it decides, the WebSocket frames, and the class file's
// reader and export. Byte 0 steers: 0 the head, 1 a frame, 2 a class file.
#include "classroom/classexport.h"
#include "classroom/classfile.h"
#include "classroom/classprotocol.h"
#include "classroom/requesthead.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: {
        RequestHead head;
        if (readRequestHead(input, head) == HeadReading::Complete) {
            pageFileOf(head.target);
            queryValue(head.target, QStringLiteral("lang"));
            asksForWebSocket(head);
            originMatchesHost(head);
            pageLanguage(QString(), head.field("accept-language"), {QStringLiteral("fr"), QStringLiteral("en")},
                         QStringLiteral("en"));
        }
        break;
    }
    case 1:
        parsePupilFrame(input);
        break;
    default: {
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("class.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(input);
        file.close();
        classExportText(readClassFile(path), csvStyle(CsvForm::Spreadsheet, QLocale(QLocale::French)));
        break;
    }
    }
    return 0;
}
