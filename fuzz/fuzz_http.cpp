// DownloadToFile against a server on 127.0.0.1 that answers with the input
// as its raw HTTP response, then closes the connection.
#include "services/download.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

class RawServer : public QTcpServer
{
public:
    QByteArray answer;

    RawServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static RawServer server;
    static QTemporaryDir dir;
    static const QString destination = dir.filePath(QStringLiteral("out.bin"));
    server.answer = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString url = QStringLiteral("http://127.0.0.1:%1/v.txt").arg(server.serverPort());
    const bool ok = DownloadToFile(url, destination, 2000);
    // A stored file is always a whole body, never a leftover.
    if (!ok && QFile::exists(destination))
        __builtin_trap();
    QFile::remove(destination);
    return 0;
}
