#include "services/download.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

constexpr qint64 BlockSize = 2048;

QNetworkRequest requestFor(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Ondulo"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The body must arrive as the server holds it, so that its length matches
    // Content-Length and the file gets exactly those bytes.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

// One transfer: reads the body block by block into the file as it arrives.
class Transfer
{
public:
    Transfer(QNetworkReply *reply, const QString &destination)
        : m_reply(reply)
        , m_file(destination)
    {
    }

    // Called whenever data arrives. False when the transfer must stop.
    bool takeData()
    {
        if (!m_file.isOpen() && !start())
            return false;
        char block[BlockSize];
        while (m_reply->bytesAvailable() > 0) {
            const qint64 count = m_reply->read(block, BlockSize);
            if (count < 0 || m_file.write(block, count) != count)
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
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299)
            return false;
        // Answers without a length are never stored.
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid())
            return false;
        m_expected = length.toLongLong();
        return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }

    QNetworkReply *m_reply;
    QFile m_file;
    qint64 m_expected = -1;
    qint64 m_received = 0;
};

} // namespace

bool DownloadToFile(const QString &url, const QString &destination, int stallLimitMs)
{
    static const bool useSystemProxy = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return true;
    }();
    Q_UNUSED(useSystemProxy);

    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https")) {
        QFile::remove(destination);
        return false;
    }

    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(requestFor(address));
    Transfer transfer(reply, destination);
    QEventLoop loop;
    QTimer stallTimer;
    stallTimer.setSingleShot(true);
    stallTimer.setInterval(stallLimitMs);

    // Stays false when the loop is left some other way (the application quitting).
    bool ok = false;
    bool ended = false;
    auto stop = [&](bool success) {
        if (ended)
            return;
        ended = true;
        ok = success;
        loop.quit();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        stallTimer.start();
        if (!transfer.takeData())
            stop(false);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &stallTimer, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::downloadProgress, &stallTimer, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] { stop(transfer.finish()); });
    QObject::connect(&stallTimer, &QTimer::timeout, &loop, [&] { stop(false); });

    stallTimer.start();
    if (!reply->isFinished())
        loop.exec();
    else
        stop(transfer.finish());

    reply->disconnect();
    reply->abort();
    if (!ok)
        transfer.discard();
    return ok;
}
