#include "services/update.h"

#include "core/failure.h"
#include "engine/regularfile.h"
#include "platform/appfolder.h"
#include "platform/filehelpers.h"
#include "platform/launcher.h"
#include "platform/textcodec.h"
#include "services/dialogs.h"
#include "services/download.h"
#include "services/downloadfolder.h"
#include "settings/language.h"
#include "settings/settingsfile.h"

#include "product.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cstdlib>
#include <utility>

namespace {

std::function<void()> &processEnd()
{
    static std::function<void()> end = [] { std::_Exit(0); };
    return end;
}

QString inAppFolder(const QString &name)
{
    return applicationFolder() + u'/' + name;
}

void openForReading(QFile &file)
{
    if (!openRegularFile(file, QIODevice::ReadOnly))
        raiseFailure(file.exists() ? FailureNumber::PathFileAccess : FailureNumber::FileNotFound);
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    openForReading(file);
    return textLines(decodeText(file.readAll()));
}

QString readLastLine(const QString &path)
{
    QFile file(path);
    openForReading(file);
    return decodeText(lastLineOf(file));
}

// The text after a label of a fixed length; a shorter line is a failure.
QString afterLabel(const QString &line, int labelLength)
{
    if (line.size() < labelLength)
        raiseFailure(FailureNumber::InvalidCall);
    return line.mid(labelLength);
}

bool checkForUpdate()
{
    const QString config = inAppFolder(QStringLiteral("Update.cfg"));
    if (FileIsLocked(config))
        return false;
    const QStringList lines = readLines(config);
    if (lines.size() < 2)
        raiseFailure(FailureNumber::InputPastEndOfFile);

    const qint16 local = versionNumber(ReadWholeFile(inAppFolder(afterLabel(lines[1], 5))), 4);
    const QString remoteAddress = afterLabel(lines[0], 4);
    const QString downloaded = downloadFolder() + QStringLiteral("/ver.tmp");
    if (!DownloadToFile(remoteAddress, downloaded, {.maxBytes = VersionFileLimit}))
        return false;
    // Gone whatever it holds, and whatever reading it raises.
    const auto removeDownloaded = qScopeGuard([&downloaded] { QFile::remove(downloaded); });
    if (FileIsLocked(downloaded))
        return false;
    const qint16 remote = remoteVersionNumber(readLastLine(downloaded));
    if (FileIsLocked(downloaded))
        return false;
    return local < remote;
}

} // namespace

qint16 versionNumber(const QString &text, int labelLength)
{
    QString digits = afterLabel(text, labelLength);
    digits.remove(u'.');
    // A final line break, as editors add, is no part of the number.
    return textToInt16(digits.trimmed());
}

QStringList textLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray lastLineOf(QIODevice &device)
{
    QByteArray line;
    QByteArray previous;
    bool sawBreak = false;
    bool afterCarriageReturn = false;
    char block[4096];
    qint64 count;
    while ((count = device.read(block, sizeof block)) > 0) {
        for (const char c : QByteArrayView(block, count)) {
            // CR LF is one break, as are a lone CR and a lone LF.
            if (std::exchange(afterCarriageReturn, c == '\r') && c == '\n')
                continue;
            if (c == '\r' || c == '\n') {
                previous = std::exchange(line, QByteArray());
                sawBreak = true;
            } else {
                line.append(c);
            }
        }
    }
    // A final line break makes no empty last line.
    return line.isEmpty() && sawBreak ? previous : line;
}

qint16 remoteVersionNumber(const QString &lastLine)
{
    return versionNumber(lastLine.section(u';', 0, 0), 4);
}

bool CheckForUpdate()
{
    return guardValue(FailureId::UpdateCheck, false, checkForUpdate);
}

void OfferUpdate()
{
    if (!CheckForUpdate())
        return;
    const QString question = LangText(MainSection, QStringLiteral("UpdateMess1"))
        + QStringLiteral("\r\n\r\n") + LangText(MainSection, QStringLiteral("UpdateMess2"));
    if (!Dialogs::ask(Dialogs::Icon::Information, LangText(MainSection, QStringLiteral("UpdateTitre")),
                      question))
        return;
    // A product page that cannot be opened is told, and the start-up goes on.
    if (guardValue(FailureId::StartUp, false, startUpdate))
        processEnd()();
}

bool startUpdate()
{
    const QString updater = inAppFolder(QStringLiteral("Update.exe"));
    if (FileIsPresent(updater)) {
        startProgram(updater);
        return true;
    }
    if (!openWithDesktop(QString::fromUtf8(Product::ProductPage)))
        raiseFailure(FailureNumber::FileNotFound);
    return false;
}

void setProcessEnd(std::function<void()> end)
{
    processEnd() = end ? std::move(end) : [] { std::_Exit(0); };
}
