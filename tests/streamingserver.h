#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// An HTTP server on 127.0.0.1 for bodies too big or too slow to script whole:
// after the request it sends a head, then a body made up as the client takes
// it, so that the server itself never holds more than a little of it.
class StreamingServer : public QObject
{
public:
    struct Plan
    {
        QByteArray head;          // status line and headers, without the empty line
        qint64 bodyBytes = 0;     // the body sent in all, if the client stays
        bool chunked = false;     // in chunked transfer encoding
        qint64 pieceBytes = 64 * 1024;
        int intervalMs = 0;       // between pieces; 0: as fast as the client reads
        QByteArray filler = "x";  // what the body repeats: header lines make a head without end
    };

    explicit StreamingServer(Plan plan)
        : m_plan(std::move(plan))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, &StreamingServer::accept);
        m_timer.setInterval(m_plan.intervalMs);
        connect(&m_timer, &QTimer::timeout, this, &StreamingServer::sendPiece);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/file").arg(m_server.serverPort()); }

    // Body bytes handed to the socket so far.
    qint64 bodyBytesSent() const { return m_sent; }

private:
    // Kept in the socket's buffer at most, when sending as fast as the client reads.
    static constexpr qint64 Backlog = 256 * 1024;

    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_request += socket->readAll();
                if (m_socket || !m_request.contains("\r\n\r\n"))
                    return;
                m_socket = socket;
                socket->write(m_plan.head + "\r\n");
                if (m_plan.intervalMs > 0) {
                    m_timer.start();
                } else {
                    connect(socket, &QTcpSocket::bytesWritten, this, &StreamingServer::fill);
                    fill();
                }
            });
        }
    }

    void fill()
    {
        while (m_socket && m_socket->state() == QAbstractSocket::ConnectedState
               && m_socket->bytesToWrite() < Backlog && m_sent < m_plan.bodyBytes)
            sendPiece();
    }

    void sendPiece()
    {
        if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
            m_timer.stop();
            return;
        }
        const qint64 size = qMin(m_plan.pieceBytes, m_plan.bodyBytes - m_sent);
        const QByteArray piece = m_plan.filler.repeated(size / m_plan.filler.size() + 1).first(size);
        if (m_plan.chunked)
            m_socket->write(QByteArray::number(size, 16) + "\r\n" + piece + "\r\n");
        else
            m_socket->write(piece);
        m_sent += size;
        if (m_sent >= m_plan.bodyBytes) {
            m_timer.stop();
            if (m_plan.chunked)
                m_socket->write("0\r\n\r\n");
            m_socket->disconnectFromHost();
        }
    }

    Plan m_plan;
    QTcpServer m_server;
    QTimer m_timer;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_request;
    qint64 m_sent = 0;
};
