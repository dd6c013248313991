#include "network/httpdownload.h"

#include "engine/regularfile.h"
#include "engine/wholefile.h"
#include "network/httphead.h"
#include "networkconfig.h"

#include <QFile>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

// A client of its own rather than Qt's QNetworkAccessManager, which reads an
// answer's whole head into memory before anything can look at it: a server
// that never ends its head, or sends header lines without end, held the game
// past its deadline with tens of megabytes. This one speaks the little of
// HTTP/1.1 that the game needs (a GET, an answer with a Content-Length,
// redirects that never go from https to http) and counts every byte it takes.

namespace {

// Bytes read from the socket at a time, and the most Qt holds for us.
constexpr qint64 BlockSize = 16 * KiB;
constexpr qint64 SocketBufferBytes = 64 * KiB;
// As many as Qt's own client follows.
constexpr int MaxRedirects = 50;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool isSecure(const QUrl &url)
{
    return url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
}

quint16 portOf(const QUrl &url)
{
    return quint16(url.port(isSecure(url) ? 443 : 80));
}

// The path and query, as the origin server is asked for them.
QByteArray originTarget(const QUrl &url)
{
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    return target;
}

QByteArray hostField(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return host;
}

// The system's proxy for url, as Qt's client would use it: an HTTP proxy
// is asked for http addresses in full and tunnels https ones; a SOCKS proxy
// carries both. Nothing when the connection is direct.
std::optional<QNetworkProxy> proxyFor(const QUrl &url)
{
    for (const QNetworkProxy &proxy : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url))) {
        switch (proxy.type()) {
        case QNetworkProxy::NoProxy: return std::nullopt;
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::Socks5Proxy: return proxy;
        case QNetworkProxy::HttpCachingProxy:
            if (!isSecure(url))
                return proxy;
            break;
        default: break;
        }
    }
    return std::nullopt;
}

// One download: the exchanges (one more per redirect), their timers and the
// file, until finished is called.
class HttpTransfer : public QObject
{
public:
    HttpTransfer(const QUrl &address, const QString &destination, const DownloadLimits &limits,
                 std::function<void(bool)> finished)
        : m_destination(destination)
        , m_limits(limits)
        , m_finished(std::move(finished))
    {
        for (QTimer *timer : {&m_stallTimer, &m_deadlineTimer}) {
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this] { end(false); });
        }
        m_stallTimer.setInterval(limits.stallMs);
        m_deadlineTimer.setInterval(limits.deadlineMs);
        // The deadline is the longest a caller (the start-up) waits: not a coarse one.
        m_deadlineTimer.setTimerType(Qt::PreciseTimer);
        m_deadlineTimer.start();
        request(address);
    }

    ~HttpTransfer() override { closeSocket(); }

