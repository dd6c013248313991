#include "network/httpdownload.h"

#include "networkconfig.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <utility>

namespace {

constexpr qint64 BlockSize = 2048;
// Qt holds at most this much of a body in memory before it is written out,
// however fast the server sends.
constexpr qint64 ReadBufferBytes = 64 * KiB;

QNetworkRequest requestFor(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromUtf8(NetworkConfig::UserAgent));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The body must arrive as the server holds it, so that its length matches
    // Content-Length and the file gets exactly those bytes.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

bool isSuccess(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

// One transfer: reads the body block by block into the file as it arrives.
class Transfer
{
public:
    Transfer(QNetworkReply *reply, const QString &destination, qint64 maxBytes)
        : m_reply(reply)
        , m_file(destination)
        , m_maxBytes(maxBytes)
    {
    }

    // True when the answer's head already announces a body that will be
    // refused, so that nothing of it need be read.
    bool announcesTooMuch() const
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return isSuccess(m_reply) && length.isValid() && length.toLongLong() > m_maxBytes;
    }

    // Called whenever data arrives. False when the transfer must stop.
    bool takeData()
    {
        if (!m_file.isOpen() && !start())
            return false;
        char block[BlockSize];
        while (m_reply->bytesAvailable() > 0) {
            const qint64 count = m_reply->read(block, BlockSize);
            if (count < 0 || m_received + count > m_expected)
                return false;
            if (m_file.write(block, count) != count)
                return false;
            m_received += count;
        }
        return true;
    }

    // Called once the reply has ended: true when the whole body is in the file.
    bool finish()
    {
        if (m_reply->error() != QNetworkReply::NoError || !takeData())
            return false;
        if (m_received != m_expected || !m_file.flush())
            return false;
        m_file.close();
        return m_file.error() == QFileDevice::NoError;
    }

    void discard()
    {
        m_file.close();
        QFile::remove(m_file.fileName());
    }

private:
    bool start()
    {
        if (!isSuccess(m_reply))
            return false;
        // Answers without a length are never stored.
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid())
            return false;
        m_expected = length.toLongLong();
        if (m_expected < 0 || m_expected > m_maxBytes)
            return false;
        return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }

    QNetworkReply *m_reply;
    QFile m_file;
    const qint64 m_maxBytes;
    qint64 m_expected = -1;
    qint64 m_received = 0;
};

// One download: the request, its timers and the file, until finished is called.
class HttpTransfer : public QObject
{
public:
    HttpTransfer(const QUrl &address, const QString &destination, const DownloadLimits &limits,
                 std::function<void(bool)> finished)
        : m_finished(std::move(finished))
    {
        m_stallTimer.setSingleShot(true);
        m_stallTimer.setInterval(limits.stallMs);
        m_deadlineTimer.setSingleShot(true);
        m_deadlineTimer.setInterval(limits.deadlineMs);
        // The deadline is the longest a caller (the start-up) waits: not a coarse one.
        m_deadlineTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_stallTimer, &QTimer::timeout, this, [this] { end(false); });
        connect(&m_deadlineTimer, &QTimer::timeout, this, [this] { end(false); });
        m_stallTimer.start();
        m_deadlineTimer.start();

        m_reply = m_manager.get(requestFor(address));
        m_reply->setReadBufferSize(ReadBufferBytes);
        m_transfer.emplace(m_reply, destination, limits.maxBytes);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            m_stallTimer.start();
            if (m_transfer->announcesTooMuch())
                end(false);
        });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] {
            m_stallTimer.start();
            if (!m_transfer->takeData())
                end(false);
        });
        connect(m_reply, &QNetworkReply::downloadProgress, &m_stallTimer, qOverload<>(&QTimer::start));
        connect(m_reply, &QNetworkReply::finished, this, [this] { end(m_transfer->finish()); });
    }

    ~HttpTransfer() override
    {
        if (!m_ended) {
            stopReply();
            m_transfer->discard();
        }
    }

private:
    void stopReply()
    {
        m_stallTimer.stop();
        m_deadlineTimer.stop();
        m_reply->disconnect(this);
        m_reply->abort();
    }

    void end(bool ok)
    {
        if (std::exchange(m_ended, true))
            return;
        stopReply();
        if (!ok)
            m_transfer->discard();
        m_finished(ok);
    }

    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr;
    std::optional<Transfer> m_transfer;
    QTimer m_stallTimer;
    QTimer m_deadlineTimer;
    std::function<void(bool)> m_finished;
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
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https")) {
        QFile::remove(destination);
        return new RefusedTransfer(std::move(finished));
    }
    return new HttpTransfer(address, destination, limits, std::move(finished));
}
