/*
 * Takes raw TCP connections itself, reads each request head, and either answers the plain HTTP
 * requests for the page and its files or hands a checked WebSocket upgrade to a QWebSocketServer.
 * Connections still sending their head sit in m_heads under a timeout, and handed-over sockets sit
 * in m_handedOver until the WebSocket server turns them into a QWebSocket or they drop. Each
 * WebSocket gets a Pupil entry in m_connections, and its text frames are parsed and passed to
 * ClassSession::join or toss with a reply callback. A periodic watch pings connections, drops
 * silent or unjoined ones and cleans up failed handovers, while m_openByPupil counts connections
 * per pupil.
 */
#include "classroom/classserver.h"

#include "classroom/classprotocol.h"
#include "classroom/classsession.h"
#include "classroom/requesthead.h"

#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <variant>

// Takes each connection itself, so that no request reaches anything before
// its head has been read and checked.
class ClassServer::Listener : public QTcpServer
{
public:
    explicit Listener(ClassServer &server) : m_server(server) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The socket is parented to the server so it never outlives it; if the descriptor cannot
        // be taken it is deleted at once.
        auto *socket = new QTcpSocket(&m_server);
        if (socket->setSocketDescriptor(descriptor))
            m_server.welcome(socket);
        else
            delete socket;
    }

private:
    ClassServer &m_server;
};

namespace {

// An IPv4 peer of a dual-stack socket as IPv4, so that one address is always written one way.
QString addressText(const QHostAddress &peer)
{
    bool ipv4 = false;
    const quint32 address = peer.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(address).toString() : peer.toString();
}

QByteArray plainAnswer(int status, const QByteArray &text, bool headOnly, QByteArrayView extra = {})
{
    // A newline is added to the body; extra carries additional header lines, such as the Allow
    // line of a 405.
    return httpAnswer(status, "text/plain; charset=utf-8", text + '\n', headOnly, extra);
}

} // namespace

ClassServer::ClassServer(ClassSession &session, PupilPages pages, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_pages(std::move(pages))
    , m_listener(std::make_unique<Listener>(*this))
    , m_webSockets(std::make_unique<QWebSocketServer>(QStringLiteral("Virolo"), QWebSocketServer::NonSecureMode))
{
    // The WebSocket handshake gets the same time limit as a request head.
    m_webSockets->setHandshakeTimeout(m_limits.headWithinMs);
    connect(m_webSockets.get(), &QWebSocketServer::newConnection, this, &ClassServer::takeWebSocket);
    connect(&m_watch, &QTimer::timeout, this, &ClassServer::watchConnections);
    connect(&m_session, &ClassSession::pupilRemoved, this, &ClassServer::sendRemoved);
    connect(&m_session, &ClassSession::modeChanged, this, &ClassServer::tellMode);
    connect(&m_session, &ClassSession::ended, this, &ClassServer::close);
    // This also starts the watch timer with the default limits.
    setLimits(m_limits);
}

ClassServer::~ClassServer()
{
    m_listener->close();
    // The WebSockets first: each one still uses the connection it was made from.
    for (QObject *child : children())
        child->disconnect(this);
    qDeleteAll(m_connections.keys());
}

void ClassServer::welcome(QTcpSocket *socket)
{
    // Past the limit the connection is aborted without any answer.
    if (m_heads.size() >= m_limits.mostWaitingHeads) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_heads.insert(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Whichever way the socket goes, it leaves m_heads before its pointer becomes dangling.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_heads.remove(socket); });
    // The socket is the timer's context, so a socket destroyed first cancels it; the check skips
    // sockets already answered or handed over.
    QTimer::singleShot(m_limits.headWithinMs, socket, [this, socket] {
        if (m_heads.contains(socket))
            answer(socket, plainAnswer(408, "Request Timeout", false));
    });
}

bool ClassServer::listen(bool loopbackOnly, quint16 port)
{
    return m_listener->listen(loopbackOnly ? QHostAddress::LocalHost : QHostAddress::Any, port);
}

quint16 ClassServer::port() const
{
    return m_listener->serverPort();
}

QString ClassServer::errorString() const
{
    return m_listener->errorString();
}

void ClassServer::setLimits(const ClassServerLimits &limits)
{
    m_limits = limits;
    m_webSockets->setHandshakeTimeout(limits.headWithinMs);
    // The watch runs at half the shorter of the ping and silence intervals, but no faster than
    // every 10 ms: with the defaults, min(20000, 60000) / 2 = 10000 ms. New limits reach only
    // heads accepted from now on.
    m_watch.start(std::max(10, std::min(limits.pingEveryMs, limits.silentForMs) / 2));
}

