#pragma once

#include "classroom/pupilpage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTimer>

#include <memory>

class ClassSession;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// How long the server waits for what, and how much it takes at once.
struct ClassServerLimits
{
    int headWithinMs = 10'000;    // a request's head, from the connection
    int pingEveryMs = 20'000;     // a ping to each pupil's connection
    int silentForMs = 60'000;     // no frame and no answer to pings: dropped
    int joinWithinMs = 60'000;    // a WebSocket that has not joined: dropped
    int mostWaitingHeads = 1024;  // connections still sending their head: a whole class at once
    int mostWebSockets = 1200;    // pupils' connections
};

// The server the pupils' browsers join: the page and its files over HTTP,
// the class over a WebSocket at /ws. Every request is read and checked here
// before anything answers it: its head's size, its method, its path, and for
// the WebSocket the site it comes from. It listens only while it lives.
class ClassServer : public QObject
{
    Q_OBJECT
public:
    ClassServer(ClassSession &session, PupilPages pages, QObject *parent = nullptr);
    ~ClassServer() override;

    // On every interface, or the loopback one only; port 0 takes a free one.
    bool listen(bool loopbackOnly, quint16 port);
    quint16 port() const;
    QString errorString() const;
    // Stops listening and closes every connection.
    void close();

    void setLimits(const ClassServerLimits &limits);

    // The pupils with a connection open.
    int connectedPupils() const;
    bool isConnected(int pupil) const;

signals:
    void connectedPupilsChanged();

private:
    class Listener;
    struct Pupil
    {
        QPointer<QWebSocket> socket;
        QString address;
        int pupil = -1;
        int badFrames = 0;
        QElapsedTimer heard;
        QElapsedTimer pinged;
        QElapsedTimer opened;
    };

    void welcome(QTcpSocket *socket);
    void readHead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &bytes);
    void handOver(QTcpSocket *socket);
    void takeWebSocket();
    void receive(QWebSocket *socket, const QString &message);
    void refuseFrame(QWebSocket *socket);
    void forget(QWebSocket *socket);
    void watchConnections();
    void sendRemoved(int pupil);
    void tellMode();
    void closeAll();
    void countPupils();

    ClassSession &m_session;
    PupilPages m_pages;
    ClassServerLimits m_limits;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<QWebSocketServer> m_webSockets;
    QHash<QWebSocket *, Pupil> m_connections;
    QHash<int, int> m_openByPupil; // pupil → connections open
    QSet<QTcpSocket *> m_heads;      // connections still sending their head
    // Handed to the WebSocket server, which owns them once their handshake
    // has made a WebSocket; those whose handshake failed are cleaned up here.
    QList<QPointer<QTcpSocket>> m_handedOver;
    QTimer m_watch;
};
