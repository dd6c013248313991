#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

// An HTTP server on 127.0.0.1 that answers each path with a scripted raw
// response, then closes the connection; a path set silent never answers.
class ScriptedServer : public QObject
{
public:
    ScriptedServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, &ScriptedServer::accept);
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    void answer(const QString &path, const QByteArray &raw) { m_answers.insert(path, raw); }
    void silent(const QString &path) { m_silent.insert(path, true); }

    // Answers the requests that a silent path has kept waiting.
    void answerWaiting(const QByteArray &raw)
    {
        for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>()) {
            socket->write(raw);
            socket->disconnectFromHost();
        }
    }

    // The request heads received, in order, and their targets (path and query).
    QList<QByteArray> requests;
    QList<QByteArray> targets;

    static QByteArray response(int status, const QByteArray &body, const QByteArray &extraHeaders = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n"
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
            + extraHeaders + "Connection: close\r\n\r\n" + body;
    }

    static QByteArray chunked(const QByteArray &body)
    {
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
            + QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(QTcpSocket *socket)
    {
        QByteArray &head = m_pending[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        const QByteArray target = head.split(' ').value(1);
        requests.append(head);
        targets.append(target);
        m_pending.remove(socket);
        const QString path = QString::fromLatin1(target.split('?').first());
        if (m_silent.contains(path))
            return;
        socket->write(m_answers.value(path, response(404, "not found")));
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_answers;
    QHash<QString, bool> m_silent;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