void ClassServer::close()
{
    m_listener->close();
    closeAll();
}

void ClassServer::answer(QTcpSocket *socket, const QByteArray &bytes)
{
    // Leaving m_heads makes the pending 408 timer do nothing, and cutting readyRead stops readHead
    // from running again.
    m_heads.remove(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write(bytes);
    // Whatever else the client sends is not read: the answer ends the connection.
    socket->disconnectFromHost();
}

void ClassServer::readHead(QTcpSocket *socket)
{
    RequestHead head;
    // Peeked, not read, so the head stays in the socket for the WebSocket server to read again.
    // Incomplete waits for the next readyRead, still bounded by the head timer.
    switch (readRequestHead(socket->peek(MaxHeadBytes), head)) {
    case HeadReading::Incomplete:
        return;
    case HeadReading::TooLarge:
        answer(socket, plainAnswer(431, "Request Header Fields Too Large", false));
        return;
    case HeadReading::Bad:
        answer(socket, plainAnswer(400, "Bad Request", false));
        return;
    case HeadReading::Complete:
        break;
    }
    const bool headOnly = head.method == "HEAD";
    if (asksForWebSocket(head)) {
        if (!originMatchesHost(head)) {
            answer(socket, plainAnswer(403, "Forbidden", false));
            return;
        }
        // Only WebSockets already made are counted here, not handshakes still in progress.
        if (m_connections.size() >= m_limits.mostWebSockets) {
            answer(socket, plainAnswer(503, "Service Unavailable", false));
            return;
        }
        handOver(socket);
        return;
    }
    if (head.method != "GET" && !headOnly) {
        answer(socket, plainAnswer(405, "Method Not Allowed", false, "Allow: GET, HEAD\r\n"));
        return;
    }
    switch (pageFileOf(head.target)) {
    case PageFile::Page: {
        // The language comes from the lang query value, then Accept-Language, among the languages
        // that have a page, else the fallback; it is echoed in Content-Language.
        const QString language = pageLanguage(queryValue(head.target, QStringLiteral("lang")),
                                              head.field("accept-language"), m_pages.pages.keys(),
                                              m_pages.fallbackLanguage);
        answer(socket, httpAnswer(200, "text/html; charset=utf-8", m_pages.page(language), headOnly,
                                  "Content-Language: " + language.toLatin1() + "\r\n"));
        return;
    }
    case PageFile::Style:
        answer(socket, httpAnswer(200, "text/css; charset=utf-8", m_pages.style, headOnly));
        return;
    case PageFile::Script:
        answer(socket, httpAnswer(200, "text/javascript; charset=utf-8", m_pages.script, headOnly));
        return;
    case PageFile::None:
        answer(socket, plainAnswer(404, "Not Found", headOnly));
        return;
    }
}

// The WebSocket server reads the same head again and answers it.
void ClassServer::handOver(QTcpSocket *socket)
{
    m_heads.remove(socket);
    // Cutting every connection of the socket also removes its disconnected-to-deleteLater and
    // m_heads cleanup, so from now on watchConnections deletes it if the handshake fails.
    socket->disconnect();
    m_handedOver.append(socket);
    m_webSockets->handleConnection(socket);
}

void ClassServer::takeWebSocket()
{
    while (QWebSocket *socket = m_webSockets->nextPendingConnection()) {
        // Set before the first frame is read: a longer one closes with 1009.
        socket->setMaxAllowedIncomingFrameSize(MaxFrameBytes);
        socket->setMaxAllowedIncomingMessageSize(MaxFrameBytes);
        socket->setParent(this);
        // The TCP socket whose peer address and port match the new WebSocket now belongs to the
        // WebSocket server and leaves the list, along with any already destroyed.
        m_handedOver.removeIf([socket](const QPointer<QTcpSocket> &handed) {
            return !handed
                || (handed->peerAddress() == socket->peerAddress() && handed->peerPort() == socket->peerPort());
        });
        // The entry is created here; until a join succeeds its pupil stays -1.
        Pupil &connection = m_connections[socket];
        connection.socket = socket;
        connection.address = addressText(socket->peerAddress());
        connection.heard.start();
        connection.pinged.start();
        connection.opened.start();
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &message) { receive(socket, message); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] { refuseFrame(socket); });
        // A pong counts as being heard, like any frame.
        connect(socket, &QWebSocket::pong, this, [this, socket] { m_connections[socket].heard.start(); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { forget(socket); });
    }
}

