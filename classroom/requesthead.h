#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The HTTP side of the class's server, without a socket: reading a request's
// head, deciding what it may have, and writing the answer.

// The whole head, request line and header lines, is at most this long.
inline constexpr qsizetype MaxHeadBytes = 8 * 1024;

struct RequestHead
{
    QByteArray method;
    QByteArray target;
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> fields; // names in lower case, values trimmed
    qsizetype size = 0;                            // bytes, the blank line included

    // The first field of that name (lower case), "" when there is none.
    QByteArray field(QByteArrayView name) const;
    bool has(QByteArrayView name) const;
};

enum class HeadReading { Incomplete, Complete, TooLarge, Bad };

// Reads the head at the start of bytes: Incomplete until its blank line has
// come (and bytes are within MaxHeadBytes), TooLarge when they are not.
HeadReading readRequestHead(QByteArrayView bytes, RequestHead &head);

// The page and its own files: nothing else is ever served.
enum class PageFile { None, Page, Style, Script };

// What a GET or HEAD of target asks for: the path must be one of the few the
// page uses, exactly, so that no spelling of ".." or of anything else reaches
// a file. A query is allowed after it.
PageFile pageFileOf(QByteArrayView target);

// A parameter of the target's query, percent-decoded; "" when absent.
QString queryValue(QByteArrayView target, const QString &name);

// Whether the head asks for the pupils' WebSocket (GET /ws with an upgrade).
bool asksForWebSocket(const RequestHead &head);

// False when the head's Origin names another site than its Host: a page
// elsewhere driving a pupil's browser. A head without Origin (a client that
// is not a browser) passes.
bool originMatchesHost(const RequestHead &head);

// One of languages (codes such as "fr"): from lang=, else the browser's
// preferred among them in Accept-Language, else fallback.
QString pageLanguage(const QString &lang, QByteArrayView acceptLanguage, const QStringList &languages,
                     const QString &fallback);

// An answer with the headers every answer of the class's server carries
// (Content-Security-Policy: default-src 'self', X-Content-Type-Options:
// nosniff, no cookie); HEAD gets the same head without the body.
QByteArray httpAnswer(int status, QByteArrayView contentType, const QByteArray &body, bool headOnly,
                      QByteArrayView extraFields = {});