private:
    void request(const QUrl &address)
    {
        closeSocket();
        m_stallTimer.start();
        m_address = address;
        m_head.emplace(m_limits.maxHeaderBytes);
        m_socket = isSecure(address) ? new QSslSocket(this) : new QTcpSocket(this);
        m_socket->setReadBufferSize(SocketBufferBytes);
        QTcpSocket *socket = m_socket;
        connect(socket, &QAbstractSocket::readyRead, this, [this] { takeBytes(); });
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { connectionEnded(socket); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { connectionEnded(socket); });

        const std::optional<QNetworkProxy> proxy = proxyFor(address);
        const bool askProxyInFull = proxy && proxy->type() != QNetworkProxy::Socks5Proxy && !isSecure(address);
        QByteArray target = originTarget(address);
        if (askProxyInFull) {
            target = address.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
            m_socket->setProxy(QNetworkProxy::NoProxy);
            m_socket->connectToHost(proxy->hostName(), proxy->port());
        } else {
            m_socket->setProxy(proxy.value_or(QNetworkProxy(QNetworkProxy::NoProxy)));
            if (auto *secure = qobject_cast<QSslSocket *>(m_socket))
                secure->connectToHostEncrypted(address.host(), portOf(address));
            else
                m_socket->connectToHost(address.host(), portOf(address));
        }
        // Written once connected (and, for https, once encrypted).
        m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + hostField(address)
                        + "\r\nUser-Agent: " + NetworkConfig::UserAgent
                        + "\r\nAccept-Encoding: identity\r\nCache-Control: no-cache\r\nPragma: no-cache"
                          "\r\nConnection: close\r\n\r\n");
    }

    void takeBytes()
    {
        char block[BlockSize];
        while (!m_ended && m_socket && m_socket->bytesAvailable() > 0) {
            const qint64 count = m_socket->read(block, BlockSize);
            if (count <= 0)
                return end(false);
            m_stallTimer.start();
            QByteArrayView bytes(block, count);
            if (m_head->state() == HttpHead::State::Reading) {
                bytes = bytes.sliced(m_head->take(bytes));
                if (m_head->state() == HttpHead::State::Refused)
                    return end(false);
                if (m_head->state() == HttpHead::State::Complete && !headAccepted())
                    return;
            }
            if (m_head->state() == HttpHead::State::Complete && !takeBody(bytes))
                return;
        }
    }

    // Follows a redirect, or opens the file for a body that will be kept.
    bool headAccepted()
    {
        const int status = m_head->status();
        if (isRedirect(status) && !m_head->location().isEmpty()) {
            const QUrl next = m_address.resolved(QUrl::fromEncoded(m_head->location(), QUrl::StrictMode));
            // Never from https to http, as Qt's own policy for the game was.
            if (!isWebAddress(next) || ++m_redirects > MaxRedirects || (isSecure(m_address) && !isSecure(next)))
                end(false);
            else
                request(next);
            return false;
        }
        // Answers without a length, or whose length is not the body's, are never stored.
        const std::optional<qint64> length = m_head->contentLength();
        if (status < 200 || status > 299 || !length || m_head->hasTransferEncoding() || *length > m_limits.maxBytes) {
            end(false);
            return false;
        }
        m_expected = *length;
        m_file = std::make_unique<WholeFileWriter>(m_destination);
        if (!m_file->open()) {
            end(false);
            return false;
        }
        return true;
    }

    // Writes what belongs to the body; true while more is wanted.
    bool takeBody(QByteArrayView bytes)
    {
        const qint64 wanted = qMin<qint64>(bytes.size(), m_expected - m_received);
        if (wanted > 0 && !m_file->write(bytes.first(wanted))) {
            end(false);
            return false;
        }
        m_received += wanted;
        if (m_received < m_expected)
            return true;
        end(m_file->commit());
        return false;
    }

    // What the connection still holds is read first: a complete body, or a
    // redirect, has then ended this exchange; anything else is a failure.
    void connectionEnded(QTcpSocket *socket)
    {
        if (m_ended || socket != m_socket)
            return;
        takeBytes();
        if (!m_ended && socket == m_socket)
            end(false);
    }

    void closeSocket()
    {
        if (!m_socket)
            return;
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }

    void end(bool ok)
    {
        if (std::exchange(m_ended, true))
            return;
        m_stallTimer.stop();
        m_deadlineTimer.stop();
        closeSocket();
        if (!ok)
            m_file.reset();
        m_finished(ok);
    }

    QString m_destination;
    DownloadLimits m_limits;
    std::function<void(bool)> m_finished;
    QTimer m_stallTimer;
    QTimer m_deadlineTimer;
    QUrl m_address;
    QTcpSocket *m_socket = nullptr;
    std::optional<HttpHead> m_head;
    int m_redirects = 0;
    std::unique_ptr<WholeFileWriter> m_file;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    bool m_ended = false;
};

// A transfer that has failed before it began: it says so from the event loop.
class RefusedTransfer : public QObject
{
public:
    explicit RefusedTransfer(std::function<void(bool)> finished)
    {
        QTimer::singleShot(0, this, [finished = std::move(finished)] { finished(false); });
    }
};

// No file from an earlier run may pass for this one's. Anything but a regular
// file is no file of ours: it stays, and the download cannot write there.
bool clearDestination(const QString &destination)
{
    if (isSpecialFile(destination))
        return false;
    removeLeftTemporaries(destination);
    QFile::remove(destination);
    return true;
}

} // namespace

StartDownload setUpNetwork()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    return &startHttpDownload;
}

QObject *startHttpDownload(const QString &url, const QString &destination, const DownloadLimits &limits,
                           std::function<void(bool ok)> finished)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!clearDestination(destination) || !isWebAddress(address))
        return new RefusedTransfer(std::move(finished));
    return new HttpTransfer(address, destination, limits, std::move(finished));
}