void ClassServer::receive(QWebSocket *socket, const QString &message)
{
    // Any text frame, even a bad one, keeps the connection from counting as silent.
    Pupil &connection = m_connections[socket];
    connection.heard.start();
    const PupilFrame frame = parsePupilFrame(message.toUtf8());
    // The reply may run later, once a write lands; the QPointer makes it do nothing if the socket
    // has gone by then.
    const auto reply = [socket = QPointer<QWebSocket>(socket)](const QString &answer) {
        if (socket) {
            socket->sendTextMessage(answer);
            // Out now rather than at the next turn of the event loop, which
            // with hundreds of sockets to look at costs more than the answer.
            socket->flush();
        }
    };
    // A join is taken only before the connection has a pupil, and a toss only after; anything
    // else, a second join included, counts as a bad frame.
    if (const auto *join = std::get_if<JoinRequest>(&frame); join && connection.pupil < 0) {
        connection.pupil = m_session.join(*join, connection.address, reply);
        // Only a pupil's first open connection changes the count, so two tabs of one pupil count
        // once.
        if (connection.pupil >= 0 && m_openByPupil[connection.pupil]++ == 0)
            countPupils();
    } else if (const auto *toss = std::get_if<TossRequest>(&frame); toss && connection.pupil >= 0) {
        m_session.toss(connection.pupil, *toss, reply);
    } else {
        refuseFrame(socket);
    }
}

// Three bad frames, and the connection is closed: a page of ours never sends one.
void ClassServer::refuseFrame(QWebSocket *socket)
{
    Pupil &connection = m_connections[socket];
    socket->sendTextMessage(m_session.refusalFrame(Refusal::Bad));
    // The count is never reset, so any three bad frames close the connection, however far apart.
    if (++connection.badFrames >= 3)
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("bad frames"));
}

void ClassServer::forget(QWebSocket *socket)
{
    // Called both from disconnected and after an abort in watchConnections, so a second call finds
    // nothing and returns.
    const auto found = m_connections.constFind(socket);
    if (found == m_connections.cend())
        return;
    const int pupil = found->pupil;
    m_connections.erase(found);
    socket->deleteLater();
    // Removing the key at zero keeps connectedPupils and isConnected exact.
    if (pupil >= 0 && --m_openByPupil[pupil] == 0) {
        m_openByPupil.remove(pupil);
        countPupils();
    }
}

void ClassServer::watchConnections()
{
    // The list is emptied and rebuilt: destroyed entries vanish, unconnected sockets are deleted,
    // live ones stay.
    for (const QPointer<QTcpSocket> &handed : std::exchange(m_handedOver, {})) {
        if (handed && handed->state() == QAbstractSocket::UnconnectedState)
            handed->deleteLater();
        else if (handed)
            m_handedOver.append(handed);
    }
    // Keys are copied because forget erases entries during the loop.
    const QList<QWebSocket *> sockets = m_connections.keys();
    for (QWebSocket *socket : sockets) {
        Pupil &connection = m_connections[socket];
        // With the defaults, a connection unheard for 60 s, or not joined 60 s after opening, is
        // dropped at the next watch.
        if (connection.heard.hasExpired(m_limits.silentForMs)
            || (connection.pupil < 0 && connection.opened.hasExpired(m_limits.joinWithinMs))) {
            socket->abort();
            forget(socket);
        } else if (connection.pinged.hasExpired(m_limits.pingEveryMs)) {
            connection.pinged.start();
            socket->ping();
        }
    }
}

void ClassServer::sendRemoved(int pupil)
{
    const QString removed = m_session.refusalFrame(Refusal::Removed);
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (it->pupil == pupil) {
            it.key()->sendTextMessage(removed);
            it.key()->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("removed"));
        }
    }
}

void ClassServer::tellMode()
{
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (it->pupil >= 0)
            it.key()->sendTextMessage(m_session.welcomeOf(it->pupil));
    }
}

void ClassServer::closeAll()
{
    // Both loops run over copies, since handlers set off by abort or close, such as forget, can
    // change the containers.
    const QSet<QTcpSocket *> heads = m_heads;
    for (QTcpSocket *socket : heads)
        socket->abort();
    const QList<QWebSocket *> sockets = m_connections.keys();
    for (QWebSocket *socket : sockets)
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("ended"));
}

void ClassServer::countPupils()
{
    emit connectedPupilsChanged();
}

int ClassServer::connectedPupils() const
{
    // The number of distinct pupils with a connection open, not the number of connections.
    return int(m_openByPupil.size());
}

bool ClassServer::isConnected(int pupil) const
{
    return m_openByPupil.contains(pupil);
}
