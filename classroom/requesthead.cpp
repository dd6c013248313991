#include "classroom/requesthead.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

bool isToken(QByteArrayView text)
{
    static const QByteArray separators = "()<>@,;:\\\"/[]?={} \t";
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c > 32 && c < 127 && !separators.contains(c);
    });
}

QByteArrayView pathOf(QByteArrayView target)
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.first(query);
}

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

} // namespace

QByteArray RequestHead::field(QByteArrayView name) const
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

bool RequestHead::has(QByteArrayView name) const
{
    return std::any_of(fields.cbegin(), fields.cend(), [name](const auto &pair) { return pair.first == name; });
}

HeadReading readRequestHead(QByteArrayView bytes, RequestHead &head)
{
    const qsizetype end = bytes.first(std::min(bytes.size(), MaxHeadBytes)).indexOf("\r\n\r\n");
    if (end < 0)
        return bytes.size() >= MaxHeadBytes ? HeadReading::TooLarge : HeadReading::Incomplete;
    head = RequestHead{};
    head.size = end + 4;
    // Every line with its CR LF, the last one's included.
    QList<QByteArray> lines = bytes.first(end + 2).toByteArray().split('\n');
    lines.removeLast();
    const QList<QByteArray> request = lines.constFirst().trimmed().split(' ');
    if (request.size() != 3 || !isToken(request.at(0)) || !request.at(1).startsWith('/')
        || !request.at(2).startsWith("HTTP/1."))
        return HeadReading::Bad;
    head.method = request.at(0);
    head.target = request.at(1);
    head.version = request.at(2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (!line.endsWith('\r') || colon <= 0 || !isToken(line.first(colon)))
            return HeadReading::Bad;
        head.fields.append({line.first(colon).toLower(), line.sliced(colon + 1).trimmed()});
    }
    return HeadReading::Complete;
}

PageFile pageFileOf(QByteArrayView target)
{
    const QByteArrayView path = pathOf(target);
    if (path == "/" || path == "/index.html")
        return PageFile::Page;
    if (path == "/page.css")
        return PageFile::Style;
    if (path == "/page.js")
        return PageFile::Script;
    return PageFile::None;
}

QString queryValue(QByteArrayView target, const QString &name)
{
    const qsizetype query = target.indexOf('?');
    if (query < 0)
        return {};
    const QUrlQuery items(QString::fromUtf8(target.sliced(query + 1)));
    return items.queryItemValue(name, QUrl::FullyDecoded);
}

bool asksForWebSocket(const RequestHead &head)
{
    return head.method == "GET" && pathOf(head.target) == "/ws"
        && head.field("upgrade").toLower() == "websocket";
}

bool originMatchesHost(const RequestHead &head)
{
    if (!head.has("origin"))
        return true;
    const QUrl origin(QString::fromLatin1(head.field("origin")));
    const QUrl host(QStringLiteral("http://") + QString::fromLatin1(head.field("host")));
    return origin.isValid() && host.isValid() && origin.scheme() == u"http" && !host.host().isEmpty()
        && origin.host() == host.host() && origin.port(80) == host.port(80) && origin.path().isEmpty();
}

QString pageLanguage(const QString &lang, QByteArrayView acceptLanguage, const QStringList &languages,
                     const QString &fallback)
{
    for (const QString &known : languages) {
        if (lang.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    }
    // The one of them that the browser prefers.
    QString best;
    double bestWeight = 0;
    for (const QByteArray &item : acceptLanguage.toByteArray().split(',')) {
        const QList<QByteArray> parts = item.split(';');
        const QString tag = QString::fromLatin1(parts.constFirst().trimmed()).toLower();
        double weight = 1;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray parameter = parts.at(i).trimmed();
            if (parameter.startsWith("q="))
                weight = parameter.mid(2).toDouble();
        }
        const QString language = tag.section(u'-', 0, 0);
        if (languages.contains(language) && weight > bestWeight) {
            best = language;
            bestWeight = weight;
        }
    }
    return best.isEmpty() ? fallback : best;
}

QByteArray httpAnswer(int status, QByteArrayView contentType, const QByteArray &body, bool headOnly,
                      QByteArrayView extraFields)
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    answer += "Content-Security-Policy: default-src 'self'\r\n";
    answer += "X-Content-Type-Options: nosniff\r\n";
    // The address holds the class's code: no other site hears of it.
    answer += "Referrer-Policy: no-referrer\r\n";
    answer += "Cache-Control: no-store\r\n";
    answer += "Content-Type: " + contentType.toByteArray() + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    answer += extraFields.toByteArray();
    answer += "Connection: close\r\n\r\n";
    if (!headOnly)
        answer += body;
    return answer;
}
