// The bounded download against a server on 127.0.0.1 that answers with the
// input as its raw HTTP response. Two leading bytes steer it:
//   byte 0: bits 0-5 the size limit in 32-byte steps; bits 6 and 7 both set send the
//           answer in pieces, 5 ms apart, and then holds the connection open;
//   byte 1: bits 0-2 how many pieces, less one.
// A held connection is only ended by the 30 ms deadline (the stall limit is
// 2 s), so a call that lasts a second means the deadline did not hold.
#include "network/httpdownload.h"
#include "services/download.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class RawServer : public QTcpServer
{
public:
    QList<QByteArray> pieces;
    bool holdOpen = false;

    RawServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

private:
    void answer(QTcpSocket *socket)
    {
        socket->readAll();
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        if (pieces.size() == 1 && !holdOpen) {
            socket->write(pieces.first());
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, next = qsizetype(0)]() mutable {
            if (next < pieces.size())
                socket->write(pieces.at(next++));
            if (next == pieces.size()) {
                timer->stop();
                if (!holdOpen)
                    socket->disconnectFromHost();
            }
        });
        timer->start();
    }
};

QList<QByteArray> splitInto(const QByteArray &answer, int count)
{
    QList<QByteArray> pieces;
    const qsizetype size = (answer.size() + count - 1) / qMax(count, 1);
    for (qsizetype at = 0; at < answer.size(); at += qMax<qsizetype>(size, 1))
        pieces.append(answer.mid(at, size));
    if (pieces.isEmpty())
        pieces.append(QByteArray());
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    setUpNetwork();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static RawServer server;
    static QTemporaryDir dir;
    static const QString destination = dir.filePath(QStringLiteral("out.bin"));

    const bool drip = (data[0] & 0xC0) == 0xC0;
    const QByteArray answer(reinterpret_cast<const char *>(data) + 2, qsizetype(size) - 2);
    const DownloadLimits limits{.maxBytes = (data[0] & 0x3F) * 32, .stallMs = 2000, .deadlineMs = drip ? 30 : 2000};
    server.pieces = drip ? splitInto(answer, 1 + (data[1] & 7)) : QList<QByteArray>{answer};
    server.holdOpen = drip;

    QElapsedTimer clock;
    clock.start();
    const QString url = QStringLiteral("http://127.0.0.1:%1/v.txt").arg(server.serverPort());
    const bool ok = waitForDownload(&startHttpDownload, url, destination, limits);
    // A stored file is always a whole body within the limit, never a leftover.
    if (ok != QFileInfo::exists(destination))
        __builtin_trap();
    if (ok && QFileInfo(destination).size() > limits.maxBytes)
        __builtin_trap();
    if (drip && clock.elapsed() > 1000)
        __builtin_trap();
    QFile::remove(destination);
    return 0;
}
